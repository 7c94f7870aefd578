// The sample shop that a simulated scale can send (scalesim/samples/shop.txt,
// for `scalesim serial --send` when trying the data manager without a scale):
// it is what this program's own "Send All Data" puts on the wire for a small
// shop, and a receive of it into a new database gives that shop back.
// With SCALE_UPDATE_SAMPLES=1 the test writes the file anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../DocFixture.h"
#include "../SimFixture.h"
#include "datamanager/MessageRec.h"
#include "scalesim/SimScale.h"
#include "scalesim/SimTransport.h"

using namespace doctest;
using namespace std::chrono_literals;
using datamanager::CDorrickZentaDoc;

namespace {


// This path lies in the source tree, so an update run changes the sample that later runs compare
// with.
const fs::path kSample = fs::path(SCALE_SOURCE_DIR) / "scalesim" / "samples" / "shop.txt";

// second must point to a string, even an empty one, because Desc reads its first character.
struct SamplePlu {
  uint32_t no;
  uint32_t price;
  const char* name;
  const char* second;  // second line, or empty
};

// Each number is used once, since the test expects as many received records as there are rows
// here. A change to a row also changes the sent text, so the sample file has to be written anew
// with it.
const SamplePlu kPlus[] = {
    {1, 249, "BANANAS", "PER KG"},          {2, 399, "APPLES GALA", "PER KG"},
    {3, 459, "PEARS CONFERENCE", "PER KG"}, {4, 299, "TOMATOES VINE", "PER KG"},
    {5, 179, "CARROTS", "PER KG"},          {6, 1299, "BEEF MINCE", "LEAN 5% FAT"},
    {7, 1899, "SIRLOIN STEAK", ""},         {8, 899, "PORK CHOPS", ""},
    {9, 749, "CHICKEN BREAST", "FREE RANGE"}, {10, 1099, "LAMB LEG", "BONE IN"},
    {11, 1599, "SMOKED HAM", "SLICED"},     {12, 1399, "SALAMI MILANO", ""},
    {13, 1849, "MATURE CHEDDAR", ""},       {14, 2199, "BRIE DE MEAUX", ""},
    {15, 2499, "SMOKED SALMON", "SLICED"},  {16, 1199, "COD FILLET", ""},
    {17, 320, "WHITE LOAF", "800G"},        {18, 85, "BREAD ROLL", ""},
    {19, 1050, "OLIVES MIXED", "PER KG"},   {20, 699, "COLESLAW", "PER KG"},
};

// Each line of the description begins with 0x0D and one more byte, 3 for the name and 1 for the
// second line. PLU 1 gives 0D 03 "BANANAS" 0D 01 "PER KG". The prefix is a literal of its own
// because a hex escape takes in every hex digit after it, and "BA" would be read as part of it.
std::string Desc(const SamplePlu& p) {
  std::string d = std::string("\x0D\x03") + p.name;
  if (*p.second) d += std::string("\x0D\x01") + p.second;
  return d;
}

// A failed ASSERT leaves only this function, or only the lambda when it fails there. The failure
// is recorded, but the calling test goes on.
void FillShop(CDorrickZentaDoc& doc) {
  for (const auto& p : kPlus) ASSERT_TRUE(AddPlu(doc, p.no, p.price, Desc(p)));
  const char* const extra[] = {"PRODUCE OF SPAIN", "BEST BEFORE SEE LID", "ASK FOR OUR OFFERS"};
  const char* const storage[] = {"KEEP REFRIGERATED", "STORE IN A COOL DRY PLACE"};
  auto addMessage = [&](uint16_t table, uint32_t key, const char* text) {
    auto* t = doc.Table(table);
    ASSERT_NE(t, nullptr);
    std::unique_ptr<recorddb::CObjDBRecord> made = t->NewRecord(key, 0);
    auto& m = dynamic_cast<datamanager::CMessageRec&>(*made);
    m.SetLabelWidth(60);
    m.SetText(std::string("\x0D\x03") + text);
    m.MakeNameFromText();
    // The size is taken once text and name are in place, and goes both into the record and to
    // AddRecord.
    made->m_UsedSize = uint32_t(m.GetUsedSize());
    const uint32_t used = made->m_UsedSize;
    ASSERT_TRUE(t->AddRecord(key, used, made));
  };
  // Record keys start at 1, so index 0 becomes key 1. The loop limits have to follow the lengths
  // of the two arrays.
  for (uint32_t i = 0; i < 3; ++i) addMessage(22, i + 1, extra[i]);
  for (uint32_t i = 0; i < 2; ++i) addMessage(48, i + 1, storage[i]);
  // The store's name, as a scale sends it.
  std::vector<uint8_t> store(205, 0);
  store[1] = 1;
  // The length byte must match the text copied in below: "CORNER SHOP" has 11 characters and fills
  // bytes 6 to 16.
  store[3] = 11;
  store[4] = 3;
  store[5] = 3;
  std::copy_n("CORNER SHOP", 11, store.begin() + 6);
  doc.PutReceivedRecord(2, store.data(), int(store.size()));
  doc.MergeReceived(true);
  doc.ClearReceivedList();
}

// The sending scale's file form: one line a record, "<letter> <hex bytes>".
std::string ScriptText(const Stored& kinds) {
  // A record 01 AB of kind P becomes the line "P 01AB". A kind without records leaves no line, so
  // it cannot be recovered by ParseScript.
  std::ostringstream out;
  for (const auto& k : kinds)
    for (const auto& rec : k.records) {
      out << char(k.letter) << ' ';
      for (uint8_t b : rec) {
        // Two digits and the terminating zero that snprintf writes.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", b);
        out << hex;
      }
      out << '\n';
    }
  return out.str();
}

// Reverses ScriptText. Neighbouring lines with the same letter are gathered into one kind, and a
// letter that returns later starts a new kind, which keeps the order of the file.
Stored ParseScript(const std::string& text) {
  Stored kinds;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 2) continue;
    const uint8_t letter = static_cast<uint8_t>(line[0]);
    std::vector<uint8_t> rec;
    // The digits start after the letter and the blank: "P 01AB" gives 01 at index 2 and AB at
    // index 4. A single character left at the end is skipped, and std::stoi throws on a pair that
    // does not start as a number.
    for (size_t i = 2; i + 1 < line.size(); i += 2)
      rec.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    if (kinds.empty() || kinds.back().letter != letter) kinds.push_back({letter, {}});
    kinds.back().records.push_back(std::move(rec));
  }
  return kinds;
}

}  // namespace

TEST(SampleShop, TheSampleIsWhatTheShopSendsAndReceivesBackWhole) {
  TempDir dir;
  TestFrame frame(dir.path);
  frame.settings.SetUseStorageInstructions(true);
  frame.sessionUi.addModeChoice = false;
  frame.link.SetTimeouts(Quick());
  ScriptedUi ui;
  CDorrickZentaDoc doc(frame, ui);
  ASSERT_TRUE(doc.Database().Create(dir.path / "shop.zdb"));
  ASSERT_TRUE(doc.OpenDatabase(dir.path / "shop.zdb"));
  FillShop(doc);

  std::string sent;
  {
    // The block ends the first simulated scale and its terminal before the second pair is made for
    // the receive. What the scale stored is read only after Stop.
    auto transport = std::make_unique<scalesim::PtyTransport>();
    frame.link.m_strPort = transport->Address();
    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Receiver;
    scalesim::SimScale sim(std::move(transport), cfg);
    sim.Start();
    doc.SendData(0);
    sim.Stop();
    sent = ScriptText(StoredScript(sim));
  }
  ASSERT_FALSE(sent.empty());
  if (const char* update = std::getenv("SCALE_UPDATE_SAMPLES"); update && *update == '1') {
    // The temporary stream is closed at the end of this statement, so the read below sees the
    // complete file.
    std::ofstream(kSample, std::ios::binary) << sent;
  }
  // Binary mode keeps line ends as they are, since the comparison is byte for byte.
  std::ifstream in(kSample, std::ios::binary);
  ASSERT_TRUE(in) << kSample << " is missing (SCALE_UPDATE_SAMPLES=1 makes it)";
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(committed, sent) << "the sample no longer matches what the shop sends";

  // A scale playing the file: a receive into a new database holds the shop.
  auto transport = std::make_unique<scalesim::PtyTransport>();
  frame.link.m_strPort = transport->Address();
  scalesim::SimConfig cfg;
  cfg.role = scalesim::SimConfig::Sender;
  // Plays the text read from the file, not the text just sent, so the file itself is shown to
  // load.
  cfg.script = ParseScript(committed);
  // The delay leaves time for ReceiveFromScale, called after Start, to begin listening.
  cfg.startDelay = 200ms;
  scalesim::SimScale sim(std::move(transport), cfg);
  sim.Start();
  // The answers must be set before the receive, which asks for them while it runs.
  ui.receivedChoice = datamanager::ReceivedChoice{datamanager::ReceivedLoad::NewDatabase, true};
  ui.savePaths = {dir.path / "received.zdb"};
  doc.ReceiveFromScale();
  sim.Stop();
  EXPECT_EQ(doc.Title(), "received.zdb");
  // Tables are fetched from the document again after the receive, because it now has another
  // database open.
  EXPECT_EQ(doc.Table(21)->GetRecordCount(), std::size(kPlus));
  for (const auto& p : kPlus) EXPECT_EQ(PriceOf(doc, p.no), p.price) << p.no;
  EXPECT_EQ(doc.Table(22)->GetRecordCount(), 3u);
}

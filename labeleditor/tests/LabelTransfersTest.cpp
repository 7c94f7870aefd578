// The label document's transfers: serial sends and receives against the
// simulated scale over a pseudo-terminal, network sends and receives to a
// site of simulated scales, FTP folders in a temporary folder, title import.
#include "labeleditor/LabelTransfers.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ListFixture.h"
#include "framework/Files.h"
#include "labeleditor/TitleImport.h"
#include "labeleditor/TransferTexts.h"
#include "labelmodel/LabelFormatRec.h"
#include "labelmodel/LabelFormatTb.h"
#include "linkprotocol/HeadlessSessionUi.h"
#include "linkprotocol/ZentaRs232Link.h"
#include "linkprotocol/ZentaSocketLink.h"
#include "netlink/tests/NetSite.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/ProductionTb.h"
#include "scalesim/SimScale.h"
#include "scalesim/SimTransport.h"
#include "scaletables/KeyDataTb.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/StoreTb.h"

namespace labeleditor {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Runs a document's transfers against simulated scales, temporary folders and title files, and
// checks what arrived on each side. A test fills the tables of a TestDoc, points the document at a
// serial link, a network site or FTP folders, scripts the answers of the user interface and calls
// one transfer. Sends are checked in the records the scale stored, receives in the document's
// tables and its modified and load counts. The serial tests use SerialRig, which pairs a link with
// a running scale; the network and FTP tests send from one document and read back into another.
void AddLabelFormat(recorddb::CObjDB& db, uint16_t table, uint32_t k, size_t size) {
  Bytes data(size);
  // The filler depends on the key, so labels differ and a kept one can be told from a received
  // one. For label 2 the byte at index 1 is 'A' + 3 = 'D', which the receive tests look for.
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>('A' + (k + i) % 26);
  // The first byte carries the label number as two decimal digits, one in each half: 12 becomes
  // 0x12 and 3 becomes 0x03. Only the last two digits fit.
  data[0] = static_cast<uint8_t>((k / 10 % 10) << 4 | k % 10);
  auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
  rec->SetScaleData(data);
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  // A failed ASSERT leaves only this helper, not the test that called it. The size given is the
  // fixed record size, whatever the length of the data.
  ASSERT_TRUE(db.GetTable(table)->AddRecord(k, labelmodel::CLabelFormatRec::kDataSize, base));
}

// Goes through the table's own unpacking, so the block has the form a scale would send. The table
// number must belong to a configuration table, because the cast result is used at once; the record
// gets key 1.
void AddConfig(recorddb::CObjDB& db, uint16_t table, Bytes block) {
  auto* t = dynamic_cast<recorddb::CConfigTb*>(db.GetTable(table));
  auto rec = t->UnpackRecord(block);
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(t->AddRecord(1, recorddb::CConfigRec::kDataSize, base));
}

// A scale link to a simulated scale on a pseudo-terminal (serial) or on a
// TCP socket of the loopback.
enum class Line { Pty, Tcp };

std::unique_ptr<scalesim::SimTransport> MakeTransport(Line line) {
  if (line == Line::Pty) return std::make_unique<scalesim::PtyTransport>();
  return std::make_unique<scalesim::TcpServerTransport>();
}

// The transport must exist first, since the link is built from its address: the pseudo-terminal's
// name becomes the serial port, and for TCP the digits after the colon become the port number.
std::unique_ptr<linkprotocol::CZentaLink> MakeLink(Line line, const scalesim::SimTransport& t) {
  if (line == Line::Pty) {
    auto serial = std::make_unique<linkprotocol::CZentaRs232Link>(framework::Program::LabelEditor);
    serial->m_strPort = t.Address();
    return serial;
  }
  const std::string address = t.Address();
  auto socket = std::make_unique<linkprotocol::CZentaSocketLink>(framework::Program::LabelEditor);
  socket->m_IpAddress = {127, 0, 0, 1};
  socket->m_nPort = static_cast<uint16_t>(std::stoi(address.substr(address.find(':') + 1)));
  return socket;
}

// Owns both ends of one connection. The order of the members matters: the link is made from the
// transport, and the reference from the owned link. The scale is declared last, so it is destroyed
// before the link, the session and the log folder.
struct SerialRig {
  explicit SerialRig(scalesim::SimConfig cfg, Line line = Line::Pty)
      : transport(MakeTransport(line)), owned(MakeLink(line, *transport)), link(*owned) {
    // The link's log stays out of the working folder.
    link.m_strLogFile = (logDir.path / "Comms.txt").string();
    linkprotocol::LinkTimeouts to;
    // No test here waits for a time-out to pass: every one is far above
    // what a busy machine takes.
    to.ackTimeout = 10s;
    to.readLimitTime = 10s;
    to.handshakeTimeout = 60s;
    to.closeWait = 60s;
    link.SetTimeouts(to);
    link.SetSessionUi(&session);
    // Only a value still at 5000 ms is raised, so a test that sets a different acknowledge
    // time-out keeps its own.
    if (cfg.ackTimeout == 5000ms) cfg.ackTimeout = 10s;
    cfg.peerTimeout = to.ackTimeout;
    // The transport passes to the scale here and the member is empty from now on. This has to
    // follow the making of the link, which reads the transport's address.
    sim = std::make_unique<scalesim::SimScale>(std::move(transport), std::move(cfg));
    sim->Start();
  }
  ~SerialRig() { sim->Stop(); }
  // The letters the scale stored records under, in the order they came.
  std::vector<uint8_t> Letters() const {
    std::vector<uint8_t> out;
    auto stored = sim->Stored();
    for (uint8_t c : sim->Commands()) {
      uint8_t up = static_cast<uint8_t>(std::toupper(c));
      if (up != 'E' && stored.count(up) && (out.empty() || out.back() != up)) out.push_back(up);
    }
    return out;
  }
  TempDir logDir;
  std::unique_ptr<scalesim::SimTransport> transport;
  std::unique_ptr<linkprotocol::CZentaLink> owned;
  linkprotocol::CZentaLink& link;
  linkprotocol::HeadlessSessionUi session;
  std::unique_ptr<scalesim::SimScale> sim;
};

// Tables 26 and 27 hold the only records that may go, so the scale gets 'C' before 'F', following
// the send list. The empty tables stay in that list but leave no letter, while 46 is missing from
// it altogether. The whole run is repeated over TCP with the same expectations.
TEST(LabelTransfersTest, SerialSendAllGoesInKindOrderAndEndsWithE) {
  for (Line line : {Line::Pty, Line::Tcp}) {
    SCOPED_TRACE(line == Line::Pty ? "pty" : "tcp");
    ScriptedUi ui;
    TestDoc doc(7, ui);
    for (uint32_t k : {1, 2, 5}) AddLabelFormat(doc.db, 27, k, 300);
    AddConfig(doc.db, 26, Bytes(160, 0x26));
    AddConfig(doc.db, 46, Bytes(40, 0x46));  // the LABEL DATA option is off: not sent
    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Receiver;
    SerialRig rig(cfg, line);
    doc.serial = &rig.link;
    doc.transfers.SendToScales(0);
    EXPECT_EQ(doc.transfers.SendList(), (std::vector<uint16_t>{23, 21, 22, 24, 25, 26, 27}));
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(rig.Letters(), (std::vector<uint8_t>{'C', 'F'}));
    ASSERT_FALSE(rig.sim->Commands().empty());
    EXPECT_EQ(std::toupper(rig.sim->Commands().back()), 'E');
    auto stored = rig.sim->Stored();
    ASSERT_EQ(stored['F'].size(), 3u);
    auto* labels = dynamic_cast<labelmodel::CLabelFormatTb*>(doc.db.GetTable(27));
    uint32_t key = 0;
    // PackNextRecord moves key forward on each call, so the records are packed in key order and
    // compared with the order of arrival. The buffer starts at 2048 bytes and is cut to the length
    // reported.
    for (const Bytes& got : stored['F']) {
      Bytes expected(2048);
      size_t len = 0;
      ASSERT_TRUE(labels->PackNextRecord(key, expected, len));
      expected.resize(len);
      EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(stored['C'].front(), Bytes(160, 0x26));
  }
}

TEST(LabelTransfersTest, SerialSendOfOneLabelSendsThatLabelOnly) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  for (uint32_t k : {1, 3, 4}) AddLabelFormat(doc.db, 27, k, 200);
  scalesim::SimConfig cfg;
  SerialRig rig(cfg);
  doc.serial = &rig.link;
  doc.transfers.SendToScales(27, 3);
  auto stored = rig.sim->Stored();
  ASSERT_EQ(stored['F'].size(), 1u);
  // The first byte holds the label number in decimal digits, so this is label 3 and not its
  // neighbours 1 or 4.
  EXPECT_EQ(stored['F'][0][0], 0x03);
  EXPECT_FALSE(rig.link.m_bAsk);
}

TEST(LabelTransfersTest, Model6SerialTitleSendTakesLabelsFromTable31) {
  ScriptedUi ui;
  TestDoc doc(6, ui);
  AddLabelFormat(doc.db, 31, 4, 100);
  // Label 9 is a decoy. The send list below does name 27, but for this model the label data must
  // come from table 31, so only label 4 may arrive.
  AddLabelFormat(doc.db, 27, 9, 100);  // not the model's label table
  doc.AddTitle(5, "AB");
  scalesim::SimConfig cfg;
  SerialRig rig(cfg);
  doc.serial = &rig.link;
  doc.transfers.SendTitlesSerial(0);
  EXPECT_EQ(doc.transfers.SendList(), (std::vector<uint16_t>{27, 36}));
  EXPECT_FALSE(rig.link.m_bAsk);
  auto stored = rig.sim->Stored();
  ASSERT_EQ(stored['F'].size(), 1u);
  EXPECT_EQ(stored['F'][0][0], 0x04);
  ASSERT_EQ(stored['N'].size(), 1u);
  EXPECT_EQ(stored['N'][0], (Bytes{0x05, 0x00, 0x00, 0x05, 0x0D, 0x03, 'A', 'B', 0x00}));
}

TEST(LabelTransfersTest, SerialReceiveModel6TakesLabelsAndTitlesOnly) {
  ScriptedUi ui;
  TestDoc doc(6, ui);
  Bytes label(120, 0x41);
  // The receiver takes the key from this byte, so the label has to turn up as record 7 of table
  // 31.
  label[0] = 0x07;
  const Bytes title = {0x05, 0x00, 0x00, 0x05, 0x0D, 0x03, 'A', 'B', 0x00};
  scalesim::SimConfig cfg;
  cfg.role = scalesim::SimConfig::Sender;
  // The rig starts the scale before the receive is called; the delay holds back its first record
  // meanwhile.
  cfg.startDelay = 200ms;
  // Three kinds are sent but the third is not taken. That table 22 is still empty at the end shows
  // it was dropped.
  cfg.script = {{'F', {label}}, {'N', {title}}, {'M', {Bytes(20, 0x31)}}};
  SerialRig rig(cfg);
  doc.serial = &rig.link;
  ui.received = ReceivedChoice{ReceivedLoad::CurrentDatabase, true};
  // Model 6 talks to its scales over the network; the serial receive is its
  // RS-232C command.
  doc.transfers.ReceiveSerial();
  EXPECT_TRUE(ui.shown.empty()) << (ui.texts.empty() ? "" : ui.texts[0]);
  EXPECT_EQ(rig.session.shown, std::vector<int>{});
  EXPECT_EQ(doc.transfers.Counts().labelFormats, 1u);
  EXPECT_EQ(doc.Title(5), "AB");
  auto* rec = dynamic_cast<labelmodel::CLabelFormatRec*>(doc.db.GetTable(31)->GetRecord(7));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(Bytes(rec->ScaleData().begin(), rec->ScaleData().begin() + 120), label);
  EXPECT_EQ(doc.db.GetTable(22)->GetRecordCount(), 0u);
  EXPECT_EQ(doc.transfers.Counts().nutritionOrTitles, 1u);
  // Labels and titles arrive in one receive, which marks the document modified once and reloads it
  // once.
  EXPECT_EQ(doc.modified, 1);
  EXPECT_EQ(doc.loads, 1);
  EXPECT_TRUE(doc.transfers.ReceivedRecords().empty());
}

// Label 2 exists on both sides: the document's copy has 'D' as its second byte, the scale's has
// 0x41. With the flag of the choice set the received copy wins, without it the existing one stays.
// A new database is handed the records in the order they came, 27 before 26, and the open document
// is left unmodified. No choice at all loads nothing, except in a new document.
TEST(LabelTransfersTest, SerialReceiveFollowsTheReceivedFileOptions) {
  struct Case {
    std::optional<ReceivedChoice> choice;
    bool newDocument;
    uint8_t label2;  // the second byte of label 2 afterwards
    std::vector<uint16_t> handed;
    int modified;
  } cases[] = {
      {ReceivedChoice{ReceivedLoad::CurrentDatabase, true}, false, 0x41, {}, 1},
      {ReceivedChoice{ReceivedLoad::CurrentDatabase, false}, false, 'D', {}, 1},
      {ReceivedChoice{ReceivedLoad::NewDatabase, true}, false, 'D', {27, 26}, 0},
      {ReceivedChoice{ReceivedLoad::DoNotLoad, true}, false, 'D', {}, 0},
      {std::nullopt, false, 'D', {}, 0},
      // A receive into a new document takes the scale's records without asking.
      {std::nullopt, true, 0x41, {}, 1},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    TestDoc doc(7, ui);
    doc.isNew = c.newDocument;
    AddLabelFormat(doc.db, 27, 2, 64);
    Bytes label(64, 0x41);
    label[0] = 0x02;
    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Sender;
    cfg.startDelay = 200ms;
    cfg.script = {{'F', {label}}, {'C', {Bytes(160, 0x26)}}};
    SerialRig rig(cfg);
    doc.serial = &rig.link;
    ui.received = c.choice;
    doc.transfers.ReceiveFromScales();
    EXPECT_EQ(doc.handedToNew, c.handed);
    EXPECT_EQ(doc.modified, c.modified);
    auto* rec = dynamic_cast<labelmodel::CLabelFormatRec*>(doc.db.GetTable(27)->GetRecord(2));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->ScaleData()[1], c.label2);
    // The waiting records are cleared whatever was chosen, so that a later receive does not load
    // them again. The counts still report what came in, even when nothing was loaded.
    EXPECT_TRUE(doc.transfers.ReceivedRecords().empty());
    EXPECT_EQ(doc.transfers.Counts().labelFormats, 1u);
    EXPECT_EQ(doc.transfers.Counts().configuration, 1u);
  }
}

// PLU 123 as both tests below send and receive it.
std::unique_ptr<scaletables::CPluRec> SamplePlu() {
  auto r = std::make_unique<scaletables::CPluRec>();
  using R = scaletables::CPluRec;
  r->SetPluNo(123);
  r->Set(R::kSalesMode, 1, 1);
  r->SetUnitPrice(1234);
  r->Set(R::kTare, 2, 50);
  r->Set(R::kItemCode, 4, 12345678);
  r->Set(R::kExtraMessage, 2, 7);
  // The literal is split in two because a hex escape takes in as many hex digits as follow, and A,
  // B and C are hex digits.
  r->SetDesc("\x0d\x03"
             "ABC");
  // Takes the name from the description, so it has to come after SetDesc; the receive test finds
  // "ABC" without the two leading bytes.
  r->MakeName({});
  return r;
}

// The label editor's PLU, store and preset-key records go to the scale in
// the layout of its scale-type setting: 102 has a 27-byte fixed part of its
// own, every type it does not name the 26-byte default.
TEST(LabelTransfersTest, SerialSendCarriesPluStoreAndKeysInTheScaleTypesLayout) {
  // Numbers travel as decimal digits: PLU 123 is 00 01 23 and the price 1234 is 12 34. The fixed
  // part is followed by a two-byte length, here 5, and the text, so the totals are 26 + 2 + 5 = 33
  // and 27 + 2 + 5 = 34 bytes. The extra byte of type 102 stands before the price and shifts
  // everything after it.
  struct Case {
    uint16_t scaleType;
    Bytes plu;
  } cases[] = {
      {100, {0x00, 0x01, 0x23, 0x01, 0x00, 0x12, 0x34, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x50, 0x00, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x07, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0D, 0x03, 'A',  'B',  'C'}},
      {102, {0x00, 0x01, 0x23, 0x01, 0x00, 0x00, 0x12, 0x34, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x50, 0x00, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x07, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x05, 0x0D, 0x03, 'A',  'B',  'C'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaleType);
    ScriptedUi ui;
    TestDoc doc(7, ui);
    doc.ctx.Gen().m_ScaleType = c.scaleType;
    // Takes the record as its concrete type and turns the pointer into one to the base class,
    // which AddRecord expects by reference.
    auto put = [&](uint16_t type, uint32_t key, uint32_t size, auto rec) {
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      ASSERT_TRUE(doc.db.GetTable(type)->AddRecord(key, size, base));
    };
    auto plu = SamplePlu();
    // The size is read in a statement of its own. Inside the call below the arguments may be
    // evaluated in any order, so the pointer could already have been moved from.
    const uint32_t used = plu->GetUsedSize();
    put(21, 123, used, std::move(plu));
    auto store = std::make_unique<scaletables::CStoreRec>();
    store->SetName("ACME");
    store->SetAddress("MARKET ROW");
    store->SetNameFont(4);
    store->SetAddrFont(6);
    put(23, 1, scaletables::CStoreRec::kDataSize, std::move(store));
    auto key = std::make_unique<scaletables::CKeyDataRec>();
    key->SetKeyNo(67);
    key->SetType(3);
    key->SetKeyData(42);
    put(25, 67, scaletables::CKeyDataRec::kDataSize, std::move(key));

    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Receiver;
    SerialRig rig(cfg);
    doc.serial = &rig.link;
    doc.transfers.SendToScales(0);
    EXPECT_TRUE(ui.shown.empty());
    // The letters follow the send list, where 23 comes before 21 and 25, and not the order in
    // which the records were added.
    EXPECT_EQ(rig.Letters(), (std::vector<uint8_t>{'S', 'I', 'P'}));
    auto stored = rig.sim->Stored();
    ASSERT_EQ(stored['I'].size(), 1u);
    EXPECT_EQ(stored['I'][0], c.plu);
    // The store in the label editor's form: plain lengths, the name's font
    // for both lines.
    ASSERT_EQ(stored['S'].size(), 1u);
    const Bytes& s = stored['S'][0];
    ASSERT_EQ(s.size(), scaletables::kStoreRecordSize);
    // The record starts with store number 1 in two bytes, then the length 4 in two bytes, 0x0D,
    // the font and the name. The address line has the same form from offset 104: its length is 10
    // and its font is 4, although 6 was set for it.
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 11),
              (Bytes{0x00, 0x01, 0x00, 4, 0x0D, 4, 'A', 'C', 'M', 'E', 0}));
    EXPECT_EQ(Bytes(s.begin() + 104, s.begin() + 109), (Bytes{0x00, 10, 0x0D, 4, 'M'}));
    // Every key type but 2 carries six digits in the label editor.
    EXPECT_EQ(stored['P'], (std::vector<Bytes>{{45, 3, 0x00, 0x00, 0x42}}));
  }
}

TEST(LabelTransfersTest, SerialReceiveStoresPluStoreAndKeys) {
  for (uint16_t scaleType : {100, 102}) {
    SCOPED_TRACE(scaleType);
    ScriptedUi ui;
    TestDoc doc(7, ui);
    doc.ctx.Gen().m_ScaleType = scaleType;
    // What the label editor sends is what it reads back.
    Bytes plu(2048);
    size_t len = 0;
    {
      // The second document only produces the bytes. It needs the same scale type as the receiver,
      // because the fixed part is 26 or 27 bytes long and the fields behind the extra byte would
      // be read from the wrong place.
      TestDoc sender(7, ui);
      sender.ctx.Gen().m_ScaleType = scaleType;
      auto rec = SamplePlu();
      const uint32_t used = rec->GetUsedSize();
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      ASSERT_TRUE(sender.db.GetTable(21)->AddRecord(123, used, base));
      recorddb::KeyCursor cursor;
      auto* plus = dynamic_cast<scaletables::CPluDefTb*>(sender.db.GetTable(21));
      ASSERT_NE(plus, nullptr);
      ASSERT_TRUE(plus->PackNextRecord(cursor, plu, len));
      plu.resize(len);
    }
    // Builds the store record by hand: number 1, the name line from offset 2 and the address line
    // from offset 104. The fonts 5 and 9 differ so that the checks can tell which line's font was
    // kept.
    Bytes store(scaletables::kStoreRecordSize, 0);
    store[1] = 1;
    const Bytes nameLine = {0x00, 4, 0x0D, 5, 'A', 'C', 'M', 'E'};
    std::copy(nameLine.begin(), nameLine.end(), store.begin() + 2);
    const Bytes addressLine = {0x00, 3, 0x0D, 9, 'R', 'O', 'W'};
    std::copy(addressLine.begin(), addressLine.end(), store.begin() + 104);
    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Sender;
    cfg.startDelay = 200ms;
    // Key 45 is stored as 67, and its three data bytes read as decimal digits give 123456.
    cfg.script = {{'I', {plu}}, {'S', {store}}, {'P', {Bytes{45, 16, 0x12, 0x34, 0x56}}}};
    SerialRig rig(cfg);
    doc.serial = &rig.link;
    ui.received = ReceivedChoice{ReceivedLoad::CurrentDatabase, true};
    doc.transfers.ReceiveFromScales();
    EXPECT_TRUE(ui.shown.empty()) << (ui.texts.empty() ? "" : ui.texts[0]);
    EXPECT_EQ(doc.transfers.Counts().plus, 1u);
    EXPECT_EQ(doc.transfers.Counts().store, 1u);
    EXPECT_EQ(doc.transfers.Counts().presetKeys, 1u);
    auto* p = dynamic_cast<scaletables::CPluRec*>(doc.db.GetTable(21)->GetRecord(123));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetUnitPrice(), 1234u);
    EXPECT_EQ(p->Get(scaletables::CPluRec::kItemCode, 4), 12345678u);
    EXPECT_EQ(p->GetDesc(), "\x0d\x03"
                            "ABC");
    EXPECT_EQ(p->GetName(), "ABC");
    auto* st = dynamic_cast<scaletables::CStoreRec*>(doc.db.GetTable(23)->GetRecord(1));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->GetName(), "ACME");
    EXPECT_EQ(st->GetAddress(), "ROW");
    // One font for both lines: the address line's.
    EXPECT_EQ(st->GetNameFont(), 9);
    EXPECT_EQ(st->GetAddrFont(), 9);
    auto* k = dynamic_cast<scaletables::CKeyDataRec*>(doc.db.GetTable(25)->GetRecord(67));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetType(), 16);
    EXPECT_EQ(k->GetKeyData(), 123456u);
  }
}

// The scale has no script, so the session ends without a record. The user gets one message, and
// the existing title and the modified count stay as they were.
TEST(LabelTransfersTest, SerialReceiveOfNothingLeavesTheDatabase) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  doc.AddTitle(1, "Kept");
  scalesim::SimConfig cfg;
  cfg.role = scalesim::SimConfig::Sender;
  cfg.startDelay = 200ms;
  SerialRig rig(cfg);
  doc.serial = &rig.link;
  doc.transfers.ReceiveFromScales();
  EXPECT_EQ(ui.shown, (std::vector<uint32_t>{kMsgNoDataReceived}));
  EXPECT_EQ(doc.modified, 0);
  EXPECT_EQ(doc.Title(1), "Kept");
}

TEST(LabelTransfersTest, ReceivedProductionIsNumberedAfterTheKeptRecords) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  auto* prod = dynamic_cast<recorddb::CProductionTb*>(doc.db.GetTable(28));
  const Bytes sale(14, 0);
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<recorddb::CObjDBRecord> r = prod->UnpackRecord(sale);
    // The key is read before AddRecord, which gets the pointer by reference and may leave it
    // empty.
    const uint32_t key = r->m_Key;
    ASSERT_TRUE(prod->AddRecord(key, recorddb::CProductionRec::kDataSize, r));
  }
  // One old record goes with the purge.
  auto* old = dynamic_cast<recorddb::CProductionRec*>(prod->GetRecord(2));
  auto date = old->GetDate();
  // Of three equal records only this one is moved back by 31, which makes it old enough for the
  // purge.
  date.date -= 31;
  old->SetDate(date);
  // Sets the counter back so that the received records first get numbers already in use. The purge
  // then has to number them again: two records are kept, so the received ones become 3 and 4.
  prod->m_NextRecordNo = 1;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(doc.transfers.PutReceivedRecord(7, sale.data(), 14));
  doc.transfers.PurgeOldProduction();
  std::vector<uint32_t> keys;
  for (auto& r : doc.transfers.ReceivedRecords()) keys.push_back(r->m_Key);
  EXPECT_EQ(keys, (std::vector<uint32_t>{3, 4}));
  // Only the two kept records are in the table; the received ones still wait in their own list.
  EXPECT_EQ(prod->GetRecordCount(), 2u);
  EXPECT_EQ(doc.transfers.Counts().production, 2u);
}

// One document sends to three scales of the same model, and another document without records reads
// the fleet back. Each scale must hold the full set on its own. Although three scales then offer
// the same records, the receiving tables end up with four labels and three logos, one for each
// key. Both models keep their labels in table 31.
TEST(LabelTransfersTest, NetworkSendAndReceiveAgainstAFleet) {
  for (uint16_t model : {10, 6}) {
    netlink::testing::NetSite site;
    for (int i = 0; i < 3; ++i) site.Add(model);
    site.Start();
    ScriptedUi ui;
    TestDoc source(model, ui);
    source.site = &site.list;
    for (uint32_t k = 1; k <= 4; ++k) AddLabelFormat(source.db, 31, k, 500);
    for (uint32_t k = 1; k <= 3; ++k) source.AddLogo(k);
    source.AddTitle(2, "Two");
    source.transfers.SendToScales(0);
    EXPECT_TRUE(ui.shown.empty()) << model << (ui.texts.empty() ? "" : ui.texts[0]);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(site.Scale(i).Records(scalesim::NetKind::LabelFormat).size(), 4u) << model;
      EXPECT_EQ(site.Scale(i).Records(scalesim::NetKind::Logo).size(), 3u) << model;
      EXPECT_EQ(site.Scale(i).Records(scalesim::NetKind::FieldTitle).size(), 1u) << model;
    }

    TestDoc back(model, ui);
    back.site = &site.list;
    ui.receiveOptions = NetReceiveChoice{};
    // The titles are switched on by the test; without that, the check for "Two" would depend on
    // the defaults of the choice.
    ui.receiveOptions->titles = true;
    back.transfers.ReceiveFromScales();
    EXPECT_EQ(back.db.GetTable(31)->GetRecordCount(), 4u) << model;
    EXPECT_EQ(back.db.GetTable(32)->GetRecordCount(), 3u) << model;
    EXPECT_EQ(back.Title(2), "Two") << model;
    EXPECT_EQ(back.Logo(3)->GetImage(), source.Logo(3)->GetImage()) << model;
    // Several kinds from several scales still count as one change and one reload.
    EXPECT_EQ(back.modified, 1);
    EXPECT_EQ(back.loads, 1);
  }
}

TEST(LabelTransfersTest, NetworkReceiveThatFailsStillReloadsWhatWasStored) {
  // One scale answers, the other refuses its connection.
  netlink::testing::NetSite site;
  site.Add(10);
  site.Add(10, scalesim::NetFaultPlan{.refuse = true});
  site.Start();
  ScriptedUi ui;
  TestDoc source(10, ui);
  source.site = &site.list;
  for (uint32_t k = 1; k <= 2; ++k) AddLabelFormat(source.db, 31, k, 400);
  source.transfers.SendToScales(31);
  ASSERT_EQ(site.Scale(0).Records(scalesim::NetKind::LabelFormat).size(), 2u);

  TestDoc partial(10, ui);
  partial.site = &site.list;
  // The send above also went to the scale that refuses, so messages from it are dropped before the
  // receive is counted.
  ui.shown.clear();
  ui.receiveOptions = NetReceiveChoice{};
  partial.transfers.ReceiveFromScales();
  ASSERT_EQ(ui.shown.size(), 1u);  // the first failure only; later kinds are skipped
  EXPECT_EQ(partial.db.GetTable(31)->GetRecordCount(), 2u);
  EXPECT_EQ(partial.modified, 1);
  EXPECT_EQ(partial.loads, 1);
  EXPECT_EQ(partial.views, 1);
}

// What was stored before a failure stays and must be shown: the document is marked modified and
// reloaded even though the receive as a whole did not succeed.
TEST(LabelTransfersTest, NetworkReceiveWhoseLaterKindFailsKeepsTheEarlierOne) {
  // The scale drops its third connection: the send takes the first, the
  // labels come on the second, the logos fail on the third.
  netlink::testing::NetSite flaky;
  flaky.Add(10, scalesim::NetFaultPlan{.failEveryNthConnect = 3});
  flaky.Start();
  ScriptedUi ui;
  TestDoc source(10, ui);
  source.site = &flaky.list;
  for (uint32_t k = 1; k <= 3; ++k) AddLabelFormat(source.db, 31, k, 400);
  // Sending only the labels keeps the send to one connection. Sending more kinds would use up
  // further ones and move the dropped third connection to another step.
  source.transfers.SendToScales(31);
  ASSERT_TRUE(ui.shown.empty()) << ui.texts.front();
  ASSERT_EQ(flaky.Scale(0).Records(scalesim::NetKind::LabelFormat).size(), 3u);

  TestDoc partial(10, ui);
  partial.site = &flaky.list;
  ui.receiveOptions = NetReceiveChoice{};
  partial.transfers.ReceiveFromScales();
  EXPECT_EQ(partial.db.GetTable(31)->GetRecordCount(), 3u);
  ASSERT_EQ(ui.shown.size(), 1u);  // the logos' failure; the titles are not asked
  EXPECT_EQ(partial.modified, 1);
  EXPECT_EQ(partial.loads, 1);
}

// The limit is inclusive: one byte less than the total is refused, exactly the total passes. A
// memory size of 0 does not refuse the logos either, neither with scale type 101 nor for model 9
// with type 100.
TEST(LabelTransfersTest, LogoMemoryRefusesOversizedLogoSends) {
  ScriptedUi ui;
  TestDoc doc(10, ui);
  for (uint32_t k = 1; k <= 4; ++k) doc.AddLogo(k, 256, 200);
  auto* logos = dynamic_cast<labelmodel::CLogoTb*>(doc.db.GetTable(32));
  const uint64_t total = logos->GetTotalSize();
  doc.ctx.Gen().m_LogoMemory = static_cast<uint32_t>(total - 1);
  EXPECT_FALSE(doc.transfers.CheckLogoMemory());
  ASSERT_EQ(ui.shown, (std::vector<uint32_t>{kMsgLogoMemory}));
  // The size is shown in KB with one decimal that is cut off, not rounded: 1700 bytes are 1 KB and
  // 676 left over, and 676 * 10 / 1024 = 6 gives 1.6.
  const std::string expected = "(Total size = " + std::to_string(total / 1024) + "." +
                               std::to_string(total % 1024 * 10 / 1024) + " KB";
  EXPECT_NE(ui.texts[0].find(expected), std::string::npos) << ui.texts[0];
  doc.ctx.Gen().m_LogoMemory = static_cast<uint32_t>(total);
  EXPECT_TRUE(doc.transfers.CheckLogoMemory());
  doc.ctx.Gen().m_LogoMemory = 0;
  doc.ctx.Gen().m_ScaleType = 101;
  EXPECT_TRUE(doc.transfers.CheckLogoMemory());
  doc.ctx.Gen().m_ModelCode = 9;
  doc.ctx.Gen().m_ScaleType = 100;
  EXPECT_TRUE(doc.transfers.CheckLogoMemory());
}

TEST(LabelTransfersTest, FtpFoldersExportAndImport) {
  TempDir a, b;
  ScriptedUi ui;
  TestDoc doc(13, ui);
  for (uint32_t k : {1, 2}) AddLabelFormat(doc.db, 31, k, 2048);
  doc.AddLogo(7);
  netlink::CFtpFolder fa, fb;
  fa.m_Name = "A";
  fa.m_Path = a.path.string();
  fb.m_Name = "B";
  fb.m_Path = b.path.string();
  doc.ftp = {fa, fb};
  // Stale files of both kinds, and a folder that looks like one.
  std::ofstream(a.path / "01IM1001.bmp") << "old";
  fs::create_directory(a.path / "01IM1002.BMP");
  // The numbers are positions in the document's folder list, so both folders are chosen.
  ui.ftpChoice = std::vector<size_t>{0, 1};
  doc.transfers.SendToScales(0);
  EXPECT_EQ(ui.shown, (std::vector<uint32_t>{kMsgFtpSaved}));
  auto* labels = dynamic_cast<labelmodel::CLabelFormatTb*>(doc.db.GetTable(31));
  for (const fs::path& dir : {a.path, b.path}) {
    // The file name depends on the highest label number as well as on the label's own, so the name
    // has to be asked for with both.
    const uint16_t last = labels->GetLastLabelNumber();
    for (uint32_t k : {1, 2}) {
      auto bytes =
          framework::ReadWholeFile(labelmodel::CLabelFormatRec::FomtFileName(dir, k, last));
      ASSERT_TRUE(bytes) << dir << " " << k;
      const auto* rec = labels->Find(k);
      EXPECT_EQ(*bytes, Bytes(rec->ScaleData().begin(),
                              rec->ScaleData().begin() + rec->GetScaleDataSize()));
    }
    auto logo = framework::ReadWholeFile(labelmodel::CLogoRec::BmpFileName(dir, 7));
    ASSERT_TRUE(logo);
    EXPECT_EQ(*logo, doc.Logo(7)->GetImage());
  }
  // An old file of the same pattern is removed before the new ones count, but a folder with such a
  // name must be left alone.
  EXPECT_FALSE(fs::exists(a.path / "01IM1001.bmp"));
  EXPECT_TRUE(fs::is_directory(a.path / "01IM1002.BMP"));

  // Back from one folder into an empty database.
  TestDoc back(13, ui);
  back.ftp = {fa};
  back.transfers.ReceiveFromScales();
  EXPECT_FALSE(ui.lastReceivePreset.titles);
  EXPECT_EQ(back.db.GetTable(31)->GetRecordCount(), 2u);
  ASSERT_NE(back.Logo(7), nullptr);
  EXPECT_EQ(back.Logo(7)->GetDimensions(), doc.Logo(7)->GetDimensions());
  EXPECT_EQ(back.loads, 1);

  // No folder in the setup: any file of the target folder is asked for; a
  // folder that cannot be written is reported with its path.
  TestDoc none(13, ui);
  none.AddLogo(1);
  ui.shown.clear();
  ui.fileTitles.clear();
  // Neither the file nor its folder exists. The folder is taken from the picked path, so writing
  // fails there, and the message must name that folder and not the file.
  ui.files = {a.path / "missing" / "any.bin"};
  none.transfers.SendToScales(32);
  EXPECT_EQ(ui.fileTitles, (std::vector<std::string>{"Select any file in the FTP folder"}));
  ASSERT_EQ(ui.shown, (std::vector<uint32_t>{kMsgFtpSaveError}));
  EXPECT_NE(ui.texts.back().find((a.path / "missing").string()), std::string::npos);
}

TEST(TitleImportTest, ParsesLines) {
  auto parse = [](const std::string& s) {
    return ParseTitleFile(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
  };
  using V = std::vector<ImportedTitle>;
  EXPECT_EQ(parse("12,Best before\r\n"), (V{{12, "Best before"}}));
  // Shows what is passed over: a comment line, blanks and commas before the number, and an empty
  // line. The last line counts even without a line end.
  EXPECT_EQ(parse("; comment\n  ,,3,Three\n\n4,Four"), (V{{3, "Three"}, {4, "Four"}}));
  EXPECT_EQ(parse("5,\n"), (V{{5, ""}}));
  EXPECT_EQ(parse("7\tTabbed\n"), (V{{7, "Tabbed"}}));
  EXPECT_EQ(parse("9," + std::string(200, 'x')).value()[0].text.size(), 127u);
  // The length is given because a plain literal would end at the zero byte. The title text ends
  // there, the rest of its line is dropped, and reading goes on with the next line.
  EXPECT_EQ(parse(std::string("6,ab\0cd\n7,ef", 12)), (V{{6, "ab"}, {7, "ef"}}));
  EXPECT_EQ(parse(""), V{});
  // A number that reads but is below 1 skips its line only.
  EXPECT_EQ(parse("-5,Text\n6,Six\n"), (V{{6, "Six"}}));
  EXPECT_EQ(parse("+7,Seven\n"), (V{{7, "Seven"}}));
  EXPECT_EQ(parse("-0,Zero\n"), (V{{0, "Zero"}})) << "0 is skipped when the titles are applied";
  // One bad line refuses the whole file, even after a good one as in "1,a\nx2,b\n". A number
  // without a separator, a blank inside the number, too many digits and a sign that is doubled or
  // stands alone are all bad.
  for (const char* bad : {"12", "12\n", "1,a\nx2,b\n", "1 2,a", "12345678901,a", "-,a", "--5,a"})
    EXPECT_FALSE(parse(bad).has_value()) << bad;
}

TEST(TitleImportTest, WholeFileIsCheckedBeforeAnyTitleChanges) {
  TempDir dir;
  ScriptedUi ui;
  TestDoc doc(7, ui);
  doc.AddTitle(1, "Old one");
  doc.AddTitle(2, "Old two", 5);
  // The stream is closed before the path is returned, so the import reads a finished file. Binary
  // mode keeps the byte count exact, which the size checks below depend on.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir.path / name, std::ios::binary) << text;
    return dir.path / name;
  };
  // A bad last line: nothing changes, not even with replace.
  EXPECT_EQ(doc.transfers.ImportTitlesFromFile(write("bad.txt", "1,New\n3,Three\n44\n"), true),
            kMsgTitleFileInvalid);
  EXPECT_EQ(doc.Title(1), "Old one");
  EXPECT_EQ(doc.Title(3), "<none>");
  EXPECT_EQ(doc.transfers.ImportTitlesFromFile(dir.path / "absent.txt", false),
            kStrErrorOpeningFile);
  // 20000 bytes is the largest size accepted. A file of semicolons is a single comment line, so
  // the accepted one succeeds without adding a title.
  EXPECT_EQ(doc.transfers.ImportTitlesFromFile(write("big.txt", std::string(20001, ';')), false),
            kMsgTitleFileInvalid);
  EXPECT_EQ(doc.transfers.ImportTitlesFromFile(write("max.txt", std::string(20000, ';')), false),
            0u);

  // Update, add, skip out of range (model 7: at most 49).
  EXPECT_EQ(doc.transfers.ImportTitlesFromFile(
                write("ok.txt", "2,New two\n3,Three\n50,Fifty\n0,Zero\n"), false),
            0u);
  EXPECT_EQ(doc.Title(1), "Old one");
  EXPECT_EQ(doc.Title(2), "New two");
  auto* two = dynamic_cast<recorddb::CFieldTitleRec*>(doc.db.GetTable(36)->GetRecord(2));
  // An update changes the text only: title 2 keeps its attribute 5, while the new title 3 gets 3.
  EXPECT_EQ(two->Attribute(), 5);
  auto* three = dynamic_cast<recorddb::CFieldTitleRec*>(doc.db.GetTable(36)->GetRecord(3));
  EXPECT_EQ(three->Attribute(), 3);
  EXPECT_EQ(doc.Title(50), "<none>");

  // Replace: only the file's titles are left; the question comes after the file.
  ui.files = {write("r.txt", "12,Twelve\n")};
  // The yes to the overwrite question is scripted beforehand. Of titles 1, 2 and 3 nothing may
  // remain, which the count of one checks.
  ui.answers = {true};
  EXPECT_TRUE(doc.transfers.OnImportTitles());
  EXPECT_EQ(ui.asked, (std::vector<uint32_t>{kMsgOverwriteTitles}));
  EXPECT_EQ(doc.db.GetTable(36)->GetRecordCount(), 1u);
  EXPECT_EQ(doc.Title(12), "Twelve");
}

}  // namespace
}  // namespace labeleditor

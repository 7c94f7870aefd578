// The main frame's settings without its window: the scales setup and site
// setup files of every version, what is written back at close, the export
// and the definition dump, menu pruning and working copies.
#include "labeleditor/MainFrameSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "framework/Files.h"
#include "labeleditor/tests/DocFixture.h"
#include "labelmodel/BasicSetupContext.h"
#include "labelmodel/LabDefClasses.h"
#include "labelmodel/LabProp.h"
#include "netlink/HalvexLink.h"
#include "netlink/LinkScale.h"

namespace labeleditor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using testing::ScratchDir;

// Questions and plain messages go into one sequence, so a test can check both with a single
// comparison of ids. ids and texts grow together: texts[i] belongs to ids[i], and a test that
// clears one must clear the other.
class RecordingFrameUi : public FrameUi {
 public:
  void ShowMessage(uint32_t id, const std::string& text) override {
    ids.push_back(id);
    texts.push_back(text);
  }
  // The question is logged through ShowMessage before it is answered, so it shows up in ids
  // whether the answer is Yes or No.
  bool AskYesNo(uint32_t id, const std::string& text) override {
    ShowMessage(id, text);
    return yes;
  }
  std::vector<uint32_t> ids;
  std::vector<std::string> texts;
  // One answer serves all questions until it is changed. A test that needs No has to set this
  // before the call that asks.
  bool yes = true;
};

// A file that cannot be read comes back as empty bytes, so a comparison with known non-empty
// content also proves that the file is there.
Bytes Read(const fs::path& p) { return framework::ReadWholeFile(p).value_or(Bytes{}); }
// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// bytes are on disk before the next line reads them.
void Write(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                           static_cast<std::streamsize>(b.size()));
}

// The label-model fixture's definition, as a scales setup file with the
// given signature.
Bytes ScalesFile(const std::string& signature, uint16_t model, uint16_t grid = 10,
                 bool badDefinition = false) {
  // A fresh fixture for each call keeps the changes below out of the other files a test builds.
  labelmodel::testing::Fixture fx(model);
  // The added print ID refers to a unit type that the definition lacks. The bytes themselves stay
  // readable, which is why loading reports 61249 for this file and not the 61233 of a file that
  // cannot be parsed.
  if (badDefinition) labelmodel::testing::AddPid(fx.ctx.Def(), 99, 77, "Nowhere");
  // The oldest version keeps font values in a shorter form; this file has none.
  if (signature == "Label Editor Version 2.00-Corvin") fx.ctx.Def().FindProperty(1)->RemoveAllValues();
  // The archive is given a pointer to this context, so the context is declared first and outlives
  // the archive. It has to be attached before the first part is serialized.
  labelmodel::BasicSetupContext setup;
  framework::Archive ar;
  labelmodel::AttachSetupContext(ar, &setup);
  // The parts follow one another in a fixed order: signature, definition, serial link, general
  // setup, grid setup. A reader has to take them in the same order, and the test that patches the
  // general setup counts back from the end of the file, so a new part behind the grid setup would
  // shift its offset.
  ar.WriteString(signature);
  fx.ctx.Def().Serialize(ar);
  linkprotocol::CZentaRs232Link link(framework::Program::LabelEditor);
  // A marker value: finding COM3 after a load shows that the definition before the link was read
  // to exactly its end.
  link.m_strPort = "COM3";
  link.Serialize(ar);
  labelmodel::CGenSetup gen = fx.ctx.Gen();
  gen.m_ModelCode = model;
  gen.Serialize(ar);
  labelmodel::CGridSetup g;
  g.m_GridWidth = g.m_GridHeight = grid;
  // A grid of 0 also gets a zoom of 0, which gives the range test a file with all four values too
  // small. Any other grid size goes with a zoom of 100.
  g.m_ZoomH = g.m_ZoomV = grid == 0 ? 0 : 100;
  g.Serialize(ar);
  return ar.Bytes();
}

// Builds a link with exactly one scale, both numbered id. The scale's model decides whether
// loading keeps the link, and plainSocket chooses the base class, so that a test can watch the
// loader turn it into a CHalvexLink.
std::unique_ptr<netlink::CIdEnqLink> HalvexLink(uint16_t id, uint16_t model, bool plainSocket = false) {
  // Held by the base class pointer so that either kind can be filled in by the same lines below.
  std::unique_ptr<netlink::CHalvexSocketLink> l;
  if (plainSocket) l = std::make_unique<netlink::CHalvexSocketLink>();
  else l = std::make_unique<netlink::CHalvexLink>();
  l->m_LinkId = id;
  l->m_Name = "Link " + std::to_string(id);
  auto s = std::make_unique<netlink::CLinkScale>();
  s->m_ScaleId = id;
  s->m_ModelCode = model;
  l->m_Scales.push_back(std::move(s));
  return l;
}

// Takes the links over and lays the file out as version, link list, optional folder array and raw
// trailer. The version is written as given and is not checked against the other arguments, so a
// caller can combine a version with contents that do not suit it.
Bytes SiteFile(uint32_t version, std::vector<std::unique_ptr<netlink::CIdEnqLink>> links,
               bool withFolders, const Bytes& trailer = {}) {
  framework::Archive ar;
  ar.WriteDWord(version);
  netlink::CIdEnqLinkList list;
  for (auto& l : links) list.m_Links.push_back(std::move(l));
  list.Serialize(ar);
  // Without folders nothing at all is written here, not even an empty array, since versions 160,
  // 300 and 311 are tested as files whose folder part does not exist.
  if (withFolders) {
    std::vector<std::unique_ptr<netlink::CFtpFolder>> folders;
    auto f = std::make_unique<netlink::CFtpFolder>();
    f->m_Name = "Deli";
    f->m_Path = "/srv/ftp/deli";
    folders.push_back(std::move(f));
    ar.WriteObArray(folders);
  }
  Bytes b = ar.Bytes();
  // The trailer is added behind the finished archive with no length or marker, so a reader can
  // notice it only by finding bytes left over.
  b.insert(b.end(), trailer.begin(), trailer.end());
  return b;
}

// One run of the program in a scratch directory. Tests create a second Frame to read a file back,
// so that nothing remembered by the first can hide a mistake in what was written. The member order
// matters: settings is built from dir and ui, so both must be declared before it, and they are
// destroyed after it.
struct Frame {
  ScratchDir dir;
  RecordingFrameUi ui;
  // Both directory arguments are the same scratch directory, so the setup files and the ScalesData
  // folder all end up in one place.
  CMainFrameSettings settings{dir.path, ui, dir.path};
};

TEST(MainFrameSettingsTest, StartingWithoutSetupFilesLeavesAnEmptyDefinitionThatIsNeverWritten) {
  Frame f;
  f.settings.Start();
  // One 61250 for each absent file. The scales setup is tried first, so its text is texts[0].
  ASSERT_EQ(f.ui.ids, (std::vector<uint32_t>{61250, 61250}));
  EXPECT_EQ(f.ui.texts[0], "Unable to open setup data file [" + (f.dir.path / "labfmt.def").string() +
                               "]\nCheck file exists!");
  EXPECT_TRUE(fs::is_directory(f.dir.path / "ScalesData"));
  EXPECT_FALSE(f.settings.IsSetupLoaded());
  EXPECT_TRUE(f.settings.Definition().m_Props.empty());
  // Close treats the two files differently. The scales setup was not loaded, so writing it would
  // put an empty definition on disk, while an empty site is a valid state and is saved.
  f.settings.Close();
  EXPECT_FALSE(fs::exists(f.dir.path / "labfmt.def"));
  EXPECT_TRUE(fs::exists(f.dir.path / "LabSiteSetup.def")) << "an absent site file has nothing to lose";
}

// Each signature is loaded, checked and saved again. The model code can change on the way in: with
// signature "Quillet Editor Version 2.0" model 11 is loaded as 13, while model 10 keeps its
// number, and with "Quillet Editor Version 2.00-QN" model 11 stays 11.
TEST(MainFrameSettingsTest, ScalesSetupOfEveryVersionLoadsAndTheCurrentOneSavesByteForByte) {
  struct Case {
    const char* signature;
    // model is what the file holds and loadedModel is what the general setup must show after
    // loading.
    uint16_t model, loadedModel;
  } cases[] = {
      {"Label Editor Version 2.00-Corvin", 9, 9},
      {"Zenta Label Editor Version 1.2", 6, 6},
      {"Quillet Editor Version 2.0", 11, 13},
      {"Quillet Editor Version 2.0", 10, 10},
      {"Quillet Editor Version 2.00-QN", 11, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.signature) + " model " + std::to_string(c.model));
    Frame f;
    const fs::path file = f.dir.path / "shop.sca";
    Write(file, ScalesFile(c.signature, c.model));
    ASSERT_TRUE(f.settings.LoadScalesSetup(file));
    EXPECT_TRUE(f.ui.ids.empty());
    EXPECT_TRUE(f.settings.IsSetupLoaded());
    EXPECT_EQ(f.settings.GetGenSetup().m_ModelCode, c.loadedModel);
    // The version is state for the duration of a load. If it stayed set, later code asking for it
    // would still act as if an old file were being read.
    EXPECT_EQ(f.settings.SetupLoadVersion(), 0) << "only while a file is read";
    EXPECT_EQ(f.settings.SerialLink().m_strPort, "COM3");
    EXPECT_NE(f.settings.Definition().FindPrintID(labelmodel::testing::kPidProductName), nullptr);

    // Maps come back with each bucket's entries reversed (as the framework's
    // maps do), so two round trips give the same bytes again.
    auto roundTrip = [&](const fs::path& from, const std::string& to) {
      // A new Frame for each trip makes the saved bytes depend on the file alone. EXPECT is used
      // because ASSERT returns without a value and so does not compile in a lambda that returns a
      // path.
      Frame g;
      EXPECT_TRUE(g.settings.LoadScalesSetup(from));
      EXPECT_TRUE(g.settings.SaveScalesSetup(f.dir.path / to));
      return f.dir.path / to;
    };
    const fs::path saved = f.dir.path / "saved.sca";
    ASSERT_TRUE(f.settings.SaveScalesSetup(saved));
    const fs::path second = roundTrip(saved, "second.sca");
    const fs::path third = roundTrip(second, "third.sca");
    // One trip changes only the order within buckets, so the size has to match already. A bucket
    // saved as A, B is saved as B, A on the next trip and as A, B again on the third, which is why
    // only third is compared byte for byte.
    EXPECT_EQ(Read(second).size(), Read(saved).size());
    EXPECT_EQ(Read(third), Read(saved));
  }
}

// Each file is put where Start looks for it. Whatever the damage, the outcome must be the same: a
// message, an empty definition, a setup that does not count as loaded, and a file that Close
// leaves as it was.
TEST(MainFrameSettingsTest, ABadScalesSetupIsReportedAndNeverOverwrittenAtClose) {
  struct Case {
    const char* name;
    Bytes bytes;
    uint32_t message;
  } cases[] = {
      {"unknown signature", ScalesFile("Some Other Editor 1.0", 9), 61233},
      {"cut short", [] { auto b = ScalesFile(CMainFrameSettings::kSignature, 9); b.resize(b.size() / 2); return b; }(), 61233},
      {"print ID without its unit type", ScalesFile(CMainFrameSettings::kSignature, 9, 10, true), 61249},
      {"bytes behind the grid setup", [] {
         auto b = ScalesFile(CMainFrameSettings::kSignature, 9);
         // All real parts read correctly here. The load can fail only because it also requires the
         // file to end where the grid setup ends.
         b.insert(b.end(), 11, 0x20);
         return b;
       }(), 61233},
      {"general setup's version word lowered: what follows read from shifted places", [] {
         auto b = ScalesFile(CMainFrameSettings::kSignature, 9);
         // The version word is 68 bytes into the general setup, which the
         // 12 bytes of the grid setup follow.
         framework::Archive gen;
         // The general setup is serialized alone just to learn its length. It uses the same model
         // 9 fixture as the file, so that both lengths agree.
         labelmodel::testing::Fixture(9).ctx.Gen().Serialize(gen);
         // Counts back from the end because the definition in front has no fixed size. With a file
         // of 1000 bytes and a general setup of 200, that setup starts at 1000 - 12 - 200 = 788
         // and the version word is at 856.
         const size_t at = b.size() - 12 - gen.Bytes().size() + 68;
         // The word is stored low byte first, so these two bytes make it 100.
         b[at] = 100;
         b[at + 1] = 0;
         return b;
       }(), 61233},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    Write(f.dir.path / "labfmt.def", c.bytes);
    f.settings.Start();
    // Stops here when nothing was reported, since reading ids[0] of an empty vector is undefined.
    ASSERT_FALSE(f.ui.ids.empty());
    // Only the first message is compared, because the absent site file adds its own 61250 after
    // it.
    EXPECT_EQ(f.ui.ids[0], c.message);
    if (c.message == 61233) {
      EXPECT_EQ(f.ui.texts[0], "Error reading file. [" + (f.dir.path / "labfmt.def").string() + "]");
    }
    EXPECT_FALSE(f.settings.IsSetupLoaded());
    // In several cases the definition was read before the damage was met, so this shows that a
    // failed load discards what it had already taken in.
    EXPECT_TRUE(f.settings.Definition().m_ItemTypes.empty());
    f.settings.Close();
    EXPECT_EQ(Read(f.dir.path / "labfmt.def"), c.bytes);
  }
}

// Values from a file are brought into range and do not make the load fail: a grid and zoom of 0
// are raised to at least the minimum.
TEST(MainFrameSettingsTest, GridZoomAndModelFromAFileAreKeptInRange) {
  Frame f;
  const fs::path file = f.dir.path / "zero.sca";
  Write(file, ScalesFile(CMainFrameSettings::kSignature, 9, 0));
  ASSERT_TRUE(f.settings.LoadScalesSetup(file));
  EXPECT_GE(f.settings.Grid().m_GridWidth, labelmodel::CGridSetup::kGridMin);
  EXPECT_GE(f.settings.Grid().m_GridHeight, labelmodel::CGridSetup::kGridMin);
  EXPECT_GE(f.settings.Grid().m_ZoomH, labelmodel::CGridSetup::kZoomMin);
  EXPECT_GE(f.settings.Grid().m_ZoomV, labelmodel::CGridSetup::kZoomMin);

  // A model code the program does not know keeps the one in use.
  Write(file, ScalesFile(CMainFrameSettings::kSignature, 42));
  // Loaded into the same Frame on purpose. The first load left model 9 in use, so the unknown 42
  // has a known model to fall back to, and the load still succeeds.
  ASSERT_TRUE(f.settings.LoadScalesSetup(file));
  EXPECT_EQ(f.settings.GetGenSetup().m_ModelCode, 9);
}

// Follows one set of three links through each file version. It checks what is loaded, whether the
// file may be written, and what Close then does: writable files are saved again, the others must
// keep their exact bytes.
TEST(MainFrameSettingsTest, SiteSetupFilesByVersion) {
  const Bytes trailer = {0xDE, 0xAD, 0xBE, 0xEF};
  // Whether a trailer is acceptable depends on the version. Behind 300 and 311 it is taken as
  // another program's data and the links are still loaded, while behind 161 it counts as damage
  // and nothing is loaded.
  struct Case {
    const char* name;
    uint32_t version;
    bool folders;
    Bytes trailer;
    // Three links are written but at most two are expected, because the one with the model 5 scale
    // is dropped on loading.
    size_t links, ftpFolders;
    bool writable;
    std::vector<uint32_t> messages;  // besides the missing scales setup's 61250
  } cases[] = {
      {"161 with FTP folders", 161, true, {}, 2, 1, true, {}},
      {"160", 160, false, {}, 2, 0, true, {}},
      {"311 with its own data", 311, false, trailer, 2, 0, false, {}},
      {"300", 300, false, trailer, 2, 0, false, {}},
      {"unknown version: damage is reported", 999, false, {}, 0, 0, false, {61233}},
      {"161 with bytes behind its FTP folders", 161, true, trailer, 0, 0, false, {61233}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    std::vector<std::unique_ptr<netlink::CIdEnqLink>> links;
    // The three links cover the three outcomes: kept as it is, converted from a plain socket link,
    // and dropped.
    links.push_back(HalvexLink(1, 9));
    links.push_back(HalvexLink(2, 10, true));
    links.push_back(HalvexLink(3, 5));  // an older scale model: dropped
    const Bytes file = SiteFile(c.version, std::move(links), c.folders, c.trailer);
    Write(f.settings.SiteSetupPath(), file);
    f.settings.Start();
    // Start looks for the scales setup first and does not find it, so 61250 comes before any
    // message about the site file.
    std::vector<uint32_t> messages{61250};
    messages.insert(messages.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(f.ui.ids, messages);
    ASSERT_EQ(f.settings.LinkList().m_Links.size(), c.links);
    EXPECT_EQ(f.settings.FtpFolders().size(), c.ftpFolders);
    EXPECT_EQ(f.settings.IsSiteWritable(), c.writable);
    for (const auto& l : f.settings.LinkList().m_Links)
      EXPECT_NE(dynamic_cast<netlink::CHalvexLink*>(l.get()), nullptr) << "socket links become Halvex links";
    // This check looks at the file on disk and not at the loaded settings. It is false for damaged
    // files too, which lets the program ask a different question for each of the two situations.
    EXPECT_EQ(CMainFrameSettings::HoldsOtherSiteData(f.settings.SiteSetupPath()),
              c.version == 300 || c.version == 311);

    f.settings.Close();
    if (!c.writable) {
      EXPECT_EQ(Read(f.settings.SiteSetupPath()), file) << "left exactly as it was";
    } else {
      // Written back as 161; read again it gives the same bytes.
      Frame again;
      // The comparison is between two files written by this program. The starting file cannot
      // serve, because a 160 file is written back as 161 and the dropped link is gone.
      ASSERT_TRUE(again.settings.LoadSiteSetup(f.settings.SiteSetupPath()));
      EXPECT_EQ(again.settings.LinkList().m_Links.size(), c.links);
      ASSERT_TRUE(again.settings.SaveSiteSetup(again.dir.path / "x.sit"));
      EXPECT_EQ(Read(again.dir.path / "x.sit"), Read(f.settings.SiteSetupPath()));
    }
  }
}

TEST(MainFrameSettingsTest, ASiteFileCutShortIsReportedAndKept) {
  Frame f;
  std::vector<std::unique_ptr<netlink::CIdEnqLink>> links;
  links.push_back(HalvexLink(1, 9));
  Bytes file = SiteFile(161, std::move(links), true);
  // The cut falls in the folder array at the very end, so the link in front of it is still
  // complete. That makes the empty link list below meaningful: the load takes over everything or
  // nothing.
  file.resize(file.size() - 3);
  Write(f.settings.SiteSetupPath(), file);
  f.settings.Start();
  ASSERT_EQ(f.ui.ids, (std::vector<uint32_t>{61250, 61233}));
  EXPECT_FALSE(f.settings.IsSiteWritable());
  EXPECT_TRUE(f.settings.LinkList().m_Links.empty()) << "nothing half-read is kept";
  EXPECT_TRUE(f.settings.FtpFolders().empty());
  f.settings.Close();
  EXPECT_EQ(Read(f.settings.SiteSetupPath()), file);

  // Loaded later, a damaged file leaves the site in use as it was.
  std::vector<std::unique_ptr<netlink::CIdEnqLink>> good;
  good.push_back(HalvexLink(4, 9));
  good.push_back(HalvexLink(5, 9));
  // Two links and one folder, so that the counts differ from those of the damaged file with its
  // single link.
  Write(f.dir.path / "good.sit", SiteFile(161, std::move(good), true));
  ASSERT_TRUE(f.settings.LoadSiteSetup(f.dir.path / "good.sit"));
  // The failed load must leave both lists alone, not just the links, or the site in use would be a
  // mixture of two files.
  EXPECT_FALSE(f.settings.LoadSiteSetup(f.settings.SiteSetupPath()));
  EXPECT_EQ(f.settings.LinkList().m_Links.size(), 2u);
  EXPECT_EQ(f.settings.FtpFolders().size(), 1u);
}

// A site file this program could not read whole (damaged, or holding another
// program's data) is never overwritten unasked, and a change the user made
// is never dropped: No keeps it beside the file, Yes writes it, each when the
// change is confirmed.
TEST(MainFrameSettingsTest, AChangedSiteOverAGuardedFileAsksAndIsNeverLost) {
  // One missing byte at the end is enough to make the whole file count as damaged, so this run
  // starts with no links.
  auto damaged = [] {
    std::vector<std::unique_ptr<netlink::CIdEnqLink>> links;
    links.push_back(HalvexLink(1, 9));
    Bytes b = SiteFile(161, std::move(links), true);
    b.resize(b.size() - 1);
    return b;
  };
  // The four extra bytes mark the other program's data. The link in front of them is loaded, so
  // this run starts with one link, and all later counts are one higher than for the damaged file.
  auto other = [] {
    std::vector<std::unique_ptr<netlink::CIdEnqLink>> links;
    links.push_back(HalvexLink(1, 9));
    return SiteFile(311, std::move(links), false, {1, 2, 3, 4});
  };
  // The question depends on why the file is guarded: 62095 for a damaged file, 62066 for one with
  // another program's data. The answer then decides where the change goes.
  struct Case {
    const char* name;
    Bytes start;
    bool yes;
    uint32_t question;
  } cases[] = {
      {"damaged, kept", damaged(), false, 62095},
      {"damaged, replaced", damaged(), true, 62095},
      {"other program's data, kept", other(), false, 62066},
      {"other program's data, replaced", other(), true, 62066},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame f;
    Write(f.settings.SiteSetupPath(), c.start);
    f.settings.Start();
    // Drops what Start reported, so that ids[0] below is the question itself.
    f.ui.ids.clear();
    f.ui.texts.clear();
    f.ui.yes = c.yes;
    // The user adds a link in TCP/IP Comms Setup and confirms it.
    f.settings.LinkList().m_Links.push_back(HalvexLink(7, 9));
    // Adding the link changed only the memory. This call is the point at which the program asks
    // and then writes.
    f.settings.SiteSetupChanged();
    ASSERT_FALSE(f.ui.ids.empty());
    EXPECT_EQ(f.ui.ids[0], c.question);
    // Counts the links through a separate Frame, so the answer comes from the disk. 99 stands for
    // a file that does not load and cannot be mistaken for the expected 1, 2 or 3.
    auto linksIn = [](const fs::path& p) {
      Frame g;
      return g.settings.LoadSiteSetup(p) ? g.settings.LinkList().m_Links.size() : size_t{99};
    };
    if (c.yes) {
      EXPECT_EQ(linksIn(f.settings.SiteSetupPath()), c.question == 62095 ? 1u : 2u);
      // After Yes the file holds only what this program wrote, so the guard is lifted and the
      // second change below must cause no question.
      EXPECT_TRUE(f.settings.IsSiteWritable());
      // The next change goes straight to the file.
      f.ui.ids.clear();
    f.ui.texts.clear();
      f.settings.LinkList().m_Links.push_back(HalvexLink(8, 9));
      f.settings.SiteSetupChanged();
      EXPECT_TRUE(f.ui.ids.empty());
      EXPECT_EQ(linksIn(f.settings.SiteSetupPath()), c.question == 62095 ? 2u : 3u);
    } else {
      // After No the user is also told where the change went: 62096 follows the question and its
      // text contains the path of the kept file.
      EXPECT_EQ(f.ui.ids, (std::vector<uint32_t>{c.question, 62096}));
      EXPECT_NE(f.ui.texts[1].find(f.settings.SiteKeptPath().string()), std::string::npos);
      EXPECT_EQ(Read(f.settings.SiteSetupPath()), c.start);
      EXPECT_EQ(linksIn(f.settings.SiteKeptPath()), c.question == 62095 ? 1u : 2u);
      // A later change is kept there too, at close at the latest.
      f.settings.FtpFolders().clear();
      f.settings.Close();
      EXPECT_EQ(Read(f.settings.SiteSetupPath()), c.start);
      Frame g;
      ASSERT_TRUE(g.settings.LoadSiteSetup(f.settings.SiteKeptPath()));
      EXPECT_TRUE(g.settings.FtpFolders().empty());
    }
  }

  // A clean site file loaded during the run is a change like any other: the
  // guarded start file is not overwritten at close without the question.
  Frame f;
  Write(f.settings.SiteSetupPath(), other());
  f.settings.Start();
  std::vector<std::unique_ptr<netlink::CIdEnqLink>> links;
  links.push_back(HalvexLink(4, 9));
  Write(f.dir.path / "shop.sit", SiteFile(161, std::move(links), true));
  // The load itself succeeds without touching the start file. The guard belongs to the file at
  // SiteSetupPath(), so a clean shop.sit does not lift it.
  ASSERT_TRUE(f.settings.LoadSiteSetup(f.dir.path / "shop.sit"));
  f.ui.ids.clear();
    f.ui.texts.clear();
  f.ui.yes = false;
  f.settings.SiteSetupChanged();
  f.settings.Close();
  // Exactly one question and one notice over both calls: once SiteSetupChanged has kept the setup
  // beside the file, Close has nothing new to ask about.
  EXPECT_EQ(f.ui.ids, (std::vector<uint32_t>{62066, 62096}));
  EXPECT_EQ(Read(f.settings.SiteSetupPath()), other());
}

// A confirmed setup is on disk at once, not only after a clean close.
TEST(MainFrameSettingsTest, ConfirmedSetupChangesAreWrittenAtOnce) {
  Frame f;
  Write(f.settings.ScalesSetupPath(), ScalesFile(CMainFrameSettings::kSignature, 9));
  f.settings.Start();
  ASSERT_TRUE(f.settings.IsSetupLoaded());
  // Changes the setup in memory only. The file still says 9 until ScalesSetupChanged writes it.
  f.settings.Gen().m_ModelCode = 10;
  f.settings.ScalesSetupChanged();
  f.settings.LinkList().m_Links.push_back(HalvexLink(7, 9));
  f.settings.SiteSetupChanged();
  // The single 61250 is from Start, for the absent site file. SiteSetupChanged then creates that
  // file without asking.
  EXPECT_EQ(f.ui.ids, (std::vector<uint32_t>{61250})) << "no question for a file that was not there";
  // No Close(): as after a crash.
  Frame g;
  ASSERT_TRUE(g.settings.LoadScalesSetup(f.settings.ScalesSetupPath()));
  EXPECT_EQ(g.settings.GetGenSetup().m_ModelCode, 10);
  ASSERT_TRUE(g.settings.LoadSiteSetup(f.settings.SiteSetupPath()));
  EXPECT_EQ(g.settings.LinkList().m_Links.size(), 1u);

  // A scales setup that was not read is still not written over.
  Frame bad;
  // Parentheses give twenty bytes of 0x41. Braces would give a vector of just two bytes.
  const Bytes cut(20, 0x41);
  Write(bad.settings.ScalesSetupPath(), cut);
  bad.settings.Start();
  // The guard for an unread scales setup holds for a confirmed change as well as for Close, and
  // here it works without a question.
  bad.settings.ScalesSetupChanged();
  EXPECT_EQ(Read(bad.settings.ScalesSetupPath()), cut);
}

TEST(MainFrameSettingsTest, ExportWritesTheExportFormAndAlwaysClearsTheFlag) {
  Frame f;
  const fs::path setup = f.dir.path / "s.sca";
  Write(setup, ScalesFile(CMainFrameSettings::kSignature, 9));
  ASSERT_TRUE(f.settings.LoadScalesSetup(setup));

  // The directory does not exist, so the output file cannot be opened. This path has to clear the
  // export flag too, or the next ordinary save would use the export form.
  EXPECT_FALSE(f.settings.ExportSetup(f.dir.path / "missing" / "x.ist"));
  EXPECT_EQ(f.ui.ids, (std::vector<uint32_t>{61251}));
  EXPECT_FALSE(f.settings.IsExportForm());

  const fs::path out = f.dir.path / "x.ist";
  ASSERT_TRUE(f.settings.ExportSetup(out));
  EXPECT_FALSE(f.settings.IsExportForm());
  // Builds the expected bytes without ExportSetup, from a context of its own with the export form
  // switched on. Here too the context must be attached before anything is written.
  labelmodel::BasicSetupContext exporting;
  exporting.SetExportForm(true);
  framework::Archive expected;
  labelmodel::AttachSetupContext(expected, &exporting);
  f.settings.Definition().WriteExport(expected);
  EXPECT_EQ(Read(out), expected.Bytes());

  // The close-time write is the stored form, not the export form.
  f.settings.Close();
  Frame back;
  EXPECT_TRUE(back.settings.LoadScalesSetup(f.settings.ScalesSetupPath()));
}

// Looks for fragments rather than the whole text, so the dump may gain other parts. The fragments
// do fix the line ends, and the first shows a heading with its underline.
TEST(MainFrameSettingsTest, DefinitionDump) {
  labelmodel::testing::Fixture fx;
  const std::string text = CMainFrameSettings::DefinitionDumpText(fx.ctx.Def());
  for (const char* line :
       {"       Quillet Label Format Definition : Properties\r\n"
        "       --------------------------------------------\r\n",
        "Name: P1, Default Value: 1\r\n  02 = Large\r\n  01 = Small\r\n\r\n",
        "Name: P4, Default Value: 0\r\nMin: 0, Max: 9999\r\n\r\n",
        "\r\n\r\n       Quillet Label Format Definition : Print IDs\r\n",
        "001 : Text\r\n001 : Name\r\n", "  Properties:\r\n  -----------\r\n P28\r\n P27\r\n",
        "----------------------------\r\n", "1 = Product Name (Item type = 1)\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // An empty line between CR LF lines reads as LF, CR, LF. Two LFs side by side can therefore come
  // only from a line that ended without its CR.
  EXPECT_EQ(text.find("\n\n"), std::string::npos) << "every line ends with CR LF";

  Frame f;
  EXPECT_TRUE(f.settings.DumpDefinition(f.dir.path / "dump.txt"));
  // Unlike ExportSetup, a dump that cannot be written only returns false and leaves any message to
  // the caller.
  EXPECT_FALSE(f.settings.DumpDefinition(f.dir.path / "missing" / "dump.txt"));
  EXPECT_TRUE(f.ui.ids.empty());
}

// The two lists are samples: a command in neither may go either way. The mode matters as well as
// the model: for model 6, command 32781 is removed outside edit mode and kept in it, while 32864
// is removed in both.
TEST(MainFrameSettingsTest, MenuPruningByModelAndMode) {
  auto has = [](const std::vector<uint32_t>& ids, uint32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  struct Case {
    uint16_t model;
    bool edit;
    std::vector<uint32_t> removed, kept;
  } cases[] = {
      {6, false, {32781, 32782, 32783, 32779, 32786, 32864, 32847, 32862}, {32852, 32858, 32845, 32780, 32787}},
      {6, true, {32864}, {32781, 32782, 32783, 32779, 32786}},
      {7, true, {32852, 32853, 32857, 32855, 32854, 32849, 32850, 32845, 32822, 32841, 32842, 32840, 32843, 32847},
       {32858, 32780, 32813, 32862}},
      {9, true, {32852, 32849, 32858}, {32845, 32822, 32847, 32840, 32780, 32813}},
      {13, true, {32858, 32780, 32813, 32840, 32846, 32847}, {32864, 32845}},
      {10, true, {32847, 32862, 32864}, {32852, 32858, 32845}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + (c.edit ? " edit" : ""));
    const auto ids = CMainFrameSettings::CommandsToPrune(c.model, c.edit);
    for (uint32_t id : c.removed) EXPECT_TRUE(has(ids, id)) << id;
    for (uint32_t id : c.kept) EXPECT_FALSE(has(ids, id)) << id;
  }
}

// One entry is changed, one removed and one added in the copy, which covers each thing a merge has
// to carry back.
TEST(MainFrameSettingsTest, WorkingCopiesMergeBackOnlyWhatChanged) {
  labelmodel::testing::Fixture fx;
  auto& props = fx.ctx.Def().m_Props;
  const auto before = props.Keys();
  // The address is kept to check later that the merge reuses this object. Replacing it would leave
  // other holders of the pointer with a deleted entry.
  labelmodel::CLabProp* kept = props.Lookup(4);
  ASSERT_NE(kept, nullptr);

  auto work = CMainFrameSettings::WorkingCopy(props);
  EXPECT_EQ(work.Keys(), before) << "the copy walks in the same order";
  work.Lookup(4)->m_Name = "Pitch";
  work.RemoveKey(6);
  auto added = std::make_unique<labelmodel::CLabProp>();
  added->m_PropID = 50;
  added->m_Name = "New";
  // The map key and m_PropID are set separately and have to agree.
  work.SetAt(50, std::move(added));
  EXPECT_NE(props.Lookup(4)->m_Name, "Pitch") << "the definition is untouched until OK";

  // Merging uses the copy up and leaves it empty, so a second merge needs a new working copy.
  CMainFrameSettings::MergeWorkingCopy(props, work);
  EXPECT_TRUE(work.empty());
  EXPECT_EQ(props.Lookup(4), kept) << "changed entries are copied over the definition's object";
  EXPECT_EQ(kept->m_Name, "Pitch");
  EXPECT_EQ(props.Lookup(6), nullptr);
  ASSERT_NE(props.Lookup(50), nullptr);
  // Entry 6 went and entry 50 came, so the count ends where it began.
  EXPECT_EQ(props.size(), before.size());
}

// The stored size is two numbers padded to four digits, so 41 is written as 0041. A missing part,
// letters, a zero or a negative number gives no size at all, and a title without a document has no
// colon.
TEST(MainFrameSettingsTest, ListSizeAndTitle) {
  EXPECT_EQ(CMainFrameSettings::ParseListSize("0320 0410"), (std::pair{320, 410}));
  EXPECT_EQ(CMainFrameSettings::FormatListSize(320, 41), "0320 0041");
  for (const char* bad : {"", "0320", "abcd 0410", "0000 0410", "0320 -410"})
    EXPECT_FALSE(CMainFrameSettings::ParseListSize(bad)) << bad;
  const std::string doc = "shop.zdb";
  EXPECT_EQ(CMainFrameSettings::FrameTitle("Quillet", &doc), "Quillet: shop.zdb");
  EXPECT_EQ(CMainFrameSettings::FrameTitle("Quillet", nullptr), "Quillet");
}

}  // namespace
}  // namespace labeleditor

// The rules behind the network link dialogs: models and ports, link ids, the
// IP clash, the link list editing with its prompts, the scale chooser's
// lines, the receive options, the FTP folder path and the status rows.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "NetSite.h"
#include "netlink/HeadlessCommsDialog.h"
#include "netlink/LinkDialogRules.h"

namespace netlink {
namespace {

// The link and its one scale share the id, and the address serves as the name of both. Model 10 is
// used where a test does not depend on the model.
std::unique_ptr<CHalvexLink> LinkAt(uint16_t id, std::array<uint16_t, 4> ip, uint16_t model = 10) {
  return MakeNewLink(id, model, ip.data(), "/logs");
}

TEST(LinkDialogRules, ModelsAndTheirPorts) {
  struct Case {
    const char* text;
    uint16_t model, port;
  };
  // The order counts: each entry's position is compared with the choice list and with what
  // ScaleModelIndex returns.
  const std::vector<Case> cases = {{"KV-620", 10, 4031},         {"Ruvo/Pelk-81/Tarrow-81", 9, 5041},
                                   {"ZentaQZ", 6, 50021},        {"KV-620(QZ)", 8, 50031},
                                   {"Mabry-84 (China)", 14, 7061}, {"Lisk-67 alpha", 11, 6051},
                                   {"Mabry-84", 15, 7061}};
  ASSERT_EQ(ScaleModelChoices().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_STREQ(ScaleModelChoices()[i].text, cases[i].text);
    EXPECT_EQ(ScaleModelChoices()[i].model, cases[i].model);
    EXPECT_EQ(PortForModel(cases[i].model), cases[i].port);
    EXPECT_EQ(ScaleModelIndex(cases[i].model), static_cast<int>(i));
  }
  // Models 7 and 13 are not offered in the list but still have a port, the same 4031 as model 10.
  // Looking up the position of such a model gives -1.
  EXPECT_EQ(PortForModel(7), 4031);
  EXPECT_EQ(PortForModel(13), 4031);
  EXPECT_EQ(ScaleModelIndex(7), -1);
}

TEST(LinkDialogRules, NextLinkId) {
  struct Case {
    std::vector<uint16_t> used;
    uint16_t next;
  };
  // The next id is the highest in use plus one, so {5, 1} gives 6 and gaps are left alone. Once
  // 65535 is taken, one more would overflow 16 bits, and the lowest free id is used: {65535, 1, 2,
  // 4} gives 3.
  const std::vector<Case> cases = {
      {{}, 1}, {{1}, 2}, {{5, 1}, 6}, {{65534}, 65535}, {{65535, 1, 2, 4}, 3}, {{2, 65535}, 1}};
  for (const Case& c : cases) {
    CIdEnqLinkList list;
    // The remainder keeps the last part of the address within one byte, for example 35 for id
    // 65535.
    for (uint16_t id : c.used) list.Add(LinkAt(id, {10, 0, 0, static_cast<uint16_t>(id % 250)}));
    EXPECT_EQ(NextLinkId(list), c.next) << c.used.size();
  }
}

TEST(LinkDialogRules, IpClashIgnoresItselfAndLoopback) {
  CIdEnqLinkList list;
  list.Add(LinkAt(1, {10, 0, 0, 5}));
  list.Add(LinkAt(2, {127, 0, 0, 1}));
  const uint16_t same[4] = {10, 0, 0, 5}, other[4] = {10, 0, 0, 6}, loop[4] = {127, 0, 0, 1};
  // The second argument is the link being edited, which is left out of the comparison. Null stands
  // for a link not yet in the list, so every entry counts.
  EXPECT_TRUE(IpAddressInUse(list, nullptr, same));
  EXPECT_FALSE(IpAddressInUse(list, list.m_Links[0].get(), same)) << "a link does not clash with itself";
  EXPECT_FALSE(IpAddressInUse(list, nullptr, other));
  // Link 2 already has this address, yet loopback is never reported as a clash. Tests rely on that
  // to put many links on one machine.
  EXPECT_FALSE(IpAddressInUse(list, nullptr, loop));
}

TEST(LinkDialogRules, NewLinkIsNamedAfterItsAddressWithOneScale) {
  const uint16_t ip[4] = {192, 168, 1, 20};
  auto link = MakeNewLink(7, 15, ip, "/var/scales");
  EXPECT_EQ(link->m_LinkId, 7);
  EXPECT_EQ(link->m_Name, "192.168.1.20");
  EXPECT_TRUE(link->m_Enabled);
  EXPECT_TRUE(link->m_LogOn);
  // The log file is the folder given, then the link's name, then ".txt".
  EXPECT_EQ(link->m_LogPath, "/var/scales/192.168.1.20.txt");
  EXPECT_EQ(link->m_Port, 7061);
  ASSERT_EQ(link->m_Scales.size(), 1u);
  // The scale takes the link's id. StatusRows depends on this: a link without a scale of its own
  // id gets no row.
  EXPECT_EQ(link->m_Scales[0]->m_ScaleId, 7);
  EXPECT_EQ(link->m_Scales[0]->m_Name, "192.168.1.20");
  EXPECT_EQ(link->m_Scales[0]->m_ModelCode, 15);
  EXPECT_TRUE(link->m_Scales[0]->m_Enabled);
}

// The person's answers, in order.
struct ScriptedUi : LinksEditUi, LinkSettingsPrompt {
  // Each prompt takes the front entry of its queue. Calling front on an empty deque is undefined,
  // so a test must script an answer for every prompt it expects the model to open.
  std::deque<std::optional<NewScale>> newScales;
  // Each entry plays one run of the settings dialog: it may change the settings, and returns true
  // for OK or false for Cancel.
  std::deque<std::function<bool(HalvexLinkSettings&)>> settings;
  std::deque<bool> answers;
  // Notices and questions share this list, so it also shows the order in which they came.
  std::vector<uint32_t> messages;
  std::vector<uint16_t> preselected;

  std::optional<NewScale> SpecifyNewScale(uint16_t model) override {
    preselected.push_back(model);
    auto a = newScales.front();
    newScales.pop_front();
    return a;
  }
  LinkSettingsPrompt& SettingsPrompt() override { return *this; }
  bool Run(HalvexLinkSettings& s) override {
    // Copied out first, because pop_front destroys the entry before it is called.
    auto f = settings.front();
    settings.pop_front();
    return f(s);
  }
  void Message(uint32_t id) override { messages.push_back(id); }
  bool AskOkCancel(uint32_t id) override {
    messages.push_back(id);
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

LinksEditUi::NewScale At(std::array<uint16_t, 4> ip, uint16_t model = 10) {
  LinksEditUi::NewScale n;
  n.model = model;
  std::copy(ip.begin(), ip.end(), n.ip);
  return n;
}
auto Ok = [](HalvexLinkSettings&) { return true; };
auto Cancel = [](HalvexLinkSettings&) { return false; };
// The address is captured by value since the returned function runs later, when the parameter no
// longer exists.
std::function<bool(HalvexLinkSettings&)> SetIp(std::array<uint16_t, 4> ip) {
  return [ip](HalvexLinkSettings& s) {
    std::copy(ip.begin(), ip.end(), s.ip);
    return true;
  };
}

TEST(LinksEditModel, CancelledAddsLeaveTheSiteAndTheButtonAsTheyWere) {
  CIdEnqLinkList list;
  list.Add(LinkAt(1, {10, 0, 0, 1}, 14));
  ScriptedUi ui;
  LinksEditModel model(list, 6, "/logs", ui);
  // The first Add ends at the empty answer and never opens the settings, so one settings entry is
  // enough for two calls.
  ui.newScales = {std::nullopt, At({10, 0, 0, 2})};
  ui.settings = {Cancel};
  EXPECT_FALSE(model.Add()) << "cancelled at Specify New Scale";
  EXPECT_FALSE(model.Add()) << "cancelled in the settings";
  EXPECT_EQ(list.m_Links.size(), 1u);
  EXPECT_FALSE(model.changed());
  EXPECT_EQ(model.CloseText(), "Cancel");
  // The general model given to the editor is 6, but a site that has links offers the model of its
  // first link's scale.
  EXPECT_EQ(ui.preselected, (std::vector<uint16_t>{14, 14})) << "the first link's scale model";
}

TEST(LinksEditModel, AddRepeatsTheSettingsWhileTheAddressClashes) {
  CIdEnqLinkList list;
  list.Add(LinkAt(4, {10, 0, 0, 1}));
  ScriptedUi ui;
  LinksEditModel model(list, 6, "/logs", ui);
  ui.newScales = {At({10, 0, 0, 1}, 15)};
  ui.settings = {Ok, SetIp({10, 0, 0, 1}), SetIp({10, 0, 0, 9})};
  const auto added = model.Add();
  // The result is the new link's position in the list, not its id, which is 5 here.
  ASSERT_EQ(added, std::optional<size_t>(1));
  EXPECT_EQ(ui.messages, (std::vector<uint32_t>{62075, 62075}));
  EXPECT_EQ(list.m_Links[1]->m_LinkId, 5);
  EXPECT_EQ(list.m_Links[1]->GetIpAddress()[3], 9);
  EXPECT_EQ(list.m_Links[1]->m_Scales[0]->m_ModelCode, 15);
  EXPECT_TRUE(model.changed());
  EXPECT_EQ(model.CloseText(), "Close");
}

TEST(LinksEditModel, AnEmptySitePreselectsTheGeneralModelAndTheLimitIsKept) {
  CIdEnqLinkList list;
  ScriptedUi ui;
  LinksEditModel model(list, 13, "/logs", ui);
  ui.newScales = {std::nullopt};
  EXPECT_FALSE(model.Add());
  EXPECT_EQ(ui.preselected, std::vector<uint16_t>{13});
  // The links are added to the list directly, past the editor's check, and share the loopback
  // address.
  for (uint16_t i = 1; i <= kMaxLinks; ++i) list.Add(LinkAt(i, {127, 0, 0, 1}));
  // The limit is checked before anything is asked. newScales is empty by now, so a prompt here
  // would have no answer to take.
  EXPECT_FALSE(model.Add());
  EXPECT_EQ(ui.messages, std::vector<uint32_t>{62062});
  EXPECT_EQ(list.m_Links.size(), kMaxLinks);
}

TEST(LinksEditModel, EditKeepsTheOldSettingsWhenCancelledAfterAClash) {
  CIdEnqLinkList list;
  list.Add(LinkAt(1, {10, 0, 0, 1}));
  list.Add(LinkAt(2, {10, 0, 0, 2}));
  ScriptedUi ui;
  LinksEditModel model(list, 6, "/logs", ui);
  // The first run enters link 1's address and is turned down, and the second is cancelled. The
  // address tried in between must not stay in the link.
  ui.settings = {SetIp({10, 0, 0, 1}), Cancel};
  EXPECT_FALSE(model.Edit(1));
  EXPECT_EQ(ui.messages, std::vector<uint32_t>{62075});
  EXPECT_EQ(list.m_Links[1]->GetIpAddress()[3], 2);
  EXPECT_FALSE(model.changed());
  ui.settings = {[](HalvexLinkSettings& s) {
    s.name = "Deli";
    return true;
  }};
  EXPECT_TRUE(model.Edit(1));
  EXPECT_EQ(list.m_Links[1]->m_Name, "Deli");
  EXPECT_NE(model.LineText(1).find("Deli"), std::string::npos);
  EXPECT_TRUE(model.changed());
}

TEST(LinksEditModel, DeleteAsksAndSelectsTheSameRowOrTheOneBefore) {
  CIdEnqLinkList list;
  for (uint16_t i = 1; i <= 3; ++i) list.Add(LinkAt(i, {10, 0, 0, i}));
  ScriptedUi ui;
  LinksEditModel model(list, 6, "/logs", ui);
  ui.answers = {false, true, true, true, true};
  // Starts as true so that the false checked below can only have been written by Delete.
  bool deleted = true;
  // On a refusal the same row stays selected and the link stays in the list.
  EXPECT_EQ(model.Delete(1, &deleted), std::optional<size_t>(1));
  EXPECT_FALSE(deleted);
  EXPECT_EQ(list.m_Links.size(), 3u);
  EXPECT_FALSE(model.changed());
  // Links 1, 2, 3 become 1, 3. Row 1 stays selected and now shows link 3, which moved up.
  EXPECT_EQ(model.Delete(1, &deleted), std::optional<size_t>(1));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(list.m_Links[1]->m_LinkId, 3);
  // The output argument may be left out. Row 1 was the last of two, so the selection falls back to
  // row 0.
  EXPECT_EQ(model.Delete(1), std::optional<size_t>(0)) << "the last row: the one before";
  EXPECT_EQ(model.Delete(0), std::nullopt) << "none left";
  // One question for each of the four calls, the refused one included.
  EXPECT_EQ(ui.messages, (std::vector<uint32_t>{62063, 62063, 62063, 62063}));
  EXPECT_TRUE(list.m_Links.empty());
}

TEST(LinkDialogRules, SelectScaleLines) {
  CIdEnqLinkList list;
  list.Add(LinkAt(1, {10, 0, 0, 1}, 6));
  list.Add(LinkAt(2, {10, 0, 0, 2}, 14));
  list.Add(LinkAt(3, {10, 0, 0, 3}, 10));
  list.Add(LinkAt(4, {10, 0, 0, 4}, 6));
  // A disabled scale gets no line, although its model would fit.
  list.m_Links[3]->m_Scales[0]->m_Enabled = false;
  auto lines = SelectScaleLines(list, true, 6);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "All Scales");
  // Id 0 stands for all scales. It cannot be mistaken for a real one made by the editor, as new
  // ids start at 1.
  EXPECT_EQ(lines[0].scaleId, 0);
  EXPECT_EQ(lines[1].scaleId, 1);
  EXPECT_EQ(lines[2].scaleId, 2) << "model 14 serves a model 6 setup";
  // Without the "All Scales" line and for model 10, only link 3 is left, shown by its name.
  lines = SelectScaleLines(list, false, 10);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "10.0.0.3");
}

TEST(LinkDialogRules, ReceiveOptionEnablesAndChecks) {
  // The first five flags are the controls expected to be enabled. titlesAfter is the titles option
  // itself once the rules have run, since they can clear it.
  struct Case {
    const char* what;
    ReceiveOptions in;
    uint16_t model;
    bool allFormats, formatNo, titles, allTitles, titleNo;
    bool titlesAfter;
    ReceiveCheck check;
  };
  ReceiveOptions none, formats, allFormats, titles, formatsTitles;
  formats.formats = true;
  allFormats.formats = allFormats.allFormats = true;
  titles.titles = true;
  formatsTitles.formats = formatsTitles.titles = formatsTitles.allTitles = true;
  const std::vector<Case> cases = {
      {"nothing", none, 6, false, false, true, false, false, false, ReceiveCheck::NothingSelected},
      {"formats", formats, 6, true, true, true, false, false, false, ReceiveCheck::AskFormatsWithoutTitles},
      {"all formats", allFormats, 6, true, false, true, false, false, false, ReceiveCheck::AskFormatsWithoutTitles},
      {"titles", titles, 6, false, false, true, true, true, true, ReceiveCheck::Ok},
      {"both", formatsTitles, 10, true, true, true, true, false, true, ReceiveCheck::Ok},
      {"model 9 clears titles", formatsTitles, 9, true, true, false, false, false, false, ReceiveCheck::Ok},
      {"model 13 titles only", titles, 13, false, false, false, false, false, false, ReceiveCheck::NothingSelected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ApplyReceiveRules changes the options it is given, so each case works on a copy.
    ReceiveOptions o = c.in;
    const ReceiveEnables e = ApplyReceiveRules(o, c.model);
    EXPECT_EQ(e.allFormats, c.allFormats);
    EXPECT_EQ(e.formatNo, c.formatNo);
    EXPECT_EQ(e.titles, c.titles);
    EXPECT_EQ(e.allTitles, c.allTitles);
    EXPECT_EQ(e.titleNo, c.titleNo);
    EXPECT_EQ(o.titles, c.titlesAfter);
    // The check must see the options after the rules. Model 13 with only titles chosen shows why:
    // the rules clear the titles, and nothing is left selected.
    EXPECT_EQ(CheckReceiveOptions(o, c.model), c.check);
  }
  EXPECT_EQ(FormatNumberRange(10, 6).min, 10u);
  EXPECT_EQ(FormatNumberRange(10, 6).max, 15u);
}

TEST(LinkDialogRules, FolderOfAChosenFile) {
  // Cuts at the last separator and drops it. Both slash forms are accepted, whatever platform the
  // test runs on.
  EXPECT_EQ(FolderOfFile("/srv/ftp/scales/any.bin"), "/srv/ftp/scales");
  EXPECT_EQ(FolderOfFile("C:\\ftp\\out\\x.bin"), "C:\\ftp\\out");
}

TEST(LinkDialogRules, StatusRowsAndTheirTestRestoreDisabledLinks) {
  testing::NetSite site;
  site.Add(10);
  site.Add(10);
  site.Add(10);
  site.list.m_Links[2]->m_Scales[0]->m_ScaleId = 9;  // no scale with the link's id: no row
  // Only the link is switched off and its scale stays enabled. The checks after the test job
  // depend on that difference.
  site.list.m_Links[1]->m_Enabled = false;
  site.Start();
  site.list.SetDialogFactory([] { return std::make_unique<HeadlessCommsDialog>(); });
  auto rows = StatusRows(site.list);
  // Three links give two rows: the third has no scale with its own id, while the disabled second
  // one is still listed.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].connected);
  EXPECT_FALSE(rows[1].enabled);
  EXPECT_EQ(TestStatusRows(site.list, rows, &site.doc), 0u);
  // Read from the list again, so the checks see the links as the test job left them.
  rows = StatusRows(site.list);
  EXPECT_TRUE(rows[0].connected);
  EXPECT_FALSE(rows[1].enabled) << "disabled again after the test";
  // The row was part of the test, but once its link is disabled again it does not show as
  // connected.
  EXPECT_FALSE(rows[1].connected);
  EXPECT_TRUE(site.list.m_Links[1]->m_Scales[0]->m_Enabled) << "its scale stays enabled";
  EnableStatusRows(site.list, {rows[1]}, true);
  EXPECT_TRUE(StatusRows(site.list)[1].enabled);
  EnableStatusRows(site.list, {rows[0]}, false);
  // Disabling a row switches off both the link and its scale, unlike the setup above, which
  // touched the link alone.
  EXPECT_FALSE(site.list.m_Links[0]->m_Enabled);
  EXPECT_FALSE(site.list.m_Links[0]->m_Scales[0]->m_Enabled);
}

}  // namespace
}  // namespace netlink

/*
 * Runs links against simulated scales on the loopback address and checks both ends: what the job
 * answers and what the scale counted or stored. A networked test builds a NetSite, puts its scales
 * in, calls Start, fills the fake document or a scale's store, and then runs Send, Receive or Test
 * through the link list. The scale's statistics are read once the job has returned, except where a
 * dialog polls them during it. The settings and request encoding tests call a CHalvexLink directly
 * and open no connection.
 */
#include "netlink/HalvexLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/Files.h"

#include "NetSite.h"
#include "netlink/CommsProgressDialog.h"
#include "netlink/IdEnqLinkList.h"
#include "netlink/NetLinkTexts.h"

namespace netlink {
namespace {

using scalesim::NetFaultPlan;
using scalesim::NetKind;
using testing::FakeNetDocument;
using testing::NetSite;

// Holds the characters alone, without a terminating zero, so the result compares directly with an
// encoded request body.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// Puts records 1 to n into table 31, whose records the scale stores as NetKind::LabelFormat. The
// text carries the number, so a record stored under a wrong key shows when payloads are compared.
// With n = 0 the table stays empty.
void FillLabels(FakeNetDocument& doc, uint32_t n) {
  for (uint32_t k = 1; k <= n; ++k) doc.Add(31, k, "label" + std::to_string(k));
}

TEST(HalvexLinkTest, BinarySendOf150GoesAsTwoBatchesOnFourConnections) {
  NetSite site;
  site.Add(6);
  site.Start();
  FillLabels(site.doc, 150);
  // A SendItem gives action, table, first and last number. 0xFFFFFFFF as the last number leaves
  // the range open, so this one item takes in all 150 records.
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), 0u);
  auto st = site.Scale(0).Stats();
  // start, a batch of 100, a batch of 50, end: each on a connection of its own
  EXPECT_EQ(st.connections, 4u);
  // Start and end frames are counted as controls, apart from the batches: 2 controls and 2 batches
  // make up the 4 connections.
  EXPECT_EQ(st.controlCodes, (std::vector<uint16_t>{80, 81}));
  EXPECT_EQ(st.batchRecords, (std::vector<size_t>{100, 50}));
  // Of 150 records sent, number 100 is stored under 0 and 101 to 150 replace 1 to 50, which leaves
  // the keys 0 to 99.
  EXPECT_EQ(site.Scale(0).Records(NetKind::LabelFormat).size(), 100u);  // numbers are two digits
}

TEST(HalvexLinkTest, ItemsOfAnotherTableStartANewBatch) {
  NetSite site;
  site.Add(6);
  site.Start();
  FillLabels(site.doc, 30);
  for (uint32_t k = 1; k <= 20; ++k) site.doc.Add(36, k, "t" + std::to_string(k));
  // The first two items share action and table, so their 10 and 20 records travel as one batch of
  // 30. The third changes the table and the fourth only the action, and either change closes the
  // batch.
  std::vector<SendItem> items = {{0, 31, 1, 10}, {0, 31, 11, 30}, {0, 36, 1, 20}, {1, 36, 5, 6}};
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, items), 0u);
  EXPECT_EQ(site.Scale(0).Stats().batchRecords, (std::vector<size_t>{30, 20, 2}));
  // Action 1 takes records off the scale: 20 titles stored, less numbers 5 and 6, leaves 18.
  EXPECT_EQ(site.Scale(0).Records(NetKind::FieldTitle).size(), 18u);
}

TEST(HalvexLinkTest, JobsWriteTheCommsLog) {
  NetSite site;
  CHalvexLink& link = site.Add(10);
  site.Start();
  auto log = std::filesystem::temp_directory_path() /
             ("netlink_job_" + std::to_string(::getpid()) + ".txt");
  // The process id in the name keeps parallel runs apart, but ids are used again. An old file left
  // under the same name could satisfy the searches below, so it goes first.
  std::filesystem::remove(log);
  link.m_LogOn = true;
  link.m_LogPath = log.string();
  FillLabels(site.doc, 2);
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), 0u);
  auto bytes = framework::ReadWholeFile(log);
  // Removed before the ASSERT, which leaves the test at once when it fails and would otherwise
  // leave the file behind.
  std::filesystem::remove(log);
  ASSERT_TRUE(bytes);
  std::string text(bytes->begin(), bytes->end());
  EXPECT_NE(text.find("  Opened socket: 127.0.0.1 - " + std::to_string(link.m_Port) + "\r\n\r\n"),
            std::string::npos);
  // Pins the length line and the first four of the eight bytes. The rest of the dump is left open.
  EXPECT_NE(text.find("  Send to Link ID = 1 Data length = 8\r\n10 21 10 00"), std::string::npos);
  EXPECT_NE(text.find("  Start receive from Link ID = 1\r\n"), std::string::npos);
}

TEST(HalvexLinkTest, ACancelWhileTheStatusBlockIsAwaitedStaysACancel) {
  NetLinkTimings t = testing::TestTimings();
  // Far longer than the cancel needs to arrive, so a read that times out by itself cannot decide
  // the result.
  t.readTimeout = std::chrono::seconds(20);
  NetSite site(t);
  // Without a cancel this pair of faults ends in kCommsTimedOut, as the table in
  // ScaleFaultsBecomeResults shows, so the job has three results to choose from: scale error,
  // timeout and cancel.
  site.Add(7, NetFaultPlan{.scaleError = true, .stallInStatus = true});
  site.Start();
  FillLabels(site.doc, 2);
  // Cancels once the scale has the start frame and its reply's header is
  // out; the block after it never comes.
  struct Canceller : CommsProgressDialog {
    explicit Canceller(NetSite& s) : site(s) {}
    NetSite& site;
    void PostLinkProgress(int, uint16_t) override {}
    bool DoModal(CIdEnqLinkList& list) override {
      // The test's dialog replaces the usual one, so it has to set the start events itself before
      // it can wait for traffic at the scale.
      for (auto& link : list.m_Links)
        if (link->HasProgressSink()) link->StartEvent().Set();
      // The wait is bounded so that a start frame that never arrives fails the test instead of
      // hanging it.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (site.Scale(0).Stats().controls == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // The count rises when the scale has the frame. The pause gives the reply's header time to
      // reach the link, so that the cancel falls into the wait for the block and not into an
      // earlier step.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      list.StopAll();
      return false;
    }
  };
  site.list.SetDialogFactory([&] { return std::make_unique<Canceller>(site); });
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), kCancelledByUser);
  // The link itself must keep the cancel as its first error too. Checking only the list's answer
  // would miss a link that recorded the broken read instead.
  EXPECT_EQ(site.list.m_Links[0]->GetFirstError(), kCancelledByUser);
}

TEST(HalvexLinkTest, AScaleThatClosesIsLoggedAsTheOtherLinkLogsIt) {
  NetSite site;
  CHalvexLink& link = site.Add(10, NetFaultPlan{.endMidReply = true});
  site.Start();
  auto log = std::filesystem::temp_directory_path() /
             ("netlink_closed_" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(log);
  link.m_LogOn = true;
  link.m_LogPath = log.string();
  FillLabels(site.doc, 2);
  // The log is read right after this call, so the job must have written its last line by the time
  // Send returns.
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), kCommsShuttingDown);
  auto bytes = framework::ReadWholeFile(log);
  std::filesystem::remove(log);
  ASSERT_TRUE(bytes);
  std::string text(bytes->begin(), bytes->end());
  EXPECT_NE(text.find("TCP/IP socket receive error: Connection closed by the scale\r\n"),
            std::string::npos)
      << text;
}

TEST(HalvexLinkTest, SettingsGoToTheLinkAndItsFirstScale) {
  // Makes its edits whether it then answers true or false. That is what lets the test show that a
  // refused edit is thrown away.
  struct Prompt : LinkSettingsPrompt {
    bool ok = true;
    HalvexLinkSettings seen;
    bool Run(HalvexLinkSettings& s) override {
      // Copied before the edits, so it holds what EditSettings filled in from the link.
      seen = s;
      s.name = "Deli";
      s.modelCode = 13;
      s.ip[0] = 10;
      s.port = 4000;
      return ok;
    }
  } prompt;
  CHalvexLink link;
  link.m_LinkId = 4;
  prompt.ok = false;
  EXPECT_FALSE(link.EditSettings(prompt));
  ASSERT_EQ(link.m_Scales.size(), 1u);  // a link without a scale gets one
  EXPECT_EQ(link.m_Scales[0]->m_ScaleId, 4);
  EXPECT_EQ(link.m_Scales[0]->m_Name, "Scale Id = 4");
  // The refused run added a scale, yet that alone does not mark the link as edited.
  EXPECT_EQ(link.m_Edited, 0);
  prompt.ok = true;
  EXPECT_TRUE(link.EditSettings(prompt));
  // seen now holds what the second run was given. Port 50021, and not 4000, shows that the refused
  // run left nothing behind in the link.
  EXPECT_EQ(prompt.seen.port, 50021);
  EXPECT_EQ(link.m_Name, "Deli");
  EXPECT_EQ(link.m_Port, 4000);
  EXPECT_EQ(link.m_IpAddress[0], 10);
  // One name entered goes to both the link and its first scale, while the model code is kept on
  // the scale.
  EXPECT_EQ(link.m_Scales[0]->m_Name, "Deli");
  EXPECT_EQ(link.m_Scales[0]->m_ModelCode, 13);
  EXPECT_EQ(link.m_Edited, 1);
}

TEST(HalvexLinkTest, BatchesHoldAtMostOneHundredRecordsOfOneTable) {
  NetSite site;
  site.Add(10);
  site.Start();
  FillLabels(site.doc, 150);
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), 0u);
  auto st = site.Scale(0).Stats();
  EXPECT_EQ(st.connections, 1u);  // the text family keeps one connection
  // Text-family jobs send no start or end frame, so batches are all the scale sees.
  EXPECT_TRUE(st.controlCodes.empty());
  EXPECT_EQ(st.batches, 2u);
  auto stored = site.Scale(0).Records(NetKind::LabelFormat);
  // Numbers keep all their digits here, so the 150 records stay apart, where the two-digit numbers
  // of a model 6 scale left only 100.
  ASSERT_EQ(stored.size(), 150u);
  EXPECT_EQ(stored[150], FakeNetDocument::Payload(true, 150, "label150"));
}

TEST(HalvexLinkTest, ReceiveAllPagesFromTextScaleAndAllAtOnceFromBinary) {
  for (uint16_t model : {6, 10}) {
    NetSite site;
    site.Add(model);
    site.Start();
    const bool text = model == 10;
    for (uint32_t k = 1; k <= 35; ++k)
      site.Scale(0).Put(NetKind::FieldTitle, k,
                        FakeNetDocument::Payload(text, k, "title" + std::to_string(k)));
    // An empty number list asks for all records. Code 20 fetches what the scale holds as
    // NetKind::FieldTitle, and the document files it under the same code.
    EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {}, 20), 0u) << model;
    ASSERT_EQ(site.doc.received[20].size(), 35u) << model;
    EXPECT_EQ(site.doc.received[20][34].data, FakeNetDocument::Payload(text, 35, "title35"));
    // The page after 30 brings only titles 31 to 35, but a short page does not end the receive:
    // one more request goes out from 35, which makes five.
    auto st = site.Scale(0).Stats();
    // text: pages of 10 from 0, 10, 20, 30, 35; binary: one request
    EXPECT_EQ(st.requests, text ? 5u : 1u) << model;
  }
}

TEST(HalvexLinkTest, NumberedRequests) {
  NetSite site;
  CHalvexLink& link = site.Add(6);
  site.Start();
  for (uint32_t k : {3, 7, 9})
    site.Scale(0).Put(NetKind::Logo, k, FakeNetDocument::Payload(false, k, "L"));
  // 150 does not fit the logo number's two digits: passed over, not asked as 50.
  site.Scale(0).Put(NetKind::Logo, 50, FakeNetDocument::Payload(false, 50, "wrong"));
  // The receive says so, and keeps the records that came.
  EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {7, 150, 9, 4}, 8), kNumbersNotRequested);
  EXPECT_EQ(link.PassedOverRequests(), std::vector<uint32_t>{150});
  ASSERT_EQ(site.doc.received[8].size(), 2u);
  // Binary payloads start with the record number, one decimal digit to each half byte, so 7 reads
  // 0x07.
  EXPECT_EQ(site.doc.received[8][0].data[0], 0x07);
  EXPECT_EQ(site.doc.received[8][1].data[0], 0x09);
  // Asked for were 7, 9 and 4. Number 4 is not on the scale: it costs a request but brings neither
  // a record nor an error of its own.
  EXPECT_EQ(site.Scale(0).Stats().requests, 3u);
  // Numbers that all fit are plain success again.
  EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {7, 9}, 8), 0u);
  // The list of numbers passed over belongs to one job, so the 150 from the job before must be
  // gone.
  EXPECT_TRUE(link.PassedOverRequests().empty());
}

TEST(HalvexLinkTest, NumberedRequestsToTextScaleInAnyOrder) {
  // Numbers asked one by one are no pages: a number below the one before
  // must not end the receive.
  NetSite site;
  site.Add(10);
  site.Start();
  for (uint32_t k : {3, 5, 7})
    site.Scale(0).Put(NetKind::FieldTitle, k, FakeNetDocument::Payload(true, k, "T"));
  // Records are expected in the order asked, 5, 3, 7, and not in the scale's own order.
  EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {5, 3, 7}, 20), 0u);
  ASSERT_EQ(site.doc.received[20].size(), 3u);
  EXPECT_EQ(site.doc.received[20][1].data, FakeNetDocument::Payload(true, 3, "T"));
  EXPECT_EQ(site.doc.received[20][2].data, FakeNetDocument::Payload(true, 7, "T"));
  // One request for each number. The closing request that paging needs does not occur here.
  EXPECT_EQ(site.Scale(0).Stats().requests, 3u);
}

TEST(HalvexLinkTest, EncodeRequestCountsAndTypeCodes) {
  CHalvexLink link;
  link.EnsureScale();
  CLinkScale& s = *link.m_Scales[0];
  std::vector<uint8_t> body;
  // SetJob starts the request count afresh, which is why each block below begins with it.
  link.SetJob(kOpReceive, nullptr, {}, {1, 2, 3}, 7);
  // Each call encodes the next request and returns true. Once the three numbers are used up it
  // returns false, and that ends the receive.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(link.EncodeRequest(7, s, body));
  EXPECT_FALSE(link.EncodeRequest(7, s, body));
  link.SetJob(kOpReceive, nullptr, {}, {}, 7);
  EXPECT_TRUE(link.EncodeRequest(7, s, body));
  // No numbers means one request for everything, sent as number 0, and the call after it already
  // returns false.
  EXPECT_EQ(body, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_FALSE(link.EncodeRequest(7, s, body));
  link.SetJob(kOpReceive, nullptr, {}, {1234, 12345}, 7);
  EXPECT_TRUE(link.EncodeRequest(7, s, body));
  // Code 7 packs four decimal digits into two bytes, so 1234 becomes 12 34 in hex, followed by two
  // zero bytes.
  EXPECT_EQ(body, (std::vector<uint8_t>{0x12, 0x34, 0, 0}));
  EXPECT_FALSE(link.EncodeRequest(7, s, body));  // 12345 has five digits
  link.SetJob(kOpReceive, nullptr, {}, {42}, 20);
  EXPECT_TRUE(link.EncodeRequest(20, s, body));
  // Code 20 has room for two digits, so 42 takes one byte and three zero bytes fill the body to
  // the same length of four.
  EXPECT_EQ(body, (std::vector<uint8_t>{0x42, 0, 0, 0}));
  s.m_ModelCode = 10;
  link.SetJob(kOpReceive, nullptr, {}, {}, 8);
  EXPECT_TRUE(link.EncodeRequest(8, s, body));
  // For a text model the same "everything" request is written as characters: number 0 and a comma.
  EXPECT_EQ(body, Bytes("0,"));

  // The type depends on the model as well as the code: code 8 is 58 for model 6, 2036 for models
  // 10 and 15, and 2020 for 9 and 11. Some pairs, such as model 6 with code 12, are expected to
  // give 0.
  struct Case {
    uint16_t model, code, type;
  } cases[] = {{6, 7, 57},    {6, 8, 58},    {6, 20, 68},   {6, 11, 66},  {6, 12, 0},
               {6, 14, 61},   {6, 17, 62},   {6, 21, 0},    {6, 0, 50},   {10, 8, 2036},
               {15, 8, 2036}, {9, 8, 2020},  {11, 8, 2020}, {9, 7, 2021}, {9, 20, 2022},
               {9, 0, 2001},  {9, 14, 2031}, {9, 17, 2032}, {9, 5, 0}};
  for (const auto& c : cases) {
    // GetRecordTypeCode takes no scale, so the model is changed on the link's own first scale,
    // which s refers to.
    s.m_ModelCode = c.model;
    EXPECT_EQ(link.GetRecordTypeCode(c.code), c.type) << c.model << "/" << c.code;
  }
}

TEST(HalvexLinkTest, TestJobMarksScalesConnected) {
  NetSite site;
  site.Add(10);
  site.Add(7);
  site.Add(6, NetFaultPlan{.scaleError = true});
  site.Start();
  // The test addresses every model; the failing scale's result is the answer.
  EXPECT_EQ(site.list.Test(nullptr, &site.doc), kScaleStatusError);
  EXPECT_TRUE(site.list.m_Links[0]->m_Scales[0]->m_Connected);
  // A text scale counts as connected without any control frame or batch sent to it, while the
  // binary one below gets one control frame, code 72.
  EXPECT_EQ(site.Scale(0).Stats().controls + site.Scale(0).Stats().batches, 0u);
  EXPECT_TRUE(site.list.m_Links[1]->m_Scales[0]->m_Connected);
  EXPECT_EQ(site.Scale(1).Stats().controlCodes, (std::vector<uint16_t>{72}));
  EXPECT_FALSE(site.list.m_Links[2]->m_Scales[0]->m_Connected);
  EXPECT_EQ(site.list.m_Links[2]->m_Scales[0]->m_Result, kScaleStatusError);
}

TEST(HalvexLinkTest, ScaleFaultsBecomeResults) {
  // Expected answers for a send and then a receive on the same site, because a fault can hit only
  // one of them: an oversized length spoils the receive alone. Cases with 0 are faults the link
  // must put up with. With pages that do not advance, that means the receive has to stop by itself
  // instead of asking for the same page forever.
  struct Case {
    const char* what;
    uint16_t model;
    NetFaultPlan faults;
    uint32_t send, receive;
  } cases[] = {
      {"not accepted", 6, {.notAccepted = true}, kRecordsNotAccepted, kRecordsNotAccepted},
      {"scale error", 7, {.scaleError = true}, kScaleStatusError, kScaleStatusError},
      // The status block could not be read: its read's failure is the result.
      {"scale error, reply cut", 6, {.endMidReply = true, .scaleError = true}, kCommsShuttingDown,
       kCommsShuttingDown},
      {"scale error, block never comes", 7, {.scaleError = true, .stallInStatus = true},
       kCommsTimedOut, kCommsTimedOut},
      {"short status", 6, {.shortStatus = true}, 0, 0},
      {"extra after status", 10, {.extraAfterStatus = true}, 0, 0},
      {"end mid reply", 6, {.endMidReply = true}, kCommsShuttingDown, kCommsShuttingDown},
      {"end mid reply text", 10, {.endMidReply = true}, kCommsShuttingDown, kCommsShuttingDown},
      {"stall", 10, {.stall = true}, kCommsTimedOut, kCommsTimedOut},
      {"refuse", 6, {.refuse = true}, kCannotOpenScales, kCannotOpenScales},
      {"every 2nd connect", 6, {.failEveryNthConnect = 2}, kCommsShuttingDown, kCommsShuttingDown},
      {"oversized", 10, {.oversizedLength = true}, 0, kCommsShuttingDown},
      {"trickle", 10, {.trickleMs = 1}, 0, 0},
      {"pages stuck", 11, {.pagesDoNotAdvance = true}, 0, 0},
  };
  for (const auto& c : cases) {
    NetSite site;
    site.Add(c.model, c.faults);
    site.Start();
    FillLabels(site.doc, 30);
    for (uint32_t k = 1; k <= 25; ++k)
      site.Scale(0).Put(NetKind::LabelFormat, k,
                        FakeNetDocument::Payload(c.model == 10 || c.model == 11, k, "x"));
    EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), c.send) << c.what;
    EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {}, 7), c.receive) << c.what;
    // A failed receive must not hand over part of its records, even when some had arrived before
    // the fault.
    if (c.receive != 0) {
      EXPECT_TRUE(site.doc.received[7].empty()) << c.what;
    }
  }
}

TEST(HalvexLinkTest, NoIcmpSocketAtAllIsOneMessageSayingWhy) {
  NetSite site;
  CHalvexLink& link = site.Add(6);
  site.Add(7);
  site.Start();
  // Both links use this address, so the one answer applies to both.
  site.pinger->SetAnswer("127.0.0.1", CPinger::kNoSocket);
  auto log = std::filesystem::temp_directory_path() /
             ("netlink_noping_" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(log);
  link.m_LogOn = true;
  link.m_LogPath = log.string();
  EXPECT_EQ(site.list.Test(nullptr, &site.doc), kPingNotAllowed);
  EXPECT_FALSE(site.list.m_Links[0]->m_Scales[0]->m_Connected);
  EXPECT_FALSE(site.list.m_Links[1]->m_Scales[0]->m_Connected);
  // The text has to name the Linux setting that decides which groups may open ICMP datagram
  // sockets, so that the operator can act on it.
  EXPECT_NE(NetLinkTexts().Get(kPingNotAllowed).find("ping_group_range"), std::string::npos);
  auto bytes = framework::ReadWholeFile(log);
  std::filesystem::remove(log);
  ASSERT_TRUE(bytes);
  EXPECT_NE(std::string(bytes->begin(), bytes->end()).find("neither ping (ICMP datagram) sockets"),
            std::string::npos);
}

TEST(HalvexLinkTest, PingFailureIsNoConnection) {
  NetSite site;
  site.Add(6);
  site.Start();
  site.pinger->SetAnswer("127.0.0.1", 0);
  EXPECT_EQ(site.list.Test(nullptr, &site.doc), kCannotOpenScales);
  EXPECT_FALSE(site.list.m_Links[0]->m_Scales[0]->m_Connected);
  // The ping comes before the connect: a scale that does not answer it is never contacted over
  // TCP.
  EXPECT_EQ(site.Scale(0).Stats().connections, 0u);
}

// The failAt-th send gets only half of its bytes out, then fails.
class FailingSendLink : public CHalvexLink {
 public:
  // Half of the bytes really go out through the base class, whose own result is dropped, and sent
  // is left as that call set it. The scale is thus left with a cut batch.
  bool SendBytes(std::span<const uint8_t> bytes, size_t& sent) override {
    if (++calls_ == failAt) {
      CHalvexLink::SendBytes(bytes.first(bytes.size() / 2), sent);
      return false;
    }
    return CHalvexLink::SendBytes(bytes, sent);
  }
  // Sends are counted from 1, so the default of 0 lets them all through.
  int failAt = 0;

 private:
  int calls_ = 0;
};

TEST(HalvexLinkTest, FailedSendFailsTheBatchWhateverTheStatusSays) {
  NetSite site;
  // site.Add makes a plain CHalvexLink. To use the failing one, the scale is added to the fleet
  // and the link built by hand, joined to it by port.
  scalesim::NetScale& s = site.fleet.AddScale(10);
  auto link = std::make_unique<FailingSendLink>();
  link->m_LinkId = 1;
  link->m_IpAddress[0] = 127;
  link->m_IpAddress[3] = 1;
  link->m_Port = s.Port();
  link->EnsureScale();
  link->m_Scales[0]->m_ModelCode = 10;
  link->failAt = 1;  // the first batch goes out half-way
  // The list takes ownership and link is null from here on, so all its settings must be made
  // above.
  site.list.Add(std::move(link));
  site.list.SetGeneralModel(10);
  site.Start();
  FillLabels(site.doc, 10);
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), kCommsShuttingDown);
}

TEST(HalvexLinkTest, ItemsWithoutRecordsDoNotStopTheNextAndDeletesPackKeys) {
  NetSite site;
  site.Add(6);
  site.Start();
  site.doc.Add(36, 3, "three");
  site.doc.Add(36, 7, "seven");
  for (uint32_t k : {2, 3, 7, 8})
    site.Scale(0).Put(NetKind::FieldTitle, k, FakeNetDocument::Payload(false, k, "x"));
  // Table 32 is missing from the document; the delete item behind it still runs.
  std::vector<SendItem> items = {{0, 32, 1, 10}, {2, 36, 1, 10}};
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, items), 0u);
  auto left = site.Scale(0).Records(NetKind::FieldTitle);
  // The range 1 to 10 covers all four titles on the scale, but the numbers to delete come from the
  // document. It holds only 3 and 7, so 2 and 8 stay.
  EXPECT_EQ(left.size(), 2u);
  EXPECT_TRUE(left.count(2) && left.count(8));
  EXPECT_EQ(site.Scale(0).Stats().records, 2u);
}

}  // namespace
}  // namespace netlink

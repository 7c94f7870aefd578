#include "netlink/IdEnqLinkList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "NetSite.h"
#include "netlink/HeadlessCommsDialog.h"
#include "netlink/NetLinkTexts.h"

namespace netlink {
namespace {

using scalesim::NetFaultPlan;
using scalesim::NetKind;
using testing::FakeNetDocument;
using testing::NetSite;

TEST(LinkListTest, FleetOfBothFamiliesSendsAndReceivesWithOneFailingScale) {
  const size_t before_threads = testing::ThreadCount(), before_fds = testing::FdCount();
  {
    NetSite site;
    // Twelve working text-family scales and one that ends every reply
    // half-way (the binary family has its own round trip below).
    for (int i = 0; i < 12; ++i) site.Add(10);
    site.Add(10, NetFaultPlan{.endMidReply = true});
    site.Start();
    for (uint32_t k = 1; k <= 60; ++k) site.doc.Add(31, k, "label" + std::to_string(k));
    for (uint32_t k = 1; k <= 40; ++k)
      site.doc.Add(36, k, "\"\\x0d\\x03T" + std::to_string(k) + "\"");
    std::vector<SendItem> items = {{0, 31, 1, 0xFFFFFFFF}, {0, 36, 1, 0xFFFFFFFF}};
    EXPECT_EQ(site.list.Send(nullptr, &site.doc, items), kCommsShuttingDown);
    for (size_t i = 0; i < 12; ++i) {
      auto labels = site.Scale(i).Records(NetKind::LabelFormat);
      ASSERT_EQ(labels.size(), 60u) << i;
      for (auto& [k, v] : labels)
        EXPECT_EQ(v, FakeNetDocument::Payload(true, k, "label" + std::to_string(k)));
      EXPECT_EQ(site.Scale(i).Records(NetKind::FieldTitle).size(), 40u);
    }
    // Back again: only the working scales' records arrive, each from its scale.
    std::vector<CScaleDef> working;
    for (uint16_t id = 1; id <= 12; ++id) working.emplace_back(id, id);
    EXPECT_EQ(site.list.Receive(&working, &site.doc, {}, 7), 0u);
    EXPECT_EQ(site.doc.received[7].size(), 12u * 60u);
    // The failing one among them spoils the answer and its records are dropped.
    site.doc.received.clear();
    for (uint32_t k = 1; k <= 5; ++k)
      site.Scale(12).Put(NetKind::LabelFormat, k, FakeNetDocument::Payload(true, k, "x"));
    EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {}, 7), kCommsShuttingDown);
  }
  EXPECT_EQ(testing::ThreadCount(), before_threads);
  EXPECT_EQ(testing::FdCount(), before_fds);
}

TEST(LinkListTest, BinaryFleetRoundTrip) {
  NetSite site;
  for (int i = 0; i < 16; ++i) site.Add(i % 2 ? 14 : 6);
  site.list.SetGeneralModel(6);  // model 14 scales serve model 6 setups too
  site.Start();
  for (uint32_t k = 1; k <= 49; ++k) site.doc.Add(36, k, "title" + std::to_string(k));
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 36, 1, 49}}), 0u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(site.Scale(i).Records(NetKind::FieldTitle).size(), 49u);
  EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {}, 20), 0u);
  ASSERT_EQ(site.doc.received[20].size(), 16u * 49u);
  for (const auto& got : site.doc.received[20]) {
    uint32_t k = (got.data[0] >> 4) * 10 + (got.data[0] & 0xF);
    EXPECT_EQ(got.data, FakeNetDocument::Payload(false, k, "title" + std::to_string(k)));
  }
}

TEST(LinkListTest, CancelEndsAStalledJobLongBeforeItsReadTimesOut) {
  const size_t before_threads = testing::ThreadCount(), before_fds = testing::FdCount();
  {
    // Without the cancel the stalled reads would end after 20 s; with it the
    // job ends at once (well under a second on a quiet machine; the bound
    // leaves room for one loaded three times over).
    NetLinkTimings t = testing::TestTimings();
    t.readTimeout = std::chrono::seconds(20);
    NetSite site(t);
    for (int i = 0; i < 8; ++i) site.Add(10, NetFaultPlan{.stall = true});
    site.Add(10);
    site.Start();
    site.doc.Add(31, 1, "a");
    HeadlessCommsDialog* dlg = nullptr;
    site.list.SetDialogFactory([&] {
      auto d = std::make_unique<HeadlessCommsDialog>(std::chrono::milliseconds(200));
      dlg = d.get();
      return d;
    });
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), kCancelledByUser);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_FALSE(site.list.IsBusy());
  }
  EXPECT_EQ(testing::ThreadCount(), before_threads);
  EXPECT_EQ(testing::FdCount(), before_fds);
}

TEST(LinkListTest, CancelKeepsWhatFinishedLinksReceived) {
  // One scale answers, the other stalls until the operator cancels: the
  // records of the link that finished are stored, the stalled link's none.
  NetSite site;
  site.Add(10);
  site.Add(10, NetFaultPlan{.stall = true});
  site.Start();
  for (uint32_t k = 1; k <= 3; ++k)
    site.Scale(0).Put(NetKind::FieldTitle, k, FakeNetDocument::Payload(true, k, "T"));
  site.list.SetDialogFactory(
      [] { return std::make_unique<HeadlessCommsDialog>(std::chrono::milliseconds(300)); });
  EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {}, 20), kCancelledByUser);
  ASSERT_EQ(site.doc.received[20].size(), 3u);
  for (const auto& got : site.doc.received[20]) EXPECT_EQ(got.scaleId, 1);
}

TEST(LinkListTest, TargetsAndRefusals) {
  NetSite site;
  site.Add(6);
  site.Add(6);
  site.Add(7);
  site.list.SetGeneralModel(6);
  site.Start();
  site.doc.Add(31, 1, "a");
  std::vector<SendItem> items = {{0, 31, 1, 1}};
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {}), kNoDataToSend);
  std::vector<CScaleDef> missing = {{9, 1}};
  EXPECT_EQ(site.list.Send(&missing, &site.doc, items), kInvalidSetup);
  std::vector<CScaleDef> noScale = {{1, 5}};
  EXPECT_EQ(site.list.Send(&noScale, &site.doc, items), kInvalidSetup);
  site.list.m_Links[1]->m_Enabled = false;
  std::vector<CScaleDef> disabled = {{2, 2}};
  EXPECT_EQ(site.list.Send(&disabled, &site.doc, items), kNoLinksEnabled);
  std::vector<CScaleDef> other = {{3, 3}};  // model 7 against a model 6 setup
  EXPECT_EQ(site.list.Send(&other, &site.doc, items), kNoLinksEnabled);
  EXPECT_EQ(site.list.Test(&other, &site.doc), 0u);  // a test addresses every model
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, items), 0u);
  EXPECT_EQ(site.Scale(0).Records(NetKind::LabelFormat).size(), 1u);
  EXPECT_EQ(site.Scale(1).Records(NetKind::LabelFormat).size(), 0u);
  EXPECT_EQ(site.Scale(2).Records(NetKind::LabelFormat).size(), 0u);
  EXPECT_FALSE(site.list.HasSingleScale());
  site.list.m_Links[2]->m_Enabled = false;
  EXPECT_TRUE(site.list.HasSingleScale());
  EXPECT_EQ(site.list.GetLinkIdOfScale(3), 3);
  EXPECT_EQ(site.list.GetLinkIdOfScale(8), 0);
}

TEST(LinkListTest, RefusedRecordsGiveReceivedDataError) {
  NetSite site;
  site.Add(6);
  site.Start();
  site.Scale(0).Put(NetKind::Logo, 1, FakeNetDocument::Payload(false, 1, "L"));
  site.doc.acceptReceived = false;
  EXPECT_EQ(site.list.Receive(nullptr, &site.doc, {}, 8), kReceivedDataError);
}

TEST(LinkListTest, StopAllGivesUpAfterItsPasses) {
  NetLinkTimings t = testing::TestTimings();
  t.stopAllPasses = 3;
  t.stopAllPassWait = std::chrono::milliseconds(50);
  t.readTimeout = std::chrono::milliseconds(800);
  t.cancelGrace = std::chrono::hours(1);  // the worker ignores cancel while it reads
  NetSite site(t);
  site.Add(10, NetFaultPlan{.stall = true});
  site.Start();
  site.doc.Add(31, 1, "a");
  site.list.SetDialogFactory(
      [] { return std::make_unique<HeadlessCommsDialog>(std::chrono::milliseconds(50)); });
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 1}}), kCancelledByUser);
  // StopAll gave up after about 150 ms; the worker was still joined before
  // the answer, once its read had timed out.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(700));
  EXPECT_EQ(site.list.m_Links[0]->GetFirstError(), kCancelledByUser);
}

TEST(LinkListTest, StopAllReturnsAfterItsPassesWhileAWorkerStillRuns) {
  // A worker that ignores cancel while it waits 2 s for a reply that never
  // comes; StopAll makes 3 passes of 50 ms and must return long before.
  NetLinkTimings t = testing::TestTimings();
  t.stopAllPasses = 3;
  t.stopAllPassWait = std::chrono::milliseconds(50);
  t.readTimeout = std::chrono::seconds(2);
  t.cancelGrace = std::chrono::hours(1);
  NetSite site(t);
  site.Add(10, NetFaultPlan{.stall = true});
  site.Start();
  site.doc.Add(31, 1, "a");
  struct Probe : CommsProgressDialog {
    Probe(NetSite& s, bool& done) : site(s), workerDoneAtReturn(done) {}
    NetSite& site;
    bool& workerDoneAtReturn;
    void PostLinkProgress(int, uint16_t) override {}
    bool DoModal(CIdEnqLinkList& list) override {
      for (auto& link : list.m_Links)
        if (link->HasProgressSink()) link->StartEvent().Set();
      // Only once the worker waits for the reply: a cancel before it
      // connects would end it at once.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (site.Scale(0).Stats().batches == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      list.StopAll();
      workerDoneAtReturn = list.m_Links[0]->DoneEvent().IsSet();
      return false;
    }
  };
  bool workerDone = true;
  site.list.SetDialogFactory([&] { return std::make_unique<Probe>(site, workerDone); });
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 1}}), kCancelledByUser);
  EXPECT_GT(site.Scale(0).Stats().batches, 0u);
  EXPECT_FALSE(workerDone);
}

}  // namespace
}  // namespace netlink

namespace netlink {
namespace {

TEST(LinkListTest, SelectScalesTakesTheChosenScale) {
  struct Chooser : ScaleChooser {
    std::optional<uint16_t> answer;
    std::optional<uint16_t> Choose(const CIdEnqLinkList&, bool) override { return answer; }
  } chooser;
  testing::NetSite site;
  site.Add(6);
  site.Add(6);
  std::vector<CScaleDef> targets = {{9, 9}};
  chooser.answer = std::nullopt;
  EXPECT_FALSE(site.list.SelectScales(targets, true, chooser));
  ASSERT_EQ(targets.size(), 1u);  // cancelled: unchanged
  chooser.answer = 2;
  EXPECT_TRUE(site.list.SelectScales(targets, false, chooser));
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].m_LinkId, 2);
  EXPECT_EQ(targets[0].m_ScaleId, 2);
  chooser.answer = 0;  // "All Scales"
  EXPECT_TRUE(site.list.SelectScales(targets, true, chooser));
  EXPECT_TRUE(targets.empty());
}

}  // namespace
}  // namespace netlink

namespace netlink {
namespace {

TEST(LinkListTest, CancelCutsTheReconnectPausesShort) {
  NetLinkTimings t = testing::TestTimings();
  // Longer than a model 6 scale's 1.2 s, so that a pause the cancel did not
  // cut cannot pass the bound below on a busy machine.
  t.reconnectSleepSlow = std::chrono::seconds(10);
  t.sessionSleep = std::chrono::milliseconds(200);
  testing::NetSite site(t);
  for (int i = 0; i < 4; ++i) site.Add(6);
  site.Start();
  for (uint32_t k = 1; k <= 99; ++k) site.doc.Add(31, k, "x");
  for (uint32_t k = 1; k <= 40; ++k) site.doc.Add(36, k, "y");
  site.list.SetDialogFactory(
      [] { return std::make_unique<HeadlessCommsDialog>(std::chrono::milliseconds(300)); });
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 99}, {0, 36, 1, 40}}), kCancelledByUser);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

}  // namespace
}  // namespace netlink

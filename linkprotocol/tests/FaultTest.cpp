// Each fault of the simulated scale's plan gives its result, and no corrupt
// record reaches the scale or the document; Cancel ends every stage at once.
#include <thread>

#include "LinkRig.h"

using namespace linktest;
using scalesim::SimFault;

namespace {

class Faults : public ::testing::TestWithParam<std::tuple<Program, Line>> {
 protected:
  Program P() const { return std::get<0>(GetParam()); }
  Line L() const { return std::get<1>(GetParam()); }
};

struct FaultCase {
  const char* name;
  int frame;
  SimFault fault;
  int result;  // message id, both programs
  int frame2 = 0;  // a second fault, later in the session
  SimFault fault2 = {};
};

const std::vector<Record> kSendRecords{{0, Pattern(300, 1)}, {1, Pattern(20, 2)}};

}  // namespace

TEST_P(Faults, SendAgainstAFaultyScale) {
  // Frames: 1 "I", 2-3 the 300-byte record, 4 "M", 5 its record, 6 "E".
  const std::vector<FaultCase> cases{
      {"refused once", 2, {SimFault::Refuse, '1'}, 0},
      {"refused thrice", 2, {SimFault::Refuse, '1', {}, 3}, 62009},
      {"silent once", 3, {SimFault::Silent}, 0},
      {"silent thrice", 3, {SimFault::Silent, '1', {}, 3}, 62009},
      {"slow answer", 2, {SimFault::Delay, '1', 50ms}, 0},
      {"answer after the time-out", 2, {SimFault::LateAnswer}, 0},
      {"answer after the time-out to a command", 4, {SimFault::LateAnswer}, 0},
      {"answer after the time-out to the end", 6, {SimFault::LateAnswer}, 0},
      // Frame 3 is the resend of frame 2; refusals after it are where an
      // answer shifted by one frame would be taken for the wrong frame.
      {"late answer, then refusals",
       2,
       {SimFault::LateAnswer},
       0,
       4,
       {SimFault::Refuse, '1', {}, 1}},
      {"late answer, then a refused command", 3, {SimFault::LateAnswer}, 0, 5,
       {SimFault::Refuse, '1'}},
      {"bad check byte on the answer", 2, {SimFault::CorruptCheck}, 0},
      {"noise before the answer", 5, {SimFault::Noise}, 0},
      {"answer byte by byte", 2, {SimFault::ByteAtATime}, 0},
      {"hang-up", 2, {SimFault::HangUp}, 62009},
      {"reset", 4, {SimFault::Reset}, 62009},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    scalesim::SimConfig cfg;
    cfg.faults[c.frame] = c.fault;
    if (c.frame2 > 0) cfg.faults[c.frame2] = c.fault2;
    Rig rig(P(), L(), cfg);
    rig.ui.addModeChoice = true;
    rig.provider.toSend.assign(kSendRecords.begin(), kSendRecords.end());
    EXPECT_EQ(c.result, rig.link->Send(&rig.provider));
    EXPECT_FALSE(rig.link->WorkerRunning());
    rig.sim->Stop();
    // Whatever the scale stored is whole.
    auto stored = rig.sim->Stored();
    for (const auto& [letter, recs] : stored)
      for (const Bytes& r : recs)
        EXPECT_TRUE(r == kSendRecords[0].bytes || r == kSendRecords[1].bytes);
    if (c.result == 0) {
      EXPECT_EQ(std::vector<Bytes>{kSendRecords[0].bytes}, stored['I']);
      EXPECT_EQ(std::vector<Bytes>{kSendRecords[1].bytes}, stored['M']);
    }
  }
}

TEST_P(Faults, ReceiveFromAFaultyScale) {
  // Frames: 1 "I", 2-3 the 300-byte record, 4 "M", 5 its record, 6 "E".
  const std::vector<FaultCase> cases{
      {"frame left out once", 2, {SimFault::Silent}, 0},
      {"pause past the time-out", 3, {SimFault::Delay, '1', 700ms}, 62008},
      {"bad check byte", 2, {SimFault::CorruptCheck}, 0},
      {"bad check byte thrice", 2, {SimFault::CorruptCheck, '1', {}, 3}, 62009},
      {"noise before a frame", 3, {SimFault::Noise}, 0},
      {"frame byte by byte", 3, {SimFault::ByteAtATime}, 0},
      {"wrong length announced", 2, {SimFault::WrongLength}, 0},
      {"hang-up", 3, {SimFault::HangUp}, 62009},
      // Our acknowledgement reaches the scale after its time-out: it sends
      // the block again, which is acknowledged again and taken once.
      {"answer to a first block too late", 2, {SimFault::AnswerAfterTimeout}, 0},
      {"answer to a last block too late", 3, {SimFault::AnswerAfterTimeout}, 0},
      {"answer to a one-block record too late", 5, {SimFault::AnswerAfterTimeout}, 0},
      {"answer to a command too late", 4, {SimFault::AnswerAfterTimeout}, 0},
      {"answers to two blocks too late", 2, {SimFault::AnswerAfterTimeout}, 0, 4,
       {SimFault::AnswerAfterTimeout}},
  };
  const std::vector<Record> want{{0, Pattern(300, 1)}, {1, Pattern(20, 2)}};
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Sender;
    cfg.script = {{'I', {want[0].bytes}}, {'M', {want[1].bytes}}};
    cfg.faults[c.frame] = c.fault;
    if (c.frame2 > 0) cfg.faults[c.frame2] = c.fault2;
    Rig rig(P(), L(), cfg);
    EXPECT_EQ(c.result, rig.link->Receive(&rig.provider)) << rig.LogText();
    EXPECT_FALSE(rig.link->WorkerRunning());
    if (c.fault.kind == SimFault::AnswerAfterTimeout) {
      rig.sim->Stop();
      // Each frame whose answer came too late went twice.
      EXPECT_EQ(rig.sim->FramesOut().size(), 6u + (c.frame2 > 0 ? 2 : 1));
    }
    for (size_t i = 0; i < rig.provider.received.size(); ++i) {
      ASSERT_LT(i, want.size());
      EXPECT_EQ(want[i], rig.provider.received[i]);
    }
    if (c.result == 0) {
      EXPECT_EQ(want, rig.provider.received);
    }
  }
}

// A block that repeats the counter of the one before with other bytes, or
// skips a counter, is no resend: the session ends out of sequence and no
// part of the record is taken.
TEST_P(Faults, BlockCountersOtherThanAResendEndTheSession) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint8_t, Bytes>> blocks;
  };
  const Bytes a = Pattern(250, 1), b = Pattern(250, 9), c = Pattern(20, 5);
  const std::vector<Case> cases{
      {"same counter, other bytes", {{2, a}, {2, b}, {1, b}, {0, c}}},
      {"a counter skipped", {{2, a}, {0, c}}},
      {"a counter rising", {{1, a}, {2, b}, {0, c}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    scalesim::SimConfig cfg;
    cfg.role = scalesim::SimConfig::Sender;
    cfg.rawBlocks = {'I', {}};
    for (const auto& [counter, bytes] : k.blocks) cfg.rawBlocks.second.push_back({counter, bytes});
    Rig rig(P(), L(), cfg);
    EXPECT_EQ(62009, rig.link->Receive(&rig.provider));
    EXPECT_TRUE(rig.provider.received.empty());
    EXPECT_NE(rig.LogText().find("Block counter out of sequence"), std::string::npos);
  }
}

TEST_P(Faults, CancelAtEveryStage) {
  using Clock = std::chrono::steady_clock;
  struct Stage {
    const char* name;
    bool receive;
    scalesim::SimConfig cfg;
    bool cancelOnRequest;  // cancel in the dialog when the worker asks for a record
  };
  scalesim::SimConfig silent;
  silent.faults[1] = {SimFault::Silent, '1', {}, 99};
  scalesim::SimConfig late;
  late.role = scalesim::SimConfig::Sender;
  late.startDelay = 10s;
  scalesim::SimConfig midRecord;
  midRecord.role = scalesim::SimConfig::Sender;
  midRecord.script = {{'I', {Pattern(600, 3)}}};
  // A pause shorter than the program's time-out (5 s here), so that only the
  // cancel ends the wait.
  midRecord.peerTimeout = 5001ms;
  midRecord.faults[3] = {SimFault::Delay, '1', 4s};
  const std::vector<Stage> stages{
      {"waiting for an answer", false, silent, false},
      {"waiting for the document", false, {}, true},
      {"waiting for the first frame", true, late, false},
      {"inside a record", true, midRecord, false},
  };
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.name);
    Rig rig(P(), L(), s.cfg);
    linkprotocol::LinkTimeouts t = ShortTimeouts();
    t.ackTimeout = t.readLimitTime = 5000ms;
    t.readLimit = 500;
    t.handshakeTimeout = 5000ms;
    rig.link->SetTimeouts(t);
    rig.provider.toSend.push_back({0, Pattern(10, 1)});
    Clock::time_point cancelAt{};
    std::thread canceller;
    if (s.cancelOnRequest) {
      rig.ui.cancelBefore = [&](int code, int) {
        if (code != 1) return false;
        cancelAt = Clock::now();
        return true;
      };
    } else {
      canceller = std::thread([&] {
        std::this_thread::sleep_for(150ms);
        cancelAt = Clock::now();
        rig.ui.Cancel();
      });
    }
    const int id = s.receive ? rig.link->Receive(&rig.provider) : rig.link->Send(&rig.provider);
    const auto end = Clock::now();
    if (canceller.joinable()) canceller.join();
    EXPECT_EQ(62007, id);
    // At once: well inside the 4-10 s the session would otherwise wait, with
    // room for a machine loaded three times over.
    EXPECT_LT(end - cancelAt, 2s);
    EXPECT_FALSE(rig.link->WorkerRunning());
    EXPECT_TRUE(rig.provider.received.empty());
  }
}

TEST_P(Faults, CancelAtTheInstructionDialogOpensNothing) {
  Rig rig(P(), L(), {});
  rig.ui.startCommsAnswer = false;
  EXPECT_EQ(62007, rig.link->Send(&rig.provider));
  EXPECT_FALSE(rig.link->IsOpen());
  EXPECT_TRUE(rig.sim->FramesIn().empty());
}

INSTANTIATE_TEST_SUITE_P(Both, Faults,
                         ::testing::Combine(::testing::Values(Program::DataManager,
                                                              Program::LabelEditor),
                                            ::testing::Values(Line::Pty, Line::Tcp)),
                         [](const auto& info) {
                           return ProgramShort(std::get<0>(info.param)) +
                                  LineName(std::get<1>(info.param));
                         });

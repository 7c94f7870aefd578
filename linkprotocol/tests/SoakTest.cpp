// A thousand short sessions with a random fault each, on four threads: every
// session ends with the result its fault calls for, no record reaches either
// side damaged, and a session that reports success delivered every record
// once. The links run on the rig's clock, which only the scale's plan moves,
// so a busy machine changes how long the soak takes and nothing else.
#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "LinkRig.h"

using namespace linktest;
using scalesim::SimFault;

namespace {

struct Outcome {
  bool ok = true;
  std::string what;
};

struct Plan {
  Program program;
  Line line;
  bool receive;
  std::vector<Bytes> records;
  int frame = 0;
  SimFault fault;
  bool hasFault = false;
  int frame2 = 0;  // a second fault, after the first
  SimFault fault2;
  int expected = 0;
};

int FramesOf(const Plan& p) {
  int n = 2;  // the kind's command and "E"
  for (const Bytes& r : p.records)
    n += r.empty() ? ((p.receive || p.program == Program::DataManager) ? 1 : 0)
                   : static_cast<int>((r.size() + 249) / 250);
  return n;
}

Plan MakePlan(std::mt19937& rng, int i) {
  Plan p;
  p.program = (i & 1) ? Program::LabelEditor : Program::DataManager;
  p.line = (i & 2) ? Line::Tcp : Line::Pty;
  p.receive = (rng() % 2) == 0;
  const int count = 1 + static_cast<int>(rng() % 3);
  for (int k = 0; k < count; ++k) {
    const size_t sizes[] = {0, 1, 249, 250, 251, 500, 501, 700};
    p.records.push_back(Pattern(sizes[rng() % 8], static_cast<uint8_t>(rng())));
  }
  const int total = FramesOf(p);
  const int pick = static_cast<int>(rng() % 12);
  if (pick < 2) return p;  // a clean session now and then
  p.hasFault = true;
  p.frame = 1 + static_cast<int>(rng() % static_cast<unsigned>(total));
  const bool dm = p.program == Program::DataManager;
  if (!p.receive) {
    switch (pick) {
      case 2:
        p.fault = {SimFault::Refuse, '1'};
        break;
      case 3:
        p.fault = {SimFault::Refuse, static_cast<uint8_t>((rng() % 2) ? '2' : '1'), {}, 3};
        p.expected = (dm && p.fault.reason == '2') ? 62049 : 62009;
        break;
      case 4:
        p.fault = {SimFault::Silent};
        break;
      case 5:
        p.fault = {SimFault::Delay, '1', std::chrono::milliseconds(rng() % 30)};
        break;
      case 6:
        p.fault = {SimFault::Noise};
        break;
      case 7:
        p.fault = {SimFault::ByteAtATime};
        break;
      case 8:
        p.fault = {SimFault::CorruptCheck};
        break;
      case 10:
        p.fault = {SimFault::LateAnswer};
        break;
      case 11:
        // The late answer's frame is resent as the next frame number; a
        // refusal after that is where a shifted answer would be taken for
        // the wrong frame.
        p.fault = {SimFault::LateAnswer};
        p.frame2 = p.frame + 2 + static_cast<int>(rng() % 3);
        p.fault2 = {SimFault::Refuse, '1'};
        break;
      default:
        p.fault = {(rng() % 2) ? SimFault::HangUp : SimFault::Reset};
        p.expected = 62009;
        break;
    }
  } else {
    // The first frame of a receive is awaited without a time-out (only the
    // operator's cancel ends that wait), so faults start at the second.
    p.frame = std::max(2, p.frame);
    switch (pick) {
      case 2:
        p.fault = {SimFault::Silent};
        break;
      case 3:
        p.fault = {SimFault::Delay, '1', std::chrono::milliseconds(400)};
        p.expected = 62008;
        break;
      case 4:
        p.fault = {SimFault::CorruptCheck};
        break;
      case 5:
        // A bad data frame costs a try; a bad command frame ("E" here) costs
        // none, so the scale gives up first and the wait times out.
        p.fault = {SimFault::CorruptCheck, '1', {}, 3};
        p.expected = p.frame == total ? 62008 : 62009;
        break;
      case 6:
        p.fault = {SimFault::Noise};
        break;
      case 7:
        p.fault = {SimFault::ByteAtATime};
        break;
      case 8:
        p.fault = {SimFault::WrongLength};
        break;
      case 10:
      case 11:
        p.fault = {SimFault::Delay, '1', std::chrono::milliseconds(rng() % 30)};
        break;
      default:
        p.fault = {(rng() % 2) ? SimFault::HangUp : SimFault::Reset};
        p.expected = 62009;
        break;
    }
  }
  return p;
}

Outcome RunPlan(const Plan& p) {
  scalesim::SimConfig cfg;
  cfg.role = p.receive ? scalesim::SimConfig::Sender : scalesim::SimConfig::Receiver;
  cfg.ackTimeout = std::chrono::milliseconds(100);
  if (p.receive) cfg.script = {{'M', p.records}};
  if (p.hasFault) cfg.faults[p.frame] = p.fault;
  if (p.frame2 > 0) cfg.faults[p.frame2] = p.fault2;
  Rig rig(p.program, p.line, cfg);
  rig.link->m_bLogOn = false;
  rig.ui.addModeChoice = true;
  for (const Bytes& r : p.records) rig.provider.toSend.push_back({1, r});
  const int got = p.receive ? rig.link->Receive(&rig.provider) : rig.link->Send(&rig.provider);
  rig.sim->Stop();
  Outcome o;
  auto fail = [&](const std::string& why) {
    o.ok = false;
    o.what = why + " (fault " + std::to_string(p.hasFault ? p.fault.kind : -1) + " at frame " +
             std::to_string(p.frame) + ", " + (p.receive ? "receive" : "send") + ", " +
             ProgramShort(p.program) + LineName(p.line) + ")";
  };
  if (got != p.expected)
    fail("result " + std::to_string(got) + " not " + std::to_string(p.expected));
  if (rig.link->WorkerRunning()) fail("worker alive");
  // Whole records only, in order.
  std::vector<Bytes> want = p.records;
  if (!p.receive && p.program == Program::LabelEditor)
    std::erase_if(want, [](const Bytes& b) { return b.empty(); });
  std::vector<Bytes> seen;
  if (p.receive) {
    for (const Record& r : rig.provider.received) seen.push_back(r.bytes);
  } else {
    seen = rig.sim->Stored()['M'];
  }
  if (seen.size() > want.size() || !std::equal(seen.begin(), seen.end(), want.begin()))
    fail("damaged or extra record");
  if (got == 0 && seen != want) fail("records missing");
  return o;
}

}  // namespace

TEST(Soak, ThousandSessionsWithRandomFaults) {
  const int sessions = 1000;
  const auto start = std::chrono::steady_clock::now();
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex m;
  std::vector<std::string> failures;
  auto worker = [&](unsigned seed) {
    std::mt19937 rng(seed);
    for (;;) {
      const int i = next++;
      if (i >= sessions) return;
      const Plan plan = MakePlan(rng, i);
      const Outcome o = RunPlan(plan);
      ++done;
      if (!o.ok) {
        std::lock_guard<std::mutex> lk(m);
        failures.push_back("session " + std::to_string(i) + ": " + o.what);
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 4; ++t) threads.emplace_back(worker, 20261218u + t);
  for (auto& t : threads) t.join();
  for (const auto& f : failures) ADD_FAILURE() << f;
  RecordProperty("sessions", done.load());
  std::printf("soak: %d sessions in %lld ms\n", done.load(),
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count()));
  EXPECT_EQ(sessions, done.load());
}

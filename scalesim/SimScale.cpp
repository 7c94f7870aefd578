#include "SimScale.h"

#include <algorithm>
#include <cctype>

namespace scalesim {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;

namespace {

// Whether the program will not have taken the answer and so resends the
// frame. A wrong check byte on an answer does not count: the program takes an
// acknowledgement by its third byte alone.
bool Spoils(const SimFault* f, std::chrono::milliseconds peerTimeout) {
  return f && (f->kind == SimFault::Silent || f->kind == SimFault::LateAnswer ||
               (f->kind == SimFault::Delay && f->ms >= peerTimeout));
}

}  // namespace

SimScale::SimScale(std::unique_ptr<SimTransport> transport, SimConfig config)
    : transport_(std::move(transport)), config_(std::move(config)) {}

SimScale::~SimScale() {
  Stop();
}

void SimScale::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

void SimScale::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool SimScale::Wait(milliseconds timeout) {
  const auto end = steady_clock::now() + timeout;
  while (!done_.load()) {
    if (steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(milliseconds(2));
  }
  return true;
}

void SimScale::PassPeerTimeout() {
  if (config_.linkClock) config_.linkClock->Advance(config_.peerTimeout + milliseconds(1));
}

void SimScale::WithholdUntilHangUp() {
  if (!config_.linkClock) return;
  // The program's wait may begin after the first move; moving again until
  // it has given up reaches that wait whenever it began.
  while (!Stopping()) {
    PassPeerTimeout();
    uint8_t buf[512];
    const int n = transport_->Read(buf, sizeof buf, milliseconds(20));
    if (n < 0) return;
    if (n > 0) Log(JournalEntry::InNoise, std::vector<uint8_t>(buf, buf + n));
  }
}

void SimScale::Log(JournalEntry::Dir dir, std::vector<uint8_t> bytes, bool valid) {
  std::lock_guard<std::mutex> lk(m_);
  journal_.push_back(JournalEntry{dir, steady_clock::now(), std::move(bytes), valid});
}

std::vector<JournalEntry> SimScale::Journal() const {
  std::lock_guard<std::mutex> lk(m_);
  return journal_;
}

std::vector<std::vector<uint8_t>> SimScale::FramesOut() const {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& e : Journal())
    if (e.dir == JournalEntry::Out) out.push_back(e.bytes);
  return out;
}

std::vector<std::vector<uint8_t>> SimScale::FramesIn() const {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& e : Journal())
    if (e.dir == JournalEntry::In) out.push_back(e.bytes);
  return out;
}

std::map<uint8_t, std::vector<std::vector<uint8_t>>> SimScale::Stored() const {
  std::lock_guard<std::mutex> lk(m_);
  return stored_;
}

std::vector<uint8_t> SimScale::Commands() const {
  std::lock_guard<std::mutex> lk(m_);
  return commands_;
}

const SimFault* SimScale::FaultFor(int n) const {
  for (const auto& [at, f] : config_.faults)
    if (n >= at && n < at + std::max(1, f.times)) return &f;
  return nullptr;
}

void SimScale::Run() {
  if (config_.startDelay.count() > 0) {
    const auto end = steady_clock::now() + config_.startDelay;
    while (!Stopping() && steady_clock::now() < end) std::this_thread::sleep_for(milliseconds(2));
  }
  while (!Stopping() && !transport_->WaitReady(milliseconds(20))) {
  }
  if (!Stopping()) {
    if (config_.role == SimConfig::Receiver)
      RunReceiver();
    else
      RunSender();
  }
  if (outcome_.load() == Running) outcome_ = Stopped;
  done_ = true;
}

// --- the line ----------------------------------------------------------------

bool SimScale::PacedWrite(const uint8_t* data, size_t n) {
  if (config_.baud <= 0) return transport_->Write(data, n);
  const nanoseconds perByte(10'000'000'000LL / config_.baud);
  auto t = std::max(steady_clock::now(), lineOutFree_);
  // Hand the bytes over no faster than the line would carry them.
  for (size_t i = 0; i < n; ++i) {
    t += perByte;
    std::this_thread::sleep_until(t);
    if (!transport_->Write(data + i, 1)) return false;
  }
  lineOutFree_ = t;
  return true;
}

void SimScale::PaceIncoming(size_t n) {
  if (config_.baud <= 0) return;
  const nanoseconds perByte(10'000'000'000LL / config_.baud);
  // The bytes came at once over the pseudo-terminal; act on them only when a
  // real line would have delivered the last one.
  auto t = std::max(inStart_, lineInFree_) + perByte * static_cast<long long>(n);
  std::this_thread::sleep_until(t);
  lineInFree_ = t;
}

int SimScale::ReadFrame(bool expectAck, milliseconds timeout, SimFrame& out) {
  const auto deadline = steady_clock::now() + timeout;
  auto lastByte = steady_clock::now();
  for (;;) {
    // Noise in front of a frame is dropped up to the next STX.
    size_t skip = 0;
    while (skip < inbuf_.size() && inbuf_[skip] != kStx) ++skip;
    if (skip > 0) {
      Log(JournalEntry::InNoise, std::vector<uint8_t>(inbuf_.begin(), inbuf_.begin() + skip));
      inbuf_.erase(inbuf_.begin(), inbuf_.begin() + static_cast<long>(skip));
    }
    if (!inbuf_.empty()) {
      const int need = SimFrameCodec::NeededLength(inbuf_, expectAck);
      if (need < 0) {
        Log(JournalEntry::InNoise, {inbuf_[0]});
        inbuf_.erase(inbuf_.begin());
        continue;
      }
      if (need > 0 && inbuf_.size() >= static_cast<size_t>(need)) {
        std::vector<uint8_t> bytes(inbuf_.begin(), inbuf_.begin() + need);
        inbuf_.erase(inbuf_.begin(), inbuf_.begin() + need);
        PaceIncoming(bytes.size());
        inStart_ = steady_clock::now();
        std::string why;
        const bool ok = SimFrameCodec::Decode(bytes, expectAck, out, why);
        Log(JournalEntry::In, bytes, ok);
        return ok ? 1 : -1;
      }
      if (steady_clock::now() - lastByte >= config_.interByteTimeout) {
        Log(JournalEntry::In, inbuf_, false);
        inbuf_.clear();
        return -1;
      }
    }
    if (Stopping()) return 0;
    const auto now = steady_clock::now();
    if (now >= deadline) return 0;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - now);
    uint8_t buf[512];
    const int n = transport_->Read(buf, sizeof buf, std::min(left, milliseconds(20)));
    if (n < 0) return -2;
    if (n > 0) {
      if (inbuf_.empty()) inStart_ = steady_clock::now();
      inbuf_.insert(inbuf_.end(), buf, buf + n);
      lastByte = steady_clock::now();
    }
  }
}

bool SimScale::Emit(std::vector<uint8_t> frame, const SimFault* fault) {
  const bool receiver = config_.role == SimConfig::Receiver;
  if (fault) {
    SimFault::Kind kind = fault->kind;
    // With the program's clock in hand, a pause past its time-out is played
    // by moving that clock, never by a race against it.
    if (kind == SimFault::Delay && config_.linkClock && fault->ms >= config_.peerTimeout) {
      if (receiver) {
        kind = SimFault::LateAnswer;
      } else {
        WithholdUntilHangUp();
        return false;
      }
    }
    switch (kind) {
      case SimFault::Delay: {
        const auto end = steady_clock::now() + fault->ms;
        while (!Stopping() && steady_clock::now() < end)
          std::this_thread::sleep_for(milliseconds(1));
        break;
      }
      case SimFault::Silent:
        if (receiver) PassPeerTimeout();
        return true;
      case SimFault::LateAnswer:
        if (!receiver) break;
        // The program gives up on this answer and resends; the answer then
        // reaches it together with the answer to the resend.
        heldAnswer_.insert(heldAnswer_.end(), frame.begin(), frame.end());
        PassPeerTimeout();
        return true;
      case SimFault::HangUp:
      case SimFault::Reset:
        transport_->HangUp(fault->kind == SimFault::Reset);
        return false;
      case SimFault::CorruptCheck:
        frame.back() ^= 0xFF;
        break;
      case SimFault::Noise: {
        const std::vector<uint8_t> noise{0xFF, 0x55, 0x00, 0x7F, 0x31};
        if (!PacedWrite(noise.data(), noise.size())) return false;
        Log(JournalEntry::OutNoise, noise);
        break;
      }
      case SimFault::ByteAtATime: {
        for (uint8_t b : frame) {
          if (!PacedWrite(&b, 1)) return false;
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        Log(JournalEntry::Out, frame);
        return true;
      }
      default:
        break;
    }
  }
  if (!heldAnswer_.empty()) {
    // One write, so that both answers are on the line together.
    std::vector<uint8_t> both = heldAnswer_;
    both.insert(both.end(), frame.begin(), frame.end());
    if (!PacedWrite(both.data(), both.size())) return false;
    Log(JournalEntry::Out, std::move(heldAnswer_));
    heldAnswer_.clear();
    Log(JournalEntry::Out, std::move(frame));
    return true;
  }
  if (!PacedWrite(frame.data(), frame.size())) return false;
  Log(JournalEntry::Out, std::move(frame));
  return true;
}

// --- receiver ------------------------------------------------------------------

void SimScale::RunReceiver() {
  uint8_t current = 0;  // the letter as received
  int expecting = -1;   // counter of the last frame of the record in progress
  std::vector<uint8_t> record;
  std::vector<uint8_t> lastRaw;
  bool lastSpoiled = false;
  while (!Stopping()) {
    SimFrame f;
    const int r = ReadFrame(false, milliseconds(50), f);
    if (r == 0) continue;
    if (r == -2) {
      outcome_ = HungUp;
      return;
    }
    const SimFault* fault = FaultFor(++frameNumber_);
    if (fault && (fault->kind == SimFault::HangUp || fault->kind == SimFault::Reset)) {
      Emit({}, fault);
      outcome_ = HungUp;
      return;
    }
    if (r < 0) {
      if (!Emit(SimFrameCodec::Ack(false, '1'), fault)) break;
      continue;
    }
    if (fault && fault->kind == SimFault::Refuse) {
      if (!Emit(SimFrameCodec::Ack(false, fault->reason), nullptr)) break;
      continue;
    }
    // The program resends a frame whose answer it did not get; the frame was
    // taken already, so it is only answered again.
    if (lastSpoiled && f.raw == lastRaw) {
      lastSpoiled = Spoils(fault, config_.peerTimeout);
      if (!Emit(SimFrameCodec::Ack(true, f.kind == SimFrame::Command ? f.letter : current), fault))
        break;
      if (f.kind == SimFrame::Command && std::toupper(f.letter) == 'E' && !lastSpoiled) {
        outcome_ = Completed;
        return;
      }
      continue;
    }
    if (f.kind == SimFrame::Command) {
      const uint8_t up = static_cast<uint8_t>(std::toupper(f.letter));
      {
        std::lock_guard<std::mutex> lk(m_);
        commands_.push_back(f.letter);
        if (f.letter != up)
          stored_[up].clear();
        else
          stored_[up];
      }
      current = f.letter;
      expecting = -1;
      record.clear();
      lastRaw = f.raw;
      lastSpoiled = Spoils(fault, config_.peerTimeout);
      if (!Emit(SimFrameCodec::Ack(true, f.letter), fault)) break;
      if (up == 'E' && !lastSpoiled) {
        outcome_ = Completed;
        return;
      }
      continue;
    }
    // A data frame: only after a command, with counters that fall to 0.
    if (current == 0 || (expecting >= 0 && f.counter != expecting - 1)) {
      if (!Emit(SimFrameCodec::Ack(false, '1'), nullptr)) break;
      continue;
    }
    record.insert(record.end(), f.data.begin(), f.data.end());
    if (f.counter == 0) {
      std::lock_guard<std::mutex> lk(m_);
      stored_[static_cast<uint8_t>(std::toupper(current))].push_back(record);
      record.clear();
      expecting = -1;
    } else {
      expecting = f.counter;
    }
    lastRaw = f.raw;
    lastSpoiled = Spoils(fault, config_.peerTimeout);
    if (!Emit(SimFrameCodec::Ack(true, current), fault)) break;
  }
  if (!Stopping()) outcome_ = HungUp;
}

// --- sender ----------------------------------------------------------------------

int SimScale::SendWithTries(const std::vector<uint8_t>& frame, bool isData, int tries) {
  for (int t = 0; (tries <= 0 || t < tries) && !Stopping();) {
    if (t > 0) transport_->DiscardUnread();
    const SimFault* fault = FaultFor(++frameNumber_);
    std::vector<uint8_t> f = frame;
    const bool early = fault && fault->kind == SimFault::DataBeforeCommand;
    if (early) {
      const uint8_t junk[] = {'x', 'y', 'z'};
      f = SimFrameCodec::Data(0, junk);
    } else if (fault && fault->kind == SimFault::WrongLength && isData) {
      f[3] = static_cast<uint8_t>(f[3] + 4);
      // With the program's clock in hand, the bytes the frame lacks follow
      // as filler: the program then has a whole frame with a bad check to
      // refuse, and no wait of real time decides the exchange. Without it
      // the resend after ackTimeout fills the frame, as on a real line.
      if (config_.linkClock) f.insert(f.end(), 4, 0x55);
    }
    if (!Emit(f, fault)) return -1;
    // A frame left out gets no answer, nor one announcing more bytes than it
    // has on a real line; any other is answered, and with the program's clock
    // in hand nothing but the program's answer ends that wait.
    const bool unanswerable =
        fault && (fault->kind == SimFault::Silent ||
                  (fault->kind == SimFault::WrongLength && isData && !config_.linkClock));
    const auto wait =
        (config_.linkClock && !unanswerable) ? config_.answerWait : config_.ackTimeout;
    SimFrame a;
    const int r = ReadFrame(true, wait, a);
    if (r == -2) return -1;
    if (early) continue;  // the real frame still has to go, no try spent
    ++t;
    // An answer that came after the scale's time-out is not taken: the frame
    // goes again, and the program must know it for the frame it took.
    if (fault && fault->kind == SimFault::AnswerAfterTimeout) continue;
    if (r == 1 && a.positive) return 1;
  }
  return 0;
}

void SimScale::RunSender() {
  const auto end = [this](int r) {
    outcome_ = r < 0 ? HungUp : GaveUp;
    // A scale that gives up sends nothing more: the program's wait times out.
    if (r == 0) WithholdUntilHangUp();
  };
  if (config_.rawBlocks.first != 0) {
    int r = SendWithTries(SimFrameCodec::Command(config_.rawBlocks.first), false, config_.offerTries);
    for (const auto& [counter, bytes] : config_.rawBlocks.second) {
      if (r <= 0) break;
      r = SendWithTries(SimFrameCodec::Data(counter, bytes), true, config_.tries);
    }
    if (r > 0) r = SendWithTries(SimFrameCodec::Command('E'), false, config_.tries);
    if (r > 0)
      outcome_ = Completed;
    else
      end(r);
    return;
  }
  bool first = true;
  for (const SimKind& kind : config_.script) {
    int r = SendWithTries(SimFrameCodec::Command(kind.letter), false, first ? config_.offerTries : config_.tries);
    first = false;
    if (r <= 0) {
      end(r);
      return;
    }
    for (const auto& rec : kind.records) {
      const size_t frames = rec.empty() ? 1 : (rec.size() + kMaxData - 1) / kMaxData;
      for (size_t i = 0; i < frames; ++i) {
        const size_t at = i * kMaxData;
        const size_t n = std::min(kMaxData, rec.size() - std::min(at, rec.size()));
        std::span<const uint8_t> part(rec.data() + std::min(at, rec.size()), n);
        r = SendWithTries(SimFrameCodec::Data(static_cast<uint8_t>(frames - 1 - i), part), true, config_.tries);
        if (r <= 0) {
          end(r);
          return;
        }
      }
    }
  }
  const int r = SendWithTries(SimFrameCodec::Command('E'), false, config_.script.empty() ? config_.offerTries : config_.tries);
  if (r > 0)
    outcome_ = Completed;
  else
    end(r);
}

}  // namespace scalesim

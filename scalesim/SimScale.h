#pragma once
// A scale at the other end of a serial or socket link, as the programs rely
// on it: as receiver it acknowledges every frame with its letter, adds records
// on an upper-case letter, replaces them on a lower-case one and stops at "E";
// as sender it plays a script of kinds and records in frames of at most 250
// bytes with falling block counters, resending a refused or unanswered frame,
// then sends "E". A fault plan by frame number spoils chosen frames; a journal
// keeps every frame with its direction and time. It can pace its line at a
// baud rate (baud / 10 bytes a second), since a pseudo-terminal does not.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/Clock.h"
#include "scalesim/SimFrameCodec.h"
#include "scalesim/SimTransport.h"

namespace scalesim {

struct SimFault {
  enum Kind {
    Refuse,             // receiver: NAK with reason
    Silent,             // receiver: no answer; sender: the frame is not sent
    Delay,              // wait ms before answering / sending
    CorruptCheck,       // the check byte of the frame the scale writes is wrong
    Noise,              // bytes without STX in front of the frame
    ByteAtATime,        // the frame goes out one byte at a time
    WrongLength,        // sender: a data frame announces more bytes than it has
    DataBeforeCommand,  // sender: a data frame in place of the first command
    HangUp,             // the line is dropped in place of the frame
    Reset,              // TCP: the connection is reset in place of the frame
    LateAnswer,         // receiver: the answer comes after the program's time-out,
                        // in front of the answer to the program's resend
    AnswerAfterTimeout,  // sender: the program's answer to this frame comes after the
                         // scale's time-out: it is dropped and the frame sent again
  };
  Kind kind = Refuse;
  uint8_t reason = '1';
  std::chrono::milliseconds ms{0};
  int times = 1;  // applies to this frame number and the next times-1
};

struct SimKind {
  uint8_t letter;
  std::vector<std::vector<uint8_t>> records;
};

struct SimConfig {
  enum Role { Receiver, Sender } role = Receiver;
  std::vector<SimKind> script;                 // sender
  // Sender: in place of the script, one command letter and data blocks with
  // the counters given, whatever their order (a scale that gets them wrong).
  std::pair<uint8_t, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>> rawBlocks{0, {}};
  std::map<int, SimFault> faults;              // by frame number, 1-based, resends counted
  std::chrono::milliseconds ackTimeout{5000};  // sender: wait for the program's answer
  int tries = 3;
  // Sender: how often the first command frame is offered, one ackTimeout
  // apart, before the scale gives up; 0 offers it until the program answers
  // or Stop. An offer nobody read is dropped from the line before the next.
  int offerTries = 3;
  int baud = 0;  // 0: no pacing
  std::chrono::milliseconds startDelay{0};
  // Receiver: how long the program waits for an answer before it resends; an
  // answer held back longer is taken as lost, so the resend is only answered.
  std::chrono::milliseconds peerTimeout{5000};
  // Receiver: a frame left incomplete this long is dropped.
  std::chrono::milliseconds interByteTimeout{500};
  // The clock of the program's link, when the test gives the link one. Time
  // then passes for the program only where the plan withholds a frame or an
  // answer: the scale moves the clock past peerTimeout there and nowhere
  // else, so a pause of the process can never end a wait of the program. The
  // scale's own wait for an answer is then answerWait, far beyond any pause,
  // except after a frame left out, where it is ackTimeout. A frame announcing
  // more bytes than it has is made whole by filler after it, so the program
  // refuses it (a bad check) and that refusal is awaited like any answer.
  framework::ManualClock* linkClock = nullptr;
  std::chrono::milliseconds answerWait{60000};
};

struct JournalEntry {
  enum Dir { In, Out, InNoise, OutNoise } dir;
  std::chrono::steady_clock::time_point time;
  std::vector<uint8_t> bytes;
  bool valid = true;  // In: the frame decoded
};

class SimScale {
 public:
  enum Outcome { Running, Completed, GaveUp, HungUp, Stopped };

  SimScale(std::unique_ptr<SimTransport> transport, SimConfig config);
  ~SimScale();
  SimScale(const SimScale&) = delete;
  SimScale& operator=(const SimScale&) = delete;

  void Start();
  // Asks the scale to stop and waits for its thread.
  void Stop();
  // Waits until the scale's run ends; false when it did not within timeout.
  bool Wait(std::chrono::milliseconds timeout);
  Outcome GetOutcome() const { return outcome_.load(); }
  std::string Address() const { return transport_->Address(); }

  std::vector<JournalEntry> Journal() const;
  // Frames written by the scale / read by it, noise left out.
  std::vector<std::vector<uint8_t>> FramesOut() const;
  std::vector<std::vector<uint8_t>> FramesIn() const;
  // Receiver: records stored per upper-case letter, and the letters of the
  // commands received, in order, as they came.
  std::map<uint8_t, std::vector<std::vector<uint8_t>>> Stored() const;
  std::vector<uint8_t> Commands() const;

 private:
  void Run();
  void RunReceiver();
  void RunSender();
  // Reads one frame (receiver: command or data; sender: acknowledgement)
  // within timeout; 1 frame, 0 quiet/incomplete, -1 bad frame, -2 line gone.
  int ReadFrame(bool expectAck, std::chrono::milliseconds timeout, SimFrame& out);
  // Writes a frame under the fault that applies; false when the line is gone.
  bool Emit(std::vector<uint8_t> frame, const SimFault* fault);
  bool PacedWrite(const uint8_t* data, size_t n);
  void PaceIncoming(size_t n);
  const SimFault* FaultFor(int frameNumber) const;
  // Sender: one frame with its tries; 1 acknowledged, 0 refused to the end, -1 line gone.
  int SendWithTries(const std::vector<uint8_t>& frame, bool isData, int tries);
  void Log(JournalEntry::Dir dir, std::vector<uint8_t> bytes, bool valid = true);
  // Moves the program's clock past its time-out (with a link clock only).
  void PassPeerTimeout();
  // Sender with a link clock: the program is to time out on a frame that
  // never comes; moves its clock until it drops the line (or Stop).
  void WithholdUntilHangUp();
  bool Stopping() const { return stop_.load(); }

  std::unique_ptr<SimTransport> transport_;
  SimConfig config_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<Outcome> outcome_{Running};
  std::atomic<bool> done_{false};

  mutable std::mutex m_;
  std::vector<JournalEntry> journal_;
  std::map<uint8_t, std::vector<std::vector<uint8_t>>> stored_;
  std::vector<uint8_t> commands_;

  std::vector<uint8_t> inbuf_;
  int frameNumber_ = 0;
  std::chrono::steady_clock::time_point lineOutFree_{};
  std::chrono::steady_clock::time_point lineInFree_{};
  std::chrono::steady_clock::time_point inStart_{};
  // Receiver: an answer held back by LateAnswer, written in front of the next one.
  std::vector<uint8_t> heldAnswer_;
};

}  // namespace scalesim

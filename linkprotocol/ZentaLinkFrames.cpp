// The frame protocol of CZentaLink: command, data and acknowledgement frames,
// three tries per frame, and both programs' time-out rules.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "ZentaLink.h"

namespace linkprotocol {

// XORs every byte after STX up to and including ETX and stores the result in the last byte. A
// command frame 02 31 41 03 gets 0x31 ^ 0x41 ^ 0x03 = 0x73.
void CZentaLink::SetChecksum(uint8_t* frame, int length) {
  if (length < 3) return;
  uint8_t x = 0;
  for (int i = 1; i < length - 1; ++i) x ^= frame[i];
  frame[length - 1] = x;
}

bool CZentaLink::IsChecksumValid(const uint8_t* frame, int length) {
  if (length < 3) return false;
  uint8_t x = 0;
  for (int i = 1; i < length - 1; ++i) x ^= frame[i];
  return frame[length - 1] == x;
}

// A short write counts as a failure, so the log shows as sent only frames that went out whole.
bool CZentaLink::WriteAll(const uint8_t* frame, int length) {
  int written = 0;
  if (!Write(frame, length, written) || written != length) return false;
  WriteLog(CommsLog::Sent, frame, length);
  return true;
}

int CZentaLink::SendCommandFrame(int index) {
  // noneIndex is refused here because it has no command of its own: in SendReply it selects the
  // negative answer.
  if (index < 0 || index >= m_Profile.noneIndex) return kIoFailed;
  uint8_t f[5] = {STX, 0x31, static_cast<uint8_t>(m_Profile.LetterFor(index, m_bAddMode)), ETX, 0};
  SetChecksum(f, 5);
  return WriteAll(f, 5) ? 0 : kFailed;
}

int CZentaLink::SendReply(int index) {
  if (index < 0 || index > m_Profile.noneIndex) return kIoFailed;
  // The third byte carries the verdict, 0x31 for accepted and 0x30 for refused, and the fourth the
  // letter. The letter table therefore needs an entry at noneIndex too.
  const bool nak = index == m_Profile.noneIndex;
  uint8_t f[6] = {STX,
                  0x31,
                  static_cast<uint8_t>(nak ? 0x30 : 0x31),
                  static_cast<uint8_t>(m_Profile.letters[static_cast<size_t>(index)]),
                  ETX,
                  0};
  SetChecksum(f, 6);
  return WriteAll(f, 6) ? 0 : kFailed;
}

// The frame carries no command letter; index is only range-checked. At most 250 bytes go out, so a
// length of 300 sends 250, fills the 256-byte buffer exactly and reports 250 in sent. The caller
// must send the rest in further blocks.
int CZentaLink::SendDataFrame(int index, int blockCounter, const uint8_t* data, int length,
                              int& sent) {
  sent = 0;
  if (index < 0 || index >= m_Profile.noneIndex) return kIoFailed;
  const int n = std::clamp(length, 0, kMaxFrameData);
  uint8_t f[kMaxFrameData + 6];
  f[0] = STX;
  f[1] = 0x31;
  // Only the low byte of the counter travels, so block 256 goes out as 0.
  f[2] = static_cast<uint8_t>(blockCounter);
  f[3] = static_cast<uint8_t>(n);
  if (n > 0) std::memcpy(f + 4, data, static_cast<size_t>(n));
  f[n + 4] = ETX;
  SetChecksum(f, n + 6);
  if (!WriteAll(f, n + 6)) return kFailed;
  sent = n;
  return 0;
}

bool CZentaLink::TimedOut(framework::Clock::Steady start, int incompleteReads) const {
  const auto elapsed = m_pClock->Now() - start;
  if (m_Profile.ackTimeoutByReadCount) {
    // The read count assumes a read that returns after 10 ms; the wall-clock
    // bound keeps the same 5 seconds on a transport whose reads wait longer.
    return incompleteReads >= m_Timeouts.readLimit || elapsed >= m_Timeouts.readLimitTime;
  }
  return elapsed >= m_Timeouts.ackTimeout;
}

int CZentaLink::WaitForAck() {
  return WaitForAck(m_pClock->Now(), 0);
}

// Collects exactly six bytes, the size of the answer SendReply builds, over as many short reads as
// it takes. Time-out and cancel are tested only while the answer is incomplete, so one that has
// fully arrived is still judged.
int CZentaLink::WaitForAck(framework::Clock::Steady start, uint8_t letter) {
  uint8_t f[6];
  int have = 0;
  int reads = 0;
  for (;;) {
    while (have < 6) {
      int got = 0;
      if (!Read(f + have, 6 - have, got)) return kFailed;
      got = std::clamp(got, 0, 6 - have);
      // Bytes in front of the frame's start are line noise, not a frame.
      if (have == 0) {
        int skip = 0;
        while (skip < got && f[skip] != STX) ++skip;
        if (skip > 0) {
          // Moves STX to the front so that the remaining reads complete this frame: FF 02 31
          // becomes 02 31 with two bytes held.
          std::memmove(f, f + skip, static_cast<size_t>(got - skip));
          got -= skip;
        }
      }
      have += got;
      if (have >= 6) break;
      ++reads;
      if (TimedOut(start, reads)) {
        LogError("Receive Timeout waiting for ACK");
        return kTimeout;
      }
      if (CancelRequested()) return kCancelled;
    }
    WriteLog(CommsLog::Received, f, 6);
    if (f[2] != 0x31) break;
    // Case is ignored, so a lower-case letter also matches its capital.
    if (letter == 0 || std::toupper(f[3]) == std::toupper(letter)) return 0;
    // An answer to an earlier frame that came after its time-out: taking it
    // for this frame would shift every later answer by one.
    have = 0;
    // Neither start nor reads is reset, so a run of old answers cannot extend the wait beyond the
    // time-out of this frame.
    if (CancelRequested()) return kCancelled;
  }
  // Reached only by a negative answer. A read error or time-out returns earlier and leaves the
  // previous reason in place.
  if (m_Profile.hasDeletionFlag) m_nNakReason = f[3];
  return kFailed;
}

void CZentaLink::DiscardStaleAnswers() {
  uint8_t junk[256];
  // The bound of 64 reads, at most 16384 bytes, keeps a line that never falls silent from holding
  // up the send.
  for (int i = 0; i < 64; ++i) {
    int got = 0;
    if (!ReadPending(junk, sizeof junk, got) || got <= 0) return;
    WriteLog(CommsLog::Received, junk, std::min(got, static_cast<int>(sizeof junk)));
  }
}

// Sends the command up to three times. A negative answer or a time-out leads to another try, while
// cancel and a failed write return at once. After the third try the result is kFailed even if each
// try timed out, so callers do not see kTimeout from here.
int CZentaLink::SendCommand(int index) {
  const uint8_t letter =
      (index >= 0 && index < m_Profile.noneIndex)
          ? static_cast<uint8_t>(m_Profile.LetterFor(index, m_bAddMode))
          : 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    DiscardStaleAnswers();
    const auto start = m_pClock->Now();
    const int w = SendCommandFrame(index);
    if (w != 0) return w;
    const int a = WaitForAck(start, letter);
    if (a == 0 || a == kCancelled) return a;
  }
  LogError("Max. retries exceeded");
  return kFailed;
}

// Follows the same retry rules as SendCommand. Each try repeats the block with the same counter,
// and sent counts bytes written, not bytes acknowledged, so it means progress only when the result
// is 0.
int CZentaLink::SendData(int index, int blockCounter, const uint8_t* data, int length, int& sent) {
  // A data frame is answered with the letter of the command it belongs to.
  const uint8_t letter =
      (index >= 0 && index < m_Profile.noneIndex)
          ? static_cast<uint8_t>(m_Profile.LetterFor(index, m_bAddMode))
          : 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    DiscardStaleAnswers();
    const auto start = m_pClock->Now();
    const int w = SendDataFrame(index, blockCounter, data, length, sent);
    if (w != 0) return w;
    const int a = WaitForAck(start, letter);
    if (a == 0 || a == kCancelled) return a;
  }
  LogError("Max. retries exceeded");
  return kFailed;
}

// Answers the frame on every path: a bad checksum or unknown letter gets a NAK, returns 5 and
// leaves index untouched. The caller must not send a second reply.
int CZentaLink::ParseCommandFrame(const uint8_t* frame, int& index) {
  if (!IsChecksumValid(frame, 5)) {
    SendReply(m_Profile.noneIndex);
    return 5;
  }
  const int found = m_Profile.IndexOfReceived(frame[2], m_pRemap);
  if (found < 0) {
    SendReply(m_Profile.noneIndex);
    return 5;
  }
  index = found;
  SendReply(found);
  return 0;
}

void CZentaLink::DrainInput() {
  // What is left of a broken frame would otherwise be read as the start of
  // the next one; the scale resends the whole frame after our NAK.
  uint8_t junk[256];
  for (int i = 0; i < 64 && !CancelRequested(); ++i) {
    int got = 0;
    // A read that brings nothing means the line has gone quiet, which ends the drain.
    if (!Read(junk, sizeof junk, got) || got <= 0) return;
  }
}

// Reads in two stages. The first five bytes are either a whole command frame or the head of a data
// frame, whose fourth byte gives the remaining size. Complete frames are answered here, and buffer
// needs room for kMaxFrameData bytes.
int CZentaLink::ReadFrame(uint8_t* buffer, int& length, int& command, int& blockCounter,
                          bool timeout) {
  uint8_t f[kMaxFrameData + 6];
  int have = 0;
  int expected = 5;
  int reads = 0;
  const auto start = m_pClock->Now();
  // Stays noneIndex for a data frame, which is how the caller tells data from a command.
  command = m_Profile.noneIndex;
  length = 0;
  blockCounter = 0;
  for (;;) {
    int got = 0;
    if (!Read(f + have, expected - have, got)) return kIoFailed;
    got = std::clamp(got, 0, expected - have);
    if (have == 0 && got > 0) {
      int skip = 0;
      while (skip < got && f[skip] != STX) ++skip;
      if (skip > 0) {
        std::memmove(f, f + skip, static_cast<size_t>(got - skip));
        got -= skip;
      }
    }
    have += got;
    if (have == 5 && expected == 5) {
      // ETX has the value 3, which is also a possible data length, so the third byte decides:
      // below 0x41 it is a block counter and the frame holds three data bytes.
      if (f[3] == ETX && f[2] >= 0x41) {
        WriteLog(CommsLog::Received, f, 5);
        int index = 0;
        if (ParseCommandFrame(f, index) == 0) {
          command = index;
          return 0;
        }
        have = 0;  // answered with NAK; start again, no try spent
      } else if (f[3] > kMaxFrameData) {
        // A length the frame buffer cannot hold is a broken frame, never a read past it.
        WriteLog(CommsLog::Received, f, 5);
        DrainInput();
        SendReply(m_Profile.noneIndex);
        return kFailed;
      } else {
        // Four bytes of head, the data, ETX and the checksum: a length of 10 gives 16, and 250
        // gives 256, the size of f.
        expected = f[3] + 6;
      }
    }
    if (have > 0 && have == expected && expected != 5) {
      WriteLog(CommsLog::Received, f, expected);
      if (!IsChecksumValid(f, expected) || f[expected - 2] != ETX) {
        DrainInput();
        SendReply(m_Profile.noneIndex);
        return kFailed;
      }
      // The data frame names no command, so the acknowledgement uses the letter of the one in
      // progress.
      SendReply(m_nCurrentCommand);
      blockCounter = f[2];
      length = f[3];
      std::memcpy(buffer, f + 4, static_cast<size_t>(length));
      return 0;
    }
    // Counts each pass that completes no frame, even one that brought bytes. With timeout false
    // only a frame, an error or cancel ends the wait.
    ++reads;
    if (timeout && TimedOut(start, reads)) {
      LogError("Receive Timeout");
      return kTimeout;
    }
    if (CancelRequested()) return kCancelled;
  }
}

int CZentaLink::ReceiveFrame(uint8_t* buffer, int& length, int& command, int& blockCounter,
                             bool timeout) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int r = ReadFrame(buffer, length, command, blockCounter, timeout);
    // Only kFailed is tried again: ReadFrame has then already sent a NAK, and the next call waits
    // for the repeated frame with a fresh time-out.
    if (r != kFailed) return r;
  }
  LogError("Max. retries exceeded");
  return kFailed;
}

}  // namespace linkprotocol

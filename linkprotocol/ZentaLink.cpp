/*
 * Runs a transfer session between the thread that calls Send or Receive and one worker thread.
 * RunSession asks the operator, opens the link, starts the worker and runs the progress, while
 * SendLoop or ReceiveLoop moves the frames and pauses at each record until the other thread has
 * filled or emptied m_RecordBuffer. This handshake, not a lock, orders access to the buffer, its
 * length and the current command. The outcome comes back in m_nResult and is turned into a message
 * id after Close.
 */
#include "ZentaLink.h"

#include <algorithm>
#include <cstring>

#include "linkprotocol/ZentaRs232Link.h"
#include "linkprotocol/ZentaSocketLink.h"

namespace linkprotocol {

using std::chrono::milliseconds;

CZentaLink::CZentaLink(framework::Program program)
    : m_nScaleTypeIndex(LinkProfile::For(program).defaultScaleTypeIndex),
      m_Profile(LinkProfile::For(program)),
      m_pClock(&framework::SystemClock::Instance()),
      m_nCurrentCommand(LinkProfile::For(program).noneIndex) {}

CZentaLink::~CZentaLink() {
  // A derived destructor has stopped the worker already; this is the last
  // guard so that no thread outlives the object.
  if (m_Worker.joinable()) {
    SignalCancel();
    m_Worker.join();
  }
}

void CZentaLink::RegisterClasses(framework::ClassRegistry& registry, framework::Program program) {
  registry.Add("CZentaRs232Link", 1,
               [program] { return std::make_unique<CZentaRs232Link>(program); });
  registry.Add("CZentaSocketLink", 1,
               [program] { return std::make_unique<CZentaSocketLink>(program); });
}

// --- archive -----------------------------------------------------------------

void CZentaLink::Serialize(framework::Archive& ar) {
  // Reading must follow the order of writing exactly, since the fields carry no tags. Only
  // profiles with the deletion flag have the last byte.
  const bool dm = m_Profile.hasDeletionFlag;
  if (ar.IsStoring()) {
    ar.WriteDWord(m_Profile.schema);
    ar.WriteString(m_strSpare);
    ar.WriteByte(m_nSpareByte);
    ar.WriteByte(m_bLogOn ? 1 : 0);
    ar.WriteString(m_strLogFile);
    ar.WriteWord(m_nLinkId);
    ar.WriteWord(m_nScaleTypeIndex);
    if (dm) ar.WriteByte(m_bDeletionSupported);
  } else {
    const uint32_t schema = ar.ReadDWord();
    m_strSpare = ar.ReadString();
    m_nSpareByte = ar.ReadByte();
    m_bLogOn = ar.ReadByte() != 0;
    m_strLogFile = ar.ReadString();
    m_nLinkId = ar.ReadWord();
    m_nScaleTypeIndex = ar.ReadWord();
    // The byte exists from schema 101 on. An older archive loads as 0, which makes RunSession send
    // in add mode without asking.
    if (dm) m_bDeletionSupported = schema >= 101 ? ar.ReadByte() : 0;
    if (m_Profile.forceLogOnAfterLoad) m_bLogOn = true;
  }
}

// --- comms log ----------------------------------------------------------------

void CZentaLink::WriteLog(int kind, const uint8_t* bytes, int count) {
  if (!m_bLogOn || m_strLogFile.empty()) return;
  // Cast to size_t, a negative count would become a huge span, so it is logged as an entry without
  // bytes.
  if (count < 0) count = 0;
  m_Log.Write(m_strLogFile, static_cast<CommsLog::Kind>(kind),
              std::span<const uint8_t>(bytes, static_cast<size_t>(count)));
}

void CZentaLink::LogError(const std::string& text) {
  if (!m_bLogOn || m_strLogFile.empty()) return;
  m_Log.WriteError(m_strLogFile, text);
}

void CZentaLink::ClearLogFile() {
  CommsLog::Clear(m_strLogFile);
}

// --- session ------------------------------------------------------------------

int CZentaLink::MessageForResult(int result) const {
  switch (result) {
    case kDone:
      return 0;
    case kCancelled:
      return 62007;
    case kTimeout:
      return 62008;
    case kFailed:
      // Only kFailed looks at the NAK reason; kIoFailed and kNoJob fall to the default and give
      // 62009 whatever the reason.
      return (m_Profile.hasDeletionFlag && m_nNakReason == '2') ? 62049 : 62009;
    default:
      return 62009;
  }
}

int CZentaLink::Send(CLinkDataProvider* provider) {
  m_pProvider = provider;
  const int id = RunSession(1);
  if (id == 0 && m_pUi) m_pUi->ShowMessage(62045, m_Profile.MessageText(62045));
  return id;
}

int CZentaLink::Receive(CLinkDataProvider* provider) {
  m_pProvider = provider;
  return RunSession(2);
}

int CZentaLink::RunSession(int job) {
  // Refused before any question is asked, since both the progress and the record handshake depend
  // on these two.
  if (m_pUi == nullptr || m_pProvider == nullptr) return 62009;
  int progressTemplate = 155;
  const bool dm = m_Profile.hasDeletionFlag;
  if (job == 2) {
    progressTemplate = (!dm && m_nScaleModelCode == 6) ? 275 : 238;
  } else if (dm) {
    const std::vector<int> list = m_pProvider->GetSendList();
    if (!m_bDeletionSupported) {
      m_bAddMode = true;
    } else if (list.size() == 1 && list[0] == 25) {
      if (!m_pUi->AskOkCancel(62061, m_Profile.MessageText(62061))) return 62007;
    } else if (list.size() == 1 && list[0] == 23) {
      // store name and address: always overwritten, nothing to ask
    } else {
      // The dialog works on a copy, so cancelling it leaves m_bAddMode as it was.
      bool add = m_bAddMode;
      if (!m_pUi->AskSendMode(add)) return 62007;
      m_bAddMode = add;
    }
    if (!m_pUi->ConfirmStartComms(239)) return 62007;
  } else {
    if (m_bAsk) {
      bool add = m_bAddMode;
      if (!m_pUi->AskSendMode(add)) return 62007;
      m_bAddMode = add;
    } else {
      m_bAddMode = true;
    }
    if (!m_pUi->ConfirmStartComms(m_nScaleModelCode == 6 ? 274 : 239)) return 62007;
  }

  // A cancel left over from the last session must not stop this one's connect.
  m_Events.Reset(LinkEvents::Cancel);
  m_CancelFlag.Reset();
  // Opened only after every question is answered, so an operator who backs out never causes the
  // link to be opened.
  if (!Open()) return 62006;
  m_nJob = job;
  // StartThread clears all events, so it has to come before RunProgress, which raises Start; in
  // the other order the start would be wiped and the worker would keep waiting.
  StartThread();
  const bool ok = m_pUi->RunProgress(*this, progressTemplate);
  DetachProgress();
  if (!ok) SignalCancel();
  Close();
  // The worker writes m_nResult up to its end, so it is read only after Close. A true from
  // RunProgress says just that the worker finished, not that the transfer succeeded.
  return MessageForResult(m_nResult);
}

void CZentaLink::SignalCancel() {
  // The event wakes ThreadProc and the record handshakes. The flag is the second form of the same
  // cancel, and the two are raised and cleared together.
  m_Events.Set(LinkEvents::Cancel);
  m_CancelFlag.Set();
}

void CZentaLink::StartThread() {
  // An earlier worker must be joined first: assigning to a std::thread that is still joinable
  // terminates the program, and clearing the events would take away that worker's cancel.
  StopWorker();
  m_nNakReason = 0;
  m_Events.ResetAll();
  m_CancelFlag.Reset();
  // A session cancelled before its worker took the job is a cancel, not the
  // result of an earlier session.
  m_nResult = kCancelled;
  m_Worker = std::thread([this] { ThreadProc(); });
}

void CZentaLink::StopWorker(bool waitForEnd) {
  // With waitForEnd the worker gets closeWait to finish by itself; running over is only logged.
  // The cancel then follows in either case, and the join has no time limit.
  if (!m_Worker.joinable()) return;
  if (waitForEnd && !m_Events.Wait(LinkEvents::ThreadEnded, m_Timeouts.closeWait))
    LogError("Error closing link: No end notification from thread");
  SignalCancel();
  m_Worker.join();
}

void CZentaLink::ThreadProc() {
  int which = -1;
  // WaitAny gives -1 after an idle hour and the wait simply starts again. Start is listed first,
  // so it wins when both signals are up.
  while (which < 0)
    which = m_Events.WaitAny({LinkEvents::Start, LinkEvents::Cancel}, std::chrono::hours(1));
  if (which == 0)
    RunJob();
  else
    PostProgress(0);  // "done" whatever happened, so that no dialog waits on
  m_Events.Set(LinkEvents::ThreadEnded);
}

void CZentaLink::RunJob() {
  int job;
  {
    // Taking the job clears it, so it cannot run twice. kNoJob remains as the result when the
    // value was neither 1 nor 2.
    std::lock_guard<std::mutex> lk(m_Lock);
    job = m_nJob;
    m_nJob = 0;
    m_nResult = kNoJob;
  }
  if (job == 1)
    SendLoop();
  else if (job == 2)
    ReceiveLoop();
  // Posted after failures as well, and only once the loop has set m_nResult.
  PostProgress(0);
}

void CZentaLink::PostProgress(int code) {
  // The lock is held during the call, so once DetachProgress returns no call into the old sink is
  // running. For the same reason a sink that attached or detached from inside PostProgress would
  // deadlock.
  std::lock_guard<std::mutex> lk(m_Lock);
  if (m_pProgress) m_pProgress->PostProgress(m_Profile.progressMessage, code, m_nLinkId);
}

void CZentaLink::AttachProgress(LinkProgressSink* sink) {
  std::lock_guard<std::mutex> lk(m_Lock);
  m_pProgress = sink;
}

void CZentaLink::DetachProgress() {
  std::lock_guard<std::mutex> lk(m_Lock);
  m_pProgress = nullptr;
}

int CZentaLink::RequestRecordToSend() {
  // Cleared before the request is posted; clearing it afterwards could erase a quick answer and
  // end in a time-out. A time-out gives kIoFailed.
  m_Events.Reset(LinkEvents::RecordReady);
  PostProgress(1);
  const int w =
      m_Events.WaitAny({LinkEvents::RecordReady, LinkEvents::Cancel}, m_Timeouts.handshakeTimeout);
  if (w == 1) return kCancelled;
  return w == 0 ? 0 : kIoFailed;
}

int CZentaLink::HandOverReceivedRecord(int commandIndex) {
  // Set before the post, because StoreReceivedRecord reads it on the other thread. The worker then
  // waits, as the next record reuses the same buffer.
  m_nCurrentCommand = commandIndex;
  m_Events.Reset(LinkEvents::RecordStored);
  PostProgress(2);
  const int w =
      m_Events.WaitAny({LinkEvents::RecordStored, LinkEvents::Cancel}, m_Timeouts.handshakeTimeout);
  if (w == 1) return kCancelled;
  return w == 0 ? 0 : kIoFailed;
}

void CZentaLink::FetchRecordToSend() {
  int length = kRecordBufferSize;
  // Presetting the end command means that with no provider the session closes normally instead of
  // sending a record.
  int command = m_Profile.endIndex;
  if (m_pProvider) m_pProvider->GetNextRecordToSend(command, m_RecordBuffer, length);
  m_nRecordLength = length;
  m_nCurrentCommand = command;
}

void CZentaLink::StoreReceivedRecord() {
  if (m_pProvider)
    m_pProvider->PutReceivedRecord(m_nCurrentCommand, m_RecordBuffer, m_nRecordLength);
}

void CZentaLink::SendLoop() {
  m_nCurrentCommand = m_Profile.noneIndex;
  int last = m_Profile.noneIndex;
  for (;;) {
    const int r = RequestRecordToSend();
    if (r == kCancelled) {
      m_nResult = kCancelled;
      return;
    }
    // The provider's answer is checked before it is used: a length or index
    // out of range is a failed supply, not a frame built from garbage.
    if (r != 0 || m_nRecordLength < 0 || m_nRecordLength > kRecordBufferSize ||
        m_nCurrentCommand < 0 || m_nCurrentCommand > m_Profile.endIndex) {
      LogError("Error getting data to send");
      m_nResult = kIoFailed;
      return;
    }
    const int command = m_nCurrentCommand;
    // A command goes out only when the kind changes: records of kinds 4, 4 and 7 followed by the
    // end index 14 produce the commands 4, 7 and 14.
    if (command != last) {
      const int c = SendCommand(command);
      if (c != 0) {
        LogError("Error sending scale command");
        m_nResult = c;
        return;
      }
      last = command;
    }
    if (command == m_Profile.endIndex) {
      m_nResult = kDone;
      return;
    }
    const int length = m_nRecordLength;
    if (length == 0) {
      // Without this setting an empty record sends no data frame, only its command if the kind is
      // new.
      if (m_Profile.sendEmptyRecordFrame) {
        int sent = 0;
        const int c = SendData(command, 0, m_RecordBuffer, 0, sent);
        if (c != 0) {
          m_nResult = c;
          return;
        }
      }
      continue;
    }
    // Rounds up, and the counter tells how many frames still follow. If kMaxFrameData were 100,
    // 250 bytes would go as 100, 100 and 50 with counters 2, 1 and 0.
    const int frames = (length + kMaxFrameData - 1) / kMaxFrameData;
    int offset = 0;
    for (int counter = frames - 1; counter >= 0; --counter) {
      int sent = 0;
      const int c = SendData(command, counter, m_RecordBuffer + offset,
                             std::min(kMaxFrameData, length - offset), sent);
      if (c != 0) {
        m_nResult = c;
        return;
      }
      offset += sent;
    }
  }
}

void CZentaLink::ReceiveLoop() {
  m_nCurrentCommand = m_Profile.noneIndex;
  bool timeout = false;
  uint8_t frame[kMaxFrameData + 6];
  // The last data block taken, to know the scale's resend of it: when our
  // acknowledgement is lost or late the scale sends the block again with the
  // same counter and the same bytes. It was acknowledged again on reading
  // (ReadFrame) and is dropped here; any other counter is out of sequence.
  uint8_t lastBlock[kMaxFrameData];
  // A length of -1 means there is no block to compare with.
  int lastLength = -1;
  int lastCounter = -1;
  auto isResend = [&](int counter, int length) {
    // The lengths are compared before memcmp, so only bytes stored by keepBlock are read.
    return lastLength >= 0 && counter == lastCounter && length == lastLength &&
           std::memcmp(frame, lastBlock, static_cast<size_t>(length)) == 0;
  };
  auto keepBlock = [&](int counter, int length) {
    std::memcpy(lastBlock, frame, static_cast<size_t>(length));
    lastLength = length;
    lastCounter = counter;
  };
  for (;;) {
    int length = 0, command = 0, counter = 0;
    int r = ReceiveFrame(frame, length, command, counter, timeout);
    if (r != 0) {
      m_nResult = r;
      return;
    }
    timeout = true;
    // noneIndex marks a data frame; any other value is a command that sets the kind of the records
    // after it. Forgetting the last block lets the new kind begin with identical bytes.
    if (command != m_Profile.noneIndex) {
      m_nCurrentCommand = command;
      lastLength = -1;
      if (command == m_Profile.endIndex) {
        m_nResult = kDone;
        return;
      }
      continue;
    }
    if (m_nCurrentCommand == m_Profile.noneIndex) {
      LogError("Packet received but no command");
      m_nResult = kFailed;
      return;
    }
    // The last block of the record before, sent again. An empty block is
    // never taken for a resend: two empty records follow each other as well.
    if (length > 0 && isResend(counter, length)) continue;
    const int kind = m_nCurrentCommand;
    std::memcpy(m_RecordBuffer, frame, static_cast<size_t>(length));
    keepBlock(counter, length);
    int assembled = length;
    // The limit is tested before a block is added, so the total can pass it by up to one block and
    // the buffer needs that room.
    while (counter != 0 && assembled < kAssemblyLimit) {
      const int previous = counter;
      r = ReceiveFrame(frame, length, command, counter, true);
      if (r != 0) {
        m_nResult = r;
        return;
      }
      if (command != m_Profile.noneIndex) {
        LogError("Command received inside a record");
        m_nResult = kFailed;
        return;
      }
      // A resend repeats the previous counter, so the next turn still expects the same successor.
      // After counter 2, another identical 2 is skipped, 1 is taken and 0 is out of sequence.
      if (isResend(counter, length)) continue;
      if (counter != previous - 1) {
        LogError("Block counter out of sequence");
        m_nResult = kFailed;
        return;
      }
      std::memcpy(m_RecordBuffer + assembled, frame, static_cast<size_t>(length));
      assembled += length;
      keepBlock(counter, length);
    }
    // A counter above 0 here means that the loop stopped at the size limit with blocks still to
    // come.
    if (counter != 0) {
      // Cutting it here would hand the rest over as records of their own.
      LogError("Received record too long");
      m_nResult = kFailed;
      return;
    }
    m_nRecordLength = assembled;
    r = HandOverReceivedRecord(kind);
    if (r != 0) {
      if (r != kCancelled) LogError("Error processing received record");
      m_nResult = r;
      return;
    }
  }
}

}  // namespace linkprotocol

#pragma once
// One transfer session with one scale over a byte transport: the operator's
// questions, opening the link, a worker thread that speaks the frame protocol
// and a modal progress that relays the worker's record requests to the
// document. Derived classes supply the transport (serial port, TCP socket).
//
// Promises: the worker never touches the document (it asks through the
// progress sink and waits for an event); every wait of the worker also wakes
// on cancel; Close joins the worker before the transport goes away; the
// worker always posts "done" and sets its end event.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/Archive.h"
#include "framework/Clock.h"
#include "framework/Event.h"
#include "linkprotocol/CommsLog.h"
#include "linkprotocol/LinkDataProvider.h"
#include "linkprotocol/LinkEvents.h"
#include "linkprotocol/LinkProfile.h"
#include "linkprotocol/LinkSessionUi.h"

namespace linkprotocol {

inline constexpr uint8_t STX = 0x02;
inline constexpr uint8_t ETX = 0x03;
inline constexpr int kRecordBufferSize = 2048;
inline constexpr int kMaxFrameData = 250;
inline constexpr int kAssemblyLimit = 1792;

// Session result codes (the worker's last word).
enum LinkResult { kDone = 0, kCancelled = 1, kTimeout = 2, kFailed = 3, kIoFailed = 4, kNoJob = 5 };

class CZentaLink {
 public:
  explicit CZentaLink(framework::Program program);
  virtual ~CZentaLink();
  CZentaLink(const CZentaLink&) = delete;
  CZentaLink& operator=(const CZentaLink&) = delete;

  // --- the transport --------------------------------------------------------
  virtual bool EditSettings() { return false; }
  virtual bool Open() = 0;
  // Waits for the worker's end and closes the transport.
  virtual bool Close() = 0;
  virtual bool Write(const uint8_t* buffer, int length, int& written) = 0;
  // Reads what arrives within the transport's short time-out (maybe nothing).
  virtual bool Read(uint8_t* buffer, int maximum, int& read) = 0;
  virtual bool IsOpen() const = 0;
  // Reads what has arrived already, without waiting. The frame protocol
  // throws it away before every frame it sends: an answer still on the line
  // then belongs to an earlier frame. A transport that cannot tell reads
  // nothing.
  virtual bool ReadPending(uint8_t* buffer, int maximum, int& read) {
    (void)buffer;
    (void)maximum;
    read = 0;
    return true;
  }
  virtual void Serialize(framework::Archive& ar);

  // --- wiring (before a session) --------------------------------------------
  void SetSessionUi(LinkSessionUi* ui) { m_pUi = ui; }
  void SetRemapSettings(const LinkRemapSettings* s) { m_pRemap = s; }
  void SetClock(framework::Clock* clock) { m_pClock = clock; }
  void SetTimeouts(const LinkTimeouts& t) { m_Timeouts = t; }
  const LinkTimeouts& Timeouts() const { return m_Timeouts; }
  CommsLog& Log() { return m_Log; }
  const LinkProfile& Profile() const { return m_Profile; }

  // --- the session (user-interface thread) ----------------------------------
  // 0 (after showing 62045) or the message id of the failure.
  int Send(CLinkDataProvider* provider);
  int Receive(CLinkDataProvider* provider);
  // The message id of a session result.
  int MessageForResult(int result) const;

  // --- the progress dialog's side of the handshake --------------------------
  void AttachProgress(LinkProgressSink* sink);
  void DetachProgress();
  void SignalStart() { m_Events.Set(LinkEvents::Start); }
  void SignalCancel();
  void SignalRecordReady() { m_Events.Set(LinkEvents::RecordReady); }
  void SignalRecordStored() { m_Events.Set(LinkEvents::RecordStored); }
  void FetchRecordToSend();
  void StoreReceivedRecord();

  // --- the comms log --------------------------------------------------------
  void WriteLog(int kind, const uint8_t* bytes, int count);
  void LogError(const std::string& text);
  void ClearLogFile();

  // --- frame protocol (worker) ----------------------------------------------
  static void SetChecksum(uint8_t* frame, int length);
  static bool IsChecksumValid(const uint8_t* frame, int length);
  bool IsOverwriteCommand(int index) const { return m_Profile.IsOverwriteCommand(index); }
  int SendCommandFrame(int index);
  int SendReply(int index);
  int WaitForAck();
  // The wait for the answer to a frame written at start (taken before the
  // write, so that the time-out counts from the send). A positive answer
  // whose letter is not `letter` (any letter when 0) belongs to an earlier
  // frame: it is dropped and the wait goes on.
  int WaitForAck(framework::Clock::Steady start, uint8_t letter);
  int SendCommand(int index);
  int SendDataFrame(int index, int blockCounter, const uint8_t* data, int length, int& sent);
  int SendData(int index, int blockCounter, const uint8_t* data, int length, int& sent);
  int ReadFrame(uint8_t* buffer, int& length, int& command, int& blockCounter, bool timeout);
  int ReceiveFrame(uint8_t* buffer, int& length, int& command, int& blockCounter, bool timeout);
  int ParseCommandFrame(const uint8_t* frame, int& index);

  // --- state for tests and derived classes -----------------------------------
  int Result() const { return m_nResult; }
  uint8_t NakReason() const { return m_nNakReason; }
  bool WorkerRunning() const { return m_Worker.joinable(); }
  void SetJobForTest(int job) { m_nJob = job; }
  void StartThread();

  // Members kept in the archive.
  uint8_t m_nSpareByte = 0;
  std::string m_strSpare;
  bool m_bLogOn = false;
  std::string m_strLogFile = "Comms.txt";
  uint16_t m_nLinkId = 0;
  uint16_t m_nScaleTypeIndex;
  uint8_t m_bDeletionSupported = 1;
  bool m_bAddMode = false;
  bool m_bAsk = true;
  int m_nScaleModelCode = 0;  // label editor: 6 selects the other templates

  // Registers the two link classes of a program with an archive registry.
  static void RegisterClasses(framework::ClassRegistry& registry, framework::Program program);

 protected:
  // Waits for the worker's end (logging when it is late), then makes sure it
  // has ended: cancel, join. Derived Close calls this first; destructors
  // call it without the wait.
  void StopWorker(bool waitForEnd = true);
  bool CancelRequested() const { return m_Events.IsSet(LinkEvents::Cancel); }
  // The cancel signal in the form the blocking socket tests (IsSet only).
  framework::Event& CancelEvent() { return m_CancelFlag; }

 private:
  int RunSession(int job);
  void ThreadProc();
  void RunJob();
  void SendLoop();
  void ReceiveLoop();
  void PostProgress(int code);
  // 0 ready, 1 cancelled, 4 timed out.
  int RequestRecordToSend();
  int HandOverReceivedRecord(int commandIndex);
  bool WriteAll(const uint8_t* frame, int length);
  bool TimedOut(framework::Clock::Steady start, int incompleteReads) const;
  void DrainInput();
  // Drops every answer that is already waiting (ReadPending), logged as received.
  void DiscardStaleAnswers();

  const LinkProfile& m_Profile;
  LinkSessionUi* m_pUi = nullptr;
  const LinkRemapSettings* m_pRemap = nullptr;
  framework::Clock* m_pClock;
  LinkTimeouts m_Timeouts;
  CommsLog m_Log;

  LinkEvents m_Events;
  framework::Event m_CancelFlag{true};
  std::mutex m_Lock;
  LinkProgressSink* m_pProgress = nullptr;
  CLinkDataProvider* m_pProvider = nullptr;
  std::thread m_Worker;

  int m_nResult = kDone;
  int m_nCurrentCommand;
  uint8_t m_nNakReason = 0;
  uint8_t m_RecordBuffer[kRecordBufferSize] = {};
  int m_nRecordLength = 0;
  int m_nJob = 0;
};

}  // namespace linkprotocol

#pragma once
// The base of every link of the label editor's TCP/IP site: a stored record
// (name, id, log settings, the scales behind it) and the engine of one job
// (send, receive or test) run on a worker thread of its own. Subclasses
// supply the transport and the data layer.
//
// Threads: the worker runs the job and writes the log; the user-interface
// thread prepares the job, sets start and cancel, and reads results only
// after JoinWorker. The lock guards the progress sink only. The worker is
// joined before the next job starts and before the link is destroyed; a
// concrete subclass calls ShutdownWorker() in its destructor, because the
// worker calls its virtual functions.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/Archive.h"
#include "framework/Event.h"
#include "netlink/LinkProgressSink.h"
#include "netlink/LinkScale.h"
#include "netlink/LinkSettingsPrompt.h"
#include "netlink/NetLinkDocument.h"
#include "netlink/NetLinkEnv.h"

namespace netlink {

enum LinkOperation : int { kOpNone = 0, kOpSend = 1, kOpReceive = 2, kOpTest = 3 };

class CIdEnqLink : public framework::ArchiveObject {
 public:
  static constexpr int kLogLimit = 30720;
  static constexpr size_t kPackBufferSize = 65792;

  CIdEnqLink();
  ~CIdEnqLink() override;
  CIdEnqLink(const CIdEnqLink&) = delete;
  CIdEnqLink& operator=(const CIdEnqLink&) = delete;

  void Serialize(framework::Archive& ar) override;

  // --- transport and data layer, supplied by subclasses
  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual void Stop() = 0;
  virtual bool TestConnection() { return true; }
  virtual bool SendItems() { return true; }
  virtual bool ReceiveItems() { return true; }
  virtual bool SendBytes(std::span<const uint8_t> bytes, size_t& sent) = 0;
  virtual bool ReceiveBytes(std::span<uint8_t> buffer, size_t& received) = 0;
  virtual uint32_t GetTimeoutSetting() const = 0;
  virtual std::string GetListText() const = 0;
  // Runs the link's settings dialog; true on OK. Links kept only for their
  // settings have none.
  virtual bool EditSettings(LinkSettingsPrompt& /*prompt*/) { return false; }
  virtual bool GetNextItemData(uint32_t /*kind*/, uint16_t& /*command*/) { return false; }
  virtual bool EncodeRequest(uint16_t /*code*/, const CLinkScale& /*scale*/,
                             std::vector<uint8_t>& /*body*/) {
    return false;
  }
  virtual uint16_t GetRecordTypeCode(uint16_t /*code*/) const { return 0; }
  virtual bool StoreReceivedData() = 0;
  // The four address parts, or null for a link without one.
  virtual const uint16_t* GetIpAddress() const = 0;
  virtual bool IsSameIpAddress(const uint16_t* parts) const = 0;

  // --- job
  void SetJob(int operation, NetLinkDocument* doc, std::vector<SendItem> items,
              std::vector<uint32_t> requests, uint16_t requestCode);
  void AddTargetScale(CLinkScale* scale);
  bool StartJob(uint32_t& resultId);
  void StartThread();
  // Joins a worker that was started; safe to call more than once.
  void JoinWorker();
  uint32_t GetFirstError() const;
  void FreeReceivedData();
  void SetProgressSink(LinkProgressSink* sink);
  bool HasProgressSink() const;
  // Whether the link reports to sink (a progress window runs only its own
  // links); Detach clears the sink only when it is that one.
  bool IsAttachedTo(const LinkProgressSink* sink) const;
  void DetachFrom(const LinkProgressSink* sink);
  framework::Event& CancelEvent() { return cancel_; }
  framework::Event& StartEvent() { return start_; }
  framework::Event& DoneEvent() { return done_; }

  // --- scales
  void SetCurrentScale(CLinkScale* s) { current_ = s; }
  CLinkScale* FindScale(uint16_t scaleId) const;
  void DeleteScales() { m_Scales.clear(); }
  bool IsScaleConnected() const;
  uint16_t GetFirstScaleModel() const;
  bool IsTextProtocolModel() const;
  void CopyFrom(const CIdEnqLink& other);

  // --- log
  void WriteLog(int kind, std::span<const uint8_t> bytes);
  void WriteLogText(std::string_view text);
  void TrimLog();

  void SetEnv(std::shared_ptr<const NetLinkEnv> env) { env_ = std::move(env); }
  const NetLinkEnv& Env() const { return *env_; }

  uint16_t m_LinkId = 0;
  bool m_Enabled = true;
  std::string m_Name;
  bool m_LogOn = false;
  std::string m_LogPath;
  std::vector<std::unique_ptr<CLinkScale>> m_Scales;
  uint16_t m_Edited = 0;
  int m_LogLimit = 0;

  // Results of the job, for the link list once the worker has been joined.
  uint32_t Result() const { return result_; }
  struct Received {
    std::vector<uint8_t> data;
    CLinkScale* scale;
  };
  const std::vector<Received>& ReceivedBlocks() const { return received_; }
  // Record numbers of the last receive that the scale's digits cannot carry.
  const std::vector<uint32_t>& PassedOverRequests() const { return passedOver_; }
  const std::vector<CLinkScale*>& TargetScales() const { return targets_; }
  int Operation() const { return operation_; }
  uint16_t RequestCode() const { return requestCode_; }

 protected:
  void PostProgress(int kind);
  bool SetResult(uint32_t id);
  void ShutdownWorker();
  void ThreadProc();
  bool OpenForJob();
  void RunJob();

  std::shared_ptr<const NetLinkEnv> env_;
  NetLinkDocument* doc_ = nullptr;
  framework::Event cancel_, start_;
  framework::Event done_{true};  // manual: stays set once the worker has ended
  mutable std::mutex lock_;
  LinkProgressSink* sink_ = nullptr;
  std::thread worker_;
  std::vector<CLinkScale*> targets_;
  std::vector<SendItem> items_;
  std::vector<uint32_t> requests_;
  size_t requestIndex_ = 0;
  std::vector<uint32_t> passedOver_;
  // Set by Open when it knows why it failed better than "cannot open".
  uint32_t openFailure_ = 0;
  uint16_t requestCode_ = 0;
  uint32_t result_ = 0;
  int operation_ = kOpNone;
  std::vector<Received> received_;
  std::vector<uint8_t> pack_;
  size_t packLength_ = 0;
  struct Cursor {
    uint32_t firstKey = 0, lastKey = 0;
    uint16_t tableType = 0;
  } cursor_;
  CLinkScale* current_ = nullptr;
};

}  // namespace netlink

#pragma once
// The questions a transfer session asks the operator and its modal progress,
// as one interface: the Qt dialogs implement it, tests use HeadlessSessionUi.
#include <cstdint>
#include <string>

namespace linkprotocol {

class CZentaLink;

// The progress dialog's end of the worker's messages (0x0401 / 0x0478).
// Called on the worker thread; an implementation queues the message for its
// own thread and never calls back into the link from here.
class LinkProgressSink {
 public:
  virtual ~LinkProgressSink() = default;
  // code: 0 done, 1 need the next record, 2 record received.
  virtual void PostProgress(uint32_t message, int code, uint16_t linkId) = 0;
};

class LinkSessionUi {
 public:
  virtual ~LinkSessionUi() = default;
  // An OK/Cancel question (62061 before a preset-key send); true on OK.
  virtual bool AskOkCancel(int messageId, const std::string& text) = 0;
  // "Send to Zenta" (template 242) with addMode preselected; true on OK
  // with the choice stored in addMode.
  virtual bool AskSendMode(bool& addMode) = 0;
  // "Start Comms on Scale" (template 239 or 274); true on OK.
  virtual bool ConfirmStartComms(int templateId) = 0;
  virtual void ShowMessage(int messageId, const std::string& text) = 0;
  // Runs the progress dialog (template 155 send, 238/275 receive) until the
  // worker reports done (true) or the operator cancels (false). It attaches
  // itself to the link, sets the start event on initialisation, answers
  // code 1 with FetchRecordToSend + SignalRecordReady and code 2 with
  // StoreReceivedRecord + SignalRecordStored, and detaches before it returns.
  virtual bool RunProgress(CZentaLink& link, int templateId) = 0;
};

}  // namespace linkprotocol

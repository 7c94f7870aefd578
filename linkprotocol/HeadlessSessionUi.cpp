/*
 * Plays the operator's part in a session without a window: questions return preset answers and
 * leave a trace, while the progress loop turns the worker's queued codes into record work on the
 * calling thread. PostProgress and Cancel only change state under m_ and wake that loop, so
 * provider calls stay off the worker thread.
 */
#include "HeadlessSessionUi.h"

#include "linkprotocol/ZentaLink.h"

namespace linkprotocol {

bool HeadlessSessionUi::AskOkCancel(int messageId, const std::string&) {
  asked.push_back("okcancel:" + std::to_string(messageId));
  return okCancelAnswer;
}

bool HeadlessSessionUi::AskSendMode(bool& addMode) {
  asked.push_back("sendmode");
  if (sendModeAnswer) addMode = addModeChoice;
  return sendModeAnswer;
}

bool HeadlessSessionUi::ConfirmStartComms(int templateId) {
  asked.push_back("start:" + std::to_string(templateId));
  return startCommsAnswer;
}

void HeadlessSessionUi::ShowMessage(int messageId, const std::string&) {
  shown.push_back(messageId);
}

void HeadlessSessionUi::PostProgress(uint32_t message, int code, uint16_t) {
  {
    std::lock_guard<std::mutex> lk(m_);
    lastMessage = message;
    queue_.push_back(code);
  }
  cv_.notify_all();
}

void HeadlessSessionUi::Cancel() {
  {
    std::lock_guard<std::mutex> lk(m_);
    cancel_ = true;
  }
  cv_.notify_all();
}

bool HeadlessSessionUi::RunProgress(CZentaLink& link, int templateId) {
  const bool ended = RunProgressLoop(link, templateId);
  // A cancel ends the session it reached (or the next one, when it came
  // while none ran); it never reaches a later one.
  std::lock_guard<std::mutex> lk(m_);
  cancel_ = false;
  return ended;
}

bool HeadlessSessionUi::RunProgressLoop(CZentaLink& link, int templateId) {
  progressTemplates.push_back(templateId);
  counter = 0;
  {
    std::lock_guard<std::mutex> lk(m_);
    // Old codes are dropped but cancel_ is kept, so a Cancel made before the start still ends this
    // run.
    queue_.clear();
  }
  // The sink goes in before the start signal; otherwise the worker's first code could find no sink
  // and be lost.
  link.AttachProgress(this);
  link.SignalStart();
  for (;;) {
    int code = -1;
    bool cancelled = false;
    {
      std::unique_lock<std::mutex> lk(m_);
      cv_.wait(lk, [&] { return cancel_ || !queue_.empty(); });
      cancelled = cancel_;
      if (!cancelled) {
        code = queue_.front();
        queue_.pop_front();
      }
    }
    // The lock is free by now, so the worker can post while the callback or the link runs.
    if (cancelled || (cancelBefore && cancelBefore(code, counter))) {
      link.DetachProgress();
      return false;
    }
    if (code == 1) {
      ++counter;
      link.FetchRecordToSend();
      link.SignalRecordReady();
    } else if (code == 2) {
      ++counter;
      link.StoreReceivedRecord();
      link.SignalRecordStored();
    } else {
      link.DetachProgress();
      return true;
    }
  }
}

}  // namespace linkprotocol

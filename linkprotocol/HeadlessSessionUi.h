#pragma once
// A session front end without windows: answers the questions from its
// settings and runs the progress handshake on the calling thread, as the
// progress dialog does. Tests and the command-line tools use it; Cancel() may
// be called from any thread and ends the progress as the dialog's Cancel does.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <condition_variable>
#include "linkprotocol/LinkSessionUi.h"

namespace linkprotocol {

class HeadlessSessionUi : public LinkSessionUi, public LinkProgressSink {
 public:
  // Answers of the questions.
  bool okCancelAnswer = true;
  bool sendModeAnswer = true;
  bool addModeChoice = false;
  bool startCommsAnswer = true;
  // Called before a progress code is handled (code, count so far); returning
  // true cancels instead of handling it.
  std::function<bool(int code, int count)> cancelBefore;

  bool AskOkCancel(int messageId, const std::string& text) override;
  bool AskSendMode(bool& addMode) override;
  bool ConfirmStartComms(int templateId) override;
  void ShowMessage(int messageId, const std::string& text) override;
  bool RunProgress(CZentaLink& link, int templateId) override;
  void PostProgress(uint32_t message, int code, uint16_t linkId) override;

  // Ends a running progress as Cancel does (any thread); called while no
  // progress runs, it ends the next one. Each cancel ends one session only.
  void Cancel();

  // What happened, for tests.
  std::vector<std::string> asked;  // "okcancel:62061", "sendmode", "start:239"
  std::vector<int> shown;
  std::vector<int> progressTemplates;
  int counter = 0;  // records requested or received, as the dialog counts
  uint32_t lastMessage = 0;

 private:
  bool RunProgressLoop(CZentaLink& link, int templateId);

  std::mutex m_;
  std::condition_variable cv_;
  std::deque<int> queue_;
  bool cancel_ = false;
};

}  // namespace linkprotocol

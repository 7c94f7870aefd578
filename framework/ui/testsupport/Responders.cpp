/*
 * Answers message boxes and file dialogs from callbacks, so that tests need no user. The defaults
 * log each request to stderr; a MessageRecorder or FileChooser replaces the callback of its own
 * kind, stores the requests and hands out its queued answers in order. Either destructor
 * reinstalls both defaults, not just the one it replaced.
 */
#include "framework/ui/testsupport/Responders.h"

#include <cstdio>

namespace framework::ui::test {

int DefaultAnswer(const MessageBox::Request& request) {
  switch (request.buttons) {
    case MessageBox::Ok: return result::Ok;
    case MessageBox::YesNo: return result::No;
    // This set has no Cancel, No or OK to fall back on.
    case MessageBox::AbortRetryIgnore: return result::Abort;
    default: return result::Cancel;
  }
}

void InstallDefaultResponders() {
  MessageBox::SetResponder([](const MessageBox::Request& r) {
    std::fprintf(stderr, "[message box %u] %s\n", r.id, r.text.toLocal8Bit().constData());
    return DefaultAnswer(r);
  });
  FileDialog::SetResponder([](const FileDialog::Request& r) -> std::optional<FileDialog::Answer> {
    std::fprintf(stderr, "[file dialog] %s: cancelled\n", r.filter.toLocal8Bit().constData());
    return std::nullopt;
  });
}

MessageRecorder::MessageRecorder(std::vector<int> answers) : answers_(answers.begin(), answers.end()) {
  // The callback captures `this`, so the destructor has to replace it. With {Yes} queued, the
  // first box gets Yes and the second DefaultAnswer; both are recorded.
  MessageBox::SetResponder([this](const MessageBox::Request& r) {
    requests_.push_back(r);
    if (answers_.empty()) return DefaultAnswer(r);
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  });
}

MessageRecorder::~MessageRecorder() { InstallDefaultResponders(); }

QStringList MessageRecorder::texts() const {
  QStringList out;
  for (const auto& r : requests_) out << r.text;
  return out;
}

std::vector<uint32_t> MessageRecorder::ids() const {
  std::vector<uint32_t> out;
  for (const auto& r : requests_) out.push_back(r.id);
  return out;
}

FileChooser::FileChooser(std::vector<std::optional<FileDialog::Answer>> answers)
    : answers_(answers.begin(), answers.end()) {
  FileDialog::SetResponder([this](const FileDialog::Request& r) -> std::optional<FileDialog::Answer> {
    requests_.push_back(r);
    // Stays empty, which means cancelled, when the queue has run out or the queued entry is itself
    // nullopt.
    std::optional<FileDialog::Answer> a;
    if (!answers_.empty()) {
      a.swap(answers_.front());
      answers_.pop_front();
    }
    return a;
  });
}

FileChooser::~FileChooser() { InstallDefaultResponders(); }

}  // namespace framework::ui::test

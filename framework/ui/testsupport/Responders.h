#pragma once
// Stand-ins for the modal boxes in window tests. The test main() installs
// defaults that never block: a message box answers Cancel where it has one,
// else No, else OK; a file dialog is cancelled; both are logged on stderr.
// A test that expects boxes or file choices scopes one of these:
//   MessageRecorder messages({result::Yes});   // answers in order, then default
//   ... EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{62046}));
//   FileChooser files({{"/tmp/x.txt", 2}});    // answers in order, then cancel
// Each restores the default when it goes out of scope.
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"

namespace framework::ui::test {

void InstallDefaultResponders();
int DefaultAnswer(const MessageBox::Request& request);

class MessageRecorder {
 public:
  explicit MessageRecorder(std::vector<int> answers = {});
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const std::vector<MessageBox::Request>& requests() const { return requests_; }
  QStringList texts() const;
  std::vector<uint32_t> ids() const;
  void clear() { requests_.clear(); }

 private:
  std::deque<int> answers_;
  std::vector<MessageBox::Request> requests_;
};

class FileChooser {
 public:
  explicit FileChooser(std::vector<std::optional<FileDialog::Answer>> answers = {});
  ~FileChooser();
  FileChooser(const FileChooser&) = delete;
  FileChooser& operator=(const FileChooser&) = delete;

  const std::vector<FileDialog::Request>& requests() const { return requests_; }

 private:
  std::deque<std::optional<FileDialog::Answer>> answers_;
  std::vector<FileDialog::Request> requests_;
};

}  // namespace framework::ui::test

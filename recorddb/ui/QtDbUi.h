#pragma once
// The database's questions asked with the program's windows: its messages
// in message boxes (the text given, or the string of its id when none),
// system errors in an information box, and the Save-As dialog (read-only
// files hidden, a question before replacing a file).
#include "recorddb/DbUi.h"

class QWidget;

namespace recorddb::ui {

class QtDbUi : public recorddb::DbUi {
 public:
  explicit QtDbUi(QWidget* parent = nullptr) : parent_(parent) {}

  void ShowMessage(uint32_t id, const std::string& text) override;
  void ShowSystemError(const std::string& text) override;
  std::optional<std::filesystem::path> AskSaveAsPath(const std::string& defaultExt, const std::string& fileName,
                                                     const std::string& filter) override;

 private:
  QWidget* parent_;
};

}  // namespace recorddb::ui

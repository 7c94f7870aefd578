#pragma once
// The main frame's and the database's questions and messages with the
// program's windows: message boxes carrying their string ids (so tests and
// people see which message it is) and the Save-As dialog of a read-only
// database.
#include <QPointer>
#include <QWidget>

#include "labeleditor/MainFrameSettings.h"
#include "recorddb/DbUi.h"

namespace labeleditor::ui {

class QtFrameUi : public FrameUi, public recorddb::DbUi {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }
  void ShowMessage(uint32_t id, const std::string& text) override;
  bool AskYesNo(uint32_t id, const std::string& text) override;
  void ShowSystemError(const std::string& text) override;
  std::optional<std::filesystem::path> AskSaveAsPath(const std::string& defaultExt,
                                                     const std::string& fileName,
                                                     const std::string& filter) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace labeleditor::ui

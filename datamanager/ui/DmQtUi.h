#pragma once
// The data manager document's questions asked with the program's windows:
// message boxes by the document's texts, the file dialogs, the install
// wizard, the store editor, the ROM switch grid, Received File Options,
// Database Properties and Select Item Code Data. The frame tells it where
// views are updated and where the title goes.
#include <functional>

#include "datamanager/DmDocumentUi.h"
#include "recorddb/ui/QtDbUi.h"

class QWidget;

namespace datamanager {
class DmFrameModel;
}

namespace datamanager::ui {

class DmQtUi : public DmDocumentUi {
 public:
  explicit DmQtUi(QWidget* parent) : parent_(parent), db_(parent) {}

  void SetFrame(DmFrameModel* frame) { frame_ = frame; }
  void SetUpdateViews(std::function<void(int)> fn) { updateViews_ = std::move(fn); }
  void SetTitleSink(std::function<void(const std::string&)> fn) { title_ = std::move(fn); }
  void SetCloseSink(std::function<void()> fn) { close_ = std::move(fn); }
  QWidget* parent() const { return parent_; }

  // recorddb::DbUi
  void ShowMessage(uint32_t id, const std::string& text) override;
  void ShowSystemError(const std::string& text) override;
  std::optional<std::filesystem::path> AskSaveAsPath(const std::string& defaultExt,
                                                     const std::string& fileName,
                                                     const std::string& filter) override;

  // DmDocumentUi
  bool AskOkCancel(uint32_t id, const std::string& text) override;
  std::optional<std::filesystem::path> AskOpenPath(const FileDialogSpec& spec) override;
  std::optional<std::filesystem::path> AskSavePath(const FileDialogSpec& spec) override;
  int AskItemCodeSource() override;
  bool RunInstallWizard(CDorrickZentaDoc& doc) override;
  bool EditStoreName(CStoreRec& record) override;
  bool EditRomSwitches(std::array<uint8_t, 160>& block) override;
  std::optional<ReceivedChoice> AskReceivedFileOptions(const CountSummary& summary,
                                                       ReceivedChoice preset) override;
  void ShowProperties(const CountSummary& summary) override;
  void UpdateAllViews(int hint) override {
    if (updateViews_) updateViews_(hint);
  }
  void SetTitle(const std::string& title) override {
    if (title_) title_(title);
  }
  void PostClose() override {
    if (close_) close_();
  }
  void BeginWait() override;
  void EndWait() override;

 private:
  class Asking;
  QWidget* parent_;
  int waits_ = 0;
  recorddb::ui::QtDbUi db_;
  DmFrameModel* frame_ = nullptr;
  std::function<void(int)> updateViews_;
  std::function<void(const std::string&)> title_;
  std::function<void()> close_;
};

}  // namespace datamanager::ui

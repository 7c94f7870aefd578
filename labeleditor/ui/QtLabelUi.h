#pragma once
// The dialogs, messages and clipboard of label operations with the label
// editor's windows: message boxes, "Edit Properties" (the print-object
// property editor), "Select Print ID", "Select Unit Type", "Edit Label
// Properties", the print-object clipboard format, save dialogs and viewers.
// Bound to the label (and document) whose fields it edits; the editing view
// owns one, and any other window can make its own.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "labelmodel/LabelUi.h"

namespace labelmodel {
class CTovLabel;
class LabelDocument;
}  // namespace labelmodel

namespace labeleditor::ui {

class QtLabelUi : public labelmodel::LabelUi {
 public:
  static constexpr const char* kObjectFormat = "Tovane Object";
  // Largest print-object block taken from the clipboard.
  static constexpr size_t kMaxObjectBlock = 64 * 1024;

  explicit QtLabelUi(QWidget* parent = nullptr) : parent_(parent) {}
  void Bind(labelmodel::CTovLabel* label, labelmodel::LabelDocument* doc) {
    label_ = label;
    doc_ = doc;
  }
  void SetParent(QWidget* parent) { parent_ = parent; }
  QWidget* parentWidget() const { return parent_; }
  // The main frame's "display dimension values in dots" setting.
  std::function<bool()> dotsMode;
  // "Clear Background Bitmap..." confirmed in Edit Label Properties: the
  // document deletes the label's background record (unset: only the
  // dialog's path and check box are cleared).
  std::function<void(uint16_t labelNo)> clearBackground;

  void Message(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool EditFieldProperties(labelmodel::CPrintObj& copy, int fieldNumber) override;
  std::optional<std::string> SelectPrintId(const std::vector<std::string>& names) override;
  std::optional<uint16_t> SelectUnitType(const std::vector<const labelmodel::CItemType*>& types) override;
  std::optional<uint16_t> SelectUnitTypeFrom(const std::vector<const labelmodel::CItemType*>& types,
                                             uint16_t select) override;
  bool EditLabelProperties(labelmodel::LabelProperties& props) override;
  bool PutObjectClipboard(const std::vector<uint8_t>& block) override;
  std::optional<std::vector<uint8_t>> GetObjectClipboard() override;
  std::optional<std::filesystem::path> ChooseSaveFile(const std::string& defExt,
                                                      const std::string& filter) override;
  void StartProgram(const std::string& program, const std::string& argument) override;

 private:
  QPointer<QWidget> parent_;
  labelmodel::CTovLabel* label_ = nullptr;
  labelmodel::LabelDocument* doc_ = nullptr;
};

}  // namespace labeleditor::ui

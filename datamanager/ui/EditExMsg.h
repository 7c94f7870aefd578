#pragma once
// Edit Extra Message: the number and name of a message-table record (extra
// message, storage instruction or a PLU's ingredients) around the
// label-text editor with its font and label-width lists. The caller loads
// the editor before the run and stores the result after OK
// (EditMessageRecord does both).
#include <memory>
#include <optional>

#include "datamanager/DescEditor.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NumberedPageModel.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/QtDmEditUi.h"
#include "framework/ui/Dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace datamanager::ui {

class CDescFieldEditor;

class CEditExMsg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CEditExMsg(const DmEditContext& ctx, CMessageTb& table, uint32_t number, bool storage, bool nzIngredients,
                  QWidget* parent = nullptr);
  ~CEditExMsg() override;
  DescEditor& Editor() { return editor_; }
  EditExMsgModel& Model() { return model_; }
  CDescFieldEditor& EditorWidget() { return *editorWidget_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowDescLength();
  DmEditContext ctx_;
  QtDmEditUi ui_;
  DescEditor editor_;
  EditExMsgModel model_;
  CDescFieldEditor* editorWidget_;
  QLineEdit* number_;
  QLineEdit* name_;
  QComboBox* fonts_;
  QComboBox* widths_;
  QLabel* length_;
};

// Opens the record of number in table (a new one with its default name and
// an empty text when isNew) in Edit Extra Message and stores it on OK.
// Returns the number it was stored under.
std::optional<uint32_t> EditMessageRecord(const DmEditContext& ctx, NumberedKind kind, uint32_t number, bool isNew,
                                          QWidget* parent);

// The label widths of the settings' label sizes between 20 and 60 mm, each
// once, in increasing order.
std::vector<int> LabelSizeWidths(const CScaleSettings& settings);

}  // namespace datamanager::ui

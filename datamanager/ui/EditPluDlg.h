#pragma once
// Edit PLU: the PLU number with Prev/Next/New PLU, the label-text editor
// with its font and label-width lists, and the grid of numeric edits and
// option lists that EditPluModel builds from the displayed field
// definitions. A numeric edit takes only digits and its separator and is
// stored when it loses the focus; a refused value keeps the focus on it.
// The browse buttons pick extra-message, storage-instruction and nutrition
// numbers; in NZ nutrition mode Ingredients and Nutrition edit the PLU's
// ingredient text and NZ panel.
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "datamanager/EditPluModel.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/QtDmEditUi.h"
#include "framework/ui/Dialog.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace datamanager::ui {

class CDescFieldEditor;

// The numeric edit of one PLU field: it takes only the digits and its
// decimal separator (':' for a time with decimals, else '.'), up to the
// field's width, and when it loses the focus to a control of the dialog it
// asks the dialog to store its value.
class CNumEdit : public QLineEdit {
  Q_OBJECT
 public:
  CNumEdit(const CLabProp& def, char separator, size_t textLimit, QWidget* parent);
  const CLabProp& Field() const { return def_; }
  char Separator() const { return separator_; }
  std::function<void(CNumEdit&)> onStore;

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const CLabProp& def_;
  char separator_;
};

// The option list of one PLU field with allowed values; when it loses the
// focus the selected option is stored.
class CPluCombo : public QComboBox {
  Q_OBJECT
 public:
  CPluCombo(const CLabProp& def, QWidget* parent);
  const CLabProp& Field() const { return def_; }
  std::function<void(CPluCombo&)> onStore;

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  const CLabProp& def_;
};

class CEditPluDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CEditPluDlg(const DmEditContext& ctx, uint32_t plu, QWidget* parent = nullptr);
  ~CEditPluDlg() override;
  EditPluModel& Model() { return *model_; }
  CDescFieldEditor& EditorWidget() { return *editor_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFieldGrid();
  // Gives the fields their full height, or as much as the screen leaves
  // (they scroll then).
  void FitFieldsToScreen();
  void ShowPlu();
  void ShowDescLength();
  bool StoreNumEdit(CNumEdit& edit);
  bool StoreFocused();
  void Browse(uint16_t fieldId);
  void Move(bool (EditPluModel::*move)(std::string_view));
  void NewPlu();
  void OnIngredients();
  void OnNutrition();
  std::string NumberText() const;

  DmEditContext ctx_;
  QtDmEditUi ui_;
  std::unique_ptr<EditPluModel> model_;
  uint32_t initial_;
  CDescFieldEditor* editor_;
  QLineEdit* number_;
  QLabel* title_;
  QLabel* maxLength_;
  QLabel* descLength_;
  QLabel* insState_;
  QComboBox* fonts_;
  QComboBox* widths_;
  QPushButton* prev_;
  QPushButton* next_;
  QScrollArea* fieldsScroll_ = nullptr;
  std::vector<QWidget*> fieldControls_;  // the generated CNumEdit and CPluCombo
  bool storing_ = false;
};

}  // namespace datamanager::ui

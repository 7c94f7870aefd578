#pragma once
// The PLU page: the PLU list control with its number and search boxes, and
// Add, Edit, Delete, Delete Range, Price Changes, the PLU's ingredients and
// NZ panel, and Copy, Cut and Paste of a PLU through the clipboard's
// "CZentaPluRec" form. Every rule is PluPageModel's; the page opens the
// dialogs and refreshes its list. A command that changed data tells the
// other views through onViewsUpdate.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "datamanager/PluPageModel.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/QtDmEditUi.h"
#include "framework/ui/Dialog.h"

class QPushButton;

namespace datamanager::ui {

class CPluListCtrl;

class CDorrickZentaView : public QWidget {
  Q_OBJECT
 public:
  CDorrickZentaView(const DmEditContext& ctx, QWidget* parent = nullptr);
  ~CDorrickZentaView() override;

  CPluListCtrl& List() { return *list_; }
  PluPageModel& Model() { return *model_; }
  std::optional<uint32_t> SelectedPlu() const;
  // Re-reads the table and shows or hides the NZ buttons (the document
  // changed, or a database was opened).
  void Refresh();

  // The commands; each does nothing where it needs a selected PLU and none
  // is selected.
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnDeleteRange();
  void OnPriceChanges();
  void OnIngredients();
  void OnNutrition();
  void OnDeleteNutrition();
  void OnDeleteIngredients();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  // Update-UI of the Edit menu's commands.
  bool CanCopy() const { return SelectedPlu().has_value(); }
  bool CanPaste() const;
  bool CanDeleteNutrition() const;
  bool CanDeleteIngredients() const;

  std::function<void()> onViewsUpdate;

 private:
  void Changed();
  void EditPlu(uint32_t plu);
  void KeepSearch();

  DmEditContext ctx_;
  QtDmEditUi ui_;
  std::unique_ptr<PluPageModel> model_;
  CPluListCtrl* list_;
  QPushButton* nutrition_;
  QPushButton* ingredients_;
};

// Paste PLU: how a PLU from the clipboard goes into the database.
class CPastePluDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CPastePluDlg(PastePluModel& model, QWidget* parent = nullptr);

 private:
  PastePluModel& model_;
};

}  // namespace datamanager::ui

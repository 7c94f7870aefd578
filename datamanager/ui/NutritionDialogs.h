#pragma once
// The nutrition dialogs: "Nutrition" (one record of the nutrition table;
// the two-serving-size layout adds one row), and "Edit Nutrition" (the NZ
// panel of one PLU, with Copy From another PLU's panel). Both are thin
// views over NutritionEditModel and NzPanelModel.
#include <optional>

#include "datamanager/NumberedPageModel.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/QtDmEditUi.h"
#include "framework/ui/Dialog.h"

namespace datamanager::ui {

class CNutritionDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CNutritionDlg(NutritionEditModel& model, QWidget* parent = nullptr);
  NutritionEditModel& Model() { return model_; }

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  NutritionEditModel& model_;
  QtDmEditUi ui_;
};

// Opens the nutrition record of number (a new one when isNew) and stores it
// on OK; a changed number that another record has asks before it
// overwrites (No shows the dialog again) when askOverwrite. Returns the
// number stored under.
std::optional<uint32_t> EditNutritionRecord(const DmEditContext& ctx, uint32_t number, bool isNew, bool askOverwrite,
                                            QWidget* parent);

class CEditNzNutritionDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CEditNzNutritionDlg(const DmEditContext& ctx, uint32_t plu, const std::string& nameLine, NzPanelModel& model,
                QWidget* parent = nullptr);
  NzPanelModel& Model() { return model_; }

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  void OnCopyFrom();
  DmEditContext ctx_;
  uint32_t plu_;
  std::string nameLine_;
  NzPanelModel& model_;
};

}  // namespace datamanager::ui

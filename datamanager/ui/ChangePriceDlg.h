#pragma once
// Change Price: one PLU at a time (number, name, unit price) over
// ChangePriceModel; every move and OK store a changed price first, and a
// price the model refuses keeps the dialog on the PLU with the price edit
// focused.
#include <functional>
#include <memory>

#include "datamanager/ChangePriceModel.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/QtDmEditUi.h"
#include "framework/ui/Dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace datamanager::ui {

class CChangePriceDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  // plu: the PLU selected in the opener's list (0 when none).
  CChangePriceDlg(const DmEditContext& ctx, uint32_t plu, QWidget* parent = nullptr);
  ~CChangePriceDlg() override;
  ChangePriceModel& Model() { return *model_; }
  // Told after every stored step (the opener refreshes its views).
  std::function<void()> onViewsUpdate;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowPlu();
  bool Step(bool (ChangePriceModel::*move)());
  void OnSelect();

  DmEditContext ctx_;
  QtDmEditUi ui_;
  std::unique_ptr<ChangePriceModel> model_;
  QLabel* number_;
  QLabel* name_;
  QLineEdit* price_;
  QPushButton* prev_;
  QPushButton* next_;
};

}  // namespace datamanager::ui

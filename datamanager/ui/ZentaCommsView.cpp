// The comms page (page 6): the transfers as big buttons, each sending its
// command through the frame's router to the document. Send Nutrition shows
// only with the nutrition option outside NZ nutrition mode; Storage
// Instructions only with its option, in Send Nutrition's place when the
// nutrition option is off.
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamanager/DmFrameModel.h"
#include "datamanager/InstallWizardModel.h"
#include "datamanager/ui/DmPage.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/MainFrame.h"

namespace datamanager::ui {

namespace {

class CZentaCommsView : public DmPage {
 public:
  CZentaCommsView(const DmPageContext& context, QWidget* parent) : DmPage(context, parent) {
    setObjectName("102");
    auto* outer = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    grid_->setSpacing(12);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addLayout(grid_);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(2);
    const std::pair<uint32_t, const char*> buttons[] = {
        {32776, "Receive from Scales"}, {1000, "Send All Data"},      {1001, "Send Store Data"},
        {1002, "Send PLUs"},            {1003, "Send Keyboard Presets"}, {1004, "Send Messages"},
        {32809, "Send Nutrition"},      {32822, "Storage Instructions"}};
    for (auto [id, text] : buttons) {
      auto* b = new QPushButton(QString::fromLatin1(text));
      b->setObjectName(QString::number(id));
      b->setMinimumSize(180, 48);
      QFont f = b->font();
      f.setPointSizeF(f.pointSizeF() * 1.2);
      b->setFont(f);
      connect(b, &QPushButton::clicked, this, [this, id = id] { Send(id); });
      buttons_[id] = b;
    }
  }

  void OnInitialUpdate() override {
    Arrange();
    DmPage::OnInitialUpdate();
  }

 private:
  void Arrange() {
    const CommsPageButtons shown = CommsButtonsFor(Context().frame->Settings());
    // Two columns: receive on top, the sends below in the template's order;
    // Storage Instructions takes Send Nutrition's cell when that is hidden.
    grid_->addWidget(buttons_[32776], 0, 0, 1, 2);
    grid_->addWidget(buttons_[1000], 1, 0);
    grid_->addWidget(buttons_[1001], 1, 1);
    grid_->addWidget(buttons_[1002], 2, 0);
    grid_->addWidget(buttons_[1003], 2, 1);
    grid_->addWidget(buttons_[1004], 3, 0);
    grid_->addWidget(buttons_[32809], 3, 1);
    if (shown.storageInNutritionPlace)
      grid_->addWidget(buttons_[32822], 3, 1);
    else
      grid_->addWidget(buttons_[32822], 4, 0);
    buttons_[32809]->setVisible(shown.nutritionShown);
    buttons_[32822]->setVisible(shown.storageShown);
  }

  void Send(uint32_t id) {
    for (QWidget* w = this; w != nullptr; w = w->parentWidget())
      if (auto* frame = qobject_cast<framework::ui::MainFrame*>(w)) {
        frame->router().Dispatch(id);
        return;
      }
  }

  QGridLayout* grid_;
  std::map<uint32_t, QPushButton*> buttons_;
};

}  // namespace

DmPage* MakeCommsPage(const DmPageContext& context, QWidget* parent) {
  return new CZentaCommsView(context, parent);
}

}  // namespace datamanager::ui

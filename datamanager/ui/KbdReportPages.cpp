// The keyboard page (5) and the four report pages (7-10) as pages of the
// main frame: each wraps its page widget, forwards the document's updates,
// the save question and the commands to its view, and hides the frame's tab
// bar with its own bar while a print preview shows.
#include <QVBoxLayout>

#include "datamanager/DmFrameModel.h"
#include "datamanager/ui/DmEditContext.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/ZentaKbdView.h"
#include "datamanager/ui/PrintView.h"

namespace datamanager::ui {

namespace {

DmEditContext EditContextOf(const DmPageContext& c) {
  return {c.doc, &c.frame->PluFields(), &c.frame->Settings(), c.insert};
}

// The frame's tab bar is dialog bar 154.
std::function<void(bool)> BarsHider(QWidget& page, QWidget& bar) {
  return [&page, &bar](bool hide) {
    bar.setVisible(!hide);
    if (QWidget* tabs = page.window()->findChild<QWidget*>(QStringLiteral("154"))) tabs->setVisible(!hide);
  };
}

void Fill(QWidget& page, QWidget& inner) {
  auto* layout = new QVBoxLayout(&page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(&inner);
}

class KeyboardDmPage : public DmPage {
 public:
  KeyboardDmPage(const DmPageContext& c, QWidget* parent)
      : DmPage(c, parent), inner_(new KbdPage(*c.doc, *c.frame, this)) {
    Fill(*this, *inner_);
    inner_->SetEditContext(EditContextOf(c));
    inner_->View().SetBarsHider(BarsHider(*this, inner_->Bar()));
  }
  bool QuerySave() override { return inner_->QuerySave(); }
  void OnInitialUpdate() override { inner_->View().OnInitialUpdate(); }
  void OnUpdate(framework::ui::View*, int hint, const void* object) override {
    inner_->View().OnUpdate(nullptr, hint, object);
  }
  void OnPageShown() override { inner_->View().setFocus(); }
  bool HandleCommand(uint32_t id) override {
    return inner_->View().HandleCommand(id) || DmPage::HandleCommand(id);
  }
  bool HandleUpdate(framework::ui::CommandUi& ui) override {
    return inner_->View().HandleUpdate(ui) || DmPage::HandleUpdate(ui);
  }

 private:
  KbdPage* inner_;
};

class ReportDmPage : public DmPage {
 public:
  ReportDmPage(const DmPageContext& c, QWidget* parent)
      : DmPage(c, parent),
        inner_(new ReportPage(*c.doc, *c.frame, &c.frame->PluFields(), &c.frame->ProductionFields(),
                              c.page - 7, this)) {
    Fill(*this, *inner_);
    inner_->SetEditContext(EditContextOf(c));
    inner_->View().SetBarsHider(BarsHider(*this, inner_->Bar()));
  }
  void OnInitialUpdate() override { inner_->View().OnInitialUpdate(); }
  void OnUpdate(framework::ui::View*, int hint, const void* object) override {
    inner_->View().OnUpdate(nullptr, hint, object);
  }
  // Shown again: the report puts its range and buttons on the bar.
  void RefreshReport() override {
    if (CReport* r = inner_->View().Model().Report()) r->UpdateReportBar();
    inner_->UpdateBar();
  }
  bool HandleCommand(uint32_t id) override {
    return inner_->View().HandleCommand(id) || DmPage::HandleCommand(id);
  }
  bool HandleUpdate(framework::ui::CommandUi& ui) override {
    return inner_->View().HandleUpdate(ui) || DmPage::HandleUpdate(ui);
  }

 private:
  ReportPage* inner_;
};

}  // namespace

DmPage* MakeKeyboardPage(const DmPageContext& context, QWidget* parent) {
  return new KeyboardDmPage(context, parent);
}

DmPage* MakeReportPage(const DmPageContext& context, QWidget* parent) {
  return new ReportDmPage(context, parent);
}

}  // namespace datamanager::ui

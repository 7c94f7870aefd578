// The PLU, message, storage-instruction and nutrition pages as pages of the
// main frame: each wraps its widget, makes it again when the document opens
// another database (the tables are new objects then), refreshes it on every
// document update and takes the Edit menu's commands while it shows.
#include <QLineEdit>
#include <QVBoxLayout>
#include <functional>

#include "datamanager/DmFrameModel.h"
#include "datamanager/DorrickZentaDoc.h"
#include "datamanager/ui/DmDocument.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/NumberedPages.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/DorrickZentaView.h"

namespace datamanager::ui {

namespace {

enum : uint32_t {
  kCmdAdd = 32805,
  kCmdEdit = 32806,
  kCmdDelete = 32807,
  kCmdDeleteRange = 32808,
  kCmdPriceChanges = 121,
  kCmdDeleteNutrition = 32826,
  kCmdDeleteIngredients = 32827,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
};

// One class serves all four pages, with PageNumber deciding which widget it holds. After Build,
// either plu_ or numbered_ is set, or neither when the document lacks the page's table, and inner_
// points to the same widget.
class DataEditPage : public DmPage {
 public:
  DataEditPage(const DmPageContext& context, QWidget* parent) : DmPage(context, parent) {
    // The layout has to exist before Build, which adds the new widget to it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    Build();
    // The handlers capture the page and not the inner widget, so they still work after Build has
    // replaced that widget.
    OnCommand(kCmdAdd, [this] { Run(&CDorrickZentaView::OnAdd, &NumberedPage::OnAdd); });
    OnCommand(kCmdEdit, [this] { Run(&CDorrickZentaView::OnEdit, &NumberedPage::OnEdit); });
    OnCommand(kCmdDelete, [this] { Run(&CDorrickZentaView::OnDelete, &NumberedPage::OnDelete); });
    OnCommand(kCmdDeleteRange, [this] { Run(&CDorrickZentaView::OnDeleteRange, &NumberedPage::OnDeleteRange); });
    // The commands from here on exist for the PLU page alone.
    if (PageNumber() != 1) return;
    OnCommand(kCmdPriceChanges, [this] { plu_->OnPriceChanges(); });
    OnCommand(kCmdCopy, [this] { plu_->OnEditCopy(); });
    OnCommand(kCmdCut, [this] { plu_->OnEditCut(); });
    OnCommand(kCmdPaste, [this] { plu_->OnEditPaste(); });
    OnCommand(kCmdDeleteNutrition, [this] { plu_->OnDeleteNutrition(); });
    OnCommand(kCmdDeleteIngredients, [this] { plu_->OnDeleteIngredients(); });
    // The class name is needed because this class's own OnUpdate hides the inherited one. Testing
    // plu_ first leaves the command disabled while there is no table to show.
    CommandTarget::OnUpdate(kCmdCopy, [this](framework::ui::CommandUi& ui) { ui.Enable(plu_ && plu_->CanCopy()); });
    CommandTarget::OnUpdate(kCmdCut, [this](framework::ui::CommandUi& ui) { ui.Enable(plu_ && plu_->CanCopy()); });
    CommandTarget::OnUpdate(kCmdPaste, [this](framework::ui::CommandUi& ui) { ui.Enable(plu_ && plu_->CanPaste()); });
    CommandTarget::OnUpdate(kCmdDeleteNutrition, [this](framework::ui::CommandUi& ui) {
      ui.Enable(plu_ && plu_->CanDeleteNutrition());
    });
    CommandTarget::OnUpdate(kCmdDeleteIngredients, [this](framework::ui::CommandUi& ui) {
      ui.Enable(plu_ && plu_->CanDeleteIngredients());
    });
  }

  // The PLU page starts with the focus in its number box, ready for a
  // number to be typed.
  void OnInitialUpdate() override {
    DmPage::OnInitialUpdate();
    if (plu_) plu_->List().NumberBox()->setFocus();
  }

  void OnUpdate(framework::ui::View* sender, int hint, const void* object) override {
    (void)hint;
    (void)object;
    // Table 21 is required for every page, not just the PLU page. Without it the present widget is
    // left alone.
    if (!Context().doc || !Context().doc->Table(21)) return;
    // A changed database or table address means the widget works on old objects, so it is made
    // again. This comes before the sender test, so an update sent by this page can rebuild it too.
    if (db_ != &Context().doc->Database() || table_ != Context().doc->Table(TableId())) {
      Build();
      return;
    }
    // Build passes this page as the sender of its own changes, and the page does not refresh
    // itself for them.
    if (sender == this) return;
    if (plu_) plu_->Refresh();
    // The selected number is passed back in so the selection is kept, or 0 when nothing is
    // selected.
    if (numbered_) numbered_->FillList(numbered_->Model().SelectedNumber().value_or(0));
  }

 private:
  // Page 1 falls under the default.
  uint16_t TableId() const {
    switch (PageNumber()) {
      case 2: return 22;
      case 3: return 48;
      case 4: return 24;
      default: return 21;
    }
  }

  // Filled anew for each Build, so the widget gets the present document. It holds pointers to the
  // frame's fields and settings, not copies.
  DmEditContext EditContext() const {
    DmEditContext c;
    c.doc = Context().doc;
    c.fields = &Context().frame->PluFields();
    c.settings = &Context().frame->Settings();
    c.insert = Context().insert;
    return c;
  }

  // Makes the page's widget over the document's present tables.
  void Build() {
    // Deleting the widget also takes it out of the layout. The pointers are cleared before the
    // early return below, so no handler can reach the deleted widget.
    delete inner_;
    inner_ = nullptr;
    plu_ = nullptr;
    numbered_ = nullptr;
    db_ = nullptr;
    table_ = nullptr;
    // Leaving db_ and table_ null here makes a later OnUpdate see a difference and build the
    // widget once the table exists.
    if (!Context().doc || !Context().doc->Table(TableId())) return;
    db_ = &Context().doc->Database();
    table_ = Context().doc->Table(TableId());
    const DmEditContext ctx = EditContext();
    auto updateOthers = [this] {
      if (document()) document()->UpdateAllViews(this);
    };
    if (PageNumber() == 1) {
      plu_ = new CDorrickZentaView(ctx, this);
      plu_->onViewsUpdate = updateOthers;
      inner_ = plu_;
    } else {
      // Pages 2 and 3 share one widget class, and the flag tells it which of the two it is
      // showing.
      if (PageNumber() == 4) numbered_ = new CZentaNutrView(ctx, this);
      else numbered_ = new CZentaMsgView(ctx, PageNumber() == 3, this);
      numbered_->onViewsUpdate = updateOthers;
      inner_ = numbered_;
    }
    layout()->addWidget(inner_);
  }

  // Takes one method for each widget type and calls the one that fits the page. With no widget,
  // the command does nothing.
  void Run(void (CDorrickZentaView::*onPlu)(), void (NumberedPage::*onNumbered)()) {
    if (plu_) (plu_->*onPlu)();
    else if (numbered_) (numbered_->*onNumbered)();
  }

  QWidget* inner_ = nullptr;
  CDorrickZentaView* plu_ = nullptr;
  NumberedPage* numbered_ = nullptr;
  // db_ and table_ are only compared by address and are never followed, so they may outlast the
  // objects they point to.
  const recorddb::CObjDB* db_ = nullptr;
  const recorddb::CObjDBTable* table_ = nullptr;
};

}  // namespace

// The parent given to the page owns it, as usual for Qt widgets.
DmPage* MakeDataEditPage(const DmPageContext& context, QWidget* parent) {
  return new DataEditPage(context, parent);
}

}  // namespace datamanager::ui

/*
 * Turns a page number into a widget by expanding the page list three times: as maker declarations,
 * as the cases that call them, and as the cases that tell whether a page has one. A number without
 * a line in the list falls through to a placeholder page.
 */
#include "datamanager/ui/DmPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "datamanager/DmPages.h"

namespace datamanager::ui {

// Several pages may name the same maker; declaring one function repeatedly is legal, so the list
// needs no special care here.
#define DM_PAGE(n, maker) DmPage* maker(const DmPageContext& context, QWidget* parent);
#include "datamanager/ui/DmPageList.h"
#undef DM_PAGE

DmPage::DmPage(const DmPageContext& context, QWidget* parent)
    : QWidget(parent), View(static_cast<QWidget&>(*this)), context_(context) {}

namespace {

class NotBuiltPage : public DmPage {
 public:
  NotBuiltPage(const DmPageContext& context, QWidget* parent) : DmPage(context, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("The %1 page is not built yet.")
            .arg(QString::fromUtf8(PageInfoOf(context.page).name.data(),
                                   int(PageInfoOf(context.page).name.size()))),
        this);
    text->setObjectName("notBuilt");
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
  }
};

}  // namespace

DmPage* MakeDmPage(const DmPageContext& context, QWidget* parent) {
  switch (context.page) {
// Each list line becomes a case label, so a page number listed twice stops the build.
#define DM_PAGE(n, maker) \
  case n:                 \
    return maker(context, parent);
#include "datamanager/ui/DmPageList.h"
#undef DM_PAGE
    default:
      return new NotBuiltPage(context, parent);
  }
}

bool IsDmPageBuilt(int page) {
  switch (page) {
#define DM_PAGE(n, maker) \
  case n:                 \
    return true;
#include "datamanager/ui/DmPageList.h"
#undef DM_PAGE
    default:
      return false;
  }
}

}  // namespace datamanager::ui

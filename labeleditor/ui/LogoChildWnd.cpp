/*
 * Wraps the given view in a child frame titled "Logo List" and keeps a reference to its document.
 */
#include "labeleditor/ui/LogoChildWnd.h"

#include "labeleditor/ui/ZentaLabelDoc.h"

namespace labeleditor::ui {

CLogoChildWnd::CLogoChildWnd(CZentaLabelDoc& doc, framework::ui::View& view, QWidget* parent)
    : ChildFrame(parent), doc_(doc) {
  setObjectName(QStringLiteral("LogoWindow"));
  SetView(view);
  setWindowTitle(QStringLiteral("Logo List"));
}

}  // namespace labeleditor::ui

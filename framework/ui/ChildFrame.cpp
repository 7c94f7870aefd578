#include "framework/ui/ChildFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>

#include "framework/ui/Document.h"
#include "framework/ui/View.h"

namespace framework::ui {

ChildFrame::ChildFrame(QWidget* parent) : QMdiSubWindow(parent), inner_(new QMainWindow) {
  inner_->setWindowFlags(Qt::Widget);
  setWidget(inner_);
  setAttribute(Qt::WA_DeleteOnClose);
  // Without an icon of the program the title bar would show the toolkit's
  // logo; an empty icon keeps the window-menu button and shows nothing.
  if (QApplication::windowIcon().isNull()) {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
  }
}

ChildFrame::~ChildFrame() = default;

void ChildFrame::SetView(View& view) {
  inner_->setCentralWidget(&view.widget());
  SetActiveView(&view);
}

void ChildFrame::SetActiveView(View* view) {
  if (view == active_) return;
  if (active_ != nullptr) active_->OnActivateView(false);
  active_ = view;
  if (active_ != nullptr) {
    active_->OnActivateView(true);
    if (Document* doc = active_->document()) {
      connect(doc, &Document::titleChanged, this, &ChildFrame::UpdateTitle, Qt::UniqueConnection);
    }
  }
  UpdateTitle();
}

Document* ChildFrame::document() const { return active_ != nullptr ? active_->document() : nullptr; }

void ChildFrame::SetTitleSuffix(const QString& suffix) {
  suffix_ = suffix;
  UpdateTitle();
}

void ChildFrame::UpdateTitle() {
  if (Document* doc = document()) setWindowTitle(doc->title() + suffix_);
}

void ChildFrame::closeEvent(QCloseEvent* event) {
  Document* doc = document();
  if (doc != nullptr && !doc->isClosing()) {
    // Only the last view's frame asks: other windows still show the data.
    int framesOfDoc = 0;
    for (View* v : doc->views())
      if (v->frame() != nullptr) ++framesOfDoc;
    if (framesOfDoc <= 1 && !doc->SaveModified()) {
      event->ignore();
      return;
    }
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace framework::ui

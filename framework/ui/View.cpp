/*
 * Leaves the bookkeeping of attachment to the document: both SetDocument and the destructor go
 * through its AddView and RemoveView.
 */
#include "framework/ui/View.h"

#include <QWidget>

#include "framework/ui/ChildFrame.h"
#include "framework/ui/Document.h"

namespace framework::ui {

View::~View() {
  if (document_ != nullptr) document_->RemoveView(*this);
}

void View::SetDocument(Document* doc) {
  // Setting the same document again must not detach first, since losing its last view closes a
  // document.
  if (doc == document_) return;
  if (document_ != nullptr) document_->RemoveView(*this);
  if (doc != nullptr) doc->AddView(*this);
}

ChildFrame* View::frame() const {
  for (QWidget* w = self_.parentWidget(); w != nullptr; w = w->parentWidget())
    if (auto* f = qobject_cast<ChildFrame*>(w)) return f;
  return nullptr;
}

void View::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void View::OnUpdate(View*, int, const void*) { self_.update(); }

}  // namespace framework::ui

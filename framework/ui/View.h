#pragma once
// What every view is besides its widget: attached to one document, told when
// the document changes, a command target (first in the chain). A view class
// derives from its Qt widget class and from View, and passes itself:
//   class LabelView : public ScrollView { ... }            (already both)
//   class PluList : public QTableView, public View {
//     PluList() : View(static_cast<QWidget&>(*this)) {} };
// Destroying the view detaches it; the last view gone closes the document.
#include <cstdint>

#include "framework/ui/CommandTarget.h"

class QWidget;

namespace framework::ui {

class Document;
class ChildFrame;

class View : public CommandTarget {
 public:
  explicit View(QWidget& self) : self_(self) {}
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  QWidget& widget() const { return self_; }
  Document* document() const { return document_; }
  // Attaches to doc (detaching from any other first).
  void SetDocument(Document* doc);
  // The child frame the view sits in, or null.
  ChildFrame* frame() const;

  // Called once when the view is first shown with its document; the default
  // calls OnUpdate(nullptr, 0, nullptr).
  virtual void OnInitialUpdate();
  // The document changed; hint and object say what (the Parts' hints).
  virtual void OnUpdate(View* sender, int hint, const void* object);
  // The view became (or stopped being) the active view of its frame.
  virtual void OnActivateView(bool active) { (void)active; }

 private:
  friend class Document;
  QWidget& self_;
  Document* document_ = nullptr;
};

}  // namespace framework::ui

#pragma once
// The logo window of a document: the logo view, placed at the main frame's
// logo window rectangle when first shown.
#include "framework/ui/ChildFrame.h"

namespace labeleditor::ui {

class CZentaLabelDoc;

class CLogoChildWnd : public framework::ui::ChildFrame {
  Q_OBJECT
 public:
  CLogoChildWnd(CZentaLabelDoc& doc, framework::ui::View& view, QWidget* parent = nullptr);
  CZentaLabelDoc& Doc() const { return doc_; }

 private:
  CZentaLabelDoc& doc_;
};

}  // namespace labeleditor::ui

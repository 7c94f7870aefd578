#pragma once
// The base of the data manager's ten pages. A page is a widget and a view of
// the data manager's document: the main frame makes it the first time its
// tab is chosen (DmPageList.h names the maker of each built page), keeps it
// hidden while another page shows, and routes the menu commands to the
// showing page first. A page that holds edits the user has not saved says so
// in QuerySave, which the frame asks before it leaves the page (and, for the
// keyboard page, before a command replaces, sends or receives the database).
#include <QWidget>

#include "datamanager/DescEditor.h"
#include "framework/ui/View.h"

namespace datamanager {
class CDorrickZentaDoc;
class DmFrameModel;
}  // namespace datamanager

namespace datamanager::ui {

class DmDocument;
class DmQtUi;

// What a page gets from the main frame; everything outlives the page.
struct DmPageContext {
  int page = 0;                     // 1..10
  CDorrickZentaDoc* doc = nullptr;  // the open database's document
  DmFrameModel* frame = nullptr;    // settings, field maps, scale fonts, serial link
  DmDocument* document = nullptr;   // the Qt document the page is a view of
  DmQtUi* ui = nullptr;             // the document's questions, as windows
  DescInsertState* insert = nullptr;  // insert/overwrite of all label-text editors
};

class DmPage : public QWidget, public framework::ui::View {
  Q_OBJECT
 public:
  explicit DmPage(const DmPageContext& context, QWidget* parent = nullptr);

  const DmPageContext& Context() const { return context_; }
  int PageNumber() const { return context_.page; }

  // False when the user keeps pending edits (the page then stays).
  virtual bool QuerySave() { return true; }
  // The page became the showing page, or stopped being it.
  virtual void OnPageShown() {}
  virtual void OnPageHidden() {}
  // Report pages: the frame shows the page again; the report refreshes.
  virtual void RefreshReport() {}

 private:
  DmPageContext context_;
};

// Makes the page of context.page: the maker listed in DmPageList.h, or a
// page saying that this page is not built yet.
DmPage* MakeDmPage(const DmPageContext& context, QWidget* parent);
// Whether a page has a maker.
bool IsDmPageBuilt(int page);

}  // namespace datamanager::ui

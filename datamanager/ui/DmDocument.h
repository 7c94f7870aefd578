#pragma once
// The data manager's document as the window layer sees it: the framework's
// document (views, update hints, the command chain) around the open
// database's CDorrickZentaDoc, with the commands of the File, Scale, Comms
// and Report menus that the database handles.
#include <memory>

#include "datamanager/DorrickZentaDoc.h"
#include "framework/ui/Document.h"

namespace datamanager {
class DmFrameModel;
}

namespace datamanager::ui {

class DmDocument : public framework::ui::Document {
  Q_OBJECT
 public:
  DmDocument(DmFrameModel& frame, DmDocumentUi& ui, CDorrickZentaDoc::DatabaseFactory factory = {},
             QObject* parent = nullptr);
  ~DmDocument() override;

  CDorrickZentaDoc& Doc() { return *doc_; }
  bool SaveModified() override { return doc_->SaveModified(); }

 private:
  void Command(uint32_t id, std::function<void()> fn, bool refresh = false);
  DmFrameModel& frame_;
  std::unique_ptr<CDorrickZentaDoc> doc_;
};

}  // namespace datamanager::ui

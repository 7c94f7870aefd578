#include "datamanager/ui/DmDocument.h"

#include "datamanager/DmFrameModel.h"
#include "framework/ui/CommandIds.h"

namespace datamanager::ui {

DmDocument::DmDocument(DmFrameModel& frame, DmDocumentUi& ui,
                       CDorrickZentaDoc::DatabaseFactory factory, QObject* parent)
    : Document(parent), frame_(frame), doc_(std::make_unique<CDorrickZentaDoc>(frame, ui, std::move(factory))) {
  SetAutoDelete(false);
  CDorrickZentaDoc& d = *doc_;
  // Commands that may put another database in place refresh every view.
  Command(32819, [&d] { d.OnNewDatabase(); }, true);
  Command(32779, [&d] { d.OnChangeDatabase(); }, true);
  // Open (Ctrl+O) opens another database, as Change Database does. Save has
  // nothing to do (every change is written through) and takes no key.
  Command(framework::ui::id::FileOpen, [&d] { d.OnChangeDatabase(); }, true);
  OnUpdate(framework::ui::id::FileSave, [](framework::ui::CommandUi& ui) { ui.Enable(false); });
  Command(32780, [&d] { d.OnFileSaveAs(); }, true);
  Command(32803, [&d] { d.OnProperties(); });
  Command(32825, [&d] { d.OnImportPrices(); }, true);
  Command(1000, [&d] { d.OnSendAll(); });
  Command(1001, [&d] { d.OnSendStore(); });
  Command(1002, [&d] { d.OnSendPlus(); });
  Command(1003, [&d] { d.OnSendKeys(); });
  Command(1004, [&d] { d.OnSendMessages(); });
  Command(32822, [&d] { d.OnSendStorageInstructions(); });
  Command(32809, [&d] { d.OnSendNutrition(); });
  Command(32776, [&d] { d.OnReceive(); }, true);
  Command(32774, [&d] { d.OnEditStoreName(); });
  Command(32802, [&d] { d.OnRomSwitches(); });
  Command(32818, [&d] { d.OnClearProductionTotals(); });
  OnUpdate(32818, [&d](framework::ui::CommandUi& ui) { ui.Enable(d.OnUpdateClearProductionTotals()); });
}

DmDocument::~DmDocument() = default;

void DmDocument::Command(uint32_t id, std::function<void()> fn, bool refresh) {
  OnCommand(id, [this, fn = std::move(fn), refresh] {
    fn();
    if (refresh) UpdateAllViews(nullptr, 0);
  });
}

}  // namespace datamanager::ui

/*
 * Builds one string table from the transfer, frame and document texts on the first call, and
 * returns that same table on later calls.
 */
#include "labeleditor/ui/ProgramStrings.h"

#include "labeleditor/FrameTexts.h"
#include "labeleditor/TransferTexts.h"
#include "labeleditor/ZentaDbDoc.h"

namespace labeleditor::ui {

const framework::StringTable& ProgramStrings() {
  static const framework::StringTable table = [] {
    framework::StringTable t;
    AddTransferTexts(t);
    AddFrameTexts(t);
    for (uint32_t id : {CZentaDbDoc::kStrLabelName, CZentaDbDoc::kStrUseLogoFromPlu})
      t.Add(id, CZentaDbDoc::Text(id));
    return t;
  }();
  return table;
}

}  // namespace labeleditor::ui

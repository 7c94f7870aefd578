#pragma once
// The data manager's dialogs, each a thin window over its model: Options,
// Standard Label Sizes, Field Definitions and Edit Field, Database
// Properties, Received File Options, Edit Store Name and Address, ROM Switch
// Settings, Select Item Code Data and About. Controls carry their template
// ids as object names. The Run* functions open one modally and store what
// it edited only on OK.
#include <array>
#include <cstdint>
#include <optional>

#include "datamanager/DmDocumentUi.h"
#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"
#include "datamanager/TablesFwd.h"

class QWidget;

namespace datamanager {
class CDorrickZentaDoc;
class DmFrameModel;
}  // namespace datamanager

namespace datamanager::ui {

// "Brimvale Options" (156 with the "D" switch, else 243); doc gives the
// keysheet for "Set Keysheet as Default". True when OK stored the copies.
bool RunOptionsDialog(QWidget* parent, DmFrameModel& frame, CDorrickZentaDoc* doc);
// "Standard Label Sizes" (161).
bool RunLabelSizesDialog(QWidget* parent, CScaleSettings& settings);
// "Field Definitions" (132) on a working copy of map; OK merges it back.
bool RunFieldDefsDialog(QWidget* parent, PluFieldMap& map, bool production);
// "Edit Field" (133) on def; true on OK (def then holds the edits).
bool RunEditFieldDialog(QWidget* parent, CLabProp& def);
// "Database Properties" (232).
void RunPropertiesDialog(QWidget* parent, const CountSummary& summary);
// "Received File Options" (160); nullopt on Cancel.
std::optional<ReceivedChoice> RunReceivedOptionsDialog(QWidget* parent, const CountSummary& summary,
                                                       ReceivedChoice preset);
// "Edit Store Name and Address" on the record; true when it was changed.
bool RunStoreEditDialog(QWidget* parent, CStoreRec& record, const DmFrameModel& frame);
// "ROM Switch Settings" (230) on the block; true on OK.
bool RunRomSwitchDialog(QWidget* parent, std::array<uint8_t, 160>& block);
// "Select Item Code Data" (244): 0 or 1, however it closes.
int RunItemCodeDialog(QWidget* parent);
// "About Brimvale" (100).
void RunAboutDialog(QWidget* parent);

// The count statics of Database Properties and Received File Options: the
// label of a count's static.
const char* CountLabel(int controlId, const CountSummary& summary);

}  // namespace datamanager::ui

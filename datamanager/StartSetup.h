#pragma once
// What a data manager without a readable setup file starts from: settings a
// user can work with at once (a legible report font, every production record
// kept, white keys with black text, label sizes covering every PLU) and the
// PLU field definitions of the scale type's PLU layout, so that a database
// received in the install wizard can be edited straight away.
#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

namespace datamanager {

// The report font size a settings block of 0 stands for, and a first start's.
constexpr uint16_t kStartReportFontSize = 9;
// The most days the Options allow: a first start deletes no production.
constexpr uint16_t kStartProductionDays = 365;

// The report font size in points: the stored one, 9 for a stored 0.
uint16_t ReportFontSize(const CScaleSettings& settings);

// The settings values above, on a settings block made without a setup file.
void ApplyStartSettings(CScaleSettings& settings);
// The label sizes' PLU ranges of a first start: every size covers 1..highest
// PLU number, so Standard Label Sizes can be confirmed as it opens.
void ApplyStartLabelRanges(CScaleSettings& settings);

// The fields the scale type's PLU layout carries, each with its name, the
// range its digits on the scale allow, its decimals and display width, all
// displayed; the "Preset Key" definition with the key types. Keyed by
// sequence number 1, 2, ... in field-id order.
PluFieldMap StartPluFields(const CScaleSettings& settings);
// The production report's quantity, weight and value, printed.
PluFieldMap StartProductionFields();

}  // namespace datamanager

#pragma once
// Message and string ids of the label editor's transfers, list view, logo
// view and their small dialogs, with their texts. The program adds them to
// its string table (AddTransferTexts); toolkit-free code formats from here.
#include <cstdint>
#include <string>

#include "framework/StringTable.h"

namespace labeleditor {

enum TransferText : uint32_t {
  kStrErrorOpeningFile = 61242,
  kStrOverwriteLabelSlot = 61229,
  kMsgNoDataReceived = 62049,
  kMsgLogoTooLarge = 62068,
  kMsgNotMonochrome = 62069,
  kMsgDeleteSelected = 62070,
  kMsgReceiveAllWarning = 62073,
  kMsgTitleExists = 62074,
  kMsgDeleteOnScales = 62077,
  kMsgTitleFileInvalid = 62078,
  kMsgOverwriteTitles = 62079,
  kMsgSendUpdated = 62080,
  kMsgLogoRange = 62081,
  kMsgLogoRangeNot100 = 62082,
  kMsgFtpSaveError = 62085,
  kMsgFtpSaved = 62086,
  kMsgLogoMemory = 62091,
  kMsgLogoStaysInScale = 62092,

  kStrLogo = 16406,
  kStrColNo = 16407,
  kStrColName = 16408,
  kStrColUnits = 16409,
  kStrColSize = 16410,
  kStrColText = 16425,
  kStrFillerName = 16452,
  kStrColMemory = 16457,
  kStrStatusTitles = 16458,
  kStrStatusLabels = 16459,
  kStrStatusLogosMax = 16460,
  kStrStatusLogos = 16461,
  kStrLogoReport = 16463,
  kStrReportFile = 16464,
  kStrReportDate = 16465,
  kStrReportPage = 16466,
};

// Every text above.
const framework::StringTable& TransferTexts();
// Adds them to a program's table (existing ids are replaced).
void AddTransferTexts(framework::StringTable& table);
// The formatted text of id.
std::string TransferText(uint32_t id, std::initializer_list<framework::FormatArg> args = {});

}  // namespace labeleditor

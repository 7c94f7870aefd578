/*
 * Gives each editing text a fixed number and a short way to fetch it: EditText passes the id on to
 * the table that EditTexts builds on first use.
 */
#pragma once
// Message texts of the label editor's editing view, property editor and
// setup dialogs, by string id.
#include <cstdint>
#include <string>

#include "framework/StringTable.h"

namespace labeleditor {

// The enum is unscoped, so its names convert to the uint32_t that EditText takes. The values are
// written out, so adding an id does not shift the others.
enum EditTextId : uint32_t {
  kStrUnitType = 2048,
  kStrPrintId = 2049,
  kStrClose = 16395,
  kStrFieldText = 16448,
  kStrSelect = 16449,
  kStrStartStop = 16451,
  kMsgNonNumeric = 61218,
  kMsgOutsideLabel = 61219,
  kMsgOutOfRange = 61220,
  kMsgInvalidHex = 61226,
  kMsgNotEprom = 61231,
  kMsgLogoDecode = 61234,
  kMsgBitmapLoad = 61236,
  kMsgNoTextStart = 61239,
  kMsgMissingPosition = 61241,
  kMsgOpenFile = 61242,
  kMsgMaxProperties = 61252,
  kMsgUnitTypeUsed = 61253,
  kMsgPropertyUsed = 61254,
  kMsgCodeStillUsed = 61255,
  kMsgStoreNameDelete = 61258,
  kMsgMaxFields = 61260,
  kMsgLinkDisables = 61261,
  kMsgInternal = 61265,
  kMsgNoSubLabel = 61267,
  kMsgNoLowerCase = 62076,
  kMsgDeleteLastTitle = 62083,
  kMsgClearBackground = 62090,
  kMsgDataTooBig = 62093,
  kMsgDataAreaFull = 62094,
};

const framework::StringTable& EditTexts();
inline const std::string& EditText(uint32_t id) {
  return EditTexts().Get(id);
}

}  // namespace labeleditor

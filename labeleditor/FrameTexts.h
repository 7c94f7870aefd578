#pragma once
// Message and string ids of the label editor's application, document, main
// frame and child frames, with their texts. The program adds them to its
// string table (AddFrameTexts); toolkit-free code formats from here.
#include <cstdint>
#include <string>

#include "framework/StringTable.h"

namespace labeleditor {

enum FrameText : uint32_t {
  kMsgSocketsFailed = 104,
  kStrLabelListTab = 16411,
  kStrLogosTab = 16412,
  kStrTitlesTab = 16424,
  kStrLabelEdit = 16389,
  kStrRecords = 16386,
  kStrRecord = 16387,
  kMsgClipboardBusy = 61228,
  kMsgErrorReadingFile = 61233,
  kMsgSetupLocked = 61237,
  kMsgFileOpenError = 61242,
  kMsgInvalidLabelData = 61244,
  kMsgSetupInvalid = 61249,
  kMsgSetupOpen = 61250,
  kMsgSetupSave = 61251,
  kMsgNoItemTypes = 61256,
  kMsgSetupWarning = 61257,
  kMsgInternalError = 61265,
  kMsgNoLabelData = 61268,
  kMsgErrorLoadingDb = 62048,
  kMsgNoTextTable = 62050,
  kMsgTextTableLoaded = 62051,
  kMsgSiteLoaded = 62064,
  kMsgSiteSaved = 62065,
  kMsgOverwriteOtherSite = 62066,
  kMsgOverwriteUnreadSite = 62095,
  kMsgSiteKeptBeside = 62096,
};

// Adds every text above to table.
void AddFrameTexts(framework::StringTable& table);
const framework::StringTable& FrameTexts();
inline const std::string& FrameTextOf(uint32_t id) { return FrameTexts().Get(id); }

}  // namespace labeleditor

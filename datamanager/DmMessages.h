#pragma once
// The data manager's message ids and their texts (its string table).
#include <cstdint>

#include "framework/StringTable.h"

namespace datamanager {

enum DmMessage : uint32_t {
  kMsgSetupInvalid = 62000,
  kMsgSetupLoadError = 62001,
  kMsgSetupSaveError = 62002,
  kMsgErrorLoadingDatabase = 62003,
  kMsgErrorSavingDatabase = 62005,
  kMsgInvalidNumber = 62020,
  kMsgNoDataReceived = 62034,
  kMsgErrorOpeningFile = 62037,
  kMsgNoRomSwitchData = 62039,
  kMsgSetKeysheetDefault = 62041,
  kMsgReceivedForWizard = 62042,
  kMsgSetupComplete = 62044,
  kMsgCannotRun = 62047,
  kMsgOlderDatabase = 62050,
  kMsgTooManyNutrition = 62053,
  kMsgNewSetupLoaded = 62057,
  kMsgClearProduction = 62060,
  kMsgLabelLengthRange = 62065,
  kMsgLineTooLong = 62067,
  kMsgImportWithErrors = 62068,
  kMsgImportComplete = 62069,
  kStrSpecifyDatabase = 16402,
  kStrRecords = 16439,
  kStrRecord = 16440,
};

const framework::StringTable& DmStrings();

}  // namespace datamanager

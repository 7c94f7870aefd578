/*
 * Gives each user-visible text of the data manager a number that code can pass around as a plain
 * uint32_t. Functions such as CDmSetupFile::Load or ReportPageRefusal return such an id on failure
 * and 0 for success, and the caller turns it into text through DmStrings(), with Get for fixed
 * texts and Format for those with values to fill in. No id may therefore be 0.
 */
#pragma once
// The data manager's message ids and their texts (its string table).
#include <cstdint>

#include "framework/StringTable.h"

namespace datamanager {

// The entries are not sorted by value, so look through the whole list before giving a new text a
// number.
enum DmMessage : uint32_t {
  // CDmSetupFile repeats the values 62000 to 62002 as its own constants; change both places
  // together.
  kMsgSetupInvalid = 62000,
  kMsgSetupLoadError = 62001,
  kMsgSetupSaveError = 62002,
  kMsgErrorLoadingDatabase = 62003,
  kMsgErrorSavingDatabase = 62005,
  kMsgInvalidNumber = 62020,
  kMsgNoProductionData = 62026,
  kMsgErrorWritingFile = 62027,
  kMsgZoomRange = 62028,
  kMsgDeleteKey = 62029,
  kMsgKeyDataRange = 62030,
  kMsgPluNotRegistered = 62031,
  kMsgNoDataReceived = 62034,
  kMsgSaveKeyboard = 62035,
  kMsgErrorOpeningFile = 62037,
  kMsgNoDataOnFile = 62038,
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
  kMsgLabelWidthOutOfRange = 62013,
  kMsgDeletePlu = 62015,
  kMsgMaxPlus = 62016,
  kMsgValueOutOfRange = 62017,
  kMsgPluNumberRange = 62018,
  kMsgPluOverwrite = 62019,
  kMsgInvalidTime = 62021,
  kMsgWeightRounded = 62022,
  kMsgFixedWeightSalesMode = 62023,
  kMsgTareSalesMode = 62024,
  kMsgSavePluChanges = 62025,
  kMsgDatabaseError = 62036,
  kMsgDeleteNutrition = 62048,
  kMsgDescTooLong = 62055,
  kMsgDescWithMsgTooLong = 62056,
  kMsgDeletePlus = 62062,
  kMsgDeleteIngredients = 62070,
  kStrPluNoTitle = 16389,
  kStrSelectMessagesToDelete = 16403,
  kStrSelectNutritionToDelete = 16404,
  kStrSelectExtraMessage = 16407,
  kStrSelectNutrition = 16408,
  kStrSelectStorageToDelete = 16411,
  kStrSelectStorage = 16412,
  kStrDescLength = 16441,
  kStrDescLengthWithMsg = 16442,
  kStrBrowse = 16446,
  kStrSpecifyDatabase = 16402,
  kStrRecords = 16439,
  kStrRecord = 16440,
};

const framework::StringTable& DmStrings();

}  // namespace datamanager

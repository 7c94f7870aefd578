/*
 * Holds the data manager's texts in one table, keyed by id, for message boxes, dialog titles,
 * labels and the keyboard page's prompts. Callers reach it through DmStrings and then either take
 * a text as it stands with Get or fill its placeholders with Format, as DmFormat does. The id
 * travels with the finished text to the user-interface classes, so a test can recognise a message
 * by its number while a window shows the words. Nothing here changes after the table is built.
 */
#include "datamanager/DmMessages.h"

namespace datamanager {

// Gives callers one shared table by reference, so a lookup needs no table of its own. The table is
// built on the first call, not at program start, which lets code that runs during static
// initialisation use it too. C++ guarantees that a local static is constructed once even if
// several threads make the first call together. The reference stays good until static objects are
// destroyed at program exit, so a destructor that runs after that must not ask for a text.
const framework::StringTable& DmStrings() {
  // Placeholders are filled in the order they stand, so rewording a text must keep their number,
  // type and order, or its callers must change with it. kMsgReplaceUnreadSetup, for one, gets the
  // full path of the setup file first and the name of the kept copy second. Lengths are passed as
  // two whole numbers, millimetres and hundredths: by printf rules 12 and 5 in "%d.%02.2dmm" give
  // "12.05mm". The percent signs in the zoom texts are plain text, not placeholders.
  // kMsgNoProductionData and kMsgNoProductionReport hold the same words under two ids, so a change
  // of wording belongs in both.
  static const framework::StringTable table{
      {kMsgSetupInvalid,
       "The setup file is invalid or for a different version!\nCannot load setup.!"},
      {kMsgSetupLoadError, "Setup load error"},
      {kMsgReplaceUnreadSetup,
       "The setup file %s could not be read when Brimvale started, so Brimvale ran with the "
       "default setup.\n\nSave the current setup in its place? The unreadable file is kept "
       "beside it as %s."},
      {kMsgSetupSaveError, "Error saving setup file."},
      {kMsgErrorLoadingDatabase, "Error loading database."},
      {kMsgErrorSavingDatabase, "Error saving database!"},
      {kMsgInvalidNumber, "Invalid input. Please enter a numeric value."},
      {kMsgNoProductionData,
       "No production data in the database. You need to receive the production data from the "
       "scale before you can produce a production report."},
      {kMsgErrorWritingFile, "Error writing file! The export is not complete."},
      {kMsgZoomRange, "Invalid zoom percentage. Enter a value between 25% and 200%."},
      {kMsgDeleteKey, "Delete the selected key?"},
      {kMsgKeyDataRange,
       "The specified data is outside the allowed range for the selected preset key meaning."},
      {kMsgPluNotRegistered,
       "WARNING:  The specified PLU number is not registered in the database. Do you still wish "
       "to use it?"},
      {kMsgNoDataReceived, "No data was received from the scale."},
      {kMsgSaveKeyboard, "Do you wish to save your changes to the keyboard?"},
      {kMsgErrorOpeningFile, "Error opening file!"},
      {kMsgNoDataOnFile, "No data on file!"},
      {kMsgNoRomSwitchData,
       "No ROM switch data on file.\nYou must read the configuration data from the scales before "
       "you can modify the ROM switch settings."},
      {kMsgSetKeysheetDefault,
       "This will set the contents of the current keysheet as the default keysheet used when "
       "creating a new database.\n\nOK to proceed?"},
      {kMsgReceivedForWizard,
       "Received scales data OK.\n\nThe next step is to specify the file name for the scales "
       "database."},
      {kMsgSetupComplete, "Setting up Brimvale is complete.\n\nBrimvale is now ready to use."},
      {kMsgCannotRun,
       "Brimvale cannot run with no currently open database.\nNext time you start Brimvale, it "
       "will prompt you to reload the database from the scale."},
      {kMsgOlderDatabase,
       "The database being opened is from an older version of Brimvale or another Tovane "
       "software package.\nBefore you can use it you must save it in the new format."},
      {kMsgTooManyNutrition,
       "The database contains more than the maximum number of nutrition records. The excess "
       "nutrition information will be lost."},
      {kMsgNewSetupLoaded, "New setup loaded"},
      {kMsgNoProductionReport,
       "No production data in the database. You need to receive the production data from the "
       "scale before you can produce a production report."},
      {kMsgNotHex, "Not a valid hexadecimal value!\nPlease enter again."},
      {kMsgWizardReceiveFailed,
       "The scales data was not succuessfully received.\n\nCorrect the problem, then click the "
       "<Next> button when ready to try again - or click <Cancel> to exit."},
      {kMsgAsciiConverted,
       "The name or address contains English ASCII characters. These will be converted to their "
       "Chinese equivalents. Please check."},
      {kMsgClearProduction,
       "This will delete all production totals from the database!\nOK to proceed?"},
      {kMsgLabelLengthRange, "The label length must be in the range 5.0 to 999.9mm!"},
      {kMsgLineTooLong,
       "A line in the import file was too long to be processed. Please check the file and try "
       "again."},
      {kMsgImportWithErrors,
       "Price import complete. %d prices imported. %d records had format errors or were for "
       "non-existent PLUs"},
      {kMsgImportComplete, "Price import complete. %d prices imported."},
      {kMsgLabelWidthOutOfRange, "The specified label width is outside the allowed range."},
      {kMsgDeletePlu, "This will delete the selected PLU.\nOK to proceed?"},
      {kMsgMaxPlus, "The maximum number of PLUs are already registered."},
      {kMsgValueOutOfRange,
       "The specified value is outside the allowed range.\n(Min = %ld, Max = %ld)"},
      {kMsgPluNumberRange,
       "The specified PLU number is outside the allowed range.\nPlease enter again.\n(Min = "
       "%ld, Max = %ld)"},
      {kMsgPluOverwrite,
       "A PLU is already registered with the specified PLU number.\nDo you wish to overwrite the "
       "old PLU?"},
      {kMsgInvalidTime, "Not a valid time value! Enter a value between 0:00 and 23:59."},
      {kMsgWeightRounded,
       "Weight values must be a multiple of %d.\nThe entered value has been rounded down."},
      {kMsgFixedWeightSalesMode,
       "You have entered a fixed weight. Do you wish to reset the sales mode to Fixed Price?"},
      {kMsgTareSalesMode,
       "You have entered a tare weight. Do you wish to reset the sales mode to Weight?"},
      {kMsgSavePluChanges, "Do you wish to save your changes for this PLU?"},
      {kMsgDatabaseError, "Database error!"},
      {kMsgDeleteNutrition, "This will delete the selected nutrition information.\nOK to proceed?"},
      {kMsgDescTooLong,
       "Warning - description text length too long!\n  Description length = %d.%02.2dmm\n  "
       "Maximum length = %d.%02.2dmm"},
      {kMsgDescWithMsgTooLong,
       "Warning - description text (including extra message) length too long!\n  Description "
       "length = %d.%02.2dmm\n  Maximum length = %d.%02.2dmm"},
      {kMsgDeletePlus, "This will delete the selected PLUs.\nOK to proceed?"},
      {kMsgDeleteIngredients,
       "This will delete the ingredients for the selected PLU.\nOK to proceed?"},
      {kStrPluNoTitle, "PLU No. %d"},
      {kStrSelectMessagesToDelete, "Select messages to delete."},
      {kStrSelectNutritionToDelete, "Select nutrition information to delete."},
      {kStrSelectExtraMessage, "Select Extra Message"},
      {kStrSelectNutrition, "Select Nutrition"},
      {kStrSelectStorageToDelete, "Select storage instructions to delete."},
      {kStrSelectStorage, "Select Storage Instructions"},
      {kStrDescLength, "Description Length = %d.%02.2dmm"},
      {kStrDescLengthWithMsg, "Description Length = %d.%02.2dmm (Includes extra msg.)"},
      {kStrBrowse, "Browse..."},
      {kStrSpecifyDatabase, "Specify Database Filename"},
      {kStrRecords, "%d records"},
      {kStrRecord, "%d record"},
      // Menu prompts of the keyboard page: the status bar's text, then the
      // tool tip.
      {32786, "Edit the selected key.\nEdit Key"},
      {32789, "Show the keyboard at 75% of its size.\nZoom 75%"},
      {32790, "Show the keyboard at its full size.\nZoom 100%"},
      {32791, "Show the keyboard at 125% of its size.\nZoom 125%"},
      {32792, "Show the keyboard at 150% of its size.\nZoom 150%"},
      {32793, "Show the keyboard at a size of your choice.\nCustom Zoom"},
      {32794, "Set the look of the keys that use the default.\nSet Default"},
      {32795, "Delete selected key (= reset to default).\nDelete Key"},
      {32796, "Save the keyboard changes to the database.\nSave Keyboard"},
      {32797, "Clear all keyboard changes (Go back to state when last saved).\nClear Changes"},
      {32798, "Show the upper preset keys.\nUpper Keys"},
      {32799, "Show the lower preset keys.\nLower Keys"},
      {32800, "Show the keysheet template.\nKeysheet Template"},
      {32801, "Show the keyboard at 60% of its size.\nZoom 60%"},
  };
  // A line break does two jobs in these entries. In a message it starts a new line of the text; in
  // the keyboard prompts, which use the command ids 32786 and 32789 to 32801, it divides the
  // status bar's text from the tool tip. "Edit the selected key.\nEdit Key" thus gives a long and
  // a short form, and a second break in such an entry would upset that division. The record counts
  // likewise come in two forms, "%d record" and "%d records", and the caller has to pick the one
  // that suits its number.
  return table;
}

}  // namespace datamanager

#include "datamanager/DmMessages.h"

namespace datamanager {

const framework::StringTable& DmStrings() {
  static const framework::StringTable table{
      {kMsgSetupInvalid,
       "The setup file is invalid or for a different version!\nCannot load setup.!"},
      {kMsgSetupLoadError, "Setup load error"},
      {kMsgSetupSaveError, "Error saving setup file."},
      {kMsgErrorLoadingDatabase, "Error loading database."},
      {kMsgErrorSavingDatabase, "Error saving database!"},
      {kMsgInvalidNumber, "Invalid input. Please enter a numeric value."},
      {kMsgNoDataReceived, "No data was received from the scale."},
      {kMsgErrorOpeningFile, "Error opening file!"},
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
      {kStrSpecifyDatabase, "Specify Database Filename"},
      {kStrRecords, "%d records"},
      {kStrRecord, "%d record"},
  };
  return table;
}

}  // namespace datamanager

/*
 * Holds the record file rules that differ between the two programs. For fills in the limits,
 * versions and messages once, while ReadsVersion and FormOfVersion look at the stored program on
 * each call.
 */
#include "recorddb/DbProfile.h"

namespace recorddb {

DbProfile DbProfile::For(framework::Program program) {
  DbProfile p;
  p.program = program;
  if (program == framework::Program::LabelEditor) {
    p.writeVersion = kVersionLabelEditor;
    p.highestTableType = 62;
    // The highest 32-bit number, so no 32-bit record size exceeds it.
    p.maxRecordSize = 0xFFFFFFFFu;
    p.upgradeOlderOnOpen = true;
    p.reportWriteErrors = false;
    p.notDatabaseText = "Cannot open file.\nNot a valid Quillet database file.";
    p.readOnlyMessageId = kMsgReadOnlyLabelEditor;
    p.readOnlyText =
        "The selected file is read-only! You must save as a standard file before Quillet can open "
        "the file.";
  } else {
    // Reached for any program other than the label editor.
    p.writeVersion = kVersionDataManager;
    p.highestTableType = 52;
    p.maxRecordSize = 0xFFFF;
    p.upgradeOlderOnOpen = false;
    p.reportWriteErrors = true;
    p.notDatabaseText =
        "Cannot open database.\nThe database file is not a recognized Brimvale database format.";
    p.readOnlyMessageId = kMsgReadOnlyDataManager;
    p.readOnlyText =
        "The database file is read-only! You must save to a different file name before Brimvale "
        "can open the "
        "file.";
  }
  p.writeErrorText =
      "Error accessing database file - Database not updated.\nPossible causes are disk full or "
      "removable disk not "
      "inserted.";
  return p;
}

bool DbProfile::ReadsVersion(uint16_t v) const {
  if (program == framework::Program::LabelEditor)
    return v == 110 || v == 111 || v == 201 || v == 211;
  switch (v) {
    case 100:
    case 203:
    case 204:
    case 205:
    case 110:
    case 111:
    case 201:
    case 321:
    case 322:
      return true;
    default:
      return false;
  }
}

// Answers for any number, even one that ReadsVersion rejects, so a form alone does not mean the
// file is readable. For the label editor 201 is Classic12 and 211 is Wide16.
HeaderForm DbProfile::FormOfVersion(uint16_t v) const {
  if (program == framework::Program::LabelEditor)
    return v < 202 ? HeaderForm::Classic12 : HeaderForm::Wide16;
  // Listed one by one because the numbers do not follow the form: 201 is Classic12 but 203 is
  // Short10.
  if (v == 100 || v == 203 || v == 204 || v == 205) return HeaderForm::Short10;
  return HeaderForm::Classic12;
}

}  // namespace recorddb

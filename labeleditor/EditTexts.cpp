/*
 * Holds the wording of the editing texts in one table that is filled once and then only read.
 * Callers reach it through EditTexts, or through EditText in the header when they want a single
 * string by its id. Each id of the header's enum has one entry here, in the same order, so a new
 * text needs a line in both files.
 */
#include "labeleditor/EditTexts.h"

namespace labeleditor {

// Hands out the one shared table by const reference, so callers can look texts up but not change
// them.
const framework::StringTable& EditTexts() {
  // A function-local static is built on the first call, even when that call comes from the set-up
  // of another static object, and C++ makes sure that two threads do not build it twice. Long
  // texts are split into adjacent literals that the compiler joins without adding anything, so the
  // space at each split has to be kept. A \n is a line break within the message. Some texts end in
  // a question, such as kMsgNoLowerCase and kMsgClearBackground, and need a box that offers a
  // choice.
  static const framework::StringTable table{
      {kStrUnitType, "Unit Type"},
      {kStrPrintId, "Print ID"},
      {kStrClose, "Close"},
      {kStrFieldText, "Field Text"},
      {kStrSelect, "Select"},
      {kStrStartStop, "Start/Stop Char."},
      {kMsgNonNumeric, "Non-numeric data specified in a numeric field. Please re-enter."},
      {kMsgOutsideLabel, "The specified value will cause the field to extend outside the label area."},
      {kMsgOutOfRange, "Value is out of range. Please re-enter."},
      {kMsgInvalidHex, "Invalid hexadecimal value specified. Please re-enter"},
      {kMsgNotEprom, "Not a valid EPROM binary file."},
      {kMsgLogoDecode, "Unable to decode logo data. Image will not display correctly on screen"},
      {kMsgBitmapLoad, "Error loading bitmap."},
      {kMsgNoTextStart, "Cannot find start record for text data. Data not loaded."},
      {kMsgMissingPosition,
       "Required properties are missing. All item types must have position and size properties."},
      {kMsgOpenFile, "Error opening file"},
      {kMsgMaxProperties,
       "The maximum number of properties has been reached.\nNo more properties can be added."},
      {kMsgUnitTypeUsed, "This unit type is used by a print ID and cannot be deleted!"},
      {kMsgPropertyUsed, "This property is used by a unit type and cannot be deleted!"},
      {kMsgCodeStillUsed, "The unit type code has changed but the old code is still used by a print ID!"},
      {kMsgStoreNameDelete, "The store name field cannot be deleted."},
      {kMsgMaxFields,
       "The maximum number of fields per label has been reached.\nDelete unnecessary fields and try "
       "again."},
      {kMsgLinkDisables, "The \"Link to Print ID\" field setting will cause the field to be disabled."},
      {kMsgInternal, "Internal application error. Operation not completed."},
      {kMsgNoSubLabel, "A field must be assigned to at least one sub-label."},
      {kMsgNoLowerCase,
       "The selected font does not support lower case characters.\nDo you still wish to save your "
       "changes?"},
      {kMsgDeleteLastTitle,
       "You can only delete the final title in the list!\n(This is to ensure the sequence numbers for "
       "the titles remains unchanged.)"},
      {kMsgClearBackground,
       "This will delete the background bitmap image from the database. OK to proceed?"},
      {kMsgDataTooBig,
       "The size of unit and field title data in the label exceeds the maximum. Please delete any "
       "units or field titles that are not required. (Hint: Check the <Edit> -> <Edit Disabled "
       "Fields> menu command for any disabled fields that are no longer needed.)\n\nAny data in "
       "excess of the maximum size will not be saved in the database or sent to the scale."},
      {kMsgDataAreaFull,
       "You cannot add any more units. The available unit and field title data area for the label "
       "is full. Please delete any units or field titles that are not required. (Hint: Check the "
       "<Edit> -> <Edit Disabled Fields> menu command for any disabled fields that are no longer "
       "needed.)"},
  };
  // The table lives until the program ends, so the reference stays good after the return.
  return table;
}

}  // namespace labeleditor

/*
 * Keeps the transfer texts in one table, from which a text is either formatted directly or copied
 * into a program's own table. A new id has to be entered in the enum, in the table and in the list
 * of AddTransferTexts; the compiler does not notice when one of the last two is forgotten.
 */
#include "labeleditor/TransferTexts.h"

namespace labeleditor {

const framework::StringTable& TransferTexts() {
  // Built once, on the first call, even when several threads make that call together; the
  // reference returned stays good until the program ends. The placeholders of a text are a
  // contract with its callers, so changing their number, order or type means changing the
  // arguments too. A size in KB takes two integers, one on each side of the point: kMsgLogoMemory
  // therefore needs four, and 12.5 KB is passed as 12 and 5.
  static const framework::StringTable table{
      {kStrErrorOpeningFile, "Error opening file"},
      {kStrOverwriteLabelSlot, "Overwrite the current label data in this slot?"},
      {kMsgNoDataReceived, "No data received from scale."},
      {kMsgLogoTooLarge, "Logo bitmap is too large.\nMax. size = 60W x 100H mm"},
      {kMsgNotMonochrome,
       "Not a monochrome bitmap!\nScales only support monochrome bitmaps. Use the Windows "
       "Paintbrush program or similar to convert the bitmap to monochrome then try again."},
      {kMsgDeleteSelected, "This will delete the selected item.\nClick OK to proceed."},
      {kMsgReceiveAllWarning,
       "Warning:  This will receive all label formats from the scale.\n  Existing label formats "
       "in the database with the same label ID will be overwritten.\n  Do you wish to continue?"},
      {kMsgTitleExists, "A field title with this ID number already exists.\nOK to overwrite?"},
      {kMsgDeleteOnScales, "Delete on scale(s) also?"},
      {kMsgTitleFileInvalid, "File format is invalid. Field title import aborted."},
      {kMsgOverwriteTitles, "Do you wish to overwrite the existing field titles?"},
      {kMsgSendUpdated, "Send updated data to scales?"},
      {kMsgLogoRange, "The logo number must be in the range %d to %d!"},
      {kMsgLogoRangeNot100,
       "The logo number must be in the range %d to %d and not a multiple of 100 (100, 200, "
       "etc...)!"},
      {kMsgFtpSaveError,
       "Error saving data to file. Check that the folder path specified in the setup (%s) is "
       "valid."},
      {kMsgFtpSaved, "Data saved to designated FTP folder(s)."},
      {kMsgLogoMemory,
       "The total logo memory size is too large for the scale. (Total size = %d.%d KB, Max. size "
       "= %d.%d KB)\nThe logos will not be sent to the scale.\nPlease either delete unused logos "
       "or use smaller logos and then resend."},
      {kMsgLogoStaysInScale,
       "Note: The deleted logo will remain in the scale memory until the next time you send all "
       "logos to the scale."},
      {kStrLogo, "Logo %d"},
      {kStrColNo, "No."},
      {kStrColName, "Name"},
      {kStrColUnits, "No. Units"},
      {kStrColSize, "Size"},
      {kStrColText, "Text"},
      {kStrFillerName, "Not Used (Filler)"},
      {kStrColMemory, "Memory"},
      {kStrStatusTitles, "Double click on a title to edit"},
      {kStrStatusLabels, "Double click on a label to edit"},
      {kStrStatusLogosMax, "%d logos, total size = %d.%d KB (Max. = %d.%d KB)"},
      {kStrStatusLogos, "%d logos, total size = %d.%d KB"},
      {kStrLogoReport, "Logo List Report"},
      {kStrReportFile, "File: %s"},
      {kStrReportDate, "Date: %s"},
      {kStrReportPage, "Page %d/%d"},
  };
  return table;
}

void AddTransferTexts(framework::StringTable& table) {
  // The ids are listed by hand and must match the entries of the table above; one left out here
  // still works through TransferText but does not reach the program's table. A braced list in a
  // range-for needs a single element type, so an id from another enum would not compile among
  // these.
  for (uint32_t id : {kStrErrorOpeningFile,
                      kStrOverwriteLabelSlot,
                      kMsgNoDataReceived,
                      kMsgLogoTooLarge,
                      kMsgNotMonochrome,
                      kMsgDeleteSelected,
                      kMsgReceiveAllWarning,
                      kMsgTitleExists,
                      kMsgDeleteOnScales,
                      kMsgTitleFileInvalid,
                      kMsgOverwriteTitles,
                      kMsgSendUpdated,
                      kMsgLogoRange,
                      kMsgLogoRangeNot100,
                      kMsgFtpSaveError,
                      kMsgFtpSaved,
                      kMsgLogoMemory,
                      kMsgLogoStaysInScale,
                      kStrLogo,
                      kStrColNo,
                      kStrColName,
                      kStrColUnits,
                      kStrColSize,
                      kStrColText,
                      kStrFillerName,
                      kStrColMemory,
                      kStrStatusTitles,
                      kStrStatusLabels,
                      kStrStatusLogosMax,
                      kStrStatusLogos,
                      kStrLogoReport,
                      kStrReportFile,
                      kStrReportDate,
                      kStrReportPage})
    table.Add(id, TransferTexts().Get(id));
}

// Shares its name with the enum and hides it: where both are declared, the type has to be written
// "enum TransferText". The arguments are matched to the placeholders in the order given, so
// kStrReportPage takes the page first and the page count second.
std::string TransferText(uint32_t id, std::initializer_list<framework::FormatArg> args) {
  return framework::SafeFormat(TransferTexts().Get(id), args);
}

}  // namespace labeleditor

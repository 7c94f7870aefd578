/*
 * Holds the wording of the frame's tabs, status counts and messages. AddFrameTexts writes the
 * entries into a table that the caller owns, and FrameTexts keeps one shared table filled by it.
 * Placeholders such as %d and %s are stored as they are, so whoever shows such a text has to fill
 * them in.
 */
#include "labeleditor/FrameTexts.h"

namespace labeleditor {

void AddFrameTexts(framework::StringTable& t) {
  t.Add(kMsgSocketsFailed, "Windows sockets initialization failed.");
  t.Add(kStrLabelListTab, "Labels");
  t.Add(kStrLogosTab, "Logos");
  t.Add(kStrTitlesTab, "Field Titles");
  t.Add(kStrLabelEdit, "Label Edit");
  // Plural and singular are separate ids, so the caller chooses by the count.
  t.Add(kStrRecords, "%d records");
  t.Add(kStrRecord, "%d record");
  t.Add(kMsgClipboardBusy, "Cannot access clipboard (It is probably being used by another program).");
  t.Add(kMsgErrorReadingFile, "Error reading file.");
  t.Add(kMsgSetupLocked,
        "The scales setup cannot be modified when a label file is open. Close all label files, then "
        "select this menu item again.");
  t.Add(kMsgFileOpenError, "Error opening file");
  t.Add(kMsgInvalidLabelData, "Could not find valid label data. Data read error or data invalid.");
  t.Add(kMsgSetupInvalid, "Setup data invalid. No setup loaded.");
  // Takes one string, shown between the brackets.
  t.Add(kMsgSetupOpen, "Unable to open setup data file [%s]\nCheck file exists!");
  t.Add(kMsgSetupSave, "File error ocurred when saving setup data. Setup not saved.");
  t.Add(kMsgNoItemTypes, "Unable to edit print IDs - No item types defined");
  t.Add(kMsgSetupWarning,
        "WARNING:  Incorrect scales setup data may cause the scales or label editor to malfunction. "
        "Take care when making changes.");
  t.Add(kMsgInternalError, "Internal application error. Operation not completed.");
  t.Add(kMsgNoLabelData, "Label does not contain any data.");
  t.Add(kMsgErrorLoadingDb, "Error loading database.");
  t.Add(kMsgNoTextTable, "No text table property is defined - See <Scales Setup> -> <Unit Properties>.");
  t.Add(kMsgTextTableLoaded, "Text table loaded OK");
  t.Add(kMsgSiteLoaded, "Loaded site setup");
  t.Add(kMsgSiteSaved, "Saved site setup");
  t.Add(kMsgOverwriteOtherSite,
        "The selected file contains Dorrick Pro site setup data!\nSaving will overwrite the Dorrick "
        "Pro site data.\n\nDo you still wish to proceed?");
  t.Add(kMsgOverwriteUnreadSite,
        "The site setup file [%s] could not be read whole.\nSaving will overwrite what it holds.\n\n"
        "Do you still wish to proceed?");
  // Takes two strings, and their order matters: first the file that was written, then the one left
  // alone.
  t.Add(kMsgSiteKeptBeside, "The site setup was saved in [%s].\n[%s] is left as it was.");
}

const framework::StringTable& FrameTexts() {
  // The lambda fills a local table and returns it, so the shared one can be const and is filled
  // only once, on the first call.
  static const framework::StringTable table = [] {
    framework::StringTable t;
    AddFrameTexts(t);
    return t;
  }();
  return table;
}

}  // namespace labeleditor

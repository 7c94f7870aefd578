#pragma once
// The dialogs, message boxes and clipboard that label operations use. The
// label editor's windows implement it; tests script it. Every text passed is
// the system's own message; the implementation only shows it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace labelmodel {

class CPrintObj;
class CItemType;

// The members that the "Edit Label Properties" dialog edits.
struct LabelProperties {
  std::string name;
  uint16_t labelNo = 1;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t rotation = 0;  // 0 normal, 2 reverse
  uint16_t feedLength = 0;
  uint16_t formatNo1 = 0;
  uint16_t formatNo2 = 0;
  uint16_t linkedLabelNo = 0;
  uint16_t printerType = 0;
  bool showBackground = false;
  int32_t bgWidth = 0, bgHeight = 0, bgOffsetX = 0, bgOffsetY = 0;
  // A bitmap file chosen in the dialog, empty when none.
  std::filesystem::path bitmapFile;
  // Deletes the label's stored background bitmap at once ("Clear Background
  // Bitmap..." confirmed); empty when there is no document to delete it from.
  std::function<void()> clearBackground;
};

class LabelUi {
 public:
  virtual ~LabelUi() = default;
  virtual void Message(const std::string& text) = 0;
  virtual bool AskYesNo(const std::string& text) = 0;
  // "Edit Properties" on a working copy of a field; true on OK.
  virtual bool EditFieldProperties(CPrintObj& copy, int fieldNumber) = 0;
  // "Select Print ID": the chosen name, or nullopt on Cancel.
  virtual std::optional<std::string> SelectPrintId(const std::vector<std::string>& names) = 0;
  // "Select Unit Type": the chosen unit-type code, or nullopt on Cancel.
  virtual std::optional<uint16_t> SelectUnitType(const std::vector<const CItemType*>& types) = 0;
  // The same with the entry of code `select` chosen first.
  virtual std::optional<uint16_t> SelectUnitTypeFrom(const std::vector<const CItemType*>& types,
                                                     uint16_t select) {
    (void)select;
    return SelectUnitType(types);
  }
  virtual bool EditLabelProperties(LabelProperties& props) = 0;
  // Clipboard of the "Tovane Object" format: false when it cannot be opened.
  virtual bool PutObjectClipboard(const std::vector<uint8_t>& block) = 0;
  // nullopt when it cannot be opened; an empty vector when it holds no block.
  virtual std::optional<std::vector<uint8_t>> GetObjectClipboard() = 0;
  // A save dialog; nullopt on Cancel.
  virtual std::optional<std::filesystem::path> ChooseSaveFile(const std::string& defExt,
                                                              const std::string& filter) = 0;
  // Starts program (a name the platform maps to a viewer, e.g. "Notepad")
  // with one argument. The argument is passed as it is, never through a
  // shell, so a file name cannot change what is run.
  virtual void StartProgram(const std::string& program, const std::string& argument) = 0;
};

}  // namespace labelmodel

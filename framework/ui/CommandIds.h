#pragma once
// The framework's own command ids, as the programs' menus and tables name
// them by number (57600 New, 57607 Print, ...), and the dialog results that
// message boxes return. Program commands use their own numbers beside these.
#include <cstdint>

namespace framework::ui {

namespace id {
inline constexpr uint32_t FileNew = 57600;          // 0xE100
inline constexpr uint32_t FileOpen = 57601;
inline constexpr uint32_t FileClose = 57602;
inline constexpr uint32_t FileSave = 57603;
inline constexpr uint32_t FileSaveAs = 57604;
inline constexpr uint32_t FilePageSetup = 57605;
inline constexpr uint32_t FilePrintSetup = 57606;
inline constexpr uint32_t FilePrint = 57607;
inline constexpr uint32_t FilePrintDirect = 57608;
inline constexpr uint32_t FilePrintPreview = 57609;
inline constexpr uint32_t FileMruFirst = 57616;     // 0xE110: recent file 1
inline constexpr uint32_t FileMruLast = 57631;      // 0xE11F
inline constexpr uint32_t EditClear = 57632;
inline constexpr uint32_t EditClearAll = 57633;
inline constexpr uint32_t EditCopy = 57634;
inline constexpr uint32_t EditCut = 57635;
inline constexpr uint32_t EditFind = 57636;
inline constexpr uint32_t EditPaste = 57637;
inline constexpr uint32_t EditSelectAll = 57642;
inline constexpr uint32_t EditUndo = 57643;
inline constexpr uint32_t EditRedo = 57644;
inline constexpr uint32_t WindowNew = 57648;        // 0xE130
inline constexpr uint32_t WindowArrange = 57649;
inline constexpr uint32_t WindowCascade = 57650;
inline constexpr uint32_t WindowTileHorz = 57651;
inline constexpr uint32_t WindowTileVert = 57652;
inline constexpr uint32_t AppAbout = 57664;         // 0xE140
inline constexpr uint32_t AppExit = 57665;
inline constexpr uint32_t HelpIndex = 57666;
inline constexpr uint32_t ContextHelp = 57669;
inline constexpr uint32_t Help = 57670;
inline constexpr uint32_t NextPane = 57680;         // 0xE150
inline constexpr uint32_t PrevPane = 57681;
inline constexpr uint32_t ViewToolbar = 59392;      // 0xE800
inline constexpr uint32_t ViewStatusBar = 59393;
}  // namespace id

// What a message box or a dialog ends with.
namespace result {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace result

}  // namespace framework::ui

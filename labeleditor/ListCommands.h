/*
 * Defines compile-time command ids, usable as case labels and grouped by subject, not by value.
 * Keep them distinct: equal ids could not be told apart and would not compile as cases of one
 * switch.
 */
#pragma once
// Command ids of the list window's menu, toolbar and context menu.
#include <cstdint>

namespace labeleditor::cmd {

// Ids above 32767 do not fit a signed 16-bit variable: 32839 would read as -32697.
inline constexpr uint32_t kNewLabel = 32839;
inline constexpr uint32_t kEditLabel = 32838;
inline constexpr uint32_t kLabelProperties = 32772;
inline constexpr uint32_t kViewUnitList = 59410;
inline constexpr uint32_t kDumpLabel = 32835;
inline constexpr uint32_t kNewLogo = 32822;
inline constexpr uint32_t kEditLogoName = 32841;
inline constexpr uint32_t kSaveLogoBmp = 32842;
inline constexpr uint32_t kLogoList = 32865;
inline constexpr uint32_t kNewTitle = 32852;
inline constexpr uint32_t kEditTitle = 32853;
inline constexpr uint32_t kDeleteTitle = 32857;
inline constexpr uint32_t kImportTitles = 32858;
inline constexpr uint32_t kCut = 57635;
inline constexpr uint32_t kCopy = 57634;
inline constexpr uint32_t kPaste = 57637;
inline constexpr uint32_t kDelete = 32771;
inline constexpr uint32_t kSendCurrentLabel = 32800;
inline constexpr uint32_t kSendAllLabels = 32777;
inline constexpr uint32_t kSendCurrentLogo = 32862;
inline constexpr uint32_t kSendAllLogos = 32843;
inline constexpr uint32_t kSendAllTitles = 32855;
inline constexpr uint32_t kSendAllData = 32804;
inline constexpr uint32_t kSendToolbar = 32856;
inline constexpr uint32_t kReceive = 32844;
inline constexpr uint32_t kSendSerial = 32849;
inline constexpr uint32_t kReceiveSerial = 32850;
// 1031 has no name here, so test for each filter id and not for a range.
inline constexpr uint32_t kFilterProductTitles = 1030;
inline constexpr uint32_t kFilterAllTitles = 1032;

}  // namespace labeleditor::cmd

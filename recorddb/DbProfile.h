#pragma once
// What differs between the two programs in the record database: the file
// versions each reads and writes, the header form, the highest table type,
// the record size limit, the message texts and what a write-through failure
// does. Built once from framework::Program; the engine never branches on the
// program itself.
#include <cstdint>
#include <string>

#include "framework/Program.h"
#include "recorddb/RecordFile.h"

namespace recorddb {

struct DbProfile {
  framework::Program program = framework::Program::DataManager;
  // Version word of new files, whole-file writes and the label editor's upgrade.
  uint16_t writeVersion = 111;
  // Largest data-type id a database accepts.
  uint16_t highestTableType = 52;
  // Largest data size one record may have (16-bit sizes in the data manager).
  uint32_t maxRecordSize = 0xFFFF;
  // Label editor: an older file is rewritten in writeVersion as soon as it opens.
  bool upgradeOlderOnOpen = false;
  // Data manager: a write-through file error is shown (message 62063) and the
  // operation reports failure; label editor: the DbFileError reaches the caller.
  bool reportWriteErrors = true;

  // Message 62046: not a database of a version this program reads.
  std::string notDatabaseText;
  // Message shown before the Save-As of a read-only file (62053 / 62054).
  uint32_t readOnlyMessageId = 62054;
  std::string readOnlyText;
  // Message 62063: a write-through failure (data manager).
  std::string writeErrorText;

  static DbProfile For(framework::Program program);

  // True when this program opens files of the version.
  bool ReadsVersion(uint16_t version) const;
  // The header form of a version this program reads.
  HeaderForm FormOfVersion(uint16_t version) const;
};

inline constexpr uint32_t kMsgNotDatabase = 62046;
inline constexpr uint32_t kMsgReadOnlyLabelEditor = 62053;
inline constexpr uint32_t kMsgReadOnlyDataManager = 62054;
inline constexpr uint32_t kMsgWriteError = 62063;

}  // namespace recorddb

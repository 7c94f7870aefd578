#pragma once
// The data manager's setup file ("ZentaSetup.def", *.set): version 120 when
// written, 100, 110 and 120 read. It holds the raw settings body, the PLU
// field map, from 120 the production report field map, the serial link's own
// archive form and the last database path.
//
// A load reads everything into temporaries first and takes them over only
// when the whole file has read, so a damaged file leaves the settings, the
// maps and the link as they were.
#include <cstdint>
#include <filesystem>
#include <string>

#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"
#include "linkprotocol/ZentaRs232Link.h"

namespace datamanager {

struct DmSetup {
  CScaleSettings settings;
  PluFieldMap pluFields;
  PluFieldMap productionFields;
  std::string lastDatabasePath;
};

class CDmSetupFile {
 public:
  static constexpr uint16_t kVersionWritten = 120;
  static constexpr uint32_t kInvalidVersion = 62000;
  static constexpr uint32_t kLoadError = 62001;
  static constexpr uint32_t kSaveError = 62002;

  // 0, or the message id of the failure (62001 unreadable, 62000 version).
  static uint32_t Load(const std::filesystem::path& path, DmSetup& setup,
                       linkprotocol::CZentaRs232Link& link);
  // 0 or 62002. The file is replaced atomically.
  static uint32_t Save(const std::filesystem::path& path, const DmSetup& setup,
                       linkprotocol::CZentaRs232Link& link);
  // The repairs every load but a version mismatch makes: description
  // lengths outside 50..9999 become 132, a print width of 0 becomes 430 for
  // the Thai character set and 422 otherwise.
  static void RepairSettings(CScaleSettings& settings);

  static std::vector<uint8_t> Write(const DmSetup& setup, linkprotocol::CZentaRs232Link& link);
};

}  // namespace datamanager

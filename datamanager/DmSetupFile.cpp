/*
 * Reads and writes the setup file as one sequence: version word, settings body, field maps, link
 * data, last database path. Write and Load must keep the same order, since the fields carry no
 * names to find them by. Load parses into local objects, then fills the caller's link and setup,
 * and repairs the settings on each way out except a version mismatch.
 */
#include "datamanager/DmSetupFile.h"

#include "framework/Files.h"

namespace datamanager {

namespace {
constexpr uint16_t kThaiCharSet = 3;
}

void CDmSetupFile::RepairSettings(CScaleSettings& settings) {
  for (int i = 0; i < CScaleSettings::kLabelSizes; ++i) {
    // 50 and 9999 themselves are kept; 49 or 10000 becomes 132.
    uint16_t len = settings.GetSizeDescLength(i);
    if (len < 50 || len > 9999) settings.SetSizeDescLength(i, 132);
  }
  if (settings.GetPrintWidth60() == 0)
    settings.SetU16(CScaleSettings::kPrintWidth60,
                    settings.GetCharSet() == kThaiCharSet ? 430 : 422);
}

uint32_t CDmSetupFile::Load(const std::filesystem::path& path, DmSetup& setup,
                            linkprotocol::CZentaRs232Link& link) {
  std::error_code ec;
  // Files are read up to a limit of 64 MiB (64 shifted left by 20 bits).
  auto bytes = framework::ReadWholeFile(path, 64u << 20, &ec);
  if (!bytes) {
    RepairSettings(setup.settings);
    return kLoadError;
  }
  framework::ClassRegistry registry;
  CLabProp::Register(registry);
  try {
    framework::Archive ar(*bytes, &registry);
    // The file's own settings are not known yet, so the code page in force before the load is
    // used.
    ar.SetCodePage(setup.settings.GetCodePage());
    uint16_t version = ar.ReadWord();
    if (version != 100 && version != 110 && version != 120) return kInvalidVersion;
    std::vector<uint8_t> body = ar.ReadBytes(CScaleSettings::kBodySize);
    CScaleSettings settings = CScaleSettings::Blank();
    settings.SetBody(body);
    PluFieldMap pluFields, productionFields;
    ar.ReadMap(pluFields);
    // For versions 100 and 110 this map stays empty, and the empty map then replaces the one in
    // setup.
    if (version >= 120) ar.ReadMap(productionFields);
    // The link reads into a scratch object first; the real link reads the
    // same bytes again once the whole file is known to be good.
    size_t linkStart = ar.Position();
    linkprotocol::CZentaRs232Link scratch(framework::Program::DataManager);
    scratch.Serialize(ar);
    size_t linkEnd = ar.Position();
    std::string lastPath = ar.ReadString();

    framework::Archive linkAr(
        std::span<const uint8_t>(*bytes).subspan(linkStart, linkEnd - linkStart), &registry);
    // This second reading uses the code page of the settings just loaded, unlike the scratch
    // reading.
    linkAr.SetCodePage(settings.GetCodePage());
    link.Serialize(linkAr);
    setup.settings = settings;
    setup.pluFields = std::move(pluFields);
    setup.productionFields = std::move(productionFields);
    setup.lastDatabasePath = std::move(lastPath);
  } catch (const framework::ArchiveError&) {
    RepairSettings(setup.settings);
    return kLoadError;
  }
  RepairSettings(setup.settings);
  return 0;
}

std::vector<uint8_t> CDmSetupFile::Write(const DmSetup& setup,
                                         linkprotocol::CZentaRs232Link& link) {
  framework::Archive ar;
  ar.WriteWord(kVersionWritten);
  auto body = setup.settings.Body();
  ar.WriteBytes(std::span<const uint8_t>(body.data(), body.size()));
  ar.WriteMap(setup.pluFields);
  ar.WriteMap(setup.productionFields);
  // The same Serialize call serves both directions: here the archive was built without input and
  // collects bytes, in Load it was built over bytes and supplies them.
  link.Serialize(ar);
  ar.WriteString(setup.lastDatabasePath);
  return ar.TakeBytes();
}

uint32_t CDmSetupFile::Save(const std::filesystem::path& path, const DmSetup& setup,
                            linkprotocol::CZentaRs232Link& link) {
  auto bytes = Write(setup, link);
  // The result of WriteFileAtomic tests true on failure, hence the order of the two values.
  return framework::WriteFileAtomic(path, bytes) ? kSaveError : 0;
}

}  // namespace datamanager

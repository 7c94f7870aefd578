#pragma once
// The settings the PLU, store and key tables read, answered from the label
// editor's general parameters: the program, its scale type (100..108, which
// picks the PLU layout) and its character set. The rest of the block stays
// blank: the label editor has no highest PLU number, no default keysheet and
// no NZ nutrition mode.
#include <map>
#include <mutex>
#include <utility>

#include "recorddb/LabelTableSettings.h"
#include "scaletables/SettingsSource.h"

namespace labeleditor {

class TableSettingsSource : public scaletables::ISettingsSource {
 public:
  // settings is not owned and must outlive this source.
  explicit TableSettingsSource(const recorddb::LabelTableSettings& settings) : settings_(settings) {}

  framework::Program GetProgram() const override { return framework::Program::LabelEditor; }
  // Read afresh on every call, so a change of the general setup takes
  // effect for the next record packed or received. Each combination of
  // scale type and character set has a block of its own that never changes
  // once made, so a reader (a packing worker thread) keeps a consistent
  // block while the setup changes, and no read writes what another reads.
  const scaletables::CScaleSettings& GetScaleSettings() const override {
    const std::pair<uint16_t, uint16_t> key{settings_.ScaleType(),
                                            static_cast<uint16_t>(settings_.CharacterSet())};
    std::lock_guard lock(lock_);
    auto it = blocks_.find(key);
    if (it == blocks_.end()) {
      scaletables::CScaleSettings block = scaletables::CScaleSettings::Blank();
      block.SetScaleType(key.first);
      block.SetCharSet(key.second);
      it = blocks_.emplace(key, std::move(block)).first;
    }
    return it->second;
  }
  bool IsNzNutritionMode() const override { return false; }

 private:
  const recorddb::LabelTableSettings& settings_;
  mutable std::mutex lock_;
  mutable std::map<std::pair<uint16_t, uint16_t>, scaletables::CScaleSettings> blocks_;
};

}  // namespace labeleditor

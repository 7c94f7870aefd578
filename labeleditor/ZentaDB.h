#pragma once
// The label editor's database: a record database whose table factory makes
// the label editor's table set (data-type ids up to 62; records of higher
// ids are skipped when a file is read). Lives here rather than in recorddb
// because its label-format table belongs to the label model.
//
// The PLU, store and key tables (21, 23, 25) are the data manager's classes
// with the label editor's differences; they read its general parameters.
// Received logos are also written to the scales-data folder when one is set.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "framework/Clock.h"
#include "labeleditor/TableSettingsSource.h"
#include "labelmodel/LabelContext.h"
#include "recorddb/LabelTableSettings.h"
#include "recorddb/ObjDB.h"

namespace labeleditor {

class CZentaDB : public recorddb::CObjDB {
 public:
  static constexpr uint16_t kHighestTableType = 62;

  // ctx and settings are not owned and must outlive the database.
  CZentaDB(const labelmodel::LabelContext& ctx, const recorddb::LabelTableSettings& settings,
           recorddb::DbUi* ui = nullptr, recorddb::JetHooks* jet = nullptr);
  ~CZentaDB() override;

  std::unique_ptr<recorddb::CObjDBTable> CreateTable(uint16_t tableType) override;
  void SetScalesDataDir(std::filesystem::path dir) { scalesDataDir_ = std::move(dir); }

 private:
  const labelmodel::LabelContext& ctx_;
  std::filesystem::path scalesDataDir_;
  const recorddb::LabelTableSettings& settings_;
  TableSettingsSource tableSettings_{settings_};
};

}  // namespace labeleditor

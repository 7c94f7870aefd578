#pragma once
// The data manager's database: the record database with the data manager's
// table set, which maps each data-type id to its table class and name.
#include <memory>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/SettingsSource.h"
#include "recorddb/ObjDB.h"

namespace datamanager {

class CZentaDB : public recorddb::CObjDB {
 public:
  // settings must outlive the database.
  explicit CZentaDB(const ISettingsSource& settings, recorddb::DbUi* ui = nullptr,
                    recorddb::JetHooks* jet = nullptr);

  // A new table for ids 2..51 that the set names (fields defined), else null.
  std::unique_ptr<recorddb::CObjDBTable> CreateTable(uint16_t tableType) override;

 private:
  const ISettingsSource& settings_;
};

}  // namespace datamanager

#pragma once
// The label editor's database: a record database whose table factory makes
// the label editor's table set (data-type ids up to 62; records of higher
// ids are skipped when a file is read). Lives here rather than in recorddb
// because its label-format table belongs to the label model.
//
// The data manager's PLU, store and key tables (21, 23, 25) are carried as
// kept records: the label editor reads and writes them unchanged.
#include <cstdint>
#include <memory>

#include "framework/Clock.h"
#include "labelmodel/SetupContext.h"
#include "recorddb/LabelTableSettings.h"
#include "recorddb/ObjDB.h"

namespace labeleditor {

class CZentaDB : public recorddb::CObjDB {
 public:
  static constexpr uint16_t kHighestTableType = 62;

  // setup and settings are not owned and must outlive the database.
  CZentaDB(const labelmodel::SetupContext& setup, const recorddb::LabelTableSettings& settings,
           recorddb::DbUi* ui = nullptr, recorddb::JetHooks* jet = nullptr);
  ~CZentaDB() override;

  std::unique_ptr<recorddb::CObjDBTable> CreateTable(uint16_t tableType) override;

 private:
  const labelmodel::SetupContext& setup_;
  const recorddb::LabelTableSettings& settings_;
};

}  // namespace labeleditor

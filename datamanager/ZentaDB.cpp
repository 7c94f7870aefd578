/*
 * Turns the data manager's numeric table ids into table objects. The constructor sets up the base
 * database with the DataManager profile and keeps a reference to the caller's settings.
 * CreateTable picks the class for an id, binds the new table to this database, passes on the
 * settings reference where the class takes one, and defines the fields before the table is handed
 * over.
 */
#include "datamanager/ZentaDB.h"

#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataTb.h"
#include "datamanager/LabFmtBlockTb.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NutritionTbs.h"
#include "scaletables/PluDefTb.h"
#include "datamanager/SlpPluTb.h"
#include "scaletables/StoreTb.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/ProductionTb.h"

namespace datamanager {

CZentaDB::CZentaDB(const ISettingsSource& settings, recorddb::DbUi* ui, recorddb::JetHooks* jet)
    : CObjDB(recorddb::DbProfile::For(framework::Program::DataManager), ui, jet),
      settings_(settings) {}

std::unique_ptr<recorddb::CObjDBTable> CZentaDB::CreateTable(uint16_t id) {
  std::unique_ptr<recorddb::CObjDBTable> t;
  switch (id) {
    case 2:
      t = std::make_unique<CSlpPluTb>(this);
      break;
    case 4:
      t = std::make_unique<CLegacyMessageTb>(id, this, "ExtraMsg");
      break;
    case 8:
      t = std::make_unique<CLegacyMessageTb>(id, this, "Coupon");
      break;
    case 9:
      t = std::make_unique<CLegacyNutritionTb>(id, this, "Nutrition");
      break;
    case 21:
      t = std::make_unique<CPluDefTb>(this, settings_);
      break;
    // Ids 22, 48 and 50 share this class, so the id and the name passed here are what tell their
    // tables apart.
    case 22:
      t = std::make_unique<CMessageTb>(this, settings_, id, "ZentaExtraMsg");
      break;
    case 23:
      t = std::make_unique<CStoreTb>(this, settings_);
      break;
    case 24:
      t = std::make_unique<CNutritionDataTb>(this, settings_);
      break;
    case 25:
      t = std::make_unique<CKeyDataTb>(this, settings_);
      break;
    case 26:
      t = std::make_unique<recorddb::CConfigTb>(id, this, "ZentaConfig");
      break;
    case 27:
      t = std::make_unique<CLabFmtBlockTb>(this);
      break;
    case 28:
      t = std::make_unique<recorddb::CProductionTb>(id, this, "ZentaProduction");
      break;
    case 46:
      t = std::make_unique<recorddb::CConfigTb>(id, this, "ZentaLabelPrint");
      break;
    case 47:
      t = std::make_unique<recorddb::CConfigTb>(id, this, "ZentaLabelNo");
      break;
    case 48:
      t = std::make_unique<CMessageTb>(this, settings_, id, "ZentaStoreIns");
      break;
    case 49:
      t = std::make_unique<recorddb::CProductionTb>(id, this, "ZentaCummProd");
      break;
    case 50:
      t = std::make_unique<CMessageTb>(this, settings_, id, "ZentaIngred");
      break;
    case 51:
      t = std::make_unique<CNzNutritionTb>(this);
      break;
    // An id without a case, such as 3, leaves here with null before any field is defined, so
    // callers must test the result.
    default:
      return nullptr;
  }
  // Done once after the switch, so a new case must break rather than return, or its table would go
  // out without fields.
  t->DefineFields();
  return t;
}

}  // namespace datamanager

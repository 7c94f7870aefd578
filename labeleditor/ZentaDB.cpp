/*
 * Turns a table type number into the concrete table class, with its name and settings, that the
 * record database works with. The constructor hands the base class a profile carrying this
 * editor's type limit, and CreateTable then builds tables on request. Label context and settings
 * are held as references and passed on to the tables that need them.
 */
#include "labeleditor/ZentaDB.h"

#include "labelmodel/LabelFormatTb.h"
#include "labelmodel/LogoTb.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/DbProfile.h"
#include "recorddb/ExtraMsgTb.h"
#include "recorddb/FieldTitleTb.h"
#include "recorddb/LabelNutritionTb.h"
#include "recorddb/ProductionTb.h"
#include "scaletables/KeyDataTb.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/StoreTb.h"

namespace labeleditor {

namespace {
// Runs while the base class is still being constructed, so it uses only static data and returns
// the profile by value.
recorddb::DbProfile LabelEditorProfile() {
  recorddb::DbProfile p = recorddb::DbProfile::For(framework::Program::LabelEditor);
  p.highestTableType = CZentaDB::kHighestTableType;
  return p;
}
}  // namespace

CZentaDB::CZentaDB(const labelmodel::LabelContext& ctx,
                   const recorddb::LabelTableSettings& settings, recorddb::DbUi* ui,
                   recorddb::JetHooks* jet)
    : CObjDB(LabelEditorProfile(), ui, jet), ctx_(ctx), settings_(settings) {}

CZentaDB::~CZentaDB() = default;

std::unique_ptr<recorddb::CObjDBTable> CZentaDB::CreateTable(uint16_t type) {
  using namespace recorddb;
  std::unique_ptr<CObjDBTable> t;
  switch (type) {
    case 21:
      t = std::make_unique<scaletables::CPluDefTb>(this, tableSettings_, "Plus");
      break;
    case 22:
      t = std::make_unique<CExtraMsgTb>(type, this, "ExtraMsg", settings_);
      break;
    case 23:
      t = std::make_unique<scaletables::CStoreTb>(this, tableSettings_, "Store");
      break;
    case 24:
      t = std::make_unique<CNutritionTb>(type, this, "Nutrition");
      break;
    case 25:
      t = std::make_unique<scaletables::CKeyDataTb>(this, tableSettings_, "KeyData");
      break;
    case 26:
      t = std::make_unique<CConfigTb>(type, this, "Config");
      break;
    case 27:
      t = std::make_unique<labelmodel::CLabelFormatTb>(type, this, "ZentaLabelFormat",
                                                       ctx_.Setup());
      break;
    case 28:
      t = std::make_unique<CProductionTb>(type, this, "ZentaProduction");
      break;
    case 31:
      t = std::make_unique<labelmodel::CLabelFormatTb>(type, this, "ZentaQZLabelFormat",
                                                       ctx_.Setup());
      break;
    case 32:
    case 45: {
      auto logos = std::make_unique<labelmodel::CLogoTb>(
          type, this, type == 32 ? "ZentaQZLogo" : "BackgroundBmps", ctx_);
      // The folder is read once, at creation, so SetScalesDataDir has to be called before table 32
      // is made if that table is to get it.
      if (type == 32) logos->SetScalesDataDir(scalesDataDir_);
      t = std::move(logos);
      break;
    }
    case 36:
      t = std::make_unique<CFieldTitleTb>(this, "ZentaQZTitles", settings_);
      break;
    case 46:
      t = std::make_unique<CConfigTb>(type, this, "ZentaLabelPrint");
      break;
    case 47:
      t = std::make_unique<CConfigTb>(type, this, "ZentaLabelNo");
      break;
    case 48:
      t = std::make_unique<CExtraMsgTb>(type, this, "ZentaStoreIns", settings_);
      break;
    case 49: {
      auto p = std::make_unique<CProductionTb>(type, this, "ZentaCummProd");
      p->m_bCumulative = true;
      t = std::move(p);
      break;
    }
    default:
      // Being under the type limit is not enough: 29 and 30 are below 62 but have no table and
      // give null.
      return nullptr;
  }
  // Shared by all the cases above, so a new case must end in break; returning its table directly
  // would leave the fields undefined.
  t->DefineFields();
  return t;
}

}  // namespace labeleditor

/*
 * Keeps the PLU records and ties them to the scale's record format, the Jet field list and the
 * name search. Packing and unpacking both start from CodecContext, which gathers the layout,
 * character set and number limit from the settings, so the two directions agree as long as the
 * settings stay the same. A received PLU is decoded into a probe first and becomes a table record
 * only once its number is known. Whether the label editor or the other program keeps the table
 * changes the key range, the layout choice and the field list.
 */
#include "scaletables/PluDefTb.h"

#include <cstring>

#include "scaletables/JetFieldList.h"
#include "scaletables/PluNameSearch.h"
#include "recorddb/ObjDB.h"

namespace scaletables {
namespace {

using R = CPluRec;
// The last two entries must stay ExMsg2 and ExMsg3, because DefineFields drops the final two for
// the label editor.
constexpr JetFieldSpec kPluFields[] = {
    {"Plu_No", JetType::Long, 4, -1},
    {"Plu_No1", JetType::Long, 4, R::kPluNo},
    {"SalesMode", JetType::Byte, 1, R::kSalesMode, 1007},
    {"UnitPrice", JetType::Long, 4, R::kUnitPrice, 1010},
    {"Weight", JetType::Long, 4, R::kFixedWeight, 1012},
    {"PackQuant", JetType::Integer, 2, R::kPackQuantity, 1013},
    {"Tare", JetType::Integer, 2, R::kTare, 1015},
    {"DateFlag", JetType::Byte, 1, R::kDateFlag, 1017},
    {"ShelfLife", JetType::Integer, 2, R::kShelfLife, 1018},
    {"ItemCode", JetType::Long, 4, R::kItemCode, 1021},
    {"Message7", JetType::Integer, 2, R::kExtraMessage, 1023},
    {"Nutrition", JetType::Integer, 2, R::kNutrition, 1035},
    {"PropTare", JetType::Integer, 2, R::kPropTare, 1055},
    {"PosCode", JetType::Text, 14, R::kPosCode, 1031},
    {"NewPrice", JetType::Long, 4, R::kNewPrice, 1058},
    {"StoreInstruct", JetType::Long, 4, R::kStorageInstruction, 1059},
    {"MarkdowPrice", JetType::Long, 4, R::kMarkdownPrice, 1009},
    {"UnitQuantity", JetType::Byte, 1, R::kUnitQuantity, 1060},
    {"ExMsg2", JetType::Integer, 2, R::kExtraMessage2, 1061},
    {"ExMsg3", JetType::Integer, 2, R::kExtraMessage3, 1062},
};

}  // namespace

CPluDefTb::CPluDefTb(recorddb::CObjDB* owner, const ISettingsSource& settings, std::string name)
    : CDBZentaTb(kTableType, owner, std::move(name)), settings_(settings) {}

// This limit also becomes maxPlu in CodecContext, so a received PLU above it is refused.
uint32_t CPluDefTb::GetMaxKey() const {
  return ForLabelEditor() ? 999999 : settings_.GetScaleSettings().GetMaxPluNumber();
}

std::unique_ptr<recorddb::CObjDBRecord> CPluDefTb::CreateRecord(uint32_t dataSize) {
  if (dataSize > CPluRec::kCapacity) return nullptr;
  return std::make_unique<CPluRec>();
}

void CPluDefTb::DefineFields() {
  if (!ForLabelEditor()) {
    AddFields(*this, kPluFields);
    return;
  }
  // The label editor's list: no extra messages 2 and 3, no field ids.
  for (const auto& f : std::span(kPluFields).first(std::size(kPluFields) - 2))
    AddField(f.name, f.type, f.size, f.offset, 0);
}

PluCodecContext CPluDefTb::CodecContext() const {
  PluCodecContext ctx;
  const CScaleSettings& s = settings_.GetScaleSettings();
  ctx.maxPlu = GetMaxKey();
  ctx.charSet = s.GetCharSet();
  if (ForLabelEditor()) {
    ctx.layout = LabelEditorPluLayout(s.GetScaleType());
    return ctx;
  }
  ctx.layout = DataManagerPluLayout(s.GetScaleType(), settings_.IsNzNutritionMode());
  // Only this layout sends references to other tables, so the lookups stay empty for the others.
  // Without an owner they stay empty too, and both references are packed as 0.
  if (ctx.layout == PluLayoutId::NzNutrition && GetOwner()) {
    recorddb::CObjDB* db = GetOwner();
    // The database is captured as a plain pointer, so the context must not be used after the
    // database is gone. A table that is not there counts as having no entry.
    ctx.hasNzNutrition = [db](uint32_t n) {
      auto* t = db->GetTableAt(51);
      return t && t->KeyExists(n) != 0;
    };
    ctx.hasIngredients = [db](uint32_t n) {
      auto* t = db->GetTableAt(50);
      return t && t->KeyExists(n) != 0;
    };
  }
  return ctx;
}

bool CPluDefTb::PackNextRecord(recorddb::KeyCursor& cursor, std::span<uint8_t> buffer,
                               size_t& length) {
  auto* rec = static_cast<CPluRec*>(GetNextRecord(cursor));
  if (!rec) return false;
  // PackPlu gives 0 when the buffer cannot hold the PLU, and that also ends in false.
  length = PackPlu(*rec, CodecContext(), buffer);
  return length != 0;
}

std::unique_ptr<CPluRec> CPluDefTb::UnpackRecord(std::span<const uint8_t> bytes) {
  PluCodecContext ctx = CodecContext();
  uint32_t pluNo = 0;
  // The PLU number alone takes three bytes, being six BCD digits.
  if (bytes.size() < 3) return nullptr;
  CPluRec probe;
  if (!UnpackPlu(bytes, ctx, settings_.GetScaleSettings().GetCodePage(), probe)) return nullptr;
  pluNo = probe.GetPluNo();
  auto rec = RecordFromProbe(pluNo, CPluRec::kCapacity, probe);
  if (!rec) return nullptr;
  // The record is created with full capacity; its used size has to follow the decoded contents.
  rec->m_UsedSize = rec->GetUsedSize();
  return rec;
}

// Walks the whole index, so keys come out in index order and earlier contents of the list are
// dropped. The result is true even when nothing matches; callers must look at keys.
bool CPluDefTb::FindByName(std::string_view pattern, std::vector<uint32_t>& keys) const {
  keys.clear();
  const std::string pat = PreparePluPattern(pattern);
  const framework::CodePage cp = settings_.GetScaleSettings().GetCodePage();
  const auto& index = Index();
  const size_t n = index.GetCount();
  for (size_t pos = 0; pos < n; ++pos) {
    uint32_t key = 0;
    recorddb::CObjDBRecord* r = nullptr;
    if (!index.GetAt(pos, key, r) || !r) continue;
    const auto* rec = static_cast<const CPluRec*>(r);
    const char* name = reinterpret_cast<const char*>(rec->Data().data() + CPluRec::kName);
    // A name that fills its field has no NUL, so the length is bounded by the field size.
    if (MatchPluName(std::string_view(name, ::strnlen(name, CPluRec::kNameSize)), pat, cp))
      keys.push_back(key);
  }
  return true;
}

bool CPluDefTb::SetUnitPrice(uint32_t key, uint32_t price) {
  auto* rec = static_cast<CPluRec*>(GetRecord(key));
  return rec && SetUnitPrice(*rec, price);
}

// Changes the record in place, then passes it to UpdateRecord with its used size, so rec must
// belong to this table.
bool CPluDefTb::SetUnitPrice(CPluRec& rec, uint32_t price) {
  rec.SetUnitPrice(price);
  return UpdateRecord(&rec, rec.GetUsedSize());
}

// Digits needed for the highest PLU number, but at least 3 and at most 6: 999 gives 3, 1000 gives
// 4, and the label editor's 999999 gives 6.
int CPluDefTb::GetPluDigits() const {
  uint32_t max = GetMaxKey();
  return max < 1000 ? 3 : max < 10000 ? 4 : max < 100000 ? 5 : 6;
}

}  // namespace scaletables

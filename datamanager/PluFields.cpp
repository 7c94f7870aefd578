/*
 * Translates PLU field ids into names, value kinds and byte positions in a PLU's fixed block,
 * using one table indexed by id. The get and set by id work through that table, and InitNewPlu
 * uses the setter to apply the defaults of the defined fields. The other functions turn scaled
 * integers into decimal texts and back, and match values with their names for a combo. Nothing
 * here keeps state between calls.
 */
#include "datamanager/PluFields.h"

#include <algorithm>
#include <cstdio>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/FieldBytes.h"
#include "scaletables/ScaleSettings.h"

namespace datamanager {
namespace {

// Decides what the setter does with an id: kNothing accepts the value and drops it, kRefused
// reports failure, kField writes it. The getter gives 0 for the first two.
enum Store : uint8_t { kNothing, kRefused, kField };

struct FieldInfo {
  const char* name;
  int kind;
  Store store;
  uint8_t offset;  // record data offset (kField)
};

using R = CPluRec;
// The row position is the id minus kFirstFieldId, so 1010 finds row 5, "Unit Price". Rows must
// therefore stay in id order without gaps, and unused ids need a row too.
constexpr FieldInfo kFields[kLastFieldId - kFirstFieldId + 1] = {
    {"User-Defined", kKindNone, kNothing, 0},
    {"PLU Code", kKindNone, kNothing, 0},
    {"Sales Mode", kKindByte, kField, R::kSalesMode},
    {"Markdown flag", kKindByte, kNothing, 0},
    {"Markdown Price", kKindLong, kField, R::kMarkdownPrice},
    {"Unit Price", kKindLong, kField, R::kUnitPrice},
    {"Fixed Price", kKindLong, kNothing, 0},
    {"Fixed Weight", kKindLong, kField, R::kFixedWeight},
    {"Pack Quantity", kKindWord, kField, R::kPackQuantity},
    {"Cost", kKindLong, kNothing, 0},
    {"Tare", kKindWord, kField, R::kTare},
    {"Reg. Code", kKindText, kRefused, 0},
    {"Date Flag", kKindByte, kField, R::kDateFlag},
    {"Shelf Life", kKindWord, kField, R::kShelfLife},
    {"Department", kKindText, kRefused, 0},
    {"Group", kKindText, kRefused, 0},
    {"Item", kKindLong, kField, R::kItemCode},
    {"POP Message", kKindWord, kNothing, 0},
    {"Extra Message", kKindWord, kField, R::kExtraMessage},
    {"Coupon Message", kKindWord, kNothing, 0},
    {"Time Flag", kKindByte, kNothing, 0},
    {"Pack Time", kKindWord, kNothing, 0},
    {"Expiry Time Flag", kKindByte, kNothing, 0},
    {"Expiry Time", kKindWord, kNothing, 0},
    {"POS Code Select", kKindByte, kField, R::kPosCodeSelect},
    {"POS Flag Code", kKindWord, kNothing, 0},
    {"POS Code", kKindText, kNothing, 0},  // a text: its editors keep it
    {"OpenPrice Flag", kKindByte, kNothing, 0},
    {"Commodity Name", kKindNone, kRefused, 0},
    {"Tax", kKindWord, kNothing, 0},
    {"Nutrition", kKindWord, kField, R::kNutrition},
    {"Random Message", kKindWord, kNothing, 0},
    {"Forced Tare", kKindByte, kNothing, 0},
    {"Sales Life", kKindNone, kRefused, 0},
    {"Rotate", kKindByte, kNothing, 0},
    {"Label Format No.", kKindByte, kNothing, 0},
    {"Upper Limit (Pelk-72)", kKindNone, kNothing, 0},
    {"Lower Limit (Pelk-72)", kKindNone, kNothing, 0},
    {"Tray No. (Pelk-72)", kKindNone, kNothing, 0},
    {"Wrapping Mode (Pelk-72)", kKindNone, kNothing, 0},
    {"Wrapping Speed (Pelk-72)", kKindNone, kNothing, 0},
    {"Volume (Pelk-72)", kKindNone, kNothing, 0},
    {"Label Position (Pelk-72)", kKindNone, kNothing, 0},
    {"Bar code no. (Sth America)", kKindByte, kNothing, 0},
    {"Sales Period", kKindNone, kRefused, 0},
    {"Production Quantity", kKindNone, kRefused, 0},
    {"Production Weight", kKindNone, kRefused, 0},
    {"Production Value", kKindNone, kRefused, 0},
    {"Hour", kKindNone, kRefused, 0},
    {"Operator", kKindNone, kRefused, 0},
    {"Prop. Tare", kKindWord, kField, R::kPropTare},
    {"Shelf Life Flag", kKindNone, kRefused, 0},
    {"Preset Key", kKindNone, kRefused, 0},
    {"New Price", kKindLong, kField, R::kNewPrice},
    {"Storage Instructions", kKindLong, kField, R::kStorageInstruction},
    {"Unit Quantity", kKindByte, kField, R::kUnitQuantity},
    {"Extra Message 2", kKindWord, kField, R::kExtraMessage2},
    {"Extra Message 3", kKindWord, kField, R::kExtraMessage3},
};

const FieldInfo* Info(uint16_t id) {
  if (id < kFirstFieldId || id > kLastFieldId) return nullptr;
  return &kFields[id - kFirstFieldId];
}

// Everything but byte and word counts as four bytes, text included, so ask only for kField rows,
// which are all byte, word or long.
size_t Width(int kind) {
  return kind == kKindByte ? 1 : kind == kKindWord ? 2 : 4;
}

}  // namespace

std::string_view PluFieldName(uint16_t id) {
  const FieldInfo* f = Info(id);
  return f ? f->name : "";
}

int GetPluFieldKind(uint16_t id) {
  const FieldInfo* f = Info(id);
  return f ? f->kind : kKindNone;
}

bool IsTimeField(const CLabProp& def) {
  return def.m_FieldId == 1026 || def.m_FieldId == 1028;
}

// True means the id was accepted, not that something was stored: 1011 returns true and leaves the
// block as it was. Ids 1005 and 1006 need their own test because their rows say kNothing and would
// otherwise pass.
bool SetPluFieldById(std::span<uint8_t> fixed, const CLabProp& def, uint32_t value) {
  const FieldInfo* f = Info(def.m_FieldId);
  // Ids below 1007 are not PLU data.
  if (!f || def.m_FieldId < 1007 || f->store == kRefused) return false;
  // Table offsets count from the start of the record data, while the span starts at the fixed
  // block, hence the subtraction.
  if (f->store == kField) SetLe(fixed, f->offset - CPluRec::kFixedOffset, Width(f->kind), value);
  return true;
}

// A result of 0 can be a stored zero, an unknown id or a field that is not stored; the caller
// cannot tell them apart.
uint32_t GetPluFieldById(std::span<const uint8_t> fixed, const CLabProp& def) {
  const FieldInfo* f = Info(def.m_FieldId);
  if (!f || f->store != kField) return 0;
  return GetLe(fixed, f->offset - CPluRec::kFixedOffset, Width(f->kind));
}

// With two decimals "12.5" grows through 1, 12 and 125 and is padded to 1250. Surplus decimals are
// cut, not rounded, so "1.239" gives 123. Without the decimal character nothing is padded: "12"
// gives 12. On failure value is left alone.
bool ParseFixedPoint(std::string_view text, int decimals, char decimalChar, uint32_t& value) {
  // The digits (the kept decimals and their padding included) are added up
  // as they are read; a value past 32 bits does not fit the field.
  uint64_t v = 0;
  bool any = false, tooLarge = false;
  // Once the sum passes 32 bits it stops growing, so even a very long digit string cannot overflow
  // the 64-bit sum.
  auto add = [&](char c) {
    any = true;
    if (tooLarge) return;
    v = v * 10 + uint64_t(c - '0');
    tooLarge = v > 0xFFFFFFFFull;
  };
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') add(text[i++]);
  // With no decimals the character is not consumed, so "12." fails the end-of-text test below.
  if (decimals > 0 && decimalChar != '\0' && i < text.size() && text[i] == decimalChar) {
    ++i;
    int kept = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (kept < decimals) {
        add(text[i]);
        ++kept;
      }
      ++i;
    }
    for (; kept < decimals && !tooLarge; ++kept) add('0');
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size() || !any || tooLarge) return false;
  value = uint32_t(v);
  return true;
}

// The remainder is padded with leading zeros: with two decimals 1250 becomes "12.50" and 5 becomes
// "0.05". A zero decimalChar falls back to a point.
std::string FormatFixedPoint(int decimals, char decimalChar, uint32_t value) {
  if (decimals <= 0) return std::to_string(value);
  // Ten to the ninth still fits scale; one more digit would overflow it.
  decimals = std::min(decimals, 9);  // a u32 has no more
  uint32_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  char frac[16];
  std::snprintf(frac, sizeof frac, "%0*u", decimals, unsigned(value % scale));
  return std::to_string(value / scale) + (decimalChar ? decimalChar : '.') + frac;
}

const CLabProp* FindPluField(const PluFieldMap& map, uint16_t fieldId) {
  const CLabProp* found = nullptr;
  // The walk goes on after a match, so the null test is what keeps the first one.
  map.ForEach([&](uint16_t, const CLabProp& p) {
    if (!found && p.m_FieldId == fieldId) found = &p;
  });
  return found;
}

int GetPluFieldDecimals(const PluFieldMap& map, uint16_t fieldId) {
  const CLabProp* p = FindPluField(map, fieldId);
  return p ? p->GetDecimals() : 0;
}

// When no value matches, name is left as it was.
bool GetValueName(const CLabProp& def, uint32_t value, std::string& name) {
  for (const auto* v : def.SortedValues())
    if (v->m_Value == value) {
      name = v->m_Meaning;
      return true;
    }
  return false;
}

// Items keep the order of SortedValues, and GetSelectedValue depends on that to turn a combo
// position back into a value.
ValueCombo FillValueCombo(const CLabProp& def, uint32_t current) {
  ValueCombo c;
  for (const auto* v : def.SortedValues()) {
    // Taken before the push, the size is the position this item is about to get.
    if (v->m_Value == current) c.selected = int(c.items.size());
    c.items.push_back(v->m_Meaning.substr(0, 20));
  }
  return c;
}

// Sorts anew and indexes, so the definition must not have changed since the combo was filled. A
// selection of -1 gives null.
const labelmodel::CPropValue* GetSelectedValue(const CLabProp& def, int selection) {
  auto values = def.SortedValues();
  if (selection < 0 || size_t(selection) >= values.size()) return nullptr;
  return values[size_t(selection)];
}

// Fixed fields without a definition are not cleared here, apart from the item code, so they keep
// what the record already holds.
void InitNewPlu(uint32_t pluNo, CPluRec& rec, const PluFieldMap& fields,
                const CScaleSettings& settings) {
  rec.SetDesc("");
  rec.SetName("");
  rec.SetPosCode("");
  rec.SetLabelWidth(uint16_t(settings.GetLabelWidth(pluNo)));
  fields.ForEach([&](uint16_t, const CLabProp& def) {
    // The POS code is a text that the setter would accept and drop, so it is built here and its
    // numeric default is ignored.
    if (def.m_FieldId == 1031) {
      char ten[16];
      std::snprintf(ten, sizeof ten, "%010u", pluNo);
      std::string pos = ten;
      // PLU 1234 with display width 6 becomes "0000001234", then "001234". The limit keeps a width
      // above ten from making the start position wrap below zero.
      size_t keep = std::min<size_t>(def.m_DisplayWidth, pos.size());
      rec.SetPosCode(pos.substr(pos.size() - keep));
    } else {
      SetPluFieldById(rec.Fixed(), def, def.m_Default);
    }
  });
  // Must come after the loop: a definition for the item field, 1021, writes its default to the
  // same place.
  rec.Set(CPluRec::kItemCode, 4, pluNo);
}

}  // namespace datamanager

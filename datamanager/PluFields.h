#pragma once
// The PLU field ids (1005-1062): their names, storage kinds and the PLU
// record fields they address, with the get and set by id that the editors
// use, the fixed-point texts of prices and weights, the value combo's
// contents and the defaults of a new PLU.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/LabProp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/TablesFwd.h"

namespace datamanager {

constexpr uint16_t kFirstFieldId = 1005;
constexpr uint16_t kLastFieldId = 1062;

enum PluFieldKind : int {
  kKindText = 0,
  kKindByte = 1,
  kKindWord = 2,
  kKindLong = 3,
  kKindNone = 4
};

// The field's name (string id = field id); empty outside 1005..1062.
std::string_view PluFieldName(uint16_t fieldId);
int GetPluFieldKind(uint16_t fieldId);
inline int GetPluFieldKind(const CLabProp& def) {
  return GetPluFieldKind(def.m_FieldId);
}
bool IsTimeField(const CLabProp& def);

// On the PLU record's fixed block (data offsets 4..135). The setter is true
// for the ids with a record field and for those that store nothing; false
// for the ids it does not accept.
bool SetPluFieldById(std::span<uint8_t> fixedBlock, const CLabProp& def, uint32_t value);
uint32_t GetPluFieldById(std::span<const uint8_t> fixedBlock, const CLabProp& def);

// Reads "12.5" with n decimals as 1250; see the tests for the rules.
bool ParseFixedPoint(std::string_view text, int decimals, char decimalChar, uint32_t& value);
std::string FormatFixedPoint(int decimals, char decimalChar, uint32_t value);

// The first definition with this field id in map order, or null.
const CLabProp* FindPluField(const PluFieldMap& map, uint16_t fieldId);
int GetPluFieldDecimals(const PluFieldMap& map, uint16_t fieldId);

bool GetValueName(const CLabProp& def, uint32_t value, std::string& name);
// The value combo: names of the allowed values in increasing value order,
// each cut to 20 characters, and the entry of the current value (-1: none).
struct ValueCombo {
  std::vector<std::string> items;
  int selected = -1;
};
ValueCombo FillValueCombo(const CLabProp& def, uint32_t current);
const labelmodel::CPropValue* GetSelectedValue(const CLabProp& def, int selection);

// A new PLU: empty texts, the label width of its size, every defined field
// at its default, the POS code the number in ten digits cut to its last
// display-width characters, and the item code the PLU number.
void InitNewPlu(uint32_t pluNo, CPluRec& rec, const PluFieldMap& fields,
                const CScaleSettings& settings);

}  // namespace datamanager

/*
 * Reads and writes single fields of a key record by byte offset, for callers that need them as
 * numbers or flags. The named functions pass a fixed offset to the 16-bit, 32-bit or flag access,
 * which works directly on the record's data bytes.
 */
#pragma once
// The key record's small fields that CKeyDataRec reads only as bytes: the
// join kind, justification, font size and weight, split flags and colours.
#include <cstdint>

#include "scaletables/FieldBytes.h"
#include "scaletables/KeyDataRec.h"

namespace scaletables {

// The offset must leave two bytes inside the record data; pass one of CKeyDataRec's offsets of a
// 2-byte field.
inline uint16_t GetKeyU16(const CKeyDataRec& k, size_t off) {
  return uint16_t(GetLe(k.Data(), off, 2));
}
inline void SetKeyU16(CKeyDataRec& k, size_t off, uint16_t v) { SetLe(k.Data(), off, 2, v); }
inline uint16_t GetLinkKey(const CKeyDataRec& k) { return GetKeyU16(k, CKeyDataRec::kLinkKey); }
inline void SetLinkKey(CKeyDataRec& k, uint16_t v) { SetKeyU16(k, CKeyDataRec::kLinkKey, v); }
inline uint16_t GetJustification(const CKeyDataRec& k) {
  return GetKeyU16(k, CKeyDataRec::kJustification);
}
inline uint16_t GetFontSize(const CKeyDataRec& k) { return GetKeyU16(k, CKeyDataRec::kFontSize); }
inline uint16_t GetFontWeight(const CKeyDataRec& k) {
  return GetKeyU16(k, CKeyDataRec::kFontWeight);
}
inline uint32_t GetBkgColor(const CKeyDataRec& k) {
  return GetLe(k.Data(), CKeyDataRec::kBkgColor, 4);
}
inline void SetBkgColor(CKeyDataRec& k, uint32_t c) { SetLe(k.Data(), CKeyDataRec::kBkgColor, 4, c); }
inline uint32_t GetCharColor(const CKeyDataRec& k) {
  return GetLe(k.Data(), CKeyDataRec::kCharColor, 4);
}
inline void SetCharColor(CKeyDataRec& k, uint32_t c) {
  SetLe(k.Data(), CKeyDataRec::kCharColor, 4, c);
}
// A byte other than 0 reads as true, while SetKeyFlag stores just 0 or 1.
inline bool GetKeyFlag(const CKeyDataRec& k, size_t off) { return k.Data()[off] != 0; }
inline void SetKeyFlag(CKeyDataRec& k, size_t off, bool on) { k.Data()[off] = on ? 1 : 0; }

}  // namespace scaletables

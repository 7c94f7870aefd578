#pragma once
// The byte layout of the binary record file: a u16 version word, then records
// back to back, each a header and a data area of its allocated size. Three
// header forms exist (10, 12 and 16 bytes); all integers little-endian.
#include <cstddef>
#include <cstdint>

#include "framework/ByteReader.h"
#include "framework/ByteWriter.h"

namespace recorddb {

enum class HeaderForm : uint8_t {
  Short10,    // type, alloc u16, used u16, key u32
  Classic12,  // type, alloc u16, used u16, reserved u16, key u32
  Wide16,     // type, reserved u16, alloc u32, used u32, key u32
};

inline constexpr size_t HeaderSize(HeaderForm form) {
  return form == HeaderForm::Short10 ? 10 : form == HeaderForm::Classic12 ? 12 : 16;
}

// Sizes the header form can store.
inline constexpr uint32_t MaxSizeOfForm(HeaderForm form) {
  return form == HeaderForm::Wide16 ? 0xFFFFFFFFu : 0xFFFFu;
}

struct RecordHeader {
  uint16_t tableType = 0;
  uint32_t allocSize = 0;
  uint32_t usedSize = 0;
  uint32_t key = 0;
  // Write order of a record's copies, in the header's reserved word (the
  // 10-byte form has none and keeps 0): a record that moves to a larger area
  // is written there one step on before its old area is freed, so when an
  // interruption leaves both copies the next open knows the newer one.
  uint16_t seq = 0;
};

// True when seq a was written after seq b (two copies of one record: the
// steps wrap at 16 bits).
inline constexpr bool SeqIsNewer(uint16_t a, uint16_t b) {
  const uint16_t d = static_cast<uint16_t>(a - b);
  return d != 0 && d < 0x8000;
}

// Reads one header; the reader is failed when fewer bytes are present.
RecordHeader ReadRecordHeader(framework::ByteReader& in, HeaderForm form);
// Appends one header. Sizes above the form's range must be refused by the
// caller beforehand (they would be cut).
void WriteRecordHeader(framework::ByteWriter& out, HeaderForm form, const RecordHeader& header);
// The same into out (HeaderSize(form) bytes, at most 16); returns the size.
size_t EncodeRecordHeader(uint8_t* out, HeaderForm form, const RecordHeader& header);

inline constexpr uint16_t kVersionLabelEditor = 211;
inline constexpr uint16_t kVersionDataManager = 111;

}  // namespace recorddb

/*
 * Converts record headers between their little-endian bytes and RecordHeader, with one switch case
 * per form. The type word comes first in every form, so it is handled ahead of the switch; the
 * order and width of the rest depend on the form. Two functions advance a framework reader or
 * writer, while the third stores at fixed offsets in the caller's buffer and returns the header's
 * length.
 */
#include "recorddb/RecordFile.h"

namespace recorddb {

RecordHeader ReadRecordHeader(framework::ByteReader& in, HeaderForm form) {
  RecordHeader h;
  h.tableType = in.u16le();
  switch (form) {
    case HeaderForm::Short10:
      h.allocSize = in.u16le();
      h.usedSize = in.u16le();
      h.key = in.u32le();
      break;
    case HeaderForm::Classic12:
      h.allocSize = in.u16le();
      h.usedSize = in.u16le();
      h.seq = in.u16le();
      h.key = in.u32le();
      break;
    // Here seq comes before the sizes, not after them as in Classic12.
    case HeaderForm::Wide16:
      h.seq = in.u16le();
      h.allocSize = in.u32le();
      h.usedSize = in.u32le();
      h.key = in.u32le();
      break;
  }
  return h;
}

void WriteRecordHeader(framework::ByteWriter& out, HeaderForm form, const RecordHeader& h) {
  out.u16le(h.tableType);
  switch (form) {
    case HeaderForm::Short10:
      // The cast keeps the low 16 bits: a size of 70000 would be stored as 4464.
      out.u16le(static_cast<uint16_t>(h.allocSize));
      out.u16le(static_cast<uint16_t>(h.usedSize));
      out.u32le(h.key);
      break;
    case HeaderForm::Classic12:
      out.u16le(static_cast<uint16_t>(h.allocSize));
      out.u16le(static_cast<uint16_t>(h.usedSize));
      out.u16le(h.seq);
      out.u32le(h.key);
      break;
    case HeaderForm::Wide16:
      out.u16le(h.seq);
      out.u32le(h.allocSize);
      out.u32le(h.usedSize);
      out.u32le(h.key);
      break;
  }
}

size_t EncodeRecordHeader(uint8_t* out, HeaderForm form, const RecordHeader& h) {
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    // put16 drops the upper half itself, so 0x12345678 is stored as 78 56 34 12.
    put16(at, v);
    put16(at + 2, v >> 16);
  };
  put16(0, h.tableType);
  switch (form) {
    case HeaderForm::Short10:
      put16(2, h.allocSize);
      put16(4, h.usedSize);
      put32(6, h.key);
      return 10;
    case HeaderForm::Classic12:
      put16(2, h.allocSize);
      put16(4, h.usedSize);
      put16(6, 0);
      put32(8, h.key);
      return 12;
    case HeaderForm::Wide16:
      put16(2, 0);
      put32(4, h.allocSize);
      put32(8, h.usedSize);
      put32(12, h.key);
      return 16;
  }
  // Reached only by a value outside the enum, after the type word has been stored.
  return 0;
}

}  // namespace recorddb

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
      in.u16le();
      h.key = in.u32le();
      break;
    case HeaderForm::Wide16:
      in.u16le();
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
      out.u16le(static_cast<uint16_t>(h.allocSize));
      out.u16le(static_cast<uint16_t>(h.usedSize));
      out.u32le(h.key);
      break;
    case HeaderForm::Classic12:
      out.u16le(static_cast<uint16_t>(h.allocSize));
      out.u16le(static_cast<uint16_t>(h.usedSize));
      out.u16le(0);
      out.u32le(h.key);
      break;
    case HeaderForm::Wide16:
      out.u16le(0);
      out.u32le(h.allocSize);
      out.u32le(h.usedSize);
      out.u32le(h.key);
      break;
  }
}

}  // namespace recorddb

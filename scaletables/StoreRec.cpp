/*
 * Turns a store record into its 205-byte scale form and back. PackStore writes the number and two
 * text lines through Outgoing and PutLine; UnpackStore copies what arrived into a zeroed buffer,
 * bounds both lengths and reads the texts through Incoming. StoreCodecOptions steers both
 * directions, so a record must be read with the options it was packed with.
 */
#include "scaletables/StoreRec.h"

#include <algorithm>
#include <cstring>

#include "scaletables/FieldBytes.h"
#include "scaletables/ScaleText.h"

namespace scaletables {

std::string CStoreRec::GetName() const {
  return GetFieldText(data_, kName, kTextSize);
}
std::string CStoreRec::GetAddress() const {
  return GetFieldText(data_, kAddress, kTextSize);
}
void CStoreRec::SetName(std::string_view t) {
  SetFieldText(data_, kName, kTextSize, t);
}
void CStoreRec::SetAddress(std::string_view t) {
  SetFieldText(data_, kAddress, kTextSize, t);
}

namespace {

constexpr size_t kTextOut = 97;
constexpr size_t kMaxTextOut = 96;

std::string Outgoing(const std::string& text, const StoreCodecOptions& opt) {
  if (!opt.editorRules && IsNationalCharSet(opt.charSet))
    return ToScaleText(text, opt.charSet, kMaxTextOut);
  return text.substr(0, std::min(text.size(), opt.editorRules ? kTextOut : kMaxTextOut));
}

// The name line starts at 2 and the address line at 104: two length bytes, high byte first, then
// 0x0D, the font and the text. In the scale's form the length is the text's plus 3, so ABC gives
// 6. The 97 text bytes from 108 end exactly at 205.
void PutLine(std::span<uint8_t> out, size_t at, const std::string& text, uint8_t font,
             const StoreCodecOptions& opt) {
  size_t len = text.size() + (opt.editorRules ? 0 : 3);
  out[at] = uint8_t(len >> 8);
  out[at + 1] = uint8_t(len);
  out[at + 2] = 0x0D;
  out[at + 3] = font;
  std::memcpy(out.data() + at + 4, text.data(), std::min(text.size(), kTextOut));
}

std::string Incoming(std::span<const uint8_t> buf, size_t at, size_t n,
                     const StoreCodecOptions& opt) {
  n = std::min(n, kTextOut);
  std::string_view raw(reinterpret_cast<const char*>(buf.data() + at), n);
  if (!opt.editorRules && IsNationalCharSet(opt.charSet))
    return FromScaleText(raw, opt.charSet, kTextOut);
  return std::string(raw.substr(0, std::min(raw.size(), raw.find('\0'))));
}

}  // namespace

size_t PackStore(uint16_t storeNo, const CStoreRec& rec, const StoreCodecOptions& opt,
                 std::span<uint8_t> out) {
  if (out.size() < kStoreRecordSize) return 0;
  // The zeros behind a short text matter on the way back: UnpackStore takes a length of 6 as six
  // text bytes, and for ABC it is the NUL behind the C that ends the text.
  std::memset(out.data(), 0, kStoreRecordSize);
  out[0] = uint8_t(storeNo >> 8);
  out[1] = uint8_t(storeNo);
  PutLine(out, 2, Outgoing(rec.GetName(), opt), rec.GetNameFont(), opt);
  PutLine(out, 104, Outgoing(rec.GetAddress(), opt),
          opt.editorRules ? rec.GetNameFont() : rec.GetAddrFont(), opt);
  return kStoreRecordSize;
}

bool UnpackStore(std::span<const uint8_t> in, const StoreCodecOptions& opt, uint16_t& storeNo,
                 CStoreRec& rec) {
  if (in.size() < 2) return false;
  // Bytes that did not arrive read as zero; the length fields are cut to
  // what did.
  std::array<uint8_t, kStoreRecordSize + kTextOut> buf{};
  const size_t rx = std::min(in.size(), kStoreRecordSize);
  std::copy_n(in.begin(), rx, buf.begin());
  storeNo = uint16_t(buf[0] << 8 | buf[1]);
  rec.ResetData();
  size_t nameLen = size_t(buf[2] << 8 | buf[3]);
  if (nameLen + 4 > rx) nameLen = rx > 4 ? rx - 4 : 0;
  size_t nameBytes = std::min(nameLen, rx > 6 ? rx - 6 : 0);
  size_t addrLen = size_t(buf[104] << 8 | buf[105]);
  if (addrLen + 106 > rx) addrLen = rx > 108 ? rx - 108 : 0;
  size_t addrBytes = std::min(addrLen, rx > 108 ? rx - 108 : 0);
  rec.SetName(Incoming(buf, 6, nameBytes, opt));
  rec.SetAddress(Incoming(buf, 108, addrBytes, opt));
  // The editor's form has one font, which PackStore writes in both lines, so byte 107 serves for
  // both.
  if (opt.editorRules) {
    rec.SetNameFont(buf[107]);
    rec.SetAddrFont(buf[107]);
  } else {
    rec.SetNameFont(buf[5]);
    rec.SetAddrFont(buf[107]);
  }
  return true;
}

}  // namespace scaletables

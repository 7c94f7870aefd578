/*
 * Converts message records to and from their serial-link bytes. Packing and unpacking both take
 * the header layout from HeaderFor, so the two sides must agree on data kind, scale type and
 * nutrition mode, or number and length are read from the wrong bytes.
 */
#include "datamanager/MessageCodec.h"

#include <algorithm>
#include <cstring>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/FieldBytes.h"
#include "scaletables/ScaleSettings.h"
#include "scaletables/ScaleText.h"

namespace datamanager {
namespace {

struct Header {
  size_t size;
  int digits;
  size_t lengthAt;
};

Header HeaderFor(const MessageCodecContext& ctx) {
  // Tested first, so kind 50 has six digits on every scale type. They fill bytes 0 to 2, byte 3
  // stays zero and the length follows at 4.
  if (ctx.dataKind == 50) return {6, 6, 4};
  if (ctx.scaleType == CScaleSettings::kThailand || ctx.nzNutritionMode) return {4, 4, 2};
  return {4, 2, 2};
}

}  // namespace

uint32_t MessageMaxKey(uint16_t dataKind, uint16_t scaleType, bool nzNutritionMode) {
  if (scaleType == CScaleSettings::kThailand) return 9999;
  if (nzNutritionMode && dataKind == 50) return 999999;
  return 99;
}

size_t PackMessage(uint32_t number, const CMessageRec& rec, const MessageCodecContext& ctx,
                   std::span<uint8_t> out) {
  std::string_view text = rec.GetText();
  // The limit applies to the stored text, before any character conversion.
  if (text.size() < 4) return 0;
  std::string converted;
  if (IsNationalCharSet(ctx.charSet)) {
    converted = ToScaleText(text, ctx.charSet, CMessageRec::kMaxTextLength);
    text = converted;
  }
  const Header h = HeaderFor(ctx);
  // Five text bytes give a length of 6; the added byte is a zero from the memset and is counted in
  // the header.
  size_t len = text.size() + (text.size() & 1);
  if (out.size() < h.size + len) return 0;
  std::memset(out.data(), 0, h.size + len);
  PutBcd(out, 0, number, h.digits);
  out[h.lengthAt] = uint8_t(len >> 8);
  out[h.lengthAt + 1] = uint8_t(len);
  std::memcpy(out.data() + h.size, text.data(), text.size());
  return h.size + len;
}

bool UnpackMessage(std::span<const uint8_t> in, const MessageCodecContext& ctx, uint32_t& number,
                   CMessageRec& rec) {
  const Header h = HeaderFor(ctx);
  if (in.size() < h.size) return false;
  if (!GetBcd(in, 0, h.digits, number) || number < ctx.minKey || number > ctx.maxKey) return false;
  size_t len = (size_t(in[h.lengthAt]) << 8) | in[h.lengthAt + 1];
  len = std::min({len, in.size() - h.size, CMessageRec::kMaxTextLength});
  std::string_view text(reinterpret_cast<const char*>(in.data() + h.size), len);
  // The record is untouched until here, so a refused message leaves it as it was.
  rec.ResetData();
  // Without a national set the text ends at its first NUL, which also drops the pad byte.
  if (IsNationalCharSet(ctx.charSet))
    rec.SetText(FromScaleText(text, ctx.charSet, CMessageRec::kMaxTextLength));
  else
    rec.SetText(text.substr(0, std::min(text.size(), text.find('\0'))));
  // The link form carries neither width nor name, so both are filled in here.
  rec.SetLabelWidth(60);
  rec.MakeNameFromText();
  return true;
}

}  // namespace datamanager

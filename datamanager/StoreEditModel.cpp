/*
 * Edits copies of a store record's name, address and fonts, so the record stays unchanged until
 * ApplyTo. Both texts pass through Fit whenever they are set, including in the constructor and
 * after a conversion. OnOK looks for single-byte characters in the two Chinese character sets and,
 * on finding one, converts both texts and asks for the dialog to stay open; ApplyTo belongs after
 * an Accepted.
 */
#include "datamanager/StoreEditModel.h"

#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"
#include "framework/CodePage.h"

namespace datamanager {
namespace {

framework::CodePage PageOf(uint16_t charSet) {
  return charSet == 1   ? framework::CodePage(framework::CodePage::Gb)
         : charSet == 2 ? framework::CodePage(framework::CodePage::Big5)
                        : framework::CodePage();
}

std::string Pair(uint8_t a, uint8_t b) {
  return std::string{char(a), char(b)};
}

std::string Big5Sign(uint8_t c) {
  struct S {
    uint8_t in, a, b;
  };
  static constexpr S kSigns[] = {
      {0x20, 0xA1, 0x40}, {0x21, 0xA1, 0x49}, {0x22, 0xA1, 0xB2}, {0x23, 0xA1, 0xAD},
      {0x24, 0xA2, 0x43}, {0x25, 0xA1, 0xC1}, {0x26, 0xA1, 0xAE}, {0x27, 0xA1, 0x41},
      {0x28, 0xA1, 0x7D}, {0x29, 0xA1, 0x7E}, {0x2A, 0xA1, 0xAF}, {0x2B, 0xA1, 0xCF},
      {0x2C, 0xA1, 0x4D}, {0x2D, 0xA1, 0xDF}, {0x2E, 0xA1, 0x4F}, {0x2F, 0xA2, 0x41},
      {0x3A, 0xA1, 0x52}, {0x3B, 0xA1, 0x51}, {0x3C, 0xA1, 0xD5}, {0x3D, 0xA1, 0xD7},
      {0x3E, 0xA1, 0xD6}, {0x3F, 0xA1, 0x48}, {0x40, 0xA2, 0x49}, {0x5B, 0xA1, 0xA3},
      {0x5C, 0xA2, 0x42}, {0x5D, 0xA1, 0xA4}, {0x5E, 0xA1, 0x73}, {0x5F, 0xA1, 0x5A},
      {0x60, 0xA1, 0x42}, {0x7B, 0xA1, 0xA1}, {0x7C, 0xA1, 0x57}, {0x7D, 0xA1, 0xA2},
      {0x7E, 0xA1, 0xE3}, {0x7F, 0xA1, 0x5A},
  };
  for (const auto& s : kSigns)
    if (s.in == c) return Pair(s.a, s.b);
  return std::string(1, char(c));
}

}  // namespace

std::string FullWidthChar(uint8_t c, uint16_t charSet) {
  if (charSet == 1) {
    if (c == 0x20) return Pair(0xA1, 0xA1);
    // Adding 0x80 turns 0x41 into A3 C1. The space has its own case above because the sum would
    // give A3 A0, just before the run that starts at A3 A1.
    if (c >= 0x21 && c <= 0x7E) return Pair(0xA3, uint8_t(c + 0x80));
    return std::string(1, char(c));
  }
  if (charSet == 2) {
    if (c >= 0x30 && c <= 0x39) return Pair(0xA2, uint8_t(c + 0x7F));
    if (c >= 0x41 && c <= 0x5A) return Pair(0xA2, uint8_t(c + 0x8E));
    // Lower case splits after 0x76: 0x76 + 0x88 is 0xFE, the last second byte of the row, so 0x77
    // goes on in row A3 at 0x77 - 0x37 = 0x40.
    if (c >= 0x61 && c <= 0x76) return Pair(0xA2, uint8_t(c + 0x88));
    if (c >= 0x77 && c <= 0x7A) return Pair(0xA3, uint8_t(c - 0x37));
    if (c < 0x20 || c >= 0x80) return std::string(1, char(c));
    return Big5Sign(c);
  }
  return std::string(1, char(c));
}

StoreEditModel::StoreEditModel(const CStoreRec& rec, uint16_t scaleType, uint16_t charSet,
                               std::vector<ScaleFontChoice> fonts)
    : charSet_(charSet),
      maxChars_(scaleType == CScaleSettings::kThailand ? 46 : 96),
      fonts_(std::move(fonts)) {
  SetName(rec.GetName());
  SetAddress(rec.GetAddress());
  auto indexOf = [&](uint8_t code) {
    for (size_t i = 0; i < fonts_.size(); ++i)
      if (fonts_[i].code == code) return int(i);
    // A code that is not in the list selects entry 0, whose code ApplyTo then writes unless the
    // list is empty.
    return 0;
  };
  nameFont = indexOf(rec.GetNameFont());
  addrFont = indexOf(rec.GetAddrFont());
}

size_t StoreEditModel::Fit(std::string_view t) const {
  return PageOf(charSet_).FitBytes(t, maxChars_);
}
void StoreEditModel::SetName(std::string_view t) {
  name_ = std::string(t.substr(0, Fit(t)));
}
void StoreEditModel::SetAddress(std::string_view t) {
  address_ = std::string(t.substr(0, Fit(t)));
}

bool StoreEditModel::HasAscii(std::string_view t) const {
  if (charSet_ != 1 && charSet_ != 2) return false;
  const framework::CodePage cp = PageOf(charSet_);
  const uint8_t limit = charSet_ == 1 ? 0xA0 : 0x80;
  // Stepping by whole characters tests first bytes only; a Big5 second byte may be as low as 0x40
  // and would pass for ASCII.
  for (size_t i = 0; i < t.size(); i += cp.CharLength(t, i))
    if (uint8_t(t[i]) < limit) return true;
  return false;
}

std::string StoreEditModel::ToFullWidth(std::string_view t) const {
  const framework::CodePage cp = PageOf(charSet_);
  std::string out;
  for (size_t i = 0; i < t.size();) {
    size_t len = cp.CharLength(t, i);
    if (len == 1)
      out += FullWidthChar(uint8_t(t[i]), charSet_);
    else
      out.append(t.substr(i, len));
    i += len;
  }
  return out;
}

StoreEditModel::OkResult StoreEditModel::OnOK() {
  if (HasAscii(name_) || HasAscii(address_)) {
    // Conversion can double the byte count, so the texts go through the setters to be cut to the
    // limit again.
    SetName(ToFullWidth(name_));
    SetAddress(ToFullWidth(address_));
    return OkResult::ConvertedKeepOpen;
  }
  return OkResult::Accepted;
}

void StoreEditModel::ApplyTo(CStoreRec& rec) const {
  rec.SetName(name_);
  rec.SetAddress(address_);
  // The cast turns a negative index into a huge number, so one test covers no selection and an
  // empty list alike, and the record's code stays.
  if (size_t(nameFont) < fonts_.size()) rec.SetNameFont(fonts_[size_t(nameFont)].code);
  if (size_t(addrFont) < fonts_.size()) rec.SetAddrFont(fonts_[size_t(addrFont)].code);
}

}  // namespace datamanager

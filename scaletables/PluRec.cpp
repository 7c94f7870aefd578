#include "scaletables/PluRec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "scaletables/FieldBytes.h"

namespace scaletables {

std::string CPluRec::GetName() const {
  return GetFieldText(data_, kName, kNameSize);
}
void CPluRec::SetName(std::string_view name) {
  SetFieldText(data_, kName, kNameSize, name);
}

std::string CPluRec::GetPosCode() const {
  return GetFieldText(data_, kPosCode, kPosCodeSize);
}
void CPluRec::SetPosCode(std::string_view digits) {
  // Fourteen bytes of digits; NUL-terminated only when shorter.
  size_t n = std::min(digits.size(), kPosCodeSize);
  std::memset(data_.data() + kPosCode, 0, kPosCodeSize);
  std::memcpy(data_.data() + kPosCode, digits.data(), n);
}

std::string_view CPluRec::GetDesc() const {
  size_t n = FieldTextLength(data_, kDesc, kMaxDescLength);
  return std::string_view(reinterpret_cast<const char*>(data_.data() + kDesc), n);
}

void CPluRec::ResetData() {
  ResetData({});
}

void CPluRec::ResetData(std::string_view desc) {
  // The bytes behind the text's terminator are kept zero by SetDesc.
  std::fill_n(data_.data(), kDesc, uint8_t(0));
  SetDesc(desc);
  data_[kCapacity - 2] = data_[kCapacity - 1] = 0;
}

void CPluRec::SetDesc(std::string_view text) {
  const size_t old = GetDescLength();
  const size_t n = std::min(text.size(), kMaxDescLength);
  uint8_t* d = data_.data() + kDesc;
  if (n > 0) std::memcpy(d, text.data(), n);
  // Clears the terminator, the padding up to the used size and whatever
  // the old text left behind it.
  const size_t end =
      std::min(kDescSize, std::max(old + 1, ((kDesc + n + 1 + 3) & ~size_t(3)) - kDesc));
  std::memset(d + n, 0, end - n);
}

uint32_t CPluRec::GetUsedSize() const {
  return uint32_t((kDesc + GetDescLength() + 1 + 3) & ~size_t(3));
}

void CPluRec::MakeName(const framework::CodePage& cp) {
  if (!cp.IsDoubleByte()) {
    // The text's NUL is below 0x20, so the walk ends at the text's end too;
    // a text shorter than two bytes gives no name.
    const uint8_t* first = data_.data() + kDesc + 2;
    size_t n = 0;
    if (first[-2] != 0 && first[-1] != 0) {
      // Eight bytes at a time: the lowest byte flagged below 0x20 is the
      // first one (a borrow only runs upwards from a flagged byte).
      static_assert(kDesc + 2 + 32 <= kCapacity);
      constexpr uint64_t kOnes = 0x0101010101010101ull;
      for (; n < 32; n += 8) {
        uint64_t w;
        std::memcpy(&w, first + n, 8);
        if (const uint64_t low = (w - kOnes * 0x20) & ~w & (kOnes * 0x80)) {
          n += size_t(std::countr_zero(low)) / 8;
          break;
        }
      }
      n = std::min(n, kNameSize - 1);
    }
    uint8_t* name = data_.data() + kName;
    std::memcpy(name, first, n);
    std::memset(name + n, 0, kNameSize - n);
    return;
  }
  std::string_view desc = GetDesc();
  std::string name;
  if (desc.size() >= 2) {
    const char* end = desc.data() + desc.size();
    const char* p = desc.data() + 2;
    while (p < end) {
      if (uint8_t(*p) < 0x20) break;
      size_t len = cp.CharLength(p, end);
      // A double-byte character with a control trail byte is not a character.
      if (len == 2 && uint8_t(p[1]) < 0x20) break;
      if (name.size() + len > kNameSize - 1) break;
      name.append(p, len);
      p += len;
    }
  }
  SetName(name);
}

size_t CPluRec::GetDescLine(size_t pos, std::string& out, size_t maxBytes,
                            const framework::CodePage& cp) const {
  out.clear();
  std::string_view desc = GetDesc();
  if (maxBytes == 0 || pos + 1 >= desc.size()) return 0;
  const char* end = desc.data() + desc.size();
  const char* p = desc.data() + pos + 2;
  while (p < end && uint8_t(*p) >= 0x20) {
    size_t len = cp.CharLength(p, end);
    if (len == 2 && uint8_t(p[1]) < 0x20) len = 1;
    if (out.size() + len > maxBytes) {
      // Cut: pass over the rest of this line so the caller's next call
      // reads the following one.
      while (p < end && uint8_t(*p) >= 0x20) ++p;
      break;
    }
    out.append(p, len);
    p += len;
  }
  return p < end ? size_t(p - desc.data()) : 0;
}

int CPluRec::CountDescLines() const {
  std::string_view desc = GetDesc();
  int lines = 0;
  for (size_t i = 0; i < desc.size(); ++i) {
    if (desc[i] != 0x0D) continue;
    ++lines;
    if (i + 1 < desc.size()) ++i;  // the font byte; desc holds no NUL
  }
  return lines;
}

}  // namespace scaletables

/*
 * Reads and writes the fields of a message at fixed offsets in one byte array. The text is a run
 * of lines, each starting with 0x0D and a font code, and the line walkers and MakeNameFromText
 * depend on that form. A caller walks the lines by passing GetLine the position it last returned,
 * until it gets 0.
 */
#include "datamanager/MessageRec.h"

#include <cstdio>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/FieldBytes.h"

namespace datamanager {

void CMessageRec::SetLabelWidth(uint16_t mm) {
  SetLe(data_, kLabelWidth, 2, mm);
}

std::string CMessageRec::GetName() const {
  return GetFieldText(data_, kName, kMaxNameLength + 1);
}

void CMessageRec::SetName(std::string_view name, const framework::CodePage& cp) {
  name = name.substr(0, cp.FitBytes(name, kMaxNameLength));
  SetFieldText(data_, kName, kNameSize, name);
}

// The view points into the record, so it follows later changes of the text and must not outlive
// the record.
std::string_view CMessageRec::GetText() const {
  return std::string_view(reinterpret_cast<const char*>(data_.data() + kDesc),
                          FieldTextLength(data_, kDesc, kMaxTextLength));
}

void CMessageRec::SetText(std::string_view text) {
  SetFieldText(data_, kDesc, kMaxTextLength + 1, text);
}

void CMessageRec::MakeNameFromText() {
  std::string_view t = GetText();
  size_t n = 0;
  // For 0x0D, a font code, "Milk" and another 0x0D, n stops at 4 and the name is "Milk". Two bytes
  // or fewer give an empty name.
  if (t.size() > 2)
    while (2 + n < t.size() && n < kMaxNameLength && uint8_t(t[2 + n]) >= 0x20) ++n;
  SetFieldText(data_, kName, kNameSize, t.size() > 2 ? t.substr(2, n) : std::string_view());
}

size_t CMessageRec::GetUsedSize() const {
  // Ten text bytes give 64 + 10 + 1 = 75, rounded up to 76.
  return (kDesc + GetText().size() + 1 + 3) & ~size_t(3);
}

std::string CMessageRec::GetListLine(uint32_t number, int numberWidth,
                                     const framework::CodePage& cp) const {
  // The width only pads: number 7 prints as "07" by default and "0007" at width 4, while 123 is
  // never cut.
  int digits = (numberWidth >= 3 && numberWidth <= 5) ? numberWidth : 2;
  char head[32];
  std::snprintf(head, sizeof head, "%0*lu ", digits, static_cast<unsigned long>(number));
  std::string name = GetName();
  return head + name.substr(0, cp.FitBytes(name, kMaxNameLength));
}

int CMessageRec::GetLineCount() const {
  std::string_view t = GetText();
  int lines = 0;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == 0x0D) {
      ++lines;
      // Skips the font code, which could itself be 0x0D and count as a line.
      if (i + 1 < t.size()) ++i;
    }
  return lines;
}

size_t CMessageRec::GetLine(size_t pos, std::string& out, size_t capacity, uint8_t& font,
                            const framework::CodePage& cp) const {
  out.clear();
  font = 0;
  std::string_view t = GetText();
  if (capacity == 0 || pos + 1 >= t.size()) return 0;
  font = uint8_t(t[pos + 1]);
  const char* end = t.data() + t.size();
  const char* p = t.data() + pos + 2;
  while (p < end && uint8_t(*p) >= 0x20) {
    size_t len = cp.CharLength(p, end);
    // A control byte cannot be the second half of a character; taking it as one would run past the
    // line's end.
    if (len == 2 && uint8_t(p[1]) < 0x20) len = 1;
    // The character that does not fit is left out whole, and the rest of the line is skipped to
    // find the next one.
    if (out.size() + len > capacity) {
      while (p < end && uint8_t(*p) >= 0x20) ++p;
      break;
    }
    out.append(p, len);
    p += len;
  }
  return p < end ? size_t(p - t.data()) : 0;
}

}  // namespace datamanager

#pragma once
// Small multibyte-safe text operations the data manager's windows and tables
// share. Texts are bytes in the data manager's code page.
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/AsciiText.h"
#include "framework/CodePage.h"

namespace datamanager {

// A second '&' after every '&', so the text shows literally in a control.
std::string DoubleAmpersands(std::string_view text, const framework::CodePage& cp);
using framework::ToUpperAscii;
// The longest leading part of whole characters within n bytes.
std::string MbcsLeftData(std::string_view text, size_t n, const framework::CodePage& cp);
// Offset of the last single-byte character equal to c, or 0 when none (a
// match at 0 and no match look alike: callers test the byte at the result).
size_t ReverseFindByte(std::string_view text, char c, const framework::CodePage& cp);
// The part after the last backslash, or the whole path.
std::string FileNameOfPath(std::string_view path, const framework::CodePage& cp);

}  // namespace datamanager

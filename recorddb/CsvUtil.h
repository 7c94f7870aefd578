#pragma once
// Readers of comma-separated fields in received or typed data. Both are
// bounded by the text they are given (a NUL inside it also ends it) and never
// read past it; each call moves the position on, so a loop that calls them
// until the position reaches the end always finishes.
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/CodePage.h"

namespace recorddb {

// Reads the field from pos to the next comma as a decimal int and moves pos
// past the comma (or to the end). True when the field starts with a number
// that fits an int (leading blanks and a sign allowed; what follows the
// digits is ignored).
bool NextCsvInt(std::string_view text, int& value, size_t& pos);

// Reads the next field when it is in double quotes: true with its text (at
// most maximum bytes, not splitting a character) and pos moved past the next
// comma after the closing quote. An unquoted field (or one that reaches
// maximum bytes before a quote) is skipped: false, pos past its comma. A
// quote without its closing quote: false, pos at the end.
bool NextCsvText(std::string_view text, std::string& out, size_t& pos, int maximum,
                 framework::CodePage cp = framework::CodePage());

}  // namespace recorddb

#pragma once
// The wildcard search of the PLU lists: '*' any run of characters, '?' one
// character, anything else itself; name bytes below 0x80 compare in upper
// case. The match backtracks, so "*AAB" finds "AAAB".
#include <string>
#include <string_view>

#include "framework/CodePage.h"

namespace scaletables {

// The pattern FindByName uses: a '*' appended when it is empty or does not
// end with one, so a plain text matches the names that begin with it.
std::string PreparePluPattern(std::string_view pattern);

bool MatchPluName(std::string_view name, std::string_view pattern, const framework::CodePage& cp);

}  // namespace scaletables

#pragma once
// Splits a price-list line in place into its fields: separators outside
// double quotes end a field, a field that begins with a quote loses its
// closing quote, blanks after a separator are skipped, and double-byte
// characters are never split. Lines beginning with ';', '*' or "//" are
// comments.
#include <vector>

#include "framework/CodePage.h"

namespace datamanager {

// False for a comment line. Otherwise cuts line (NUL-terminated) in place and
// fills fields with pointers into it.
bool SplitCsvFields(char* line, std::vector<char*>& fields, bool commasSeparate,
                    const framework::CodePage& codePage = framework::CodePage());

}  // namespace datamanager

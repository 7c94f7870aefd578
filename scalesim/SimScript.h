#pragma once
// The records a sending scale plays, read from a text file: one record a
// line, "<letter> <hex bytes>", the letter the data kind's command letter;
// blank lines and lines starting with '#' are passed over. A line that
// cannot be a whole record is refused with the file, the line and what is
// wrong: no single letter, no bytes, a character that is not a hex digit, an
// odd number of digits, or a PLU or message record shorter or longer than
// the text length it gives.
#include <string>
#include <vector>

#include "scalesim/SimScale.h"

namespace scalesim {

// False with error set to "FILE:LINE: what is wrong" (or "cannot read FILE").
bool LoadSimScript(const std::string& path, std::vector<SimKind>& script, std::string& error);
// The same on text already read; name stands for the file in messages.
bool ParseSimScript(const std::string& text, const std::string& name, std::vector<SimKind>& script,
                    std::string& error);

}  // namespace scalesim

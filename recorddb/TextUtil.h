#pragma once
// Text helpers that walk whole characters of the text's code page, so that a
// double-byte character is never split and a trail byte is never taken for
// the single-byte character it equals. A text ends at its first NUL or at the
// end of the view, whichever comes first; a lead byte at the very end counts
// as one character of its own.
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/CodePage.h"

namespace recorddb {

// The two-byte mark in a label text where a field title is put in.
inline constexpr std::string_view kTitleMark = "\x81\xC0";
inline constexpr size_t kExpandedTitleMax = 256;

// The text up to its first NUL.
std::string_view CutAtNul(std::string_view text);

// The longest leading part made of whole characters that has at most n bytes.
std::string MbcsLeft(std::string_view text, size_t n,
                     framework::CodePage cp = framework::CodePage());

// Byte position of the last single-byte character equal to ch, or npos.
size_t MbcsReverseFind(std::string_view text, char ch,
                       framework::CodePage cp = framework::CodePage());

// The text with every title mark replaced by title; at most 256 bytes, cut
// before a character that would not fit whole.
std::string ExpandTitleMarks(std::string_view text, std::string_view title,
                             framework::CodePage cp = framework::CodePage());

}  // namespace recorddb

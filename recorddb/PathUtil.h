#pragma once
// Helpers for paths as they are stored and shown: byte strings in the code
// page, with either '\' or '/' as the separator. Every walk steps over whole
// characters, so a double-byte character whose trail byte is 0x5C is not
// taken for a separator.
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/CodePage.h"

namespace recorddb {

// True when the file system reports a status for the path (any kind of file).
bool FileExists(std::string_view storedPath);

// A display form of the path of at most n bytes: the path itself when it
// fits; else its head, "..." and the file part; else "..." and its tail.
std::string AbbreviatePath(std::string_view path, size_t n,
                           framework::CodePage cp = framework::CodePage());

// The part after the last separator; the whole path when there is no
// separator after its first byte.
std::string PathFileName(std::string_view path, framework::CodePage cp = framework::CodePage());

// The part up to and including the last separator; empty when there is no
// separator after the first byte.
std::string PathFolder(std::string_view path, framework::CodePage cp = framework::CodePage());

}  // namespace recorddb

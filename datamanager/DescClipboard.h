#pragma once
// The two clipboard forms of label text: the private "CZentaDescField"
// block (line records of run records and an end record with the line's font
// index, every record 4-aligned) and plain text (CR LF after each line, a
// NUL at the end). Blocks from another process are checked before use: the
// line count, every run's NUL, every end record inside the block and the
// font indexes; a block that fails is refused whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "datamanager/DescText.h"

namespace datamanager {

inline constexpr const char* kDescFieldFormat = "CZentaDescField";

struct DescClipLine {
  uint16_t fontIndex = 0;
  DescRuns runs;
};

struct DescClipBlocks {
  std::vector<uint8_t> privateBlock;
  std::vector<uint8_t> plainText;  // with its NUL
};

DescClipBlocks WriteDescClipboard(const std::vector<DescClipLine>& lines);

struct DescPasted {
  std::vector<DescClipLine> lines;
  size_t textLength = 0;
};

// Reads the private block; nullopt for a block that is malformed. Font
// indexes outside the font list become defaultFont. Control bytes (below
// 0x20) are dropped; single-byte characters turn full width in GB and Big5
// modes.
std::optional<DescPasted> ReadDescPrivate(std::span<const uint8_t> block, const DescEnv& env,
                                          uint16_t defaultFont);
// Reads plain text: each run of control bytes separates two lines, empty
// lines disappear; at most 2044 bytes of the text are taken.
DescPasted ReadDescPlain(std::span<const uint8_t> text, const DescEnv& env, uint16_t fontIndex,
                         const CDescRun& flagsFrom);

}  // namespace datamanager

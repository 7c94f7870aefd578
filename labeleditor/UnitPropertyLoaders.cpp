/*
 * Fills a property with numbered values read from a memory image or a text file. LoadLogos and
 * LoadTexts choose a loader by filter or by looking at the file; the loader checks the file,
 * empties the property with Reset and then stores values numbered from 0. The order matters: a
 * failure reported through Fail comes before Reset, so the property keeps its old values. Logos
 * pass through StoreLogo, and texts from memory images through EntrySplitter.
 */
#include "labeleditor/UnitPropertyLoaders.h"

#include <cstdio>
#include <memory>
#include <string>

#include "labeleditor/EditTexts.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/GenSetup.h"
#include "labelmodel/LabProp.h"
#include "netlink/EpromLogoImage.h"
#include "netlink/IntelHexFile.h"

namespace labeleditor {

using labelmodel::CLabProp;
using labelmodel::CPropValue;

namespace {

constexpr uint32_t kMaxValueNumber = 0xFFFF;
constexpr size_t kMaxEntry = 127;

struct FileCloser {
  // unique_ptr calls this only for a non-null pointer, so a file that failed to open is never
  // closed.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenRead(const std::filesystem::path& path) { return File(std::fopen(path.c_str(), "rb")); }

// Leaves the file at its start again; negative when the size can't be told, which callers test
// before comparing it as unsigned.
long long FileSize(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return size;
}

void Reset(CLabProp& prop) {
  prop.RemoveAllValues();
  prop.m_Default = 0;
}

LoadResult Fail(uint32_t id) {
  LoadResult r;
  r.messageId = id;
  return r;
}

// Each plane of an image becomes one bitmap value "Logo n"; false once the
// numbers are used up.
bool StoreLogo(const netlink::CEpromLogoImage& img, const MemoryLayout& m, uint32_t& n, CLabProp& prop,
               LoadResult& r) {
  // The planes lie one after another in the image bytes: with 100 bytes to a plane, plane 2 starts
  // at byte 200.
  const uint64_t plane = img.GetPlaneSize();
  for (uint16_t p = 0; p < img.Planes(); ++p) {
    if (n > kMaxValueNumber) return false;
    auto v = std::make_unique<labelmodel::CBmpValue>();
    v->m_Value = static_cast<uint16_t>(n);
    v->m_Meaning = "Logo " + std::to_string(n);
    const uint64_t start = plane * p;
    const auto& bytes = img.Image();
    // The range is tested first because subspan past the end is undefined; && keeps it from being
    // evaluated then.
    bool ok = start + plane <= bytes.size() &&
              v->m_Image.CreateFromScaleImage(img.Width(), img.Height(), m.rowScan,
                                              std::span(bytes).subspan(static_cast<size_t>(start),
                                                                       static_cast<size_t>(plane)));
    ok = ok && v->m_RotatedImage.Rotate90(v->m_Image);
    // A plane that does not decode is still stored and still takes its number, so the logos after
    // it keep theirs.
    if (!ok) r.warnings.push_back(kMsgLogoDecode);
    // Read before the call below: v may already be moved from when the other argument is
    // evaluated.
    const uint16_t key = v->m_Value;
    prop.m_Values.SetAt(key, std::move(v));
    ++r.values;
    ++n;
  }
  return true;
}

// Splits bytes into entries ending at a byte below 32 (or at the end), up to
// 127 bytes each; characters that do not print are shown as blanks. The
// first empty entry ends the list.
class EntrySplitter {
 public:
  EntrySplitter(CLabProp& prop, LoadResult& r, bool highAsBlank) : prop_(prop), r_(r), high_(highAsBlank) {}
  // False when the list has ended.
  bool Feed(uint8_t b) {
    if (done_) return false;
    // The bytes "AB", 0, "CD", 0, 0 give value 0 "AB" and value 1 "CD"; the last 0 finds no text
    // collected and ends the list.
    if (b < 32) return End();
    cur_ += (b == 127 || (high_ && b >= 128)) ? ' ' : static_cast<char>(b);
    if (cur_.size() >= kMaxEntry) return End();
    return true;
  }
  // Stores an entry that the input broke off before its end byte, then closes the splitter to
  // further bytes.
  void Finish() {
    if (!done_ && !cur_.empty()) End();
    done_ = true;
  }
  bool done() const { return done_; }

 private:
  bool End() {
    if (cur_.empty() || n_ > kMaxValueNumber) {
      done_ = true;
      return false;
    }
    prop_.m_Values.SetAt(static_cast<uint16_t>(n_), std::make_unique<CPropValue>(cur_, static_cast<uint16_t>(n_)));
    ++r_.values;
    ++n_;
    cur_.clear();
    return true;
  }
  CLabProp& prop_;
  LoadResult& r_;
  bool high_;
  std::string cur_;
  uint32_t n_ = 0;
  bool done_ = false;
};

}  // namespace

MemoryLayout MemoryLayout::From(const labelmodel::CGenSetup& gen) {
  MemoryLayout m;
  m.logoOffset = gen.m_LogoAreaOffset;
  m.logoSize = gen.m_LogoAreaSize;
  m.textOffset = gen.m_TextAreaOffset;
  m.rowScan = !gen.m_LogoType;
  return m;
}

bool IsIntelHexFile(const std::filesystem::path& path) {
  netlink::CIntelHexFile f;
  return f.Open(path) && f.IsValidFile();
}

// ---------------------------------------------------------------- logos

LoadResult LoadLogosFromBin(const std::filesystem::path& path, const MemoryLayout& m, CLabProp& prop) {
  File f = OpenRead(path);
  if (!f) return Fail(kMsgOpenFile);
  const long long size = FileSize(f.get());
  // Added in 64 bits so that the sum can't wrap. With the default layout it is 0xC0000 + 0x3FFDF =
  // 0xFFFDF, so a shorter file is refused.
  const uint64_t areaEnd = static_cast<uint64_t>(m.logoOffset) + m.logoSize;
  if (size < 0 || static_cast<uint64_t>(size) < areaEnd) return Fail(kMsgNotEprom);
  Reset(prop);
  LoadResult r;
  r.ok = true;
  if (std::fseek(f.get(), static_cast<long>(m.logoOffset), SEEK_SET) != 0) return r;
  uint32_t n = 0;
  for (;;) {
    netlink::CEpromLogoImage img;
    if (!img.ReadFromFile(f.get())) break;
    // An image that runs past the logo area is not one of its logos.
    const long pos = std::ftell(f.get());
    // The position after reading is the image's end; an image ending exactly at areaEnd is kept.
    if (pos < 0 || static_cast<uint64_t>(pos) > areaEnd) break;
    if (!StoreLogo(img, m, n, prop, r)) break;
  }
  return r;
}

LoadResult LoadLogosFromHex(const std::filesystem::path& path, const MemoryLayout& m, CLabProp& prop) {
  netlink::CIntelHexFile f;
  if (!f.Open(path)) return Fail(kMsgOpenFile);
  if (!f.SkipToAddress(m.logoOffset)) return Fail(kMsgBitmapLoad);
  netlink::CEpromLogoImage first;
  // The first logo is read before Reset, so a file without one at the offset leaves the property
  // untouched.
  if (!first.ReadFromHex(f)) return Fail(kMsgBitmapLoad);
  Reset(prop);
  LoadResult r;
  r.ok = true;
  uint32_t n = 0;
  // Bytes of the logo area taken so far: header and planes of each image.
  uint64_t used = 16 + first.Image().size();
  if (used > m.logoSize || !StoreLogo(first, m, n, prop, r)) return r;
  for (;;) {
    netlink::CEpromLogoImage img;
    if (!img.ReadFromHex(f)) break;
    // With a logo area of 200 bytes, a first image of 100 bytes takes 116; a second one would
    // bring the total to 232 and is dropped.
    used += 16 + img.Image().size();
    if (used > m.logoSize) break;
    if (!StoreLogo(img, m, n, prop, r)) break;
  }
  return r;
}

LoadResult LoadLogos(const std::filesystem::path& path, int filter, const MemoryLayout& m, CLabProp& prop) {
  // Filters 1 and 2 are taken at their word without looking at the content; other values test the
  // file first, and the chosen loader then opens it anew.
  const bool hex = filter == 2 || (filter != 1 && IsIntelHexFile(path));
  return hex ? LoadLogosFromHex(path, m, prop) : LoadLogosFromBin(path, m, prop);
}

// ---------------------------------------------------------------- texts

LoadResult LoadTextsFromTextFile(const std::filesystem::path& path, CLabProp& prop) {
  File f = OpenRead(path);
  if (!f) return Fail(kMsgOpenFile);
  Reset(prop);
  LoadResult r;
  r.ok = true;
  // Lines are runs of bytes above 31; a byte of 31 or below ends one, and a
  // second such byte right after it belongs to the same line end (CR LF).
  // The whole file is read, so a last line without its end is kept too.
  std::string line;
  uint32_t lineNo = 0;
  bool stop = false;
  // An empty line stores nothing but uses up its number: "A", an empty line and "B", each ended by
  // CR LF, give the values 0 "A" and 2 "B".
  auto endLine = [&] {
    if (!line.empty()) {
      if (lineNo > kMaxValueNumber) {
        stop = true;
        return;
      }
      prop.m_Values.SetAt(static_cast<uint16_t>(lineNo),
                          std::make_unique<CPropValue>(line, static_cast<uint16_t>(lineNo)));
      ++r.values;
    }
    line.clear();
    ++lineNo;
  };
  std::vector<uint8_t> buf(2048);
  // Kept across reads, so a CR LF split between two buffers still counts as one line end.
  bool pendingEnd = false;  // the last byte ended a line
  while (!stop) {
    const size_t got = std::fread(buf.data(), 1, buf.size(), f.get());
    if (got == 0) break;
    for (size_t i = 0; i < got && !stop; ++i) {
      const uint8_t b = buf[i];
      if (b > 31) {
        pendingEnd = false;
        line += static_cast<char>(b);
        continue;
      }
      if (pendingEnd) {
        pendingEnd = false;  // the second byte of CR LF
        continue;
      }
      endLine();
      pendingEnd = true;
    }
  }
  if (!stop && !line.empty()) endLine();
  return r;
}

LoadResult LoadTextsFromBin(const std::filesystem::path& path, const MemoryLayout& m, CLabProp& prop) {
  File f = OpenRead(path);
  if (!f) return Fail(kMsgOpenFile);
  const long long size = FileSize(f.get());
  // At least one byte must lie at the text offset, so a file exactly that long is refused too.
  if (size < 0 || static_cast<uint64_t>(size) <= m.textOffset) return Fail(kMsgNotEprom);
  Reset(prop);
  LoadResult r;
  r.ok = true;
  if (std::fseek(f.get(), static_cast<long>(m.textOffset), SEEK_SET) != 0) return r;
  // Bytes of 128 and above are kept as they are here; the HEX loader has them turned into blanks.
  EntrySplitter split(prop, r, false);
  std::vector<uint8_t> buf(4096);
  while (!split.done()) {
    const size_t got = std::fread(buf.data(), 1, buf.size(), f.get());
    if (got == 0) break;
    for (size_t i = 0; i < got && split.Feed(buf[i]); ++i) {
    }
  }
  split.Finish();
  return r;
}

LoadResult LoadTextsFromHex(const std::filesystem::path& path, const MemoryLayout& m, CLabProp& prop) {
  netlink::CIntelHexFile f;
  if (!f.Open(path)) return Fail(kMsgOpenFile);
  if (!f.SkipToAddress(m.textOffset)) return Fail(kMsgNoTextStart);
  // The record that reaches the offset must be there to start from.
  uint8_t data[16];
  size_t n = 0;
  if (!f.ReadData(data, n)) return Fail(kMsgNoTextStart);
  Reset(prop);
  LoadResult r;
  r.ok = true;
  EntrySplitter split(prop, r, true);
  // The first record is already in data, so it is split before the next one is read.
  do {
    for (size_t i = 0; i < n && split.Feed(data[i]); ++i) {
    }
  } while (!split.done() && f.ReadData(data, n));
  split.Finish();
  return r;
}

LoadResult LoadTexts(const std::filesystem::path& path, int filter, const MemoryLayout& m, CLabProp& prop) {
  switch (filter) {
    case 1: return LoadTextsFromTextFile(path, prop);
    case 2: return LoadTextsFromBin(path, m, prop);
    case 3: return LoadTextsFromHex(path, m, prop);
    default: break;
  }
  if (IsIntelHexFile(path)) return LoadTextsFromHex(path, m, prop);
  File f = OpenRead(path);
  if (!f) return Fail(kMsgOpenFile);
  const long long size = FileSize(f.get());
  // Closed here because the loader opens the file again by its path.
  f.reset();
  // With a text offset of 0 no file is shorter, so whatever is not HEX goes to the binary loader.
  if (size >= 0 && static_cast<uint64_t>(size) < m.textOffset) return LoadTextsFromTextFile(path, prop);
  return LoadTextsFromBin(path, m, prop);
}

}  // namespace labeleditor

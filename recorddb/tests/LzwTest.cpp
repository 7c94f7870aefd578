#include "recorddb/Lzw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace recorddb {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Compressed(const Bytes& in) {
  CLzw lzw;
  Bytes out(CLzw::MaxCompressedSize(in.size()));
  size_t n = 0;
  EXPECT_TRUE(lzw.Compress(in, out, n));
  out.resize(n);
  return out;
}

// The 14-bit codes of a stream, read independently of the codec.
std::vector<unsigned> Codes(const Bytes& s) {
  std::vector<unsigned> codes;
  for (size_t bit = 0; bit + 14 <= s.size() * 8; bit += 14) {
    unsigned c = 0;
    for (size_t k = 0; k < 14; ++k) c = (c << 1) | ((s[(bit + k) / 8] >> (7 - (bit + k) % 8)) & 1);
    codes.push_back(c);
  }
  return codes;
}

Bytes Stream(const std::vector<unsigned>& codes) {
  Bytes s((codes.size() * 14 + 7) / 8);
  size_t bit = 0;
  for (unsigned c : codes)
    for (int k = 13; k >= 0; --k, ++bit)
      if ((c >> k) & 1) s[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
  return s;
}

// The coding written the plain way: an 18041-slot table probed with
// index = (c << 6) ^ prefix and step 18041 - index, as the stored logos were
// made. The codec must produce the same stream however it looks entries up.
Bytes ReferenceCompress(const Bytes& in) {
  constexpr int kSize = 18041;
  std::vector<uint16_t> code(kSize, 0xFFFF), prefix(kSize);
  std::vector<uint8_t> ch(kSize);
  auto find = [&](unsigned p, unsigned c) {
    int index = static_cast<int>((c << 6) ^ p);
    const int step = index == 0 ? 1 : kSize - index;
    for (;;) {
      if (code[index] == 0xFFFF || (prefix[index] == p && ch[index] == c)) return index;
      index -= step;
      if (index < 0) index += kSize;
    }
  };
  std::vector<unsigned> codes;
  unsigned next = 256, current = in[0];
  for (size_t i = 1; i < in.size(); ++i) {
    const unsigned c = in[i];
    const int slot = find(current, c);
    if (code[slot] != 0xFFFF) {
      current = code[slot];
      continue;
    }
    if (next <= 16382) {
      code[slot] = static_cast<uint16_t>(next++);
      prefix[slot] = static_cast<uint16_t>(current);
      ch[slot] = static_cast<uint8_t>(c);
    }
    codes.push_back(current);
    current = c;
  }
  codes.push_back(current);
  codes.push_back(0x3FFF);
  codes.push_back(0);
  Bytes s(codes.size() * 14 / 8);  // whole bytes only
  size_t bit = 0;
  for (unsigned c : codes)
    for (int k = 13; k >= 0; --k, ++bit)
      if (((c >> k) & 1) && bit / 8 < s.size())
        s[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
  return s;
}

Bytes Random(size_t n, unsigned seed, unsigned alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng() % alphabet);
  return b;
}

// A 1-bit bitmap file image the size of a logo: header, palette, white rows
// with a few black strokes.
Bytes MostlyWhiteBitmap(size_t size) {
  Bytes b(size, 0xFF);
  for (size_t i = 0; i < 62; ++i) b[i] = static_cast<uint8_t>(i * 7);
  b[0] = 'B';
  b[1] = 'M';
  std::mt19937 rng(7);
  for (size_t row = 62; row + 64 < size; row += 64)
    if (rng() % 3 == 0) b[row + rng() % 64] = static_cast<uint8_t>(rng());
  return b;
}

TEST(LzwTest, SingleByteIsThreeCodesInFiveBytes) {
  EXPECT_EQ(Compressed({'A'}), (Bytes{0x01, 0x07, 0xFF, 0xF0, 0x00}));
}

TEST(LzwTest, CodeLayoutOfRepeatingPattern) {
  Bytes in{'A', 'B', 'A', 'B', 'A', 'B', 'A'};
  Bytes s = Compressed(in);
  std::vector<unsigned> codes = Codes(s);
  codes.resize(6);
  EXPECT_EQ(codes, (std::vector<unsigned>{'A', 'B', 256, 258, 0x3FFF, 0}));
  // 258 arrives before the expander has defined it.
  CLzw lzw;
  Bytes out(7);
  size_t n = 0;
  ASSERT_TRUE(lzw.Expand(s, out, n));
  EXPECT_EQ(out, in);
}

TEST(LzwTest, RoundTrips) {
  struct Case {
    std::string name;
    Bytes data;
  };
  const std::vector<Case> cases = {
      {"one byte", {0x42}},
      {"two bytes", {0x00, 0xFF}},
      {"random 1000", Random(1000, 1)},
      {"random 64K", Random(65536, 2)},
      {"mostly white bitmap", MostlyWhiteBitmap(65536)},
      {"run of one byte", Bytes(300000, 0x00)},
      // Small alphabets fill the dictionary quickly and keep matching long
      // after it is full.
      {"fills dictionary", Random(400000, 3, 4)},
      {"random 300K", Random(300000, 4)},
  };
  CLzw lzw;  // one object for all: nothing may carry over between calls
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes s(CLzw::MaxCompressedSize(c.data.size()));
    size_t n = 0;
    ASSERT_TRUE(lzw.Compress(c.data, s, n));
    s.resize(n);
    EXPECT_TRUE(s == ReferenceCompress(c.data));
    Bytes out(c.data.size());
    size_t m = 0;
    ASSERT_TRUE(lzw.Expand(s, out, m));
    EXPECT_EQ(m, c.data.size());
    EXPECT_TRUE(out == c.data);
  }
  EXPECT_LT(Compressed(MostlyWhiteBitmap(65536)).size(), 8000u);
}

TEST(LzwTest, OutputBoundsAreExact) {
  const Bytes data = MostlyWhiteBitmap(20000);
  const Bytes s = Compressed(data);
  CLzw lzw;
  size_t n = 0;

  // The coding keeps 8 bytes of room before its last three codes: the least
  // capacity is what the codes before them fill, plus 8. One byte less fails
  // although the stream itself would still fit.
  const std::vector<unsigned> codes = Codes(s);
  const size_t beforeLast = static_cast<size_t>(
      std::find(codes.begin(), codes.end(), 0x3FFFu) - codes.begin() - 1);
  const size_t least = beforeLast * 14 / 8 + 8;
  ASSERT_GT(least, s.size());
  Bytes exact(least);
  EXPECT_TRUE(lzw.Compress(data, exact, n));
  EXPECT_EQ(n, s.size());
  EXPECT_TRUE(std::equal(s.begin(), s.end(), exact.begin()));
  Bytes small(least - 1);
  EXPECT_FALSE(lzw.Compress(data, small, n));
  Bytes streamSize(s.size());
  EXPECT_FALSE(lzw.Compress(data, streamSize, n));
  // One byte needs 8 bytes of room although its stream is 5 bytes long.
  Bytes one(8), seven(7);
  EXPECT_TRUE(lzw.Compress(Bytes{'A'}, one, n));
  EXPECT_EQ(n, 5u);
  EXPECT_FALSE(lzw.Compress(Bytes{'A'}, seven, n));
  // After each byte 4 bytes must remain: two bytes give one code (1 byte
  // written) before the end, so 8 is enough and 4 is not.
  Bytes four(4);
  EXPECT_FALSE(lzw.Compress(Bytes{'A', 'B'}, four, n));

  Bytes out(data.size());
  EXPECT_TRUE(lzw.Expand(s, out, n));
  EXPECT_EQ(n, data.size());
  EXPECT_TRUE(out == data);
  Bytes shortOut(data.size() - 1);
  EXPECT_FALSE(lzw.Expand(s, shortOut, n));
  // A larger buffer stops at the end code.
  Bytes big(data.size() + 100, 0xEE);
  EXPECT_TRUE(lzw.Expand(s, big, n));
  EXPECT_EQ(n, data.size());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), big.begin()));
}

TEST(LzwTest, EmptyInputs) {
  CLzw lzw;
  Bytes out(16);
  size_t n = 7;
  EXPECT_FALSE(lzw.Compress({}, out, n));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(lzw.Expand({}, out, n));
  Bytes s = Compressed({1, 2, 3});
  EXPECT_FALSE(lzw.Expand(s, std::span<uint8_t>(), n));
}

TEST(LzwTest, TruncatedStreamsFail) {
  const Bytes data = Random(3000, 9, 16);
  const Bytes s = Compressed(data);
  CLzw lzw;
  Bytes out(data.size());
  for (size_t len = 0; len + 2 <= s.size(); ++len) {
    size_t n = 0;
    ASSERT_FALSE(lzw.Expand(std::span(s.data(), len), out, n)) << len;
  }
  // One byte short may still hold the whole end code (the padding reads as
  // zeros); it must then give the same data.
  size_t n = 0;
  if (lzw.Expand(std::span(s.data(), s.size() - 1), out, n)) {
    EXPECT_EQ(out, data);
  }
}

TEST(LzwTest, InvalidStreamsFail) {
  const std::vector<std::pair<std::string, std::vector<unsigned>>> cases = {
      {"first code a dictionary entry", {256, 'A', 0x3FFF, 0}},
      {"end code first", {0x3FFF, 0}},
      {"code beyond next", {'A', 'B', 300, 0x3FFF, 0}},
      {"no end code", {'A', 'B', 'C', 'D'}},
  };
  CLzw lzw;
  for (const auto& [name, codes] : cases) {
    Bytes out(100);
    size_t n = 0;
    EXPECT_FALSE(lzw.Expand(Stream(codes), out, n)) << name;
  }
  Bytes out(100);
  size_t n = 0;
  ASSERT_TRUE(lzw.Expand(Stream({'A', 'B', 256, 0x3FFF, 0}), out, n));
  EXPECT_EQ(std::string(out.begin(), out.begin() + n), "ABAB");
}

// A string of the stream holds at most 4000 bytes (the decode stack): each
// code of 'A', 256, 257, ... is the one about to be defined and one byte
// longer than the one before, so code 256 + k is k + 2 bytes long. A stream
// that reaches 4000 expands; one more code, 4001 bytes, is a corrupt stream
// and refused, through either way a string is made.
TEST(LzwTest, StringsLongerThanTheDecodeStackAreRefused) {
  auto run = [](unsigned last) {
    std::vector<unsigned> codes{'A'};
    for (unsigned c = 256; c <= last; ++c) codes.push_back(c);
    return codes;
  };
  const unsigned longest = 256 + CLzw::kMaxString - 2;  // 4000 bytes
  CLzw lzw;
  size_t total = 1;
  for (unsigned c = 256; c <= longest + 1; ++c) total += c - 254;
  Bytes out(total + 8000);
  size_t n = 0;
  std::vector<unsigned> ok = run(longest);
  ok.insert(ok.end(), {longest, 0x3FFF, 0});  // the defined string again
  ASSERT_TRUE(lzw.Expand(Stream(ok), out, n));
  EXPECT_EQ(n, total - (longest + 1 - 254) + 4000);
  EXPECT_TRUE(std::all_of(out.begin(), out.begin() + static_cast<long>(n),
                          [](uint8_t b) { return b == 'A'; }));

  std::vector<unsigned> undefined = run(longest + 1);  // made as the next code
  undefined.insert(undefined.end(), {0x3FFF, 0});
  EXPECT_FALSE(lzw.Expand(Stream(undefined), out, n));
  std::vector<unsigned> defined = run(longest + 1);  // defined, used again
  defined.pop_back();
  defined.insert(defined.end(), {'A', longest + 1, 0x3FFF, 0});
  EXPECT_FALSE(lzw.Expand(Stream(defined), out, n));
}

}  // namespace
}  // namespace recorddb

namespace recorddb {
namespace {

// The kept coder of a thread builds each direction's tables on first use and
// keeps its results right whatever order the calls come in, and each thread
// has its own.
TEST(LzwTest, KeptCoderServesBothDirectionsInAnyOrder) {
  std::mt19937 rng(9);
  Bytes a(5000), b(7000, 0x41);
  for (auto& x : a) x = static_cast<uint8_t>(rng() % 7);
  const Bytes pa = Compressed(a), pb = Compressed(b);

  CLzw& lzw = CLzw::ForThisThread();
  EXPECT_EQ(&lzw, &CLzw::ForThisThread());
  Bytes out(8000), packed(CLzw::MaxCompressedSize(8000));
  size_t n = 0;
  ASSERT_TRUE(lzw.Expand(pa, out, n));  // expansion first: no compression tables yet
  EXPECT_EQ(Bytes(out.begin(), out.begin() + long(n)), a);
  ASSERT_TRUE(lzw.Compress(b, packed, n));
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + long(n)), pb);
  ASSERT_TRUE(lzw.Compress(a, packed, n));
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + long(n)), pa);
  ASSERT_TRUE(lzw.Expand(pb, out, n));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + long(n)), b);

  const CLzw* other = nullptr;
  std::thread([&] { other = &CLzw::ForThisThread(); }).join();
  EXPECT_NE(other, &lzw);
}

}  // namespace
}  // namespace recorddb

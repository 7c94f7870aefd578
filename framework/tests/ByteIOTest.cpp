/*
 * Checks that ByteWriter and ByteReader agree on byte order, fixed-width text and failure
 * handling. Values must be read back in the order they were written, since the data carries no
 * type marks.
 */
#include <gtest/gtest.h>

#include "framework/ByteReader.h"
#include "framework/ByteWriter.h"

using framework::ByteReader;
using framework::ByteWriter;

TEST(ByteIO, RoundTripsBothByteOrders) {
  ByteWriter w;
  w.u8(0x12);
  w.u16le(0x3456);
  w.u16be(0x3456);
  w.u32le(0x89ABCDEF);
  w.u32be(0x89ABCDEF);
  w.f64le(-2.5);
  // Longer text is cut to the width and shorter text is filled with the given character, so both
  // take 4 bytes.
  w.fixedString("ABCDEFG", 4);
  w.fixedString("AB", 4, ' ');
  const std::vector<uint8_t> expect = {0x12, 0x56, 0x34, 0x34, 0x56, 0xEF, 0xCD,
                                       0xAB, 0x89, 0x89, 0xAB, 0xCD, 0xEF};
  // Only the first 13 bytes, the integers, are compared literally; the double and the strings are
  // checked through the reader.
  ASSERT_GE(w.size(), expect.size());
  EXPECT_TRUE(std::equal(expect.begin(), expect.end(), w.data().begin()));

  ByteReader r(w.data());
  EXPECT_EQ(r.u8(), 0x12);
  EXPECT_EQ(r.u16le(), 0x3456);
  EXPECT_EQ(r.u16be(), 0x3456);
  EXPECT_EQ(r.u32le(), 0x89ABCDEFu);
  EXPECT_EQ(r.u32be(), 0x89ABCDEFu);
  EXPECT_EQ(r.f64le(), -2.5);
  EXPECT_EQ(r.fixedString(4), "ABCD");
  EXPECT_EQ(r.fixedString(4), "AB  ");
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.atEnd());
}

TEST(ByteIO, ShortReadFailsAndStaysFailed) {
  const std::vector<uint8_t> data = {1, 2, 3};
  ByteReader r(data);
  EXPECT_EQ(r.u16le(), 0x0201);
  EXPECT_EQ(r.u32le(), 0u);  // only one byte left
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.u8(), 0);  // failed readers read nothing more
  EXPECT_TRUE(r.bytes(1).empty());

  ByteReader r2(data);
  uint8_t out[5] = {9, 9, 9, 9, 9};
  // A failed read clears the whole buffer, so the three available bytes are not left in it.
  EXPECT_FALSE(r2.read(out));
  for (uint8_t b : out) EXPECT_EQ(b, 0);
  ByteReader r3(data);
  // Adding SIZE_MAX to a position would wrap round, so this catches a bounds check done by plain
  // addition.
  EXPECT_FALSE(r3.skip(SIZE_MAX));
  EXPECT_FALSE(r3.ok());
}

TEST(ByteIO, PatchesLengthFieldsInPlace) {
  ByteWriter w;
  w.u16le(0);
  w.bytes(std::string_view("xyz"));
  w.patchU16le(0, 3);
  w.patchU32le(10, 1);  // out of range: ignored
  EXPECT_EQ(w.data(), (std::vector<uint8_t>{3, 0, 'x', 'y', 'z'}));
}

/*
 * Translates between the scale's numbers and the bytes of its two wire families. ClassifyCode
 * turns an incoming code into an operation, a kind and the code under which records of that kind
 * go back; the builders lay out reply headers, status blocks and records. Binary puts a code in
 * one BCD byte and writes lengths and counts little-endian, while Text headers use two BCD bytes
 * for the code and a big-endian length. The functions keep no state.
 */
#include "scalesim/net/NetCodec.h"

#include <string_view>

#include "framework/ByteWriter.h"
#include "framework/IntegerText.h"

namespace scalesim {

NetFamily FamilyOfModel(uint16_t model) {
  return (model == 9 || model == 10 || model == 11 || model == 15) ? NetFamily::Text
                                                                   : NetFamily::Binary;
}

// Store, delete and request codes that belong together share a storeCode. In Text, delete is store
// - 1000 and request is store + 1000 (1021, 21, 2021). In Binary, request is store + 20 (37, 57)
// but delete has no fixed distance (7 for 37, 17 for 48). A code not listed leaves op at Unknown.
NetCommand ClassifyCode(NetFamily family, uint16_t code) {
  NetCommand c;
  auto set = [&](NetCommand::Op op, NetKind kind, uint16_t store) {
    c.op = op;
    c.kind = kind;
    c.storeCode = store;
  };
  if (family == NetFamily::Binary) {
    switch (code) {
      case 72:
      case 80:
      case 81:
        c.op = NetCommand::Control;
        break;
      case 37:
        set(NetCommand::Store, NetKind::LabelFormat, 37);
        break;
      case 7:
        set(NetCommand::Delete, NetKind::LabelFormat, 37);
        break;
      case 57:
        set(NetCommand::Request, NetKind::LabelFormat, 37);
        break;
      case 38:
        set(NetCommand::Store, NetKind::Logo, 38);
        break;
      case 8:
        set(NetCommand::Delete, NetKind::Logo, 38);
        break;
      case 58:
        set(NetCommand::Request, NetKind::Logo, 38);
        break;
      case 48:
        set(NetCommand::Store, NetKind::FieldTitle, 48);
        break;
      case 17:
        set(NetCommand::Delete, NetKind::FieldTitle, 48);
        break;
      case 68:
        set(NetCommand::Request, NetKind::FieldTitle, 48);
        break;
      default:
        break;
    }
  } else {
    switch (code) {
      case 1021:
        set(NetCommand::Store, NetKind::LabelFormat, 1021);
        break;
      case 21:
        set(NetCommand::Delete, NetKind::LabelFormat, 1021);
        break;
      case 2021:
        set(NetCommand::Request, NetKind::LabelFormat, 1021);
        break;
      // Two logo codes share one kind here, so only storeCode tells 1020 from 1036.
      case 1020:
        set(NetCommand::Store, NetKind::Logo, 1020);
        break;
      case 1036:
        set(NetCommand::Store, NetKind::Logo, 1036);
        break;
      case 20:
        set(NetCommand::Delete, NetKind::Logo, 1020);
        break;
      case 36:
        set(NetCommand::Delete, NetKind::Logo, 1036);
        break;
      case 2020:
        set(NetCommand::Request, NetKind::Logo, 1020);
        break;
      case 2036:
        set(NetCommand::Request, NetKind::Logo, 1036);
        break;
      case 1022:
        set(NetCommand::Store, NetKind::FieldTitle, 1022);
        break;
      case 22:
        set(NetCommand::Delete, NetKind::FieldTitle, 1022);
        break;
      case 2022:
        set(NetCommand::Request, NetKind::FieldTitle, 1022);
        break;
      default:
        break;
    }
  }
  return c;
}

// Each byte adds two digits: 0x12 0x34 gives 12, then 12 * 100 + 34 = 1234. Up to four bytes, or
// eight digits, fit in the result; an empty span gives 0.
std::optional<uint32_t> BcdDecode(std::span<const uint8_t> bytes) {
  uint32_t v = 0;
  for (uint8_t b : bytes) {
    uint8_t hi = b >> 4, lo = b & 0x0F;
    if (hi > 9 || lo > 9) return std::nullopt;
    v = v * 100 + hi * 10 + lo;
  }
  return v;
}

// Fills from the last byte backwards, so short values get leading zeros and high digits that do
// not fit are dropped: 7 in two bytes is 00 07, and 1021 in one byte is 21.
void BcdEncode(uint32_t value, std::span<uint8_t> out) {
  for (size_t i = out.size(); i-- > 0;) {
    uint8_t lo = value % 10;
    value /= 10;
    uint8_t hi = value % 10;
    value /= 10;
    out[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
}

std::optional<uint32_t> LeadingNumber(std::span<const uint8_t> text) {
  // At most ten digits, then the comma.
  const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
  const framework::ScannedInteger n = framework::ScanInteger(chars);
  // Ten digits are enough for any uint32_t, and As still refuses ten-digit numbers past its range,
  // such as 4294967296. Text that ends before a comma is refused too.
  if (!n.Found() || n.digits > 10 || n.end >= chars.size() || chars[n.end] != ',')
    return std::nullopt;
  return n.As<uint32_t>();
}

std::vector<uint8_t> ReplyHeader(NetFamily family, uint16_t code, uint8_t status,
                                 uint32_t following) {
  framework::ByteWriter w(8);
  uint8_t bcd[2];
  if (family == NetFamily::Binary) {
    BcdEncode(code, std::span(bcd, 1));
    w.u8(bcd[0]);
    w.u8(0);
    w.u8(0);
    w.u8(status);
    w.u32le(following);
  } else {
    BcdEncode(code, bcd);
    w.u8(bcd[0]);
    w.u8(bcd[1]);
    w.u8(0);
    w.u8(status);
    // Text counts the 8 header bytes in the length, so following 12 is sent as 20. Above
    // 0xFFFFFFF7 the addition would wrap, and the value goes out as it is.
    w.u32be(following > 0xFFFFFFF7u ? following : following + 8);
  }
  return w.take();
}

std::vector<uint8_t> StatusBlock(NetFamily family, uint16_t code, uint16_t count1, uint16_t count2,
                                 uint16_t count3, uint16_t statusWord) {
  framework::ByteWriter w(12);
  uint8_t b[2];
  BcdEncode(code % 100, std::span(b, 1));
  w.u8(b[0]);
  w.fill(3);
  if (family == NetFamily::Binary) {
    w.u16le(count1);
    w.u16le(count2);
    w.u16le(count3);
    w.u16le(statusWord);
  } else {
    for (uint16_t c : {count1, count2, count3}) {
      // Counts have four BCD digits here, so 12345 goes out as 23 45; the status word after them
      // is a plain big-endian number.
      BcdEncode(c % 10000, b);
      w.u8(b[0]);
      w.u8(b[1]);
    }
    w.u16be(statusWord);
  }
  return w.take();
}

std::vector<uint8_t> RecordWithHeader(NetFamily family, uint16_t code,
                                      std::span<const uint8_t> data) {
  // The length written covers data alone, not the 8-byte header, and has 16 bits, so it can
  // describe at most 65535 bytes.
  framework::ByteWriter w(8 + data.size());
  uint8_t b[2];
  if (family == NetFamily::Binary) {
    BcdEncode(code, std::span(b, 1));
    w.u8(b[0]);
    w.fill(5);
    w.u16le(static_cast<uint16_t>(data.size()));
  } else {
    BcdEncode(code, b);
    w.u8(b[0]);
    w.u8(b[1]);
    w.fill(4);
    w.u16be(static_cast<uint16_t>(data.size()));
  }
  w.bytes(data);
  return w.take();
}

}  // namespace scalesim

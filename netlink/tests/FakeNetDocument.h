/*
 * Plays the document side of a link under test. Tests put records in with Add, the link draws them
 * out one at a time through NetPackNext, and records coming from a scale land in received through
 * PutReceivedNetRecord. The scale's model code decides between the binary and the text layout, and
 * CodesOf supplies the command numbers that go with it.
 */
#pragma once
// A document for link tests: records by table type and key, packed the way
// the network tables pack them (binary: BCD number first, little-endian item
// header; text: "%d," first, big-endian item header), and a store of what
// was received.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "framework/ByteWriter.h"
#include "netlink/HalvexFrames.h"
#include "netlink/LinkScale.h"
#include "netlink/NetLinkDocument.h"

namespace netlink::testing {

struct TableCodes {
  uint16_t binStore, binDelete, textStore, textDelete;
};
// A table other than 31 and 32 gets the last set of codes, not an error.
inline TableCodes CodesOf(uint16_t table) {
  switch (table) {
    case 31:
      return {37, 7, 1021, 21};
    case 32:
      return {38, 8, 1020, 20};
    default:
      return {48, 17, 1022, 22};
  }
}

class FakeNetDocument : public NetLinkDocument {
 public:
  using Table = std::map<uint32_t, std::vector<uint8_t>>;

  // A record's payload as the scale keeps it, for the scale's family.
  static std::vector<uint8_t> Payload(bool text, uint32_t key, const std::string& body) {
    std::vector<uint8_t> out;
    if (text) {
      std::string t = std::to_string(key) + "," + body + ",";
      out.assign(t.begin(), t.end());
    } else {
      uint8_t b = 0;
      // One BCD byte holds two digits, so key 123 is stored as 0x23; the text form keeps the whole
      // number, as in "123,abc,".
      PutBcd(key % 100, std::span(&b, 1));
      out.push_back(b);
      out.insert(out.end(), body.begin(), body.end());
    }
    return out;
  }

  void Add(uint16_t table, uint32_t key, std::string body) { tables[table][key] = body; }

  // Packs one record and moves key past it, so repeated calls walk the range until false. Kind 1
  // deletes each key in the range, stored or not; kind 2 deletes just the stored ones; other kinds
  // send the record itself. A binary delete is a bare BCD byte, 0x47 for key 47, while a text
  // delete has a header and "47,".
  bool NetPackNext(uint16_t tableType, uint32_t kind, const CLinkScale& scale, uint32_t& key,
                   uint32_t lastKey, std::vector<uint8_t>& buffer, size_t& length,
                   uint16_t& command) override {
    auto t = tables.find(tableType);
    if (t == tables.end() || key > lastKey) return false;
    const bool text = IsTextProtocolModelCode(scale.m_ModelCode);
    TableCodes c = CodesOf(tableType);
    framework::ByteWriter w;
    if (kind == 1) {
      uint32_t k = key++;
      if (text)
        Header(w, true, c.textDelete, std::to_string(k) + ",");
      else
        w.u8(static_cast<uint8_t>((k / 10 % 10) << 4 | k % 10));
      command = text ? c.textDelete : c.binDelete;
    } else {
      // Gaps are skipped: with keys 3 and 7 stored, a key of 4 finds 7 and comes back as 8.
      auto it = t->second.lower_bound(key);
      if (it == t->second.end() || it->first > lastKey) return false;
      key = it->first + 1;
      if (kind == 2) {
        if (text)
          Header(w, true, c.textDelete, std::to_string(it->first) + ",");
        else
          w.u8(static_cast<uint8_t>((it->first / 10 % 10) << 4 | it->first % 10));
        command = text ? c.textDelete : c.binDelete;
      } else {
        auto p = Payload(text, it->first, it->second);
        Header(w, text, text ? c.textStore : c.binStore, std::string(p.begin(), p.end()));
        command = text ? c.textStore : c.binStore;
      }
    }
    if (w.size() > buffer.size()) return false;
    std::copy(w.data().begin(), w.data().end(), buffer.begin());
    length = w.size();
    return true;
  }

  bool PutReceivedNetRecord(uint16_t requestCode, const CLinkScale& scale,
                            std::span<const uint8_t> data) override {
    std::lock_guard lock(m);
    // The bytes are copied because the span belongs to the caller, and the record is kept even
    // when acceptReceived makes the answer false.
    received[requestCode].push_back(
        {scale.m_ScaleId, std::vector<uint8_t>(data.begin(), data.end())});
    return acceptReceived;
  }

  std::map<uint16_t, std::map<uint32_t, std::string>> tables;
  struct Got {
    uint16_t scaleId;
    std::vector<uint8_t> data;
  };
  // Guards received alone; tables is read without it, so fill tables before a worker starts
  // sending.
  std::mutex m;
  std::map<uint16_t, std::vector<Got>> received;
  bool acceptReceived = true;

 private:
  // Text writes two BCD code bytes, so 1021 becomes 10 21, and a big-endian body length; binary
  // writes one code byte and a little-endian length.
  static void Header(framework::ByteWriter& w, bool text, uint16_t command,
                     const std::string& body) {
    uint8_t code[2] = {0, 0};
    if (text) {
      PutBcd(command, code);
      w.u8(code[0]);
      w.u8(code[1]);
      w.fill(4);
      w.u16be(static_cast<uint16_t>(body.size()));
    } else {
      PutBcd(command, std::span(code, 1));
      w.u8(code[0]);
      w.fill(5);
      w.u16le(static_cast<uint16_t>(body.size()));
    }
    w.bytes(body);
  }
};

}  // namespace netlink::testing

#pragma once
// What a network job asks of the label document: the records to send, packed
// by their tables for one scale, and a home for the records received. The
// workers call NetPackNext while the progress dialog is modal; received
// records are handed over on the user-interface thread after it has closed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace netlink {

class CLinkScale;

// One group of records to send (or delete) on the scales.
struct SendItem {
  uint32_t kind = 0;       // 0 send, 1 delete the keys, 2 delete the keys that have a record
  uint32_t tableType = 0;  // data-type id (low 16 bits)
  uint32_t firstKey = 0;
  uint32_t lastKey = 0xFFFFFFFF;
  bool operator==(const SendItem&) const = default;
};

class NetLinkDocument {
 public:
  virtual ~NetLinkDocument() = default;
  // Packs the next record (kind 0) or delete request (kinds 1, 2) of table
  // tableType for scale, from key (which the table advances) up to lastKey,
  // into buffer (its size is the capacity); length and command tell what was
  // packed. False when the table is missing or has nothing more.
  virtual bool NetPackNext(uint16_t tableType, uint32_t kind, const CLinkScale& scale,
                           uint32_t& key, uint32_t lastKey, std::vector<uint8_t>& buffer,
                           size_t& length, uint16_t& command) = 0;
  // Stores one record received from scale for the request code; false when
  // it was not taken.
  virtual bool PutReceivedNetRecord(uint16_t requestCode, const CLinkScale& scale,
                                    std::span<const uint8_t> data) = 0;
};

}  // namespace netlink

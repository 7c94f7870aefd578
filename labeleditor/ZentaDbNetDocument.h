#pragma once
// The network links' view of a label editor database: send items packed by
// the tables themselves (CDBZentaTb's network walks, for the scale the link
// is talking to) and received records stored through the tables that take
// them (7 label formats to table 31, 8 logos to 32, 20 field titles to 36).
// The label document uses it for its network transfers.
#include <cstdint>
#include <span>
#include <vector>

#include "netlink/NetLinkDocument.h"
#include "recorddb/ObjDB.h"

namespace labeleditor {

class ZentaDbNetDocument : public netlink::NetLinkDocument {
 public:
  explicit ZentaDbNetDocument(recorddb::CObjDB& db) : db_(db) {}

  bool NetPackNext(uint16_t tableType, uint32_t kind, const netlink::CLinkScale& scale,
                   uint32_t& key, uint32_t lastKey, std::vector<uint8_t>& buffer, size_t& length,
                   uint16_t& command) override;
  bool PutReceivedNetRecord(uint16_t requestCode, const netlink::CLinkScale& scale,
                            std::span<const uint8_t> data) override;

  // The table a request code's records go to, 0 for none.
  static uint16_t TableOfRequest(uint16_t requestCode);

 private:
  recorddb::CObjDB& db_;
};

}  // namespace labeleditor

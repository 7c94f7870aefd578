/*
 * Carries records between the network links and the database's tables. An outgoing item is packed
 * by the table with the requested type number; a received record is unpacked by the table its
 * request code maps to. In both directions the link's scale is wrapped in a LinkScaleView first,
 * because the tables ask for model and scale id through their own interface.
 */
#include "labeleditor/ZentaDbNetDocument.h"

#include "labelmodel/LogoTb.h"
#include "netlink/LinkScale.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/NetScale.h"

namespace labeleditor {

namespace {
// The tables' view of a networked scale.
class LinkScaleView : public recorddb::NetScale {
 public:
  explicit LinkScaleView(const netlink::CLinkScale& s) : s_(s) {}
  uint16_t ModelCode() const override { return s_.m_ModelCode; }
  uint16_t ScaleId() const override { return s_.m_ScaleId; }

 private:
  // A reference, not a copy, so a view must not outlive the scale; both callers build it on the
  // stack for one call.
  const netlink::CLinkScale& s_;
};
}  // namespace

uint16_t ZentaDbNetDocument::TableOfRequest(uint16_t code) {
  switch (code) {
    case 7:
      return 31;
    case 8:
      return 32;
    case 20:
      return 36;
    default:
      return 0;
  }
}

bool ZentaDbNetDocument::NetPackNext(uint16_t tableType, uint32_t kind,
                                     const netlink::CLinkScale& scale, uint32_t& key,
                                     uint32_t lastKey, std::vector<uint8_t>& buffer, size_t& length,
                                     uint16_t& command) {
  // Only tables that exist are packed; a missing one contributes nothing.
  auto* table = dynamic_cast<recorddb::CDBZentaTb*>(db_.GetTableAt(tableType));
  if (!table) return false;
  LinkScaleView view(scale);
  uint32_t found = 0;
  // Cleared before the kind is examined, so an unknown kind returns false with length 0; a missing
  // table returns earlier and leaves the caller's length alone.
  length = 0;
  switch (kind) {
    case 0:
      // The logo table walks every number for the scales that expect fillers.
      if (auto* logos = dynamic_cast<labelmodel::CLogoTb*>(table))
        return logos->NetPackNextRecord(view, key, lastKey, buffer, length, found, command);
      return table->NetPackNextRecord(view, key, lastKey, buffer, length, found, command);
    case 1:
    // Kinds 1 and 2 share the delete walk and differ only in its last argument, true for 2.
    case 2:
      return table->NetPackNextDelete(view, key, lastKey, buffer, length, found, command,
                                      kind == 2);
    default:
      return false;
  }
}

bool ZentaDbNetDocument::PutReceivedNetRecord(uint16_t requestCode,
                                              const netlink::CLinkScale& scale,
                                              std::span<const uint8_t> data) {
  uint16_t type = TableOfRequest(requestCode);
  // A code without a mapping, such as 9, gives 0 and is refused before the database is asked.
  if (type == 0) return false;
  auto* table = dynamic_cast<recorddb::CDBZentaTb*>(db_.GetTable(type));
  if (!table) return false;
  LinkScaleView view(scale);
  return table->NetUnpackRecord(view, data);
}

}  // namespace labeleditor

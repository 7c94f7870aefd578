/*
 * Turns packed BCD sales records into dated production records and purges old ones by date. Each
 * record is a 28-byte little-endian block, and DefineFields publishes the same offsets that the
 * typed accessors use, so both views must change together. UnpackRecord picks the key by mode and
 * hands the record to the caller without adding it.
 */
#include "recorddb/ProductionTb.h"

#include <bit>
#include <ctime>
#include <vector>

#include "recorddb/Bcd.h"

namespace recorddb {

namespace {
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
}  // namespace

// The double's bit pattern fills bytes 0 to 7 and the status bytes 8 to 11, so a date survives the
// round trip exactly.
framework::OleDateTime CProductionRec::GetDate() const {
  uint64_t bits = uint64_t(Le32(data_.data())) | uint64_t(Le32(data_.data() + 4)) << 32;
  return {static_cast<int32_t>(Le32(data_.data() + 8)), std::bit_cast<double>(bits)};
}

void CProductionRec::SetDate(const framework::OleDateTime& d) {
  uint64_t bits = std::bit_cast<uint64_t>(d.date);
  PutLe32(data_.data(), uint32_t(bits));
  PutLe32(data_.data() + 4, uint32_t(bits >> 32));
  PutLe32(data_.data() + 8, uint32_t(d.status));
}

// The last readable offset is 24; past it Get returns 0 and Set does nothing.
uint32_t CProductionRec::Get(size_t offset) const {
  return offset + 4 <= kDataSize ? Le32(data_.data() + offset) : 0;
}
void CProductionRec::Set(size_t offset, uint32_t v) {
  if (offset + 4 <= kDataSize) PutLe32(data_.data() + offset, v);
}

CProductionTb::CProductionTb(uint16_t tableType, CObjDB* owner, std::string name,
                             const framework::Clock& clock)
    : CDBZentaTb(tableType, owner, std::move(name)), clock_(clock) {}

// A smaller request still gets the full block, zero-filled.
std::unique_ptr<CObjDBRecord> CProductionTb::CreateRecord(uint32_t dataSize) {
  if (dataSize > CProductionRec::kDataSize) return nullptr;
  return std::make_unique<CProductionRec>();
}

void CProductionTb::DefineFields() {
  AddField("Record_No", CObjDBField::Long, 4, -1);
  AddField("Date", CObjDBField::Date, 12, CProductionRec::kDate);
  AddField("PluNo", CObjDBField::Long, 4, CProductionRec::kPluNo);
  AddField("Quantity", CObjDBField::Long, 4, CProductionRec::kQuantity);
  AddField("Weight", CObjDBField::Long, 4, CProductionRec::kWeight);
  AddField("Price", CObjDBField::Long, 4, CProductionRec::kPrice);
}

framework::OleDateTime CProductionTb::ToOleDate(framework::Clock::Wall t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&secs, &local);
  // Adding the zone offset makes the day count local. 25569 is the number of days from 1899-12-30
  // to 1970-01-01, so local noon on 1970-01-02 gives 25570.5.
  const double seconds = double(secs) + double(local.tm_gmtoff);
  return {0, seconds / 86400.0 + 25569.0};
}

std::unique_ptr<CProductionRec> CProductionTb::UnpackRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSalesRecordSize) return nullptr;
  int64_t plu = 0, qty = 0, weight = 0, price = 0;
  // Two digits a byte: 3 + 3 + 4 + 4 bytes make up the 14. One bad field refuses the record before
  // a running number is used.
  if (!BcdToLong(plu, bytes.subspan(0, 3), 6) || !BcdToLong(qty, bytes.subspan(3, 3), 6) ||
      !BcdToLong(weight, bytes.subspan(6, 4), 8) || !BcdToLong(price, bytes.subspan(10, 4), 8))
    return nullptr;
  uint32_t key = 0;
  if (m_bCumulative) {
    key = uint32_t(plu);
  } else {
    // Stopping here keeps the increment below from wrapping to 0, which is under the minimum key.
    if (m_NextRecordNo == 0xFFFFFFFFu) return nullptr;
    key = m_NextRecordNo;
  }
  auto made = NewRecord(key, CProductionRec::kDataSize);
  if (!made) return nullptr;
  // Advances only once the record exists, so a failed creation leaves no gap.
  if (!m_bCumulative) ++m_NextRecordNo;
  auto rec = std::unique_ptr<CProductionRec>(static_cast<CProductionRec*>(made.release()));
  rec->SetDate(ToOleDate(clock_.WallNow()));
  rec->Set(CProductionRec::kPluNo, uint32_t(plu));
  rec->Set(CProductionRec::kQuantity, uint32_t(qty));
  rec->Set(CProductionRec::kWeight, uint32_t(weight));
  rec->Set(CProductionRec::kPrice, uint32_t(price));
  return rec;
}

void CProductionTb::PurgeBefore(const framework::OleDateTime& date) {
  // Collected first, since deleting and rekeying during the walk would change the index under the
  // cursor.
  std::vector<CObjDBRecord*> records;
  KeyCursor cursor;
  while (CObjDBRecord* r = GetNextRecord(cursor)) records.push_back(r);
  uint32_t next = 1;
  // In key order every key below the current one is already free or
  // renumbered below next, so the new key is always unused.
  for (CObjDBRecord* r : records) {
    auto* rec = static_cast<CProductionRec*>(r);
    // A record dated exactly at the limit is deleted. With keys 1, 2, 5, 7 where 1 and 5 are old,
    // 2 becomes 1 and 7 becomes 2.
    if (rec->GetDate().date > date.date) {
      if (rec->m_Key != next) ChangeKey(rec, next);
      ++next;
    } else {
      DeleteRecord(rec);
    }
  }
}

}  // namespace recorddb

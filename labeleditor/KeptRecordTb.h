#pragma once
// A table of the label editor's set whose records it only carries: they load
// from a database and are written back as they were, byte for byte. Used for
// the data manager's kinds that the label editor has no editor for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/DBZentaTb.h"

namespace labeleditor {

class CKeptRecord : public recorddb::CObjDBRecord {
 public:
  explicit CKeptRecord(uint32_t size) : data_(size) {}
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return static_cast<uint32_t>(data_.size()); }

 private:
  std::vector<uint8_t> data_;
};

class CKeptRecordTb : public recorddb::CDBZentaTb {
 public:
  using CDBZentaTb::CDBZentaTb;
  uint32_t GetMinKey() const override { return 0; }
  uint32_t GetMaxKey() const override { return 0xFFFFFFFFu; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override {
    return std::make_unique<CKeptRecord>(dataSize);
  }
};

}  // namespace labeleditor

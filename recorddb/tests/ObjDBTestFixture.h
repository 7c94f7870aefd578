#pragma once
// Small record, table and database classes for the engine's tests: records
// with a data block of a chosen capacity, a table with a key range, and a
// database whose factory knows types 1..40 except 9 (no class for it).
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ByteWriter.h"
#include "framework/Files.h"
#include "framework/testsupport/TempDir.h"
#include "recorddb/DbUi.h"
#include "recorddb/ObjDB.h"
#include "recorddb/ObjDBTable.h"

namespace recorddb::testing {

class BlockRecord : public CObjDBRecord {
 public:
  explicit BlockRecord(uint32_t capacity) : data_(capacity) {}
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return static_cast<uint32_t>(data_.size()); }
  void Fill(uint8_t seed, uint32_t n) {
    for (uint32_t i = 0; i < n && i < data_.size(); ++i) data_[i] = static_cast<uint8_t>(seed + i);
  }
  std::vector<uint8_t> Bytes() const { return {data_.begin(), data_.begin() + m_UsedSize}; }

 private:
  std::vector<uint8_t> data_;
};

class BlockTable : public CObjDBTable {
 public:
  BlockTable(uint16_t type, CObjDB* owner, uint32_t capacity, uint32_t lowKey, uint32_t highKey)
      : CObjDBTable(type, owner, "T" + std::to_string(type)),
        capacity_(capacity),
        low_(lowKey),
        high_(highKey) {}
  bool IsValidKey(uint32_t key) const override { return key >= low_ && key <= high_; }
  std::unique_ptr<CObjDBRecord> CreateRecord(uint32_t size) override {
    if (size > capacity_) return nullptr;
    return std::make_unique<BlockRecord>(capacity_);
  }

 private:
  uint32_t capacity_, low_, high_;
};

inline constexpr uint16_t kNoClassType = 9;
inline constexpr uint16_t kRangedType = 7;  // keys 1..99 only

class TestDb : public CObjDB {
 public:
  explicit TestDb(framework::Program p, DbUi* ui = nullptr, uint32_t capacity = 2000)
      : CObjDB(DbProfile::For(p), ui), capacity_(capacity) {}
  std::unique_ptr<CObjDBTable> CreateTable(uint16_t type) override {
    if (type == kNoClassType || type > 40) return nullptr;
    if (type == kRangedType) return std::make_unique<BlockTable>(type, this, capacity_, 1, 99);
    return std::make_unique<BlockTable>(type, this, capacity_, 0, 0xFFFFFFFFu);
  }

  // Adds a record of n bytes filled from seed; true on success.
  bool Put(uint16_t type, uint32_t key, uint32_t n, uint8_t seed) {
    CObjDBTable* t = GetTable(type);
    if (!t) return false;
    auto rec = t->CreateRecord(n);
    if (!rec) return false;
    static_cast<BlockRecord*>(rec.get())->Fill(seed, n);
    return t->AddRecord(key, n, rec);
  }
  BlockRecord* Rec(uint16_t type, uint32_t key) {
    CObjDBTable* t = GetTable(type);
    return t ? static_cast<BlockRecord*>(t->GetRecord(key)) : nullptr;
  }

 private:
  uint32_t capacity_;
};

// A UI that records what it was shown and answers Save-As from a script.
class ScriptedUi : public DbUi {
 public:
  void ShowMessage(uint32_t id, const std::string& text) override {
    messages.push_back({id, text});
  }
  void ShowSystemError(const std::string& text) override { systemErrors.push_back(text); }
  std::optional<std::filesystem::path> AskSaveAsPath(const std::string&, const std::string&,
                                                     const std::string&) override {
    ++asked;
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::vector<std::pair<uint32_t, std::string>> messages;
  std::vector<std::string> systemErrors;
  std::vector<std::optional<std::filesystem::path>> answers;
  int asked = 0;
};

// A fresh folder under the temp dir, removed at the end of the test.
using framework::test::TempDir;

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  return framework::ReadWholeFile(p).value_or(std::vector<uint8_t>{});
}
inline void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  framework::WriteFileAtomic(p, bytes);
}

// Builds record files byte by byte, independently of the engine's writer.
class FileBuilder {
 public:
  FileBuilder(uint16_t version, HeaderForm form) : form_(form) { w_.u16le(version); }
  // A record with used data bytes (seed + i) and zero slack up to alloc.
  FileBuilder& Rec(uint16_t type, uint32_t key, uint32_t used, uint32_t alloc, uint8_t seed = 0,
                   uint16_t seq = 0) {
    Header(type, alloc, used, key, seq);
    for (uint32_t i = 0; i < used; ++i) w_.u8(static_cast<uint8_t>(seed + i));
    w_.fill(alloc > used ? alloc - used : 0);
    return *this;
  }
  // seq goes into the reserved word (the 10-byte form has none).
  FileBuilder& Header(uint16_t type, uint32_t alloc, uint32_t used, uint32_t key,
                      uint16_t seq = 0) {
    w_.u16le(type);
    if (form_ == HeaderForm::Wide16) {
      w_.u16le(seq);
      w_.u32le(alloc);
      w_.u32le(used);
    } else {
      w_.u16le(static_cast<uint16_t>(alloc));
      w_.u16le(static_cast<uint16_t>(used));
      if (form_ == HeaderForm::Classic12) w_.u16le(seq);
    }
    w_.u32le(key);
    return *this;
  }
  FileBuilder& Raw(std::vector<uint8_t> b) {
    w_.bytes(b);
    return *this;
  }
  size_t size() const { return w_.size(); }
  std::vector<uint8_t> bytes() const { return w_.data(); }

 private:
  HeaderForm form_;
  framework::ByteWriter w_;
};

inline std::vector<uint8_t> Seq(uint8_t seed, uint32_t n) {
  std::vector<uint8_t> v(n);
  for (uint32_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i);
  return v;
}

}  // namespace recorddb::testing

#pragma once
// The persistent form of the programs' documents and settings files,
// little-endian throughout: strings
// with their three length forms, collection counts, objects by pointer with
// class tags and back-references, and the collection and date forms built on
// them. A storing archive appends to a buffer; a loading archive reads from a
// span and throws ArchiveError (with the reason) on anything short, lying or
// unknown. Every length and count is checked against the bytes left before
// anything is allocated.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ByteReader.h"
#include "ByteWriter.h"
#include "CodePage.h"
#include "WordToObMap.h"

namespace framework {

class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Archive;

// A class whose objects can be written by pointer. Each class names itself
// and its schema; the loading side makes objects through a ClassRegistry.
class ArchiveObject {
 public:
  virtual ~ArchiveObject() = default;
  virtual const char* ClassName() const = 0;
  virtual uint16_t Schema() const { return 1; }
  virtual void Serialize(Archive& ar) = 0;
};

// The classes an archive may create, by name. Loading refuses any other name.
class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<ArchiveObject>()>;
  // versionable: any stored schema is accepted and handed to Serialize
  // (Archive::GetObjectSchema); otherwise the stored schema must equal schema.
  void Add(std::string name, uint16_t schema, Factory make, bool versionable = true);
  template <class T>
  void Add(bool versionable = true) {
    T probe;
    Add(
        probe.ClassName(), probe.Schema(), [] { return std::make_unique<T>(); }, versionable);
  }
  struct Entry {
    std::string name;
    uint16_t schema;
    Factory make;
    bool versionable;
  };
  const Entry* Find(std::string_view name) const;

 private:
  std::vector<Entry> entries_;
};

// A COleDateTime: status (0 valid, 1 invalid, 2 null) and days since 1899-12-30.
struct OleDateTime {
  int32_t status = 0;
  double date = 0.0;
  bool operator==(const OleDateTime&) const = default;
};

class Archive {
 public:
  // Storing archive.
  Archive();
  // Loading archive over data; classes come from registry (may be null when
  // the archive holds no objects).
  Archive(std::span<const uint8_t> data, const ClassRegistry* registry);

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }

  // Code page that UTF-16 strings are converted into when loading.
  void SetCodePage(CodePage cp) { codePage_ = cp; }
  CodePage GetCodePage() const { return codePage_; }

  // Free-form context for Serialize functions that depend on the file being
  // read (a setup version, a program profile).
  void SetContext(void* ctx) { context_ = ctx; }
  void* GetContext() const { return context_; }

  // --- storing
  void WriteByte(uint8_t v) { out_.u8(v); }
  void WriteWord(uint16_t v) { out_.u16le(v); }
  void WriteDWord(uint32_t v) { out_.u32le(v); }
  void WriteLong(int32_t v) { out_.i32le(v); }
  void WriteShort(int16_t v) { out_.i16le(v); }
  void WriteFloat(float v) { out_.f32le(v); }
  void WriteDouble(double v) { out_.f64le(v); }
  void WriteBytes(std::span<const uint8_t> b) { out_.bytes(b); }
  void WriteString(std::string_view s);
  void WriteCount(uint32_t n);
  // Writes obj by pointer (null allowed); an object written before becomes a
  // back-reference to it.
  void WriteObject(const ArchiveObject* obj);
  void WriteDate(const OleDateTime& d) {
    WriteLong(d.status);
    WriteDouble(d.date);
  }
  void WriteWordArray(std::span<const uint16_t> words);

  // --- loading
  uint8_t ReadByte();
  uint16_t ReadWord();
  uint32_t ReadDWord();
  int32_t ReadLong() { return static_cast<int32_t>(ReadDWord()); }
  int16_t ReadShort() { return static_cast<int16_t>(ReadWord()); }
  float ReadFloat();
  double ReadDouble();
  void ReadBytes(std::span<uint8_t> out);
  std::vector<uint8_t> ReadBytes(size_t n);
  std::string ReadString();
  // A collection count; each element needs at least minElementBytes, so a
  // count larger than the bytes left can hold is refused here.
  uint32_t ReadCount(size_t minElementBytes = 1);
  OleDateTime ReadDate() {
    OleDateTime d;
    d.status = ReadLong();
    d.date = ReadDouble();
    return d;
  }
  std::vector<uint16_t> ReadWordArray();

  // Reads an object by pointer for a single owner. Null gives nullptr. An
  // object of another class than T, an unknown class, a bad index or a
  // back-reference (the object already has its owner) throws.
  template <class T>
  std::unique_ptr<T> Read() {
    std::unique_ptr<ArchiveObject> u;
    std::shared_ptr<ArchiveObject> s;
    ReadObjectImpl(false, u, s);
    if (!u) return nullptr;
    T* t = dynamic_cast<T*>(u.get());
    if (!t) throw ArchiveError(std::string("unexpected object of class ") + u->ClassName());
    u.release();
    return std::unique_ptr<T>(t);
  }
  // Reads an object that may be referenced more than once: a back-reference
  // gives the same object again.
  template <class T>
  std::shared_ptr<T> ReadShared() {
    std::unique_ptr<ArchiveObject> u;
    std::shared_ptr<ArchiveObject> s;
    ReadObjectImpl(true, u, s);
    if (!s) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(s);
    if (!t) throw ArchiveError(std::string("unexpected object of class ") + s->ClassName());
    return t;
  }
  // The schema stored with the class of the object being loaded.
  uint16_t GetObjectSchema() const { return currentSchema_; }

  // CObArray / CObList of T.
  template <class T>
  void WriteObArray(const std::vector<std::unique_ptr<T>>& items) {
    WriteCount(static_cast<uint32_t>(items.size()));
    for (const auto& p : items) WriteObject(p.get());
  }
  template <class T>
  std::vector<std::unique_ptr<T>> ReadObArray() {
    uint32_t n = ReadCount(2);
    std::vector<std::unique_ptr<T>> items;
    items.reserve(n);
    for (uint32_t i = 0; i < n; ++i) items.push_back(Read<T>());
    return items;
  }
  // CMapWordToOb of T, in the map's order.
  template <class T>
  void WriteMap(const WordToObMap<T>& map) {
    WriteCount(static_cast<uint32_t>(map.size()));
    map.ForEach([&](uint16_t key, T& value) {
      WriteWord(key);
      WriteObject(&value);
    });
  }
  // Entries are inserted in stored order; a null value is refused.
  template <class T>
  void ReadMap(WordToObMap<T>& map) {
    uint32_t n = ReadCount(4);
    for (uint32_t i = 0; i < n; ++i) {
      uint16_t key = ReadWord();
      std::unique_ptr<T> v = Read<T>();
      if (!v) throw ArchiveError("null object in a map");
      map.SetAt(key, std::move(v));
    }
  }

  // Storing: the bytes written so far.
  const std::vector<uint8_t>& Bytes() const { return out_.data(); }
  std::vector<uint8_t> TakeBytes() { return out_.take(); }
  // Loading: position and bytes left.
  size_t Position() const { return in_.position(); }
  size_t Remaining() const { return in_.remaining(); }

  // Stream operators in the framework's manner. int is 32 bits, bool 32 bits.
  Archive& operator<<(uint8_t v) {
    WriteByte(v);
    return *this;
  }
  Archive& operator<<(uint16_t v) {
    WriteWord(v);
    return *this;
  }
  Archive& operator<<(int16_t v) {
    WriteShort(v);
    return *this;
  }
  Archive& operator<<(uint32_t v) {
    WriteDWord(v);
    return *this;
  }
  Archive& operator<<(int32_t v) {
    WriteLong(v);
    return *this;
  }
  Archive& operator<<(float v) {
    WriteFloat(v);
    return *this;
  }
  Archive& operator<<(double v) {
    WriteDouble(v);
    return *this;
  }
  Archive& operator<<(const std::string& v) {
    WriteString(v);
    return *this;
  }
  Archive& operator<<(const OleDateTime& v) {
    WriteDate(v);
    return *this;
  }
  Archive& operator>>(uint8_t& v) {
    v = ReadByte();
    return *this;
  }
  Archive& operator>>(uint16_t& v) {
    v = ReadWord();
    return *this;
  }
  Archive& operator>>(int16_t& v) {
    v = ReadShort();
    return *this;
  }
  Archive& operator>>(uint32_t& v) {
    v = ReadDWord();
    return *this;
  }
  Archive& operator>>(int32_t& v) {
    v = ReadLong();
    return *this;
  }
  Archive& operator>>(float& v) {
    v = ReadFloat();
    return *this;
  }
  Archive& operator>>(double& v) {
    v = ReadDouble();
    return *this;
  }
  Archive& operator>>(std::string& v) {
    v = ReadString();
    return *this;
  }
  Archive& operator>>(OleDateTime& v) {
    v = ReadDate();
    return *this;
  }

  // Writes or reads v depending on the direction.
  template <class T>
  void Io(T& v) {
    if (storing_)
      *this << v;
    else
      *this >> v;
  }

 private:
  void ReadObjectImpl(bool shared, std::unique_ptr<ArchiveObject>& unique,
                      std::shared_ptr<ArchiveObject>& sharedOut);
  uint32_t ReadStringLength();
  void Need(size_t n) const;

  bool storing_;
  ByteWriter out_;
  ByteReader in_;
  const ClassRegistry* registry_ = nullptr;
  CodePage codePage_;
  void* context_ = nullptr;

  // Storing: index of each class name and object written so far.
  uint32_t nextIndex_ = 1;
  std::unordered_map<std::string, uint32_t> storedClasses_;
  std::unordered_map<const ArchiveObject*, uint32_t> storedObjects_;

  // Loading: what each index stands for.
  struct LoadEntry {
    const ClassRegistry::Entry* cls = nullptr;  // set for a class entry
    uint16_t schema = 0;
    bool isObject = false;
    std::shared_ptr<ArchiveObject> shared;  // an object that may be referenced again
  };
  std::vector<LoadEntry> loaded_;  // index 0 unused
  int depth_ = 0;                  // objects being loaded inside each other
  uint16_t currentSchema_ = 0;
};

}  // namespace framework

/*
 * Writes and reads a tagged object stream in which classes and objects are numbered from one
 * shared sequence. Storing hands out the numbers in WriteObject as items first appear; loading
 * rebuilds the same sequence by appending to loaded_ in ReadObjectImpl, so both sides must add
 * entries in the same order. Nested objects recurse through Serialize, which calls back into the
 * archive. Short input becomes an ArchiveError through Need or a check on the stored length or
 * count.
 */
#include "Archive.h"

namespace framework {

namespace {
// A tag word of 0xFFFF introduces a class by name, a set top bit refers to a known class, and
// 0x7FFF means the index follows as a dword, whose own top bit then marks a class.
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// Far more than any setup or record archive holds; keeps a lying file from
// growing the load table without end.
constexpr size_t kMaxIndexes = 1u << 24;
// Far deeper than any stored object tree; keeps an archive that nests objects
// inside objects from loading itself into a stack overflow.
constexpr int kMaxDepth = 64;

struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) {
    if (++depth > kMaxDepth) {
      // A constructor that throws never gets its destructor run, so the increment is undone here.
      --depth;
      throw framework::ArchiveError("objects nested too deeply");
    }
  }
  ~DepthGuard() { --depth; }
};
}  // namespace

void ClassRegistry::Add(std::string name, uint16_t schema, Factory make, bool versionable) {
  // Growing the vector may move the entries, so no class may be added while an archive still holds
  // pointers from Find in loaded_.
  entries_.push_back(Entry{std::move(name), schema, std::move(make), versionable});
}

const ClassRegistry::Entry* ClassRegistry::Find(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

Archive::Archive() : storing_(true) {}

Archive::Archive(std::span<const uint8_t> data, const ClassRegistry* registry)
    : storing_(false), in_(data), registry_(registry) {
  loaded_.emplace_back();  // index 0 is the null pointer
}

// --- storing

void Archive::WriteString(std::string_view s) {
  // The word form stops below 0xFFFE because the loading side reads 0xFFFE as the UTF-16 marker
  // and 0xFFFF as the escape to a dword. A length of 300 is stored as FF 2C 01.
  size_t n = s.size();
  if (n < 0xFF) {
    WriteByte(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteByte(0xFF);
    WriteWord(static_cast<uint16_t>(n));
  } else {
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDWord(static_cast<uint32_t>(n));
  }
  out_.bytes(s);
}

void Archive::WriteCount(uint32_t n) {
  // 0xFFFF itself takes the long form, because that word is the escape.
  if (n < 0xFFFF) {
    WriteWord(static_cast<uint16_t>(n));
  } else {
    WriteWord(0xFFFF);
    WriteDWord(n);
  }
}

void Archive::WriteObject(const ArchiveObject* obj) {
  if (!obj) {
    WriteWord(0);
    return;
  }
  // Objects are matched by address, so each one must stay alive until storing ends; another object
  // at a reused address would be written as a back-reference.
  if (auto it = storedObjects_.find(obj); it != storedObjects_.end()) {
    if (it->second < kBigTag) {
      WriteWord(static_cast<uint16_t>(it->second));
    } else {
      WriteWord(kBigTag);
      WriteDWord(it->second);
    }
    return;
  }
  std::string name = obj->ClassName();
  if (auto it = storedClasses_.find(name); it != storedClasses_.end()) {
    if (it->second < kBigTag) {
      WriteWord(static_cast<uint16_t>(kClassTag | it->second));
    } else {
      WriteWord(kBigTag);
      WriteDWord(kBigClassTag | it->second);
    }
  } else {
    WriteWord(kNewClassTag);
    WriteWord(obj->Schema());
    WriteWord(static_cast<uint16_t>(name.size()));
    out_.bytes(name);
    // The class takes its index before its first object. The first object written makes class 1
    // and object 2; a second of that class is tagged 0x8001 and becomes object 3.
    storedClasses_[name] = nextIndex_++;
  }
  // Registered before Serialize so that a member pointing back to this object becomes a
  // back-reference instead of endless recursion.
  storedObjects_[obj] = nextIndex_++;
  // Serialize is logically const when storing.
  const_cast<ArchiveObject*>(obj)->Serialize(*this);
}

void Archive::WriteWordArray(std::span<const uint16_t> words) {
  WriteCount(static_cast<uint32_t>(words.size()));
  for (uint16_t w : words) WriteWord(w);
}

// --- loading

void Archive::Need(size_t n) const {
  if (n > in_.remaining()) throw ArchiveError("unexpected end of archive");
}

uint8_t Archive::ReadByte() {
  Need(1);
  return in_.u8();
}

uint16_t Archive::ReadWord() {
  Need(2);
  return in_.u16le();
}

uint32_t Archive::ReadDWord() {
  Need(4);
  return in_.u32le();
}

float Archive::ReadFloat() {
  Need(4);
  return in_.f32le();
}

double Archive::ReadDouble() {
  Need(8);
  return in_.f64le();
}

void Archive::ReadBytes(std::span<uint8_t> out) {
  Need(out.size());
  in_.read(out);
}

std::vector<uint8_t> Archive::ReadBytes(size_t n) {
  Need(n);
  auto s = in_.bytes(n);
  return std::vector<uint8_t>(s.begin(), s.end());
}

uint32_t Archive::ReadStringLength() {
  uint8_t b = ReadByte();
  if (b < 0xFF) return b;
  uint16_t w = ReadWord();
  if (w == 0xFFFE) return 0xFFFFFFFFu;  // UTF-16 marker, handled by the caller
  if (w < 0xFFFF) return w;
  return ReadDWord();
}

std::string Archive::ReadString() {
  uint32_t n = ReadStringLength();
  if (n == 0xFFFFFFFFu) {
    // A UTF-16 string: its length in characters follows in the same forms.
    uint32_t chars = ReadStringLength();
    if (chars == 0xFFFFFFFFu) throw ArchiveError("bad string length");
    if (chars > in_.remaining() / 2) throw ArchiveError("string longer than the archive");
    std::u16string u(chars, u'\0');
    for (uint32_t i = 0; i < chars; ++i) u[i] = static_cast<char16_t>(in_.u16le());
    return codePage_.FromUtf16(u);
  }
  if (n > in_.remaining()) throw ArchiveError("string longer than the archive");
  auto s = in_.bytes(n);
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

uint32_t Archive::ReadCount(size_t minElementBytes) {
  uint32_t n = ReadWord();
  if (n == 0xFFFF) n = ReadDWord();
  if (minElementBytes == 0) minElementBytes = 1;
  // Dividing the bytes left avoids an overflowing multiplication: with 10 bytes left and 4 per
  // element, a count of 2 passes and 3 throws.
  if (n > in_.remaining() / minElementBytes) throw ArchiveError("count larger than the archive");
  return n;
}

std::vector<uint16_t> Archive::ReadWordArray() {
  uint32_t n = ReadCount(2);
  std::vector<uint16_t> words(n);
  // ReadCount(2) has already checked that these bytes exist, so the words are read without Need.
  for (auto& w : words) w = in_.u16le();
  return words;
}

void Archive::ReadObjectImpl(bool shared, std::unique_ptr<ArchiveObject>& unique,
                             std::shared_ptr<ArchiveObject>& sharedOut) {
  uint16_t tag = ReadWord();
  uint32_t index = tag;
  bool isClass = false;
  if (tag == kBigTag) {
    uint32_t big = ReadDWord();
    isClass = (big & kBigClassTag) != 0;
    index = big & ~kBigClassTag;
  } else if (tag != kNewClassTag && (tag & kClassTag)) {
    // 0xFFFF has this bit too, hence its exclusion in the condition; 0x8001 gives class index 1.
    isClass = true;
    index = tag & ~kClassTag;
  }
  if (tag == 0) return;

  const ClassRegistry::Entry* cls = nullptr;
  uint16_t schema = 0;
  if (tag == kNewClassTag) {
    schema = ReadWord();
    uint16_t len = ReadWord();
    if (len == 0 || len > 64) throw ArchiveError("bad class name");
    Need(len);
    auto nameBytes = in_.bytes(len);
    std::string name(reinterpret_cast<const char*>(nameBytes.data()), len);
    cls = registry_ ? registry_->Find(name) : nullptr;
    if (!cls) throw ArchiveError("unknown class " + name);
    if (!cls->versionable && schema != cls->schema)
      throw ArchiveError("class " + name + " has an unsupported schema");
    if (loaded_.size() >= kMaxIndexes) throw ArchiveError("too many objects");
    // The class entry goes in ahead of the object's slot, the order in which WriteObject numbers
    // them.
    loaded_.push_back(LoadEntry{cls, schema, false, nullptr});
  } else if (isClass) {
    if (index == 0 || index >= loaded_.size() || !loaded_[index].cls || loaded_[index].isObject)
      throw ArchiveError("bad class index");
    cls = loaded_[index].cls;
    schema = loaded_[index].schema;
  } else {
    // A back-reference to an object read before.
    if (index >= loaded_.size() || !loaded_[index].isObject) throw ArchiveError("bad object index");
    // An object loaded for a single owner leaves its slot's shared pointer empty, so even a later
    // ReadShared cannot hand it out again.
    if (!shared || !loaded_[index].shared)
      throw ArchiveError("object referenced twice where one owner is expected");
    sharedOut = loaded_[index].shared;
    return;
  }

  DepthGuard guard(depth_);
  std::unique_ptr<ArchiveObject> obj = cls->make();
  if (loaded_.size() >= kMaxIndexes) throw ArchiveError("too many objects");
  size_t slot = loaded_.size();
  // The slot is taken before Serialize because nested objects claim the indexes that follow.
  loaded_.push_back(LoadEntry{nullptr, 0, true, nullptr});
  if (shared) {
    std::shared_ptr<ArchiveObject> s(std::move(obj));
    // Filled in before Serialize so that a back-reference from inside this object already resolves
    // to it.
    loaded_[slot].shared = s;
    // Nested objects set their own schema, so the outer value is put back for whatever
    // GetObjectSchema is asked afterwards.
    uint16_t saved = currentSchema_;
    currentSchema_ = schema;
    s->Serialize(*this);
    currentSchema_ = saved;
    sharedOut = std::move(s);
  } else {
    uint16_t saved = currentSchema_;
    currentSchema_ = schema;
    obj->Serialize(*this);
    currentSchema_ = saved;
    unique = std::move(obj);
  }
}

}  // namespace framework

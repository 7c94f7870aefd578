// Any bytes as a record file, for both programs: the open either fails with a
// message or gives a database whose records lie inside the file, and a record
// written through afterwards is found again by the next open.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../tests/ObjDBTestFixture.h"
#include "recorddb/DbFileError.h"

namespace {

using recorddb::testing::BlockRecord;
using recorddb::testing::TestDb;

// One scratch folder per process, removed when the process ends.
struct Scratch {
  Scratch() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    dir = base / ("objdb-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    file = dir / "f.zdb";
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir, file;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const uint16_t kVersions[] = {211, 111, 110, 201, 100, 205, 321, 322};
  const uint8_t mode = data[0];
  const auto program = mode & 1 ? framework::Program::LabelEditor : framework::Program::DataManager;
  std::vector<uint8_t> file(data + 1, data + size);
  if (!(mode & 0x10) && file.size() >= 2) {
    const uint16_t v = kVersions[(mode >> 1) & 7];
    file[0] = static_cast<uint8_t>(v);
    file[1] = static_cast<uint8_t>(v >> 8);
  }
  static Scratch scratch;
  const auto& path = scratch.file;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
  }

  TestDb db(program, nullptr, 64);
  if (!db.Open(path)) {
    Check(!db.IsOpen());
    return 0;
  }
  const uint64_t length = std::filesystem::file_size(path);
  const size_t hs = recorddb::HeaderSize(db.Profile().FormOfVersion(db.GetVersion()));
  for (uint16_t t = 0; t <= db.GetHighestTableType(); ++t) {
    recorddb::CObjDBTable* table = db.GetTableAt(t);
    if (!table) continue;
    recorddb::KeyCursor c;
    while (recorddb::CObjDBRecord* r = table->GetNextRecordNoReread(c)) {
      Check(r->m_UsedSize <= r->m_AllocSize);
      Check(r->m_FilePos >= 2 && r->m_FilePos + hs + r->m_AllocSize <= length);
    }
  }

  // A file not read whole is not written into: a write fails and leaves it.
  if (db.Damage()) {
    bool added = true;
    try {
      added = db.Put(3, 0xFFFFFFF0u, 5, 77);
    } catch (const recorddb::DbFileError&) {
      added = false;
    }
    Check(!added);
    db.Close();
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> now((std::istreambuf_iterator<char>(in)), {});
    Check(now == file);
    return 0;
  }

  // Write through one new record and one change, then read the file again.
  const uint32_t key = 0xFFFFFFF0u;
  if (db.GetTable(3)->GetRecord(key) == nullptr) {
    Check(db.Put(3, key, 5, 77));
    uint32_t lowest = 0;
    if (auto* first = db.GetTable(3)->GetRecordAtOrAfter(lowest)) {
      if (first->m_Key != key) Check(db.GetTable(3)->DeleteRecord(first));
    }
    Check(db.Reload(path));
    auto* back = db.Rec(3, key);
    Check(back != nullptr && back->Bytes() == recorddb::testing::Seq(77, 5));
  }
  return 0;
}

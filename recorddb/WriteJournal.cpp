// The journal of a write batch: the rewrites of one batch that land in more
// than one place of the data file are first written whole to a journal file
// beside the database, then to the data file, then the journal is removed.
// A program ended between the two leaves a complete journal, which the next
// open applies again before it reads the file; one ended while the journal
// was still being written leaves an incomplete one, which is dropped, and
// the data file has not been touched yet. Either way the batch is in the
// file whole or not at all.
//
// The journal is not flushed to the disk: like write-through itself it
// guards against the program ending, not against the machine losing power.
//
// Layout (little-endian): "ZDBJ", u32 entry count, u64 inode and u64 length
// of the data file it belongs to, the entries (u32 file position, u32 size,
// the bytes), then a u64 hash of everything before it (JournalHash).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "framework/ByteReader.h"
#include "recorddb/DbFileError.h"
#include "recorddb/ObjDB.h"

namespace recorddb {

namespace {

constexpr uint8_t kMagic[4] = {'Z', 'D', 'B', 'J'};
constexpr size_t kHeaderSize = 4 + 4 + 8 + 8;
constexpr size_t kEntryHeaderSize = 8;

// A check of the journal's bytes: four FNV-style lanes over 8-byte words
// (independent, so the multiplications overlap), the tail byte by byte.
uint64_t JournalHash(std::span<const uint8_t> bytes) {
  constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t lane[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull,
                      0x2325cbf29ce48422ull};
  size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t w;
      std::memcpy(&w, bytes.data() + i + 8 * k, 8);
      lane[k] = (lane[k] ^ w) * kPrime;
    }
  uint64_t h = lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7) ^ bytes.size();
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * kPrime;
  return h;
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU64(std::vector<uint8_t>& out, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::error_code Errno() {
  return {errno, std::generic_category()};
}

}  // namespace

std::filesystem::path CObjDB::JournalPath(const std::filesystem::path& dbPath) {
  return dbPath.parent_path() / ("." + dbPath.filename().string() + "-journal");
}

size_t CObjDB::JournalBegin(std::vector<uint8_t>& journal) {
  journal.assign(kHeaderSize, 0);
  std::memcpy(journal.data(), kMagic, 4);
  return kHeaderSize;
}

size_t CObjDB::JournalEntry(std::vector<uint8_t>& journal, uint64_t pos) {
  const size_t at = journal.size();
  journal.resize(at + kEntryHeaderSize);
  PutU32(journal, at, static_cast<uint32_t>(pos));
  return at + kEntryHeaderSize;
}

void CObjDB::JournalEndEntry(std::vector<uint8_t>& journal, size_t dataStart) {
  PutU32(journal, dataStart - 4, static_cast<uint32_t>(journal.size() - dataStart));
}

void CObjDB::WriteJournal(std::vector<uint8_t>& journal, uint32_t entries) {
  struct stat st;
  if (::fstat(m_DataFile.fd(), &st) != 0) throw DbFileError("Journal: " + Errno().message(), Errno());
  PutU32(journal, 4, entries);
  PutU64(journal, 8, static_cast<uint64_t>(st.st_ino));
  PutU64(journal, 16, static_cast<uint64_t>(st.st_size));
  const size_t body = journal.size();
  journal.resize(body + 8);
  PutU64(journal, body, JournalHash(std::span<const uint8_t>(journal.data(), body)));

  const std::filesystem::path path = JournalPath(m_Path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    const std::error_code ec = Errno();
    journal.resize(body);
    throw DbFileError("Database journal could not be written: " + ec.message(), ec);
  }
  size_t done = 0;
  std::error_code ec;
  while (done < journal.size()) {
    const ssize_t n = ::write(fd, journal.data() + done, journal.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ec = n < 0 ? Errno() : std::make_error_code(std::errc::no_space_on_device);
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  journal.resize(body);
  if (ec) {
    ::unlink(path.c_str());
    throw DbFileError("Database journal could not be written: " + ec.message(), ec);
  }
}

void CObjDB::RemoveJournal() {
  ::unlink(JournalPath(m_Path).c_str());
}

bool CObjDB::FinishJournal(const std::filesystem::path& dbPath) {
  const std::filesystem::path path = JournalPath(dbPath);
  struct stat js;
  if (::lstat(path.c_str(), &js) != 0) return true;
  // Only a regular file of ours is read; anything else under the name is
  // left alone.
  if (!S_ISREG(js.st_mode)) return true;
  std::vector<uint8_t> journal;
  {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return true;
    journal.resize(static_cast<size_t>(js.st_size));
    size_t done = 0;
    while (done < journal.size()) {
      const ssize_t n = ::read(fd, journal.data() + done, journal.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    journal.resize(done);
  }
  struct stat ds;
  if (::fstat(m_DataFile.fd(), &ds) != 0) return true;

  // A journal is applied only when it is whole and belongs to this very
  // file as the batch found it; any other (cut short, damaged, or left
  // beside a file that was replaced since) is dropped.
  bool whole = journal.size() >= kHeaderSize + 8 &&
               std::memcmp(journal.data(), kMagic, 4) == 0;
  std::vector<std::pair<uint32_t, std::span<const uint8_t>>> entries;
  if (whole) {
    const size_t body = journal.size() - 8;
    framework::ByteReader tail(std::span<const uint8_t>(journal.data() + body, 8));
    whole = tail.u64le() == JournalHash(std::span<const uint8_t>(journal.data(), body));
    framework::ByteReader in(std::span<const uint8_t>(journal.data(), body));
    in.u32le();
    const uint32_t count = in.u32le();
    const uint64_t inode = in.u64le();
    const uint64_t length = in.u64le();
    whole = whole && inode == static_cast<uint64_t>(ds.st_ino) &&
            length == static_cast<uint64_t>(ds.st_size);
    for (uint32_t i = 0; whole && i < count; ++i) {
      const uint32_t pos = in.u32le();
      const uint32_t size = in.u32le();
      if (!in.ok() || size > in.remaining() || uint64_t(pos) + size > length || pos < 2) {
        whole = false;
        break;
      }
      entries.emplace_back(pos, std::span<const uint8_t>(journal.data() + in.position(), size));
      in.skip(size);
    }
    whole = whole && in.ok() && in.atEnd();
  }
  if (whole) {
    for (const auto& [pos, bytes] : entries) {
      if (std::error_code ec = WriteFileBytes(pos, bytes)) {
        // The journal stays for the next open to try again.
        m_ErrorText = "Database journal could not be applied: " + ec.message();
        return false;
      }
    }
  }
  ::unlink(path.c_str());
  return true;
}

}  // namespace recorddb

// Reading a binary record file into a CObjDB: the version check, the scan of
// the record areas and the label editor's upgrade of older files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/ByteReader.h"
#include "recorddb/DbFileError.h"
#include "recorddb/ObjDB.h"

namespace recorddb {

namespace {

// Sequential reads through one window, so that a scan of many small records
// costs about one read() per window, not two per record. Large pieces go
// straight to their destination.
class ChunkReader {
 public:
  ChunkReader(int fd, uint64_t length) : fd_(fd), length_(length), buf_(kWindow) {}

  // False on a read error (errno set) or when the bytes are not all there.
  bool Read(uint64_t pos, uint8_t* out, size_t n) {
    if (pos + n > length_) return false;
    if (pos >= start_ && pos + n <= start_ + have_) {
      std::memcpy(out, buf_.data() + (pos - start_), n);
      return true;
    }
    if (n >= kWindow / 2) return ReadDirect(pos, out, n);
    start_ = pos;
    have_ = 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kWindow, length_ - pos));
    if (!ReadDirect(pos, buf_.data(), want)) return false;
    have_ = want;
    std::memcpy(out, buf_.data(), n);
    return true;
  }

 private:
  static constexpr size_t kWindow = 256 * 1024;

  bool ReadDirect(uint64_t pos, uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
      const ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(pos + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (r == 0) {
        errno = EIO;
        return false;
      }
      done += static_cast<size_t>(r);
    }
    return true;
  }

  int fd_;
  uint64_t length_;
  std::vector<uint8_t> buf_;
  uint64_t start_ = 0;
  size_t have_ = 0;
};

// Sorts entries (key << 32 | file order) by key, keeping file order among
// equal keys. The file order in the low half makes every entry distinct, so
// a plain comparison sort keeps it too; it serves small tables, where the
// two 16-bit radix passes (each clearing 65,536 counters) would cost far
// more than the records. Large tables take the radix passes.
void SortByKeyStable(std::vector<uint64_t>& v) {
  constexpr size_t kRadixFrom = 8192;
  if (v.size() < kRadixFrom) {
    std::sort(v.begin(), v.end());
    return;
  }
  std::vector<uint64_t> tmp(v.size());
  std::vector<size_t> count(65536);
  for (int shift : {32, 48}) {
    std::fill(count.begin(), count.end(), 0);
    for (uint64_t x : v) ++count[(x >> shift) & 0xFFFF];
    size_t sum = 0;
    for (size_t& c : count) {
      const size_t n = c;
      c = sum;
      sum += n;
    }
    for (uint64_t x : v) tmp[count[(x >> shift) & 0xFFFF]++] = x;
    v.swap(tmp);
  }
}

// What one taken record costs besides its data block (object, index entry).
constexpr uint64_t kRecordOverhead = 64;

}  // namespace

bool CObjDB::FailOpen(std::string text) {
  m_ErrorText = std::move(text);
  if (m_ErrorText.size() > 255) m_ErrorText.resize(255);
  DeleteAllRecords();
  m_DataFile.Close();
  m_bOpen = false;
  m_Damage.reset();
  return false;
}

bool CObjDB::OpenBinary(const std::filesystem::path& path) {
  m_DataFile.Close();
  DeleteAllRecords();
  m_bOpen = false;
  m_Damage.reset();
  if (std::error_code ec = m_DataFile.Open(path, O_RDWR)) return FailOpen(ec.message());
  if (!FinishJournal(path)) return FailOpen(m_ErrorText);
  // Whole-file writes of this database that were killed left their
  // temporaries beside it; a live one (another instance's) stays.
  framework::RemoveStaleTemporaries(path);
  struct stat st;
  if (::fstat(m_DataFile.fd(), &st) != 0) return FailOpen(std::strerror(errno));
  const uint64_t length = static_cast<uint64_t>(st.st_size);
  // File positions are 32-bit: a larger file is no database of ours.
  if (!S_ISREG(st.st_mode) || length < 2 || length > 0xFFFFFFFFu)
    return FailOpen(m_Profile.notDatabaseText);
  uint8_t word[2];
  ssize_t n;
  do {
    n = ::pread(m_DataFile.fd(), word, 2, 0);
  } while (n < 0 && errno == EINTR);
  if (n != 2) return FailOpen(m_Profile.notDatabaseText);
  const uint16_t version = static_cast<uint16_t>(word[0] | (word[1] << 8));
  if (!m_Profile.ReadsVersion(version)) return FailOpen(m_Profile.notDatabaseText);
  m_Version = version;
  m_Path = path;
  m_Mode = DbMode::Binary;
  if (!LoadRecords(m_DataFile.fd(), length)) return false;
  m_bOpen = true;
  // A file not read whole is left exactly as it is.
  if (m_Damage) return true;
  // The areas of superseded copies are freed in the file now; one that
  // cannot be written stays owed and goes before any later write.
  try {
    FlushPending();
  } catch (const DbFileError&) {
  }
  if (m_Profile.upgradeOlderOnOpen && version != m_Profile.writeVersion) return UpgradeOlderFile();
  return true;
}

bool CObjDB::UpgradeOlderFile() {
  std::vector<uint32_t> positions;
  // The rewrite replaces the file atomically: when it fails the older file is
  // still there, unchanged, and the open fails. The older file stays open
  // (and locked) until it has been replaced, so no other instance opens it
  // in between.
  if (!WriteWholeFile(m_Path, positions)) {
    std::string why = m_ErrorText;
    return FailOpen(why.empty() ? m_Profile.notDatabaseText : why);
  }
  m_DataFile.Close();
  struct stat st;
  const uint64_t end = ::stat(m_Path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  AdoptWholeFile(positions, end);
  if (std::error_code ec = m_DataFile.Open(m_Path, O_RDWR)) return FailOpen(ec.message());
  return true;
}

uint32_t CObjDB::CountRecordsAfter(int fd, uint64_t start, uint64_t length) const {
  // Past this the count is not tried: the report gives the bytes only.
  constexpr uint64_t kMaxRest = 4u << 20;
  if (start >= length || length - start > kMaxRest) return 0;
  const HeaderForm form = m_Profile.FormOfVersion(m_Version);
  const size_t hs = HeaderSize(form);
  std::vector<uint8_t> rest(static_cast<size_t>(length - start));
  ChunkReader in(fd, length);
  if (!in.Read(start, rest.data(), rest.size())) return 0;
  // From the end back: the records of the chain that runs from each offset
  // exactly to the end, or -1 where none does. Each offset is looked at once.
  const size_t n = rest.size();
  std::vector<int32_t> chain(n + 1, -1);
  chain[n] = 0;
  for (size_t p = n; p-- > 0;) {
    if (n - p < hs) continue;
    framework::ByteReader hr(std::span<const uint8_t>(rest.data() + p, hs));
    const RecordHeader h = ReadRecordHeader(hr, form);
    if (h.tableType > m_HighestTableType || h.usedSize > h.allocSize ||
        h.allocSize > n - p - hs)
      continue;
    const int32_t after = chain[p + hs + h.allocSize];
    if (after >= 0) chain[p] = after + (h.tableType != 0 ? 1 : 0);
  }
  for (size_t q = 0; q < n; ++q)
    if (chain[q] >= 0) return static_cast<uint32_t>(chain[q]);
  return 0;
}

bool CObjDB::LoadRecords(int fd, uint64_t length) {
  const HeaderForm form = m_Profile.FormOfVersion(m_Version);
  const size_t hs = HeaderSize(form);
  ChunkReader in(fd, length);
  // Whatever the headers claim, loading takes at most a multiple of the file
  // plus a fixed allowance. Nothing is allocated from a claimed size (data is
  // read only when present), but record classes have fixed blocks of up to a
  // few KB, so a real database of many short records (empty messages) can
  // need twenty times its file; the allowance keeps those opening while a
  // file of millions of empty headers stops.
  const uint64_t budget = 16 * length + (64u << 20);
  uint64_t spent = 0;
  uint8_t raw[16];
  uint64_t pos = 2;
  // Records are indexed after the scan, in key order: inserting them in file
  // order would shift the index once per record.
  std::vector<std::vector<std::pair<uint32_t, std::unique_ptr<CObjDBRecord>>>> pending(
      m_HighestTableType + 1u);
  m_FileLength = length;
  m_FileEnd = length;

  auto damaged = [&](uint64_t at, uint32_t records) {
    if (!m_Damage) m_Damage = LoadDamage{at, 0, 0};
    m_Damage->records += records;
  };
  while (pos < length) {
    if (length - pos < hs) {
      // A header cut by the end of the file. An append cut short leaves one
      // that begins as free space (a new area gets its type last); a record's
      // header cut off is a record lost.
      uint8_t type[2] = {0, 0};
      if (length - pos >= 2 && !in.Read(pos, type, 2)) return FailOpen(std::strerror(errno));
      if (type[0] | type[1]) {
        damaged(pos, 1);
        m_Damage->bytesToEnd = length - pos;
      }
      m_FileEnd = pos;
      break;
    }
    if (!in.Read(pos, raw, hs)) return FailOpen(std::strerror(errno));
    framework::ByteReader hr(std::span<const uint8_t>(raw, hs));
    const RecordHeader h = ReadRecordHeader(hr, form);
    const uint64_t dataStart = pos + hs;
    const uint64_t available = length - dataStart;
    if (h.allocSize > available) {
      // The area claims bytes past the end. Free space cut short with nothing
      // readable after it is an append cut short (or the cut end of free
      // space): nothing is lost, and the next append overwrites its header.
      // Anything else hides what follows: the records after it are counted
      // where a chain of headers still runs to the end of the file.
      const uint32_t after = CountRecordsAfter(fd, dataStart, length);
      if (h.tableType == 0 && after == 0) {
        m_FileEnd = pos;
        break;
      }
      damaged(pos, (h.tableType != 0 ? 1 : 0) + after);
      m_Damage->bytesToEnd = length - pos;
      m_FileEnd = length;
      break;
    }
    const uint32_t alloc = h.allocSize;
    if (h.usedSize > h.allocSize) {
      // A header at odds with itself: its record cannot be read.
      damaged(pos, 1);
      pos = dataStart + alloc;
      continue;
    }
    if (h.tableType == 0) {
      spent += kRecordOverhead;
      AddFreeArea(static_cast<uint32_t>(pos), alloc);
    } else {
      CObjDBTable* table = h.tableType <= m_HighestTableType ? GetTable(h.tableType) : nullptr;
      std::unique_ptr<CObjDBRecord> rec;
      if (table && table->IsValidKey(h.key)) {
        if (table->Index().GetCount() + pending[h.tableType].size() < CObjDBIndex::kMaxEntries) {
          rec = table->CreateRecord(h.usedSize);
          if (rec &&
              (rec->GetDataSize() < h.usedSize || (h.usedSize && rec->GetData() == nullptr)))
            rec.reset();
          if (rec) {
            spent += rec->GetDataSize() + kRecordOverhead;
            if (spent > budget) return FailOpen(m_Profile.notDatabaseText);
          }
        }
      }
      if (rec) {
        if (h.usedSize && !in.Read(dataStart, rec->GetData(), h.usedSize))
          return FailOpen(std::strerror(errno));
        rec->SetHeaderFromFile(h);
        rec->m_AllocSize = alloc;
        rec->m_FilePos = static_cast<uint32_t>(pos);
        pending[h.tableType].push_back({h.key, std::move(rec)});
      } else {
        // Kept as read, so that a whole-file write does not lose it.
        RetainedRecord kept;
        kept.header = h;
        kept.header.allocSize = alloc;
        kept.filePos = static_cast<uint32_t>(pos);
        kept.data.resize(h.usedSize);
        spent += h.usedSize + kRecordOverhead;
        if (spent > budget) return FailOpen(m_Profile.notDatabaseText);
        if (h.usedSize && !in.Read(dataStart, kept.data.data(), h.usedSize))
          return FailOpen(std::strerror(errno));
        m_Retained.push_back(std::move(kept));
      }
    }
    pos = dataStart + alloc;
  }

  for (size_t type = 1; type < pending.size(); ++type) {
    auto& list = pending[type];
    if (list.empty()) continue;
    CObjDBTable* table = GetTableAt(static_cast<uint16_t>(type));
    // Sorted by key, and among equal keys by file order: of two records
    // under one key the first in the file wins. Files written whole are in
    // key order already.
    std::vector<uint64_t> order;
    const bool sorted = std::is_sorted(
        list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!sorted) {
      order.resize(list.size());
      for (size_t i = 0; i < list.size(); ++i)
        order[i] = (static_cast<uint64_t>(list[i].first) << 32) | i;
      SortByKeyStable(order);
    }
    // Copies under one key are left by a move that was cut short between
    // writing the new copy and freeing the old one (or by an older writer):
    // the newest by write order wins, the first in the file on a tie, and
    // every other copy's area is freed for good, so that a later delete,
    // renumber or move of the record cannot bring a stale copy back.
    auto entry = [&](size_t n) -> auto& {
      return list[sorted ? n : static_cast<size_t>(order[n] & 0xFFFFFFFFu)];
    };
    for (size_t n = 0; n < list.size();) {
      size_t end = n + 1;
      while (end < list.size() && entry(end).first == entry(n).first) ++end;
      size_t win = n;
      for (size_t c = n + 1; c < end; ++c)
        if (SeqIsNewer(entry(c).second->m_Seq, entry(win).second->m_Seq)) win = c;
      for (size_t c = n; c < end; ++c) {
        if (c == win) continue;
        const CObjDBRecord& lost = *entry(c).second;
        m_OwedFree.push_back({lost.m_FilePos, lost.m_AllocSize});
      }
      auto& [key, rec] = entry(win);
      n = end;
      if (table->IndexRecord(key, rec)) continue;
      // A full table: kept as read for the next whole-file write.
      RetainedRecord kept;
      kept.header = rec->Header();
      kept.filePos = rec->m_FilePos;
      kept.data.assign(rec->GetData(), rec->GetData() + rec->m_UsedSize);
      m_Retained.push_back(std::move(kept));
    }
    list.clear();
    list.shrink_to_fit();
  }
  return true;
}

}  // namespace recorddb

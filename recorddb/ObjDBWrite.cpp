// Write-through of single records and whole-file writes of CObjDB.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/ByteReader.h"
#include "framework/ByteWriter.h"
#include "recorddb/DbFileError.h"
#include "recorddb/ObjDB.h"

namespace recorddb {

namespace {

std::error_code LastError() {
  return {errno, std::generic_category()};
}

[[noreturn]] void ThrowFileError(std::error_code ec) {
  throw DbFileError("Database file write failed: " + ec.message(), ec);
}

constexpr uint64_t kMaxFilePos = 0xFFFFFFFFu;
// The unit a kill can cut a write at.
constexpr uint64_t kPage = 4096;

}  // namespace

HeaderForm CObjDB::WriteForm() const {
  // Records written through must match the headers already in the open file.
  const uint16_t v =
      m_Version != 0xFFFF && m_Profile.ReadsVersion(m_Version) ? m_Version : m_Profile.writeVersion;
  return m_Profile.FormOfVersion(v);
}

bool CObjDB::WriteThroughActive() const {
  return m_Mode == DbMode::Binary && m_bWriteThrough && m_DataFile.isOpen();
}

template <typename F>
bool CObjDB::Guarded(F&& body) {
  try {
    return body();
  } catch (const DbFileError&) {
    if (!m_Profile.reportWriteErrors) throw;
    Ui().ShowMessage(kMsgWriteError, m_Profile.writeErrorText);
    return false;
  }
}

std::error_code CObjDB::WriteFileBytes(uint64_t pos, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(m_DataFile.fd(), bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(pos + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
    done += static_cast<size_t>(n);
  }
  return {};
}

void CObjDB::RefuseWritesWhenDamaged() const {
  if (m_Damage)
    throw DbFileError("The database was not read whole: nothing is written into it.",
                      std::make_error_code(std::errc::read_only_file_system));
}

void CObjDB::WriteAt(uint64_t pos, const std::vector<uint8_t>& bytes) {
  RefuseWritesWhenDamaged();
  FlushPending();
  if (std::error_code ec = WriteFileBytes(pos, bytes)) ThrowFileError(ec);
  if (pos + bytes.size() > m_FileLength) m_FileLength = pos + bytes.size();
}

void CObjDB::AddFreeArea(uint32_t filePos, uint32_t allocSize) {
  CObjDBTable& free = FreeSpaceTable();
  // A full free list forgets the area; the header in the file still says free.
  if (free.Index().IsFull()) return;
  auto rec = std::make_unique<CObjDBRecord>();
  rec->m_FilePos = filePos;
  rec->m_AllocSize = allocSize;
  rec->m_Key = static_cast<uint32_t>(free.GetRecordCount());
  const uint32_t key = rec->m_Key;
  free.Index().SetAt(key, rec);
}

bool CObjDB::DoWriteNew(CObjDBRecord& rec) {
  if (rec.m_UsedSize > rec.m_AllocSize) return false;
  const HeaderForm form = WriteForm();
  const size_t hs = HeaderSize(form);
  if (rec.m_UsedSize > MaxSizeOfForm(form) || rec.m_UsedSize > rec.GetDataSize())
    ThrowFileError(std::make_error_code(std::errc::file_too_large));

  // Collected and owed writes first: they can add free areas, which the
  // choice below must see as they will be.
  FlushPending();

  // Best fit: the smallest free area that holds the data; the lowest key on a tie.
  CObjDBTable& free = FreeSpaceTable();
  const CObjDBIndex& fi = free.Index();
  size_t best = fi.GetCount();
  uint32_t bestSize = 0;
  for (size_t i = 0; i < fi.GetCount(); ++i) {
    const CObjDBRecord* f = fi.RecordAt(i);
    if (f->m_AllocSize >= rec.m_UsedSize && (best == fi.GetCount() || f->m_AllocSize < bestSize)) {
      best = i;
      bestSize = f->m_AllocSize;
      if (bestSize == rec.m_UsedSize) break;
    }
  }

  uint64_t pos;
  uint32_t alloc;
  const bool reuse = best < fi.GetCount();
  if (reuse) {
    pos = fi.RecordAt(best)->m_FilePos;
    alloc = bestSize;
  } else {
    pos = m_FileEnd;
    alloc = rec.m_UsedSize;
    if (pos + hs + alloc > kMaxFilePos)
      ThrowFileError(std::make_error_code(std::errc::file_too_large));
  }

  // The area is written as free space first and gets its table type in a
  // second write: a kill can cut a write that spans pages, and a copy cut
  // short must read as free space (or as an append cut short), never as a
  // record with part of its data.
  RecordHeader h = rec.Header();
  h.allocSize = alloc;
  h.tableType = 0;
  framework::ByteWriter w(hs + alloc);
  WriteRecordHeader(w, form, h);
  if (rec.m_UsedSize) w.bytes(std::span<const uint8_t>(rec.GetData(), rec.m_UsedSize));
  w.fill(alloc - rec.m_UsedSize);
  WriteAt(pos, w.data());
  framework::ByteWriter type(2);
  type.u16le(rec.m_TableType);
  WriteAt(pos, type.data());

  rec.m_FilePos = static_cast<uint32_t>(pos);
  rec.m_AllocSize = alloc;
  if (reuse) {
    free.Index().RemoveAtPosition(best);
    free.Index().ShiftKeysDownFrom(best);
  } else {
    m_FileEnd = pos + hs + alloc;
  }
  return true;
}

bool CObjDB::WriteNewRecord(CObjDBRecord& record) {
  if (!WriteThroughActive()) return true;
  return Guarded([&] { return DoWriteNew(record); });
}

void CObjDB::DoRewrite(CObjDBRecord& rec, uint32_t newUsed) {
  const HeaderForm form = WriteForm();
  if (rec.m_FilePos == 0) {
    // Added while write-through was off: it has no place in the file yet.
    // A failed write keeps the change in memory, as every path here does:
    // the record has no area in the file that its sizes could disagree with.
    rec.m_AllocSize = rec.m_UsedSize = newUsed;
    if (!DoWriteNew(rec)) ThrowFileError(std::make_error_code(std::errc::invalid_argument));
    return;
  }
  // A rewrite in place that spans a page boundary could be cut by a kill
  // between the pages, leaving part old and part new data under the header:
  // such a record is written anew instead (below), which a kill cannot tear.
  const uint64_t inPlaceEnd = uint64_t{rec.m_FilePos} + HeaderSize(form) + newUsed;
  const bool spansPages = rec.m_FilePos / kPage != (inPlaceEnd - 1) / kPage;
  if (newUsed <= rec.m_AllocSize && (!spansPages || m_BatchDepth > 0)) {
    // The data block already holds the new bytes: the used size follows it
    // before the write, so a failed write leaves memory whole and a later
    // whole-file write stores what memory holds.
    rec.m_UsedSize = newUsed;
    RecordHeader h = rec.Header();
    if (m_BatchDepth > 0) {
      uint8_t header[16];
      const size_t hs = EncodeRecordHeader(header, form, h);
      const size_t offset = m_PendingBytes.size();
      m_PendingBytes.insert(m_PendingBytes.end(), header, header + hs);
      if (newUsed)
        m_PendingBytes.insert(m_PendingBytes.end(), rec.GetData(), rec.GetData() + newUsed);
      m_Pending.push_back({rec.m_FilePos, offset, m_PendingBytes.size() - offset});
      return;
    }
    framework::ByteWriter w(HeaderSize(form) + newUsed);
    WriteRecordHeader(w, form, h);
    if (newUsed) w.bytes(std::span<const uint8_t>(rec.GetData(), newUsed));
    WriteAt(rec.m_FilePos, w.data());
    return;
  }
  // Larger (or spanning pages): write the new copy first and free the old
  // area after it, so an
  // interruption between the two leaves the record in the file. The new copy
  // is one step on in write order: when both copies survive, the next open
  // keeps this one and frees the old.
  const uint32_t oldPos = rec.m_FilePos;
  const uint32_t oldAlloc = rec.m_AllocSize;
  const uint16_t oldSeq = rec.m_Seq;
  rec.m_AllocSize = rec.m_UsedSize = newUsed;
  rec.m_Seq = static_cast<uint16_t>(oldSeq + 1);
  try {
    if (!DoWriteNew(rec)) ThrowFileError(std::make_error_code(std::errc::invalid_argument));
  } catch (...) {
    // The change stays in memory; the file still holds the old copy.
    rec.m_FilePos = oldPos;
    rec.m_AllocSize = oldAlloc;
    rec.m_Seq = oldSeq;
    throw;
  }
  FreeMovedFrom(oldPos, oldAlloc);
}

void CObjDB::FreeMovedFrom(uint32_t pos, uint32_t alloc) {
  CObjDBRecord old;
  old.m_FilePos = pos;
  old.m_AllocSize = alloc;
  try {
    DoFree(old);
  } catch (const DbFileError&) {
    m_OwedFree.push_back({pos, alloc});
    throw;
  }
}

void CObjDB::WriteOwedFrees() {
  while (!m_OwedFree.empty()) {
    // DoFree writes through WriteAt, which comes back here: the area leaves
    // the list first and returns to it when its header fails again.
    const OwedFree owed = m_OwedFree.front();
    m_OwedFree.erase(m_OwedFree.begin());
    CObjDBRecord old;
    old.m_FilePos = owed.pos;
    old.m_AllocSize = owed.alloc;
    try {
      DoFree(old);
    } catch (...) {
      m_OwedFree.insert(m_OwedFree.begin(), owed);
      throw;
    }
  }
}

void CObjDB::FlushPending() {
  if (m_Pending.empty()) {
    WriteOwedFrees();
    return;
  }
  std::vector<PendingWrite> pending;
  pending.swap(m_Pending);
  std::vector<uint8_t> bytes;
  bytes.swap(m_PendingBytes);
  // File order; of several rewrites of one record the last one counts. A
  // batch made in file order (a list in the order of the file) is left as it is.
  auto byPos = [](const PendingWrite& a, const PendingWrite& b) { return a.pos < b.pos; };
  if (!std::is_sorted(pending.begin(), pending.end(), byPos))
    std::stable_sort(pending.begin(), pending.end(), byPos);
  std::vector<PendingWrite> last;
  last.reserve(pending.size());
  for (const PendingWrite& p : pending) {
    if (!last.empty() && last.back().pos == p.pos)
      last.back() = p;
    else
      last.push_back(p);
  }
  RefuseWritesWhenDamaged();
  // Adjacent rewrites join into one run; each run is one entry of the
  // journal buffer and one write to the file.
  std::vector<uint8_t> journal;
  CObjDB::JournalBegin(journal);
  struct Run {
    uint64_t pos;
    size_t start;
  };
  std::vector<Run> runs;
  size_t runStart = 0;
  uint64_t runPos = 0;
  for (const PendingWrite& p : last) {
    const size_t runSize = journal.size() - runStart;
    if (runs.empty() || runPos + runSize != p.pos) {
      if (!runs.empty()) CObjDB::JournalEndEntry(journal, runStart);
      runPos = p.pos;
      runStart = CObjDB::JournalEntry(journal, p.pos);
      runs.push_back({p.pos, runStart});
    }
    journal.insert(journal.end(), bytes.begin() + static_cast<long>(p.offset),
                   bytes.begin() + static_cast<long>(p.offset + p.size));
  }
  if (!runs.empty()) CObjDB::JournalEndEntry(journal, runStart);
  bytes.clear();
  bytes.shrink_to_fit();
  // One write within one page cannot be cut short; one across pages can (a
  // write that a kill interrupts stops at a page boundary), so it is
  // journaled as well as several writes are.
  const uint64_t firstPage = runs.front().pos / 4096;
  const uint64_t lastPage = (runs.front().pos + (journal.size() - runs.front().start) - 1) / 4096;
  const bool journaled = runs.size() > 1 || firstPage != lastPage;
  if (journaled) WriteJournal(journal, static_cast<uint32_t>(runs.size()));
  for (size_t i = 0; i < runs.size(); ++i) {
    const size_t end = i + 1 < runs.size() ? runs[i + 1].start - 8 : journal.size();
    const std::span<const uint8_t> run(journal.data() + runs[i].start, end - runs[i].start);
    if (std::error_code ec = WriteFileBytes(runs[i].pos, run)) {
      // The failure is reported as "not updated": the journal must not
      // finish the batch at the next open behind the user's back.
      if (journaled) RemoveJournal();
      ThrowFileError(ec);
    }
    if (runs[i].pos + run.size() > m_FileLength) m_FileLength = runs[i].pos + run.size();
  }
  if (journaled) RemoveJournal();
  WriteOwedFrees();
}

bool CObjDB::FlushPendingGuarded() {
  if (m_Pending.empty() && m_OwedFree.empty()) return true;
  if (!m_DataFile.isOpen() || m_Damage) {
    m_Pending.clear();
    m_PendingBytes.clear();
    m_OwedFree.clear();
    return true;
  }
  return Guarded([&] {
    FlushPending();
    return true;
  });
}

bool CObjDB::EndWriteBatch() {
  if (m_BatchDepth > 0) --m_BatchDepth;
  if (m_BatchDepth > 0) return true;
  return FlushPendingGuarded();
}

bool CObjDB::RewriteRecord(CObjDBRecord& record, uint32_t newUsedSize) {
  if (m_Mode == DbMode::Jet) {
    record.m_AllocSize = record.m_UsedSize = newUsedSize;
    return true;
  }
  if (!WriteThroughActive()) return true;
  if (newUsedSize > record.GetDataSize()) return false;
  return Guarded([&] {
    DoRewrite(record, newUsedSize);
    return true;
  });
}

void CObjDB::DoFree(CObjDBRecord& rec) {
  // Offset 0 is the version word, never a record: a record that was never
  // written has no area to give back.
  if (rec.m_FilePos == 0) return;
  CObjDBTable& free = FreeSpaceTable();
  if (WriteThroughActive()) {
    RecordHeader h;
    h.tableType = 0;
    h.allocSize = rec.m_AllocSize;
    h.usedSize = 0;
    h.key = static_cast<uint32_t>(free.GetRecordCount());
    framework::ByteWriter w;
    WriteRecordHeader(w, WriteForm(), h);
    WriteAt(rec.m_FilePos, w.data());
  }
  AddFreeArea(rec.m_FilePos, rec.m_AllocSize);
}

bool CObjDB::FreeRecordSpace(CObjDBRecord& record) {
  return Guarded([&] {
    DoFree(record);
    return true;
  });
}

void CObjDB::DoRewriteKey(CObjDBRecord& rec, uint32_t newKey) {
  if (!WriteThroughActive()) return;
  const uint32_t oldKey = rec.m_Key;
  if (rec.m_FilePos == 0) {
    rec.m_Key = newKey;
    try {
      if (!DoWriteNew(rec)) ThrowFileError(std::make_error_code(std::errc::invalid_argument));
    } catch (...) {
      rec.m_Key = oldKey;
      throw;
    }
    rec.m_Key = oldKey;
    return;
  }
  if (rec.m_UsedSize > rec.m_AllocSize) {
    // Grown in memory after its larger copy could not be written: its area
    // holds less than the record, so a new header alone would claim bytes the
    // area does not have (and the next open would skip the record). The
    // record first moves to an area of its size under its old key (a newer
    // copy of the same record, so an interruption leaves one key, never
    // both), then takes the new key in place below.
    DoRewrite(rec, rec.m_UsedSize);
  }
  // Header and data in place: after a failed update the data in memory is
  // not what the file holds, and the record moves as it is in memory.
  if (rec.m_UsedSize > rec.GetDataSize())
    ThrowFileError(std::make_error_code(std::errc::file_too_large));
  const HeaderForm form = WriteForm();
  RecordHeader h = rec.Header();
  h.key = newKey;
  framework::ByteWriter w(HeaderSize(form) + rec.m_UsedSize);
  WriteRecordHeader(w, form, h);
  if (rec.m_UsedSize) w.bytes(std::span<const uint8_t>(rec.GetData(), rec.m_UsedSize));
  WriteAt(rec.m_FilePos, w.data());
}

bool CObjDB::RewriteKey(CObjDBRecord& record, uint32_t newKey) {
  return Guarded([&] {
    DoRewriteKey(record, newKey);
    return true;
  });
}

bool CObjDB::WriteWholeFile(const std::filesystem::path& path, std::vector<uint32_t>& positions) {
  // What the open file still owes is written first; a failure there must not
  // stop writing the database whole (a Save As away from a failing disk).
  try {
    FlushPendingGuarded();
  } catch (const DbFileError&) {
  }
  const HeaderForm form = m_Profile.FormOfVersion(m_Profile.writeVersion);
  const size_t hs = HeaderSize(form);
  const uint32_t maxSize = MaxSizeOfForm(form);
  framework::AtomicFileWriter out(path);
  if (!out.ok()) {
    m_ErrorText = out.error().message();
    return false;
  }
  // The database's own file is held by this object; any other file is
  // replaced only when no other program holds it open (it would go on
  // writing to a file that no longer has a name).
  std::error_code sameEc;
  const bool ownFile = m_bOpen && std::filesystem::equivalent(path, m_Path, sameEc);
  if (!ownFile && !out.HoldTarget()) {
    m_ErrorText = framework::IsLockedError(out.error()) ? InUseText(path) : out.error().message();
    return false;
  }
  positions.clear();
  framework::ByteWriter buf(1 << 20);
  buf.u16le(m_Profile.writeVersion);
  uint64_t pos = 2;
  bool ok = true;
  auto flushIfFull = [&] {
    if (buf.size() >= (1u << 20)) {
      ok = ok && out.Write(buf.data());
      buf.clear();
    }
  };
  auto emit = [&](const RecordHeader& h, const uint8_t* data) {
    if (h.usedSize > maxSize || pos + hs + h.usedSize > kMaxFilePos) {
      ok = false;
      return;
    }
    positions.push_back(static_cast<uint32_t>(pos));
    WriteRecordHeader(buf, form, h);
    if (h.usedSize) buf.bytes(std::span<const uint8_t>(data, h.usedSize));
    pos += hs + h.usedSize;
    flushIfFull();
  };
  for (size_t t = 1; t < m_Tables.size() && ok; ++t) {
    if (!m_Tables[t]) continue;
    const CObjDBIndex& idx = m_Tables[t]->Index();
    for (size_t i = 0; i < idx.GetCount() && ok; ++i) {
      const CObjDBRecord* r = idx.RecordAt(i);
      RecordHeader h = r->Header();
      // A record grown while write-through was off never holds more than its block.
      if (h.usedSize > r->GetDataSize()) {
        ok = false;
        break;
      }
      h.allocSize = h.usedSize;
      h.seq = 0;  // one copy of each record in a fresh file
      emit(h, r->GetData());
    }
  }
  for (size_t i = 0; i < m_Retained.size() && ok; ++i) {
    RecordHeader h = m_Retained[i].header;
    h.usedSize = h.allocSize = static_cast<uint32_t>(m_Retained[i].data.size());
    h.seq = 0;
    emit(h, m_Retained[i].data.data());
  }
  if (ok && buf.size()) ok = out.Write(buf.data());
  if (!ok || !out.Commit()) {
    m_ErrorText =
        out.error() ? out.error().message() : std::string("The database could not be written.");
    return false;
  }
  return true;
}

void CObjDB::AdoptWholeFile(const std::vector<uint32_t>& positions, uint64_t fileEnd) {
  size_t n = 0;
  for (size_t t = 1; t < m_Tables.size(); ++t) {
    if (!m_Tables[t]) continue;
    const CObjDBIndex& idx = m_Tables[t]->Index();
    for (size_t i = 0; i < idx.GetCount(); ++i) {
      CObjDBRecord* r = idx.RecordAt(i);
      r->m_AllocSize = r->m_UsedSize;
      r->m_FilePos = positions[n++];
      r->m_Seq = 0;
    }
  }
  for (auto& raw : m_Retained) {
    raw.filePos = positions[n++];
    raw.header.allocSize = raw.header.usedSize = static_cast<uint32_t>(raw.data.size());
    raw.header.seq = 0;
  }
  FreeSpaceTable().DeleteAllRecords();
  m_OwedFree.clear();
  m_Version = m_Profile.writeVersion;
  m_FileEnd = m_FileLength = fileEnd;
  m_Damage.reset();
}

}  // namespace recorddb

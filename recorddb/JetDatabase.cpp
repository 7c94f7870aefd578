#include "recorddb/JetDatabase.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

#include "recorddb/JetError.h"
#include "recorddb/JetSchema.h"
#include "recorddb/SqliteStatement.h"

namespace recorddb {

namespace {
// The engine gives names like ":memory:" or "file:..." a meaning of their
// own; an absolute path is always just the file the user chose.
std::filesystem::path EnginePath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(path, ec);
  if (ec) throw JetError("Cannot open " + path.string() + ": " + ec.message());
  return abs;
}
}  // namespace

JetDatabase::~JetDatabase() {
  Close();
}

void JetDatabase::OpenNew(const std::filesystem::path& path) {
  Close();
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > 0) throw JetError("Cannot create " + path.string() + ": the file is not empty");
  db_.Open(EnginePath(path), SqliteConnection::Mode::CreateOrOpen);
  path_ = path;
}

void JetDatabase::CreateSchema(uint16_t version, const std::vector<JetTableDef>& tables) {
  SqliteTransaction tx(db_);
  db_.Exec(JetSchema::CreateVersionTable());
  for (const JetTableDef& def : tables) db_.Exec(JetSchema::CreateTable(def));
  SqliteStatement insert(db_, JetSchema::InsertVersion());
  insert.BindInt(1, static_cast<int16_t>(version));
  insert.Step();
  tx.Commit();
}

void JetDatabase::Open(const std::filesystem::path& path, bool exclusive) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw JetError("Cannot open " + path.string() + ": no such database file");
  if (exclusive) {
    // The engine's own locks are per transaction; holding the file for the
    // whole session is what keeps a second program out.
    ec = lock_.Open(path, O_RDWR);
    if (ec) {
      if (ec == std::errc::operation_would_block || ec == std::errc::resource_unavailable_try_again)
        throw JetError("The database " + path.string() + " is already in use");
      throw JetError("Cannot open " + path.string() + ": " + ec.message());
    }
  }
  try {
    db_.Open(EnginePath(path), SqliteConnection::Mode::OpenExisting);
    // Reading the schema here turns "not a database" into an open failure.
    db_.Exec("SELECT count(*) FROM sqlite_master");
  } catch (...) {
    db_.Close();
    lock_.Close();
    throw;
  }
  path_ = path;
}

void JetDatabase::Close() {
  db_.Close();
  // Only after the engine let go of the file: closing another descriptor of
  // it would drop the engine's own locks.
  lock_.Close();
}

std::optional<uint16_t> JetDatabase::ReadVersion() {
  SqliteStatement select(db_, JetSchema::SelectVersion());
  if (!select.Step() || select.ColumnCount() < 1) return std::nullopt;
  if (select.Kind(0) != SqliteStatement::ColumnKind::Integer) return std::nullopt;
  return static_cast<uint16_t>(select.Int(0));
}

void JetDatabase::UseScratchMode() {
  db_.Exec("PRAGMA journal_mode=OFF");
  db_.Exec("PRAGMA synchronous=OFF");
  // Room for a whole table in memory, so pages are written once, at commit.
  db_.Exec("PRAGMA cache_size=-65536");
}

}  // namespace recorddb

// A writer killed with SIGKILL at a random moment: the file it leaves opens
// and holds every change the writer reported done (the one change in flight
// may or may not be there). Killed many times over one file, with more
// changes and reopens between the kills, it never brings an old copy back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "framework/ByteReader.h"

#include "../ObjDBTestFixture.h"

namespace recorddb {
namespace {

using framework::Program;
using testing::TempDir;
using testing::TestDb;

enum class OpKind { Add, Update, Delete, ChangeKey };
// One change to the table. The field newKey counts only for ChangeKey, and size and seed only for
// Add and Update.
struct Op {
  OpKind kind;
  uint32_t key;
  uint32_t newKey;
  uint32_t size;
  uint8_t seed;
};
// Size and seed describe a whole record, since byte i of its data is seed + i, cut to 8 bits.
struct Content {
  uint32_t size;
  uint8_t seed;
  bool operator==(const Content&) const = default;
};
using Model = std::map<uint32_t, Content>;

// Does to the model what RunOp does to the database. ChangeKey expects the old key to be there;
// at() throws otherwise.
void Apply(Model& m, const Op& op) {
  switch (op.kind) {
    case OpKind::Add:
    case OpKind::Update:
      m[op.key] = {op.size, op.seed};
      break;
    case OpKind::Delete:
      m.erase(op.key);
      break;
    case OpKind::ChangeKey: {
      Content c = m.at(op.key);
      m.erase(op.key);
      m[op.newKey] = c;
      break;
    }
  }
}

// Builds the list against a model of its own, starting empty, so every change is valid when the
// list runs in order on an empty table. The same seed gives the same list, which is why the tests
// print it on failure.
std::vector<Op> Generate(uint32_t seed, size_t n) {
  std::mt19937 rng(seed);
  Model m;
  std::vector<Op> ops;
  // Needs a model that is not empty; the adds forced below 50 records see to that.
  auto anyKey = [&] {
    auto it = m.begin();
    std::advance(it, rng() % m.size());
    return it->first;
  };
  // Ends because the model stops at 300 records and there are 400 keys, 0 among them.
  auto freeKey = [&] {
    for (;;) {
      uint32_t k = rng() % 400;
      if (!m.count(k)) return k;
    }
  };
  while (ops.size() < n) {
    const uint32_t r = rng() % 10;
    Op op{};
    op.size = 1 + rng() % 300;
    op.seed = static_cast<uint8_t>(rng());
    // From 50 records on, three draws in ten add, four update, two delete and one changes a key.
    // At 300 records an add is dropped and drawn again.
    if (m.size() < 50 || r < 3) {
      if (m.size() >= 300) continue;
      op.kind = OpKind::Add;
      op.key = freeKey();
    } else if (r < 7) {
      op.kind = OpKind::Update;
      op.key = anyKey();
    } else if (r < 9) {
      op.kind = OpKind::Delete;
      op.key = anyKey();
    } else {
      op.kind = OpKind::ChangeKey;
      op.key = anyKey();
      op.newKey = freeKey();
    }
    Apply(m, op);
    ops.push_back(op);
  }
  return ops;
}

bool RunOp(TestDb& db, const Op& op) {
  CObjDBTable* t = db.GetTable(3);
  switch (op.kind) {
    case OpKind::Add:
      return db.Put(3, op.key, op.size, op.seed);
    case OpKind::Update: {
      auto* r = db.Rec(3, op.key);
      if (!r) return false;
      // The record in memory is changed first; UpdateRecord then stores it at its new size.
      r->Fill(op.seed, op.size);
      return t->UpdateRecord(r, op.size);
    }
    case OpKind::Delete:
      return t->DeleteKey(op.key);
    case OpKind::ChangeKey:
      return t->ChangeKey(t->GetRecord(op.key), op.newKey);
  }
  return false;
}

// Runs the changes in the forked process and reports the index of each one only after it has
// succeeded, so an index in the pipe means a finished change. It leaves through _exit, which skips
// the exit handlers and buffered output inherited from the test process. Codes 2, 3 and 4 stand
// for a failed open, change and report.
[[noreturn]] void Child(Program p, const std::filesystem::path& path, const std::vector<Op>& ops,
                        int out, uint32_t capacity = 400) {
  TestDb db(p, nullptr, capacity);
  if (!db.Open(path)) ::_exit(2);
  for (uint32_t i = 0; i < ops.size(); ++i) {
    if (!RunOp(db, ops[i])) ::_exit(3);
    // A pipe write this small is atomic, so the reader never gets part of an index.
    if (::write(out, &i, sizeof i) != sizeof i) ::_exit(4);
  }
  ::_exit(0);
}

// Changes to a few dozen records that mostly grow them, so most updates move
// the record to a new area (new copy written, old area freed after it).
std::vector<Op> GenerateMoves(uint32_t seed, size_t n, Model m) {
  std::mt19937 rng(seed);
  std::vector<Op> ops;
  auto anyKey = [&] {
    auto it = m.begin();
    std::advance(it, rng() % m.size());
    return it->first;
  };
  // Adds stop at 50 records, so a free key among 1 to 80 is soon found.
  auto freeKey = [&] {
    for (;;) {
      uint32_t k = 1 + rng() % 80;
      if (!m.count(k)) return k;
    }
  };
  while (ops.size() < n) {
    const uint32_t r = rng() % 10;
    Op op{};
    op.seed = static_cast<uint8_t>(rng());
    if (m.size() < 20 || (r == 7 && m.size() < 50)) {
      op.kind = OpKind::Add;
      op.key = freeKey();
      op.size = 1 + rng() % 100;
    } else if (r < 6) {
      op.kind = OpKind::Update;
      op.key = anyKey();
      // An update adds 1 to 200 bytes. Past 1500 the record starts small again: 1400 grown by 150
      // would be 1550, so it gets 1 to 50 bytes instead and can grow anew.
      const uint32_t grown = m.at(op.key).size + 1 + rng() % 200;
      op.size = grown <= 1500 ? grown : 1 + rng() % 50;
    } else if ((r == 6 && m.size() > 30) || m.size() >= 60) {
      op.kind = OpKind::Delete;
      op.key = anyKey();
    } else if (r == 8) {
      op.kind = OpKind::ChangeKey;
      op.key = anyKey();
      op.newKey = freeKey();
    } else {
      // Reached by a draw of 9, by a 6 with 30 records or fewer and by a 7 with 50 or more. The
      // size is free, so these updates also shrink records.
      op.kind = OpKind::Update;
      op.key = anyKey();
      op.size = 1 + rng() % 1500;
    }
    Apply(m, op);
    ops.push_back(op);
  }
  return ops;
}

// Keys of table 3 that more than one live header in the file carries.
size_t KeysWithTwoCopies(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = testing::ReadFile(path);
  std::map<uint32_t, int> copies;
  // The first header follows two bytes at the start of the file. Each step skips the 12-byte
  // header and the area it has allocated, not just the used part, and the walk ends where a whole
  // header no longer fits.
  size_t pos = 2;
  while (pos + 12 <= bytes.size()) {
    framework::ByteReader in(std::span<const uint8_t>(bytes.data() + pos, 12));
    const RecordHeader h = ReadRecordHeader(in, HeaderForm::Classic12);
    if (h.tableType == 3) ++copies[h.key];
    pos += 12 + h.allocSize;
  }
  size_t twice = 0;
  for (const auto& [key, n] : copies) twice += n > 1;
  return twice;
}

// The keys where two models differ, as "key: size/seed against size/seed".
std::string Differences(const Model& got, const Model& want) {
  std::string out;
  auto show = [](const Model& m, uint32_t key) {
    auto it = m.find(key);
    return it == m.end() ? std::string("none")
                         : std::to_string(it->second.size) + "/" + std::to_string(it->second.seed);
  };
  // The keys of both models are needed, or a record missing on one side would not be listed.
  std::set<uint32_t> keys;
  for (const auto& [k, v] : got) keys.insert(k);
  for (const auto& [k, v] : want) keys.insert(k);
  for (uint32_t k : keys)
    if (show(got, k) != show(want, k))
      out += std::to_string(k) + ": " + show(got, k) + " against " + show(want, k) + "; ";
  return out;
}

// Rebuilds the model from what the database returns. The first byte gives the seed, which works
// because no record is written with size 0.
Model Read(TestDb& db) {
  Model m;
  KeyCursor c;
  while (CObjDBRecord* r = db.GetTable(3)->GetNextRecord(c)) {
    auto* b = static_cast<testing::BlockRecord*>(r);
    Content content{b->m_UsedSize, b->GetData()[0]};
    // Every byte must be the pattern of its seed.
    std::vector<uint8_t> want(b->m_UsedSize);
    // The pattern wraps at 256: with seed 250, byte 6 is 0.
    for (uint32_t i = 0; i < b->m_UsedSize; ++i) want[i] = static_cast<uint8_t>(content.seed + i);
    // This size is larger than any the tests write, so a record with mixed old and new bytes can
    // match neither expected model.
    if (b->Bytes() != want) content.size = 0xDEAD;
    m[r->m_Key] = content;
  }
  return m;
}

TEST(RecordCrash, KilledWriterLosesNoReportedChange) {
  std::mt19937 rng(std::random_device{}());
  for (int round = 0; round < 8; ++round) {
    const Program p = round % 2 ? Program::LabelEditor : Program::DataManager;
    const uint32_t seed = rng();
    SCOPED_TRACE("round " + std::to_string(round) + " seed " + std::to_string(seed));
    // The list is long so that the kill normally finds the child still at work.
    const auto ops = Generate(seed, 60000);
    TempDir dir;
    auto path = dir / "crash.zdb";
    {
      TestDb db(p);
      ASSERT_TRUE(db.Create(path));
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Child(p, path, ops, fds[1]);
    }
    ::close(fds[1]);
    // The reports are read while the child runs: a full pipe would stop it
    // in its report, and the kill would land at that quiet moment instead
    // of inside a write.
    int64_t last = -1;
    // The thread alone writes last while it runs; the test reads it only after the join.
    std::thread reader([&] {
      uint32_t idx;
      while (::read(fds[0], &idx, sizeof idx) == sizeof idx) last = idx;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 300));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    reader.join();  // the pipe ends with the child
    ::close(fds[0]);
    // A child that got through its whole list before the kill is accepted, but one that stopped on
    // an error is not.
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }

    Model done;
    for (int64_t i = 0; i <= last; ++i) Apply(done, ops[static_cast<size_t>(i)]);
    // The kill can fall after a change reached the file but before its report. With last at 41,
    // done holds changes 0 to 41 and inFlight also holds 42; the file may match either.
    Model inFlight = done;
    if (last + 1 < static_cast<int64_t>(ops.size()))
      Apply(inFlight, ops[static_cast<size_t>(last + 1)]);

    TestDb db(p, nullptr, 400);
    ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
    const Model got = Read(db);
    std::printf("round %d: %lld changes reported, %zu records\n", round,
                static_cast<long long>(last + 1), got.size());
    EXPECT_TRUE(got == done || got == inFlight)
        << "reported " << last + 1 << " changes, file has " << got.size() << " records, expected "
        << done.size();
  }
}

// Carries one file and its model through 200 kills. Each round starts from what the last one left,
// so a stale copy that survived an earlier kill would show up later as a wrong record.
TEST(RecordCrash, KillsOverOneFileNeverBringBackAnOldCopy) {
  const uint32_t seed0 = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed0));
  std::mt19937 rng(seed0);
  const Program p = Program::DataManager;
  // Lies above the largest record made here, 1900 bytes.
  constexpr uint32_t kCapacity = 2000;
  TempDir dir;
  const auto path = dir / "kills.zdb";
  {
    TestDb db(p);
    ASSERT_TRUE(db.Create(path));
  }
  Model model;
  // Only printed at the end, as how often a kill falls between writing the new copy and freeing
  // the old one depends on timing.
  size_t leftTwoCopies = 0;
  for (int kill = 0; kill < 200; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Generated from the current model, because the file already holds these records.
    const auto ops = GenerateMoves(rng(), 20000, model);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Child(p, path, ops, fds[1], kCapacity);
    }
    ::close(fds[1]);
    int64_t last = -1;
    std::thread reader([&] {
      uint32_t idx;
      while (::read(fds[0], &idx, sizeof idx) == sizeof idx) last = idx;
    });
    // Waits 2 to just under 14 milliseconds, much less than in the other test, so that many kills
    // fit in one run.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 12000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    reader.join();
    ::close(fds[0]);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    Model done = model;
    for (int64_t i = 0; i <= last; ++i) Apply(done, ops[static_cast<size_t>(i)]);
    Model inFlight = done;
    if (last + 1 < static_cast<int64_t>(ops.size()))
      Apply(inFlight, ops[static_cast<size_t>(last + 1)]);
    // Counted before the open below, which removes the second copies.
    leftTwoCopies += KeysWithTwoCopies(path) > 0;

    {
      TestDb db(p, nullptr, kCapacity);
      ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
      // A kill never leaves a file that reads as damaged.
      ASSERT_FALSE(db.Damage()) << db.DamageText();
      // The model takes over what the file really holds, with or without the change in flight; the
      // next round builds on that.
      model = Read(db);
      ASSERT_TRUE(model == done || model == inFlight)
          << "after " << last + 1 << " changes: " << Differences(model, inFlight);
      // The open settled every key on one copy in the file.
      ASSERT_EQ(KeysWithTwoCopies(path), 0u);
      // Then the same records are deleted, renumbered and moved, as a user
      // would go on working, and the file is closed normally.
      for (int i = 0; i < 3 && model.size() > 3; ++i) {
        auto it = model.begin();
        std::advance(it, rng() % model.size());
        const uint32_t key = it->first;
        Op op{};
        op.key = key;
        op.seed = static_cast<uint8_t>(rng());
        switch (i) {
          case 0:
            op.kind = OpKind::Delete;
            break;
          case 1:
            op.kind = OpKind::ChangeKey;
            do op.newKey = 1 + rng() % 80;
            while (model.count(op.newKey));
            break;
          default:
            op.kind = OpKind::Update;
            // 300 bytes more than before, held at 1900 to stay within the capacity.
            op.size = std::min<uint32_t>(it->second.size + 300, 1900);
            break;
        }
        ASSERT_TRUE(RunOp(db, op));
        Apply(model, op);
      }
    }
    // The second open, now after a normal close, must give exactly the model.
    TestDb db(p, nullptr, kCapacity);
    ASSERT_TRUE(db.Open(path)) << db.GetErrorText();
    ASSERT_TRUE(Read(db) == model) << "a reopen changed the records";
  }
  std::printf("%zu of 200 kills left a record in two copies\n", leftTwoCopies);
}

}  // namespace
}  // namespace recorddb

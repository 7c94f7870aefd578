// A writer killed with SIGKILL at a random moment: the file it leaves opens
// and holds every change the writer reported done (the one change in flight
// may or may not be there).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "../ObjDBTestFixture.h"

namespace recorddb {
namespace {

using framework::Program;
using testing::TempDir;
using testing::TestDb;

enum class OpKind { Add, Update, Delete, ChangeKey };
struct Op {
  OpKind kind;
  uint32_t key;
  uint32_t newKey;
  uint32_t size;
  uint8_t seed;
};
struct Content {
  uint32_t size;
  uint8_t seed;
  bool operator==(const Content&) const = default;
};
using Model = std::map<uint32_t, Content>;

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

std::vector<Op> Generate(uint32_t seed, size_t n) {
  std::mt19937 rng(seed);
  Model m;
  std::vector<Op> ops;
  auto anyKey = [&] {
    auto it = m.begin();
    std::advance(it, rng() % m.size());
    return it->first;
  };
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

bool Run(TestDb& db, const Op& op) {
  CObjDBTable* t = db.GetTable(3);
  switch (op.kind) {
    case OpKind::Add:
      return db.Put(3, op.key, op.size, op.seed);
    case OpKind::Update: {
      auto* r = db.Rec(3, op.key);
      if (!r) return false;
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

[[noreturn]] void Child(Program p, const std::filesystem::path& path, const std::vector<Op>& ops,
                        int out) {
  TestDb db(p, nullptr, 400);
  if (!db.Open(path)) ::_exit(2);
  for (uint32_t i = 0; i < ops.size(); ++i) {
    if (!Run(db, ops[i])) ::_exit(3);
    if (::write(out, &i, sizeof i) != sizeof i) ::_exit(4);
  }
  ::_exit(0);
}

Model Read(TestDb& db) {
  Model m;
  KeyCursor c;
  while (CObjDBRecord* r = db.GetTable(3)->GetNextRecord(c)) {
    auto* b = static_cast<testing::BlockRecord*>(r);
    Content content{b->m_UsedSize, b->GetData()[0]};
    // Every byte must be the pattern of its seed.
    std::vector<uint8_t> want(b->m_UsedSize);
    for (uint32_t i = 0; i < b->m_UsedSize; ++i) want[i] = static_cast<uint8_t>(content.seed + i);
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
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }

    Model done;
    for (int64_t i = 0; i <= last; ++i) Apply(done, ops[static_cast<size_t>(i)]);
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

}  // namespace
}  // namespace recorddb

/*
 * Checks the archive format both byte by byte and by round trip. Tests that store data fill a
 * default-constructed Archive, and reading runs on another Archive built over bytes, with a
 * ClassRegistry wherever objects must be created. Point, Shape and Chain are small sample classes
 * whose Serialize serves both directions, so fields must be read in the order they were written.
 * The refusal tests feed in wrong lengths, indexes, types and nesting depths and expect
 * ArchiveError.
 */
#include <gtest/gtest.h>

#include "framework/Archive.h"

using framework::Archive;
using framework::ArchiveError;
using framework::ArchiveObject;
using framework::ClassRegistry;

namespace {

// Stores exactly 8 bytes of data, x then y. The schema of 2 shows up in the stored class header,
// so changing it breaks the literal bytes in the tests below.
class Point : public ArchiveObject {
 public:
  int32_t x = 0, y = 0;
  const char* ClassName() const override { return "CPoint"; }
  uint16_t Schema() const override { return 2; }
  void Serialize(Archive& ar) override {
    ar.Io(x);
    ar.Io(y);
  }
};

// Holds its points by shared_ptr so that a and b can be one object, which is then stored once and
// referred to the second time.
class Shape : public ArchiveObject {
 public:
  std::string name;
  std::shared_ptr<Point> a, b;
  const char* ClassName() const override { return "CShape"; }
  void Serialize(Archive& ar) override {
    ar.Io(name);
    if (ar.IsStoring()) {
      ar.WriteObject(a.get());
      ar.WriteObject(b.get());
    } else {
      a = ar.ReadShared<Point>();
      b = ar.ReadShared<Point>();
    }
  }
};

// Classes that reading may create by their stored name. A name not added here, such as CZZ below,
// makes the read throw.
ClassRegistry Registry() {
  ClassRegistry r;
  r.Add<Point>();
  r.Add<Shape>();
  return r;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}

}  // namespace

// The length takes 1, 3 or 7 bytes. 65534 is 0xFFFE, which as a 16-bit length would be the UTF-16
// mark, so the 32-bit form starts there and not at 65535.
TEST(Archive, StringLengthForms) {
  struct Case {
    size_t len;
    std::vector<uint8_t> prefix;
  };
  const Case cases[] = {
      {0, Bytes({0x00})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {65533, Bytes({0xFF, 0xFD, 0xFF})},
      {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {65535, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
  };
  for (const auto& c : cases) {
    Archive out;
    std::string s(c.len, 'q');
    out.WriteString(s);
    const auto& bytes = out.Bytes();
    // Must stop the test on a mismatch, because std::equal below reads prefix.size() bytes from
    // the output without checking its end.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.len) << c.len;
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.len;
    Archive in(bytes, nullptr);
    EXPECT_EQ(in.ReadString(), s) << c.len;
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(Archive, ReadsUtf16StringsIntoTheCodePage) {
  // 0xFF 0xFFFE marks UTF-16; then 2 characters: 'A', U+00E9.
  auto bytes = Bytes({0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 0xE9, 0x00});
  Archive in(bytes, nullptr);
  // The stored length 2 counts characters, not bytes: four bytes follow and become two in the code
  // page.
  EXPECT_EQ(in.ReadString(), "A\xE9");
}

TEST(Archive, CountForms) {
  for (uint32_t n : {0u, 0xFFFEu, 0xFFFFu, 0x12345u}) {
    Archive out;
    out.WriteCount(n);
    // The count is followed by that many bytes because a huge count with no data behind it is
    // refused, as the "huge count" case below shows.
    out.WriteBytes(std::vector<uint8_t>(n, 0));
    // 0xFFFF marks the long form, so 0xFFFE is the last count to fit in one word. From 0xFFFF on,
    // the mark and a 32-bit count take 6 bytes.
    size_t expectHeader = n < 0xFFFF ? 2 : 6;
    EXPECT_EQ(out.Bytes().size(), expectHeader + n);
    Archive in(out.Bytes(), nullptr);
    EXPECT_EQ(in.ReadCount(), n);
  }
}

TEST(Archive, ClassesAndObjectsShareOneIndexCounter) {
  auto registry = Registry();
  Point p1, p2;
  p1.x = 1;
  p2.x = 2;
  Archive out;
  out.WriteObject(&p1);  // class CPoint -> index 1, p1 -> 2
  out.WriteObject(&p2);  // class ref 0x8001, p2 -> 3
  out.WriteObject(&p1);  // back-reference 2
  out.WriteObject(nullptr);
  // 0xFFFF announces a new class, followed by schema 2, name length 6, the name and the two
  // fields. 0x8001 is class index 1 with the high bit set, 0x0002 without that bit is an object,
  // and 0 is null.
  std::vector<uint8_t> expect =
      Bytes({0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C',  'P',  'o',  'i',  'n', 't',
             1,    0,    0,    0,    0,    0,    0,    0,    0x01, 0x80, 2,   0,
             0,    0,    0,    0,    0,    0,    0x02, 0x00, 0x00, 0x00});
  EXPECT_EQ(out.Bytes(), expect);

  Archive in(out.Bytes(), &registry);
  auto a = in.ReadShared<Point>();
  auto b = in.ReadShared<Point>();
  auto c = in.ReadShared<Point>();
  auto d = in.ReadShared<Point>();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->x, 1);
  EXPECT_EQ(b->x, 2);
  // The back-reference must give the very object read before, not an equal copy.
  EXPECT_EQ(a.get(), c.get());
  EXPECT_EQ(d, nullptr);
}

TEST(Archive, NestedObjectReadBackAsTheSameObject) {
  auto registry = Registry();
  Shape s;
  s.name = "tri";
  s.a = std::make_shared<Point>();
  s.a->y = 7;
  // One Point under both members: the pointer comparison after reading fails if the second
  // reference were loaded as a separate object.
  s.b = s.a;
  Archive out;
  out.WriteObject(&s);
  Archive in(out.Bytes(), &registry);
  auto back = in.Read<Shape>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "tri");
  EXPECT_EQ(back->a.get(), back->b.get());
  EXPECT_EQ(back->a->y, 7);
}

// Bucket arithmetic for the keys: 0x110 >> 4 is 17 and 0x220 >> 4 is 34, both 0 modulo 17, while
// 0x10 >> 4 is 1.
TEST(Archive, MapRoundTripKeepsHashOrder) {
  auto registry = Registry();
  framework::WordToObMap<Point> map;
  // 0x00, 0x110 and 0x220 share bucket 0; 0x10 is bucket 1.
  for (uint16_t k : {0x10, 0x000, 0x110, 0x220}) {
    auto p = std::make_unique<Point>();
    p->x = k;
    map.SetAt(k, std::move(p));
  }
  // 0x10 was added first yet comes last, since buckets are walked upward. Within bucket 0 the
  // newest key, 0x220, leads.
  EXPECT_EQ(map.Keys(), (std::vector<uint16_t>{0x220, 0x110, 0x000, 0x10}));
  Archive out;
  out.WriteMap(map);
  Archive in(out.Bytes(), &registry);
  framework::WordToObMap<Point> back;
  in.ReadMap(back);
  // Stored in map order, reinserted in stored order: the walk reverses
  // within a bucket, as every reload of a stored map does.
  EXPECT_EQ(back.Keys(), (std::vector<uint16_t>{0x000, 0x110, 0x220, 0x10}));
  EXPECT_EQ(back.Lookup(0x110)->x, 0x110);
}

TEST(Archive, LyingArchivesAreRefused) {
  auto registry = Registry();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The first two claim 0x7FFFFFFF items with at most one byte behind them. The index cases refer
  // to entry 5 or 9 before anything has been loaded, and the truncated Point has 1 of its 8 data
  // bytes.
  const Case cases[] = {
      {"huge count", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"huge string", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})},
      {"unknown class", Bytes({0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'C', 'Z', 'Z'})},
      {"class index past end", Bytes({0x05, 0x80})},
      {"object index past end", Bytes({0x09, 0x00})},
      {"truncated object",
       Bytes({0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C', 'P', 'o', 'i', 'n', 't', 1})},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    Archive in(c.bytes, &registry);
    // The label also picks the reader, so renaming either "huge" case here or in the table would
    // send it to ReadShared. An exception of another type fails the test too.
    EXPECT_THROW(
        {
          if (std::string(c.what) == "huge count")
            in.ReadCount();
          else if (std::string(c.what) == "huge string")
            in.ReadString();
          else
            in.ReadShared<Point>();
        },
        ArchiveError)
        << c.what;
  }
}

TEST(Archive, WrongKindAndDoubleOwnerAreRefused) {
  auto registry = Registry();
  Point p;
  Archive out;
  out.WriteObject(&p);
  out.WriteObject(&p);
  {
    Archive in(out.Bytes(), &registry);
    // The stream holds a CPoint, so asking for a Shape must throw instead of casting.
    EXPECT_THROW(in.Read<Shape>(), ArchiveError);
  }
  {
    Archive in(out.Bytes(), &registry);
    auto first = in.Read<Point>();
    EXPECT_TRUE(first);
    // The second entry is a back-reference to the object that first already owns. Handing out
    // another sole owner would delete it twice; ReadShared is the call for repeated objects.
    EXPECT_THROW(in.Read<Point>(), ArchiveError);
  }
}

TEST(Archive, DateAndWordArray) {
  Archive out;
  out.WriteDate({1, 45000.5});
  // 0xFFFF as an element must stay plain data, although the same word in front of a count marks
  // the long form.
  const uint16_t words[] = {1, 0xFFFF};
  out.WriteWordArray(words);
  Archive in(out.Bytes(), nullptr);
  EXPECT_EQ(in.ReadDate(), (framework::OleDateTime{1, 45000.5}));
  EXPECT_EQ(in.ReadWordArray(), (std::vector<uint16_t>{1, 0xFFFF}));
}

namespace {
// Each node reads the next one inside its own Serialize, so the nesting depth equals the length of
// the chain.
class Chain : public ArchiveObject {
 public:
  std::unique_ptr<Chain> next;
  const char* ClassName() const override { return "CChain"; }
  void Serialize(Archive& ar) override {
    if (ar.IsStoring())
      ar.WriteObject(next.get());
    else
      next = ar.Read<Chain>();
  }
};

std::vector<uint8_t> ChainOf(int length) {
  // Written by hand: storing a very deep chain would itself recurse.
  Archive out;
  out.WriteWord(0xFFFF);
  out.WriteWord(1);
  out.WriteWord(6);
  out.WriteBytes(std::vector<uint8_t>{'C', 'C', 'h', 'a', 'i', 'n'});
  // A node has no data of its own, so each further one is just a class reference. ChainOf(3) gives
  // the class header, 0x8001 twice and the closing null.
  for (int i = 1; i < length; ++i) out.WriteWord(0x8001);
  out.WriteWord(0);
  return out.TakeBytes();
}
}  // namespace

TEST(Archive, DeeplyNestedObjectsAreRefusedNotRecursedInto) {
  ClassRegistry registry;
  registry.Add<Chain>();
  {
    auto bytes = ChainOf(10);
    Archive in(bytes, &registry);
    auto head = in.Read<Chain>();
    int n = 0;
    for (Chain* c = head.get(); c; c = c->next.get()) ++n;
    EXPECT_EQ(n, 10);
  }
  // About 400 KB of input that would nest 200000 calls deep. The reader has to give up with
  // ArchiveError before the stack runs out, yet accept the 10 levels above.
  auto bytes = ChainOf(200000);
  Archive in(bytes, &registry);
  EXPECT_THROW(in.Read<Chain>(), ArchiveError);
}

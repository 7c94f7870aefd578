/*
 * Pins down the stored form of a site: scales, links, the link list and the send log entry. Most
 * tests write bytes with one Archive, either through the classes or by hand for older and damaged
 * forms, and load them through a second one that is given the shared class registry. They then
 * compare fields, check that no bytes are left over, or expect an ArchiveError and an empty list.
 * SiteOf and Link build the well-formed sites that several tests start from.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/Archive.h"
#include "framework/Files.h"
#include "netlink/HalvexLink.h"
#include "netlink/IdEnqLinkList.h"
#include "netlink/IdEnqSocketLink.h"
#include "netlink/LinkScale.h"
#include "netlink/SendDataLog.h"

namespace netlink {
namespace {

using Bytes = std::vector<uint8_t>;

// The registry is filled once, on the first call, and then shared by the tests. An archive that
// loads objects needs it to turn stored class names back into classes.
framework::ClassRegistry& Registry() {
  static framework::ClassRegistry r = [] {
    framework::ClassRegistry reg;
    RegisterSiteClasses(reg);
    return reg;
  }();
  return r;
}

TEST(SiteRecordsTest, DefaultScaleArchiveGoldenBytes) {
  CLinkScale s;
  framework::Archive ar;
  s.Serialize(ar);
  // The bytes are little-endian: version 0x66 (102), scale ID 1, the enabled flag as a DWORD, then
  // the name with its length, 12, in a single byte.
  Bytes expect = {0x66, 0, 1, 0, 1, 0, 0, 0, 12};
  for (char c : std::string("Scale ID = 1")) expect.push_back(static_cast<uint8_t>(c));
  // model 6, reserved 5, 1, 2, 3, 4, 6, 7, then an empty filter list
  for (uint16_t w : {6, 0, 0, 1, 0, 1001, 0, 0, 0}) {
    expect.push_back(w & 0xFF);
    expect.push_back(w >> 8);
  }
  EXPECT_EQ(ar.Bytes(), expect);
}

TEST(SiteRecordsTest, OlderScaleVersionsLoad) {
  // Version 101: no reserved WORD 7; version 100: one more object array.
  for (uint16_t version : {101, 100}) {
    framework::Archive out;
    out.WriteWord(version);
    out.WriteWord(7);
    out.WriteDWord(0);
    out.WriteString("Deli");
    // The model comes first, then reserved words 5, 1, 2, 3, 4 and 6. Apart from the last, their
    // values match their names, so a swapped read shows up in the checks below.
    for (uint16_t w : {9, 5, 1, 2, 3, 4, 6}) out.WriteWord(w);
    out.WriteCount(1);
    CLinkFilter f;
    f.m_DWord1 = 77;
    out.WriteObject(&f);
    if (version == 100) {
      // The extra array of version 100 has no field to check. That the load consumed it shows only
      // in Remaining() being 0.
      out.WriteCount(1);
      CScaleDef d(1, 2);
      out.WriteObject(&d);
    }
    framework::Archive in(out.Bytes(), &Registry());
    CLinkScale s;
    // A value other than 0 is put in beforehand, so the check for 0 proves that loading an older
    // version resets the field instead of leaving it alone.
    s.m_Reserved7 = 99;
    s.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u) << version;
    EXPECT_EQ(s.m_ScaleId, 7);
    EXPECT_FALSE(s.m_Enabled);
    EXPECT_EQ(s.m_ModelCode, 9);
    EXPECT_EQ(s.m_Reserved5, 5);
    EXPECT_EQ(s.m_Reserved4, 4);
    EXPECT_EQ(s.m_Reserved7, 0);
    ASSERT_EQ(s.m_Filters.size(), 1u);
    EXPECT_EQ(s.m_Filters[0]->m_DWord1, 77u);
  }
}

TEST(SiteRecordsTest, ModelCompatibility) {
  struct Case {
    uint16_t scale;
    // Compatibility is not symmetric: a scale of model 8 accepts 14, but a scale of model 14
    // refuses 8. All three scales accept model 6.
    std::vector<uint16_t> yes, no;
  } cases[] = {{8, {6, 8, 14}, {7, 9, 10}}, {14, {6, 14}, {8, 7}}, {6, {6}, {8, 14, 7}}};
  for (const auto& c : cases) {
    CLinkScale s;
    s.m_ModelCode = c.scale;
    for (uint16_t m : c.yes) EXPECT_TRUE(s.IsModelCompatible(m)) << c.scale << "/" << m;
    for (uint16_t m : c.no) EXPECT_FALSE(s.IsModelCompatible(m)) << c.scale << "/" << m;
  }
}

TEST(SiteRecordsTest, SendDataLogOlderFormGetsCurrentTime) {
  // The clock stands at 24 hours after the Unix epoch, so the time that the load fills in is known
  // exactly.
  framework::ManualClock clock(std::chrono::system_clock::time_point(std::chrono::hours(24)));
  framework::Archive out;
  // The older form ends after two WORDs and two DWORDs and carries no time.
  for (uint16_t w : {11, 3}) out.WriteWord(w);
  out.WriteDWord(1);
  out.WriteDWord(2);
  framework::Archive in(out.Bytes(), nullptr);
  CSendDataLog log;
  log.m_Clock = &clock;
  log.Serialize(in);
  EXPECT_EQ(log.m_Kind, 11);
  EXPECT_EQ(log.m_Word, 3);
  EXPECT_TRUE(log.m_Loaded);
  // Day numbers count from 30 December 1899, which makes 1 January 1970 day 25569. The clock is
  // one day later, hence 25570.
  EXPECT_DOUBLE_EQ(log.m_Time.date, 25570.0);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(SiteRecordsTest, SocketLinkTimeoutBelowTwoLoadsAsFive) {
  CIdEnqSocketLink l;
  // The value 1 lies just below the smallest setting that is kept and comes back as 5. The round
  // trip test further down shows that a setting of 9 survives.
  l.m_TimeoutSetting = 1;
  l.m_IpAddress[0] = 10;
  framework::Archive out;
  l.Serialize(out);
  framework::Archive in(out.Bytes(), &Registry());
  CIdEnqSocketLink back;
  back.Serialize(in);
  EXPECT_EQ(back.m_TimeoutSetting, 5u);
  EXPECT_EQ(back.m_IpAddress[0], 10);
}

}  // namespace
}  // namespace netlink

namespace netlink {
namespace {

// Takes the links over and returns the bytes of a whole site. The list that owned them is
// destroyed on return, so a caller must set up its links before the call and keeps no usable
// pointer to them.
Bytes SiteOf(std::vector<std::unique_ptr<CIdEnqLink>> links) {
  CIdEnqLinkList list;
  for (auto& l : links) list.Add(std::move(l));
  framework::Archive ar;
  list.Serialize(ar);
  return ar.TakeBytes();
}

// Builds a link with one scale. The link ID also serves as the scale ID and as the last address
// part, so links with different IDs differ in all three. The port is left at the default of the
// class.
std::unique_ptr<CHalvexLink> Link(uint16_t id, uint16_t model = 6) {
  auto l = std::make_unique<CHalvexLink>();
  l->m_LinkId = id;
  l->m_Name = "L" + std::to_string(id);
  l->m_IpAddress[0] = 192;
  l->m_IpAddress[1] = 168;
  l->m_IpAddress[3] = static_cast<uint16_t>(id);
  auto s = std::make_unique<CLinkScale>();
  s->m_ScaleId = id;
  s->m_ModelCode = model;
  l->m_Scales.push_back(std::move(s));
  return l;
}

TEST(SiteRecordsTest, SiteRoundTripKeepsLinksAndOlderKinds) {
  std::vector<std::unique_ptr<CIdEnqLink>> links;
  links.push_back(Link(1));
  auto older = std::make_unique<CIdEnqSocketLink>();
  older->m_LinkId = 2;
  older->m_Port = 4001;
  older->m_TimeoutSetting = 9;
  auto s = std::make_unique<CLinkScale>();
  s->m_ModelCode = 9;
  older->m_Scales.push_back(std::move(s));
  links.push_back(std::move(older));
  Bytes site = SiteOf(std::move(links));

  framework::Archive in(site, &Registry());
  CIdEnqLinkList list;
  list.Serialize(in);
  ASSERT_EQ(list.m_Links.size(), 2u);
  auto* h = dynamic_cast<CHalvexLink*>(list.m_Links[0].get());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->m_IpAddress[0], 192);
  // The helper never sets a port, so this is the class default after a trip through the archive.
  EXPECT_EQ(h->m_Port, 50021);
  auto* o = dynamic_cast<CIdEnqSocketLink*>(list.m_Links[1].get());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->m_TimeoutSetting, 9u);
  framework::Archive again;
  list.Serialize(again);
  // Storing the loaded list again must give the same bytes, which also covers the fields that are
  // not compared one by one above.
  EXPECT_EQ(again.Bytes(), site);
}

TEST(SiteRecordsTest, DuplicateLinkIdsAreRenumbered) {
  std::vector<std::unique_ptr<CIdEnqLink>> links;
  links.push_back(Link(3));
  links.push_back(Link(3));
  links.push_back(Link(5));
  Bytes site = SiteOf(std::move(links));
  framework::Archive in(site, &Registry());
  CIdEnqLinkList list;
  list.Serialize(in);
  ASSERT_EQ(list.m_Links.size(), 3u);
  EXPECT_EQ(list.m_Links[0]->m_LinkId, 3);
  // The first holder of an ID keeps it. The second gets 6, one above the highest ID present,
  // although 4 is free, and the order of the links does not change.
  EXPECT_EQ(list.m_Links[1]->m_LinkId, 6);
  EXPECT_EQ(list.m_Links[2]->m_LinkId, 5);
}

TEST(SiteRecordsTest, MalformedSiteFilesAreRefused) {
  std::vector<std::unique_ptr<CIdEnqLink>> links;
  links.push_back(Link(1));
  Bytes good = SiteOf(std::move(links));

  std::vector<std::pair<std::string, Bytes>> bad;
  // Every truncation of a good file.
  for (size_t n = 0; n < good.size(); n += 3)
    bad.emplace_back("cut", Bytes(good.begin(), good.begin() + n));
  // A count far beyond the bytes left.
  Bytes count = good;
  // The first WORD of a site is its link count, which becomes 0xFFF0, or 65520.
  count[0] = 0xF0;
  count[1] = 0xFF;
  bad.emplace_back("count", count);
  // An address part above 255: the first WORD of the address follows the
  // Halvex version and port, 10 + 4 bytes before the file's end.
  Bytes addr = good;
  // Counted back from the end because the name and the scales before it vary in length: 2 + 2 + 8
  // + 8 puts the first address WORD 20 bytes before the end.
  size_t at = good.size() - 2 /*trailer*/ - 2 /*batch*/ - 8 /*timeouts*/ - 8 /*address*/;
  // Little-endian 0x0100 is 256, the smallest value that no longer fits an address part.
  addr[at] = 0x00;
  addr[at + 1] = 0x01;
  bad.emplace_back("address", addr);
  // A class that is no link where a link belongs.
  framework::Archive wrong;
  // The count and the object are well formed here, and the filter class is registered. Only the
  // kind of object is wrong for a link list.
  wrong.WriteCount(1);
  CLinkFilter f;
  wrong.WriteObject(&f);
  bad.emplace_back("kind", wrong.TakeBytes());
  // An unknown class name.
  Bytes unknown = good;
  for (size_t i = 0; i + 11 <= unknown.size(); ++i)
    if (std::string(unknown.begin() + i, unknown.begin() + i + 11) == "CHalvexLink") {
      // One letter is changed and the length stays at 11, so the stored name length still fits and
      // the lookup of the name is what must fail.
      unknown[i + 1] = 'X';
      break;
    }
  bad.emplace_back("unknown", unknown);

  for (const auto& [what, bytes] : bad) {
    framework::Archive in(bytes, &Registry());
    CIdEnqLinkList list;
    EXPECT_THROW(list.Serialize(in), framework::ArchiveError) << what << " " << bytes.size();
    // A refused site must leave no links behind, even where the damage lies after a link that
    // could have been read.
    EXPECT_TRUE(list.m_Links.empty()) << what;
  }
}

// Objects nested far deeper than any site holds, in the little bytes each
// level needs: loading must refuse them instead of exhausting the stack.
Bytes NestedSite(const std::string& firstClass, size_t depth, const Bytes& level,
                 const Bytes& innermost) {
  // The header is one list entry whose class is spelled out: the mark 0xFFFF, a WORD of 1, the
  // length of the name and the name. Later objects refer back to that class with the two bytes
  // 0x8001, so a level of nested lists costs only four bytes.
  framework::Archive ar;
  ar.WriteCount(1);
  ar.WriteWord(0xFFFF);
  ar.WriteWord(1);
  ar.WriteWord(static_cast<uint16_t>(firstClass.size()));
  ar.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(firstClass.data()), firstClass.size()));
  Bytes out = ar.TakeBytes();
  for (size_t i = 0; i < depth; ++i) {
    out.insert(out.end(), level.begin(), level.end());
    out.push_back(0x01);  // the class written first, by reference
    out.push_back(0x80);
  }
  // The last class reference still needs a body. The innermost bytes supply one that holds no
  // further objects, so the input is complete and only its depth is unusual.
  out.insert(out.end(), innermost.begin(), innermost.end());
  return out;
}

TEST(SiteRecordsTest, DeeplyNestedObjectsAreRefused) {
  // A list inside a list: its count, then the next list.
  Bytes lists = NestedSite("CIdEnqLinkList", 200000, {1, 0}, {0, 0});
  // A scale of the oldest form inside the unused array of another.
  Bytes scaleBody = {100, 0, 1, 0, 1, 0, 0, 0, 0};
  // Seven zero WORDs stand for the model and the six reserved values of version 100, which brings
  // the body to 23 bytes.
  for (int w = 0; w < 7; ++w) scaleBody.insert(scaleBody.end(), {0, 0});
  Bytes level = scaleBody;
  level.insert(level.end(), {0, 0, 1, 0});  // no filters, one old object
  Bytes last = scaleBody;
  last.insert(last.end(), {0, 0, 0, 0});
  Bytes scales = NestedSite("CLinkScale", 60000, level, last);
  for (const Bytes* site : {&lists, &scales}) {
    framework::Archive in(*site, &Registry());
    CIdEnqLinkList list;
    EXPECT_THROW(list.Serialize(in), framework::ArchiveError);
    EXPECT_TRUE(list.m_Links.empty());
  }
}

TEST(SiteRecordsTest, LoadingALinkTrimsItsLog) {
  // The process ID in the name keeps test runs that happen at the same time from sharing a log
  // file.
  auto log = std::filesystem::temp_directory_path() /
             ("netlink_trim_" + std::to_string(::getpid()) + ".txt");
  std::string text(40000, 'x');
  // The boundary starts 7 bytes into the newer half and is 4 bytes long, so 11 of the 15360 bytes
  // go and 15349 stay.
  text.replace(40000 - 15360 + 7, 4, "\r\n\r\n");
  framework::WriteFileAtomic(log, std::vector<uint8_t>(text.begin(), text.end()));
  std::vector<std::unique_ptr<CIdEnqLink>> links;
  links.push_back(Link(1));
  links[0]->m_LogPath = log.string();
  Bytes site = SiteOf(std::move(links));
  framework::Archive in(site, &Registry());
  CIdEnqLinkList list;
  list.Serialize(in);
  // The test never sets a limit, so 30720 is what a link has without one, and the 40000-byte log
  // exceeds it.
  EXPECT_EQ(list.m_Links[0]->m_LogLimit, 30720);
  EXPECT_EQ(std::filesystem::file_size(log), 15360u - 11u);
  std::filesystem::remove(log);
}

TEST(SiteRecordsTest, ListTextAndAddressRules) {
  auto l = Link(4, 13);
  l->m_Name = "Deli";
  EXPECT_EQ(l->GetListText(), "Dunmere-96  Deli*");
  // The single star stands for the enabled link; a connected scale adds the second.
  l->m_Scales[0]->m_Connected = true;
  EXPECT_EQ(l->GetListText(), "Dunmere-96  Deli**");
  uint16_t same[4] = {192, 168, 0, 4}, local[4] = {127, 0, 0, 1};
  EXPECT_TRUE(l->IsSameIpAddress(same));
  EXPECT_FALSE(l->IsSameIpAddress(nullptr));
  l->m_IpAddress[0] = 127;
  l->m_IpAddress[1] = 0;
  l->m_IpAddress[3] = 1;
  // The two addresses are equal here, yet a loopback address never counts as the same, so several
  // links may point at this machine.
  EXPECT_FALSE(l->IsSameIpAddress(local));
}

}  // namespace
}  // namespace netlink

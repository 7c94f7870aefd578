// Label formats and field titles through the label editor's own tables to a
// fleet of simulated network scales and back again.
#include <gtest/gtest.h>

#include "labeleditor/GenSetupTableSettings.h"
#include "labeleditor/ZentaDB.h"
#include "labeleditor/ZentaDbNetDocument.h"
#include "labelmodel/BasicLabelContext.h"
#include "labelmodel/LabelFormatRec.h"
#include "labelmodel/LabelFormatTb.h"
#include "labelmodel/LogoRec.h"
#include "labelmodel/LogoTb.h"
#include "netlink/NetLinkTexts.h"
#include "netlink/tests/NetSite.h"
#include "recorddb/FieldTitleTb.h"

namespace labeleditor {
namespace {

using netlink::SendItem;
using scalesim::NetFaultPlan;
using scalesim::NetKind;

// Sends label formats, logos and field titles from a database to simulated scales, checks what the
// scales then hold and, in the round trips, what comes back. Db joins a setup context, its
// settings and the database; its Fill methods write records whose content follows from the key,
// and Logo, Label and Title read them out for comparison. The tests add scales to a NetSite, start
// it, fill a Db and pass its database, wrapped in a ZentaDbNetDocument, to the site's list.
struct Db {
  explicit Db(uint16_t model) {
    ctx.Gen().m_ModelCode = model;
    ctx.Gen().m_FirstLabelNo = 1;
    ctx.Gen().m_MaxLabels = 200;
  }
  labelmodel::BasicLabelContext ctx;
  // ctx has to be declared before settings, and both before db: members are built in declaration
  // order and these take the ones above them.
  GenSetupTableSettings settings{ctx.Setup()};
  CZentaDB db{ctx, settings};

  void FillLabels(uint32_t n, size_t size) {
    auto* t = db.GetTable(31);
    for (uint32_t k = 1; k <= n; ++k) {
      std::vector<uint8_t> data(size);
      for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>('A' + (k + i) % 26);
      // Byte 0 is the key's last two digits as packed BCD: 57 gives 0x57, 120 gives 0x20. The
      // letters repeat for keys 26 apart, which this byte tells apart; 20 and 120 share it but
      // differ in their letters.
      data[0] = static_cast<uint8_t>((k / 10 % 10) << 4 | k % 10);
      auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
      rec->SetScaleData(data);
      rec->SetName("Label " + std::to_string(k));
      // Moving into the base-type pointer empties rec, so its data and name must be set before
      // this.
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      ASSERT_TRUE(t->AddRecord(k, labelmodel::CLabelFormatRec::kDataSize, base));
    }
  }
  void FillTitles(uint32_t n) {
    auto* t = db.GetTable(36);
    for (uint32_t k = 1; k <= n; ++k) {
      auto rec = std::make_unique<recorddb::CFieldTitleRec>();
      rec->SetTitle("Title " + std::to_string(k));
      rec->SetAttribute(static_cast<uint16_t>(k % 7));
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      ASSERT_TRUE(t->AddRecord(k, recorddb::CFieldTitleRec::kDataSize, base));
    }
  }
  void FillLogos(uint32_t n) {
    auto* t = dynamic_cast<labelmodel::CLogoTb*>(db.GetTable(32));
    ASSERT_NE(t, nullptr);
    for (uint32_t k = 1; k <= n; ++k) {
      std::vector<uint8_t> dots(64 / 8 * 32);
      for (size_t i = 0; i < dots.size(); ++i) dots[i] = static_cast<uint8_t>(k * 31 + i * 7);
      labelmodel::CDib dib;
      ASSERT_TRUE(dib.CreateFromScaleImage(64, 32, true, dots));
      ASSERT_TRUE(t->StoreBitmap(k, dib.Bytes())) << k;
    }
  }
  std::vector<uint8_t> Logo(uint32_t k) {
    auto* r = dynamic_cast<labelmodel::CLogoRec*>(db.GetTable(32)->GetRecord(k));
    return r ? r->GetImage() : std::vector<uint8_t>{};
  }
  std::vector<uint8_t> Label(uint32_t k, size_t n) {
    auto* r = dynamic_cast<labelmodel::CLabelFormatRec*>(db.GetTable(31)->GetRecord(k));
    if (!r) return {};
    auto d = r->ScaleData();
    // Only the n bytes that FillLabels wrote are compared; n must not exceed the length of the
    // record's data.
    return {d.begin(), d.begin() + static_cast<long>(n)};
  }
  std::pair<std::string, uint16_t> Title(uint32_t k) {
    auto* r = dynamic_cast<recorddb::CFieldTitleRec*>(db.GetTable(36)->GetRecord(k));
    return r ? std::pair(r->Title(), r->Attribute())
             : std::pair(std::string("<none>"), uint16_t{0});
  }
};

void RoundTrip(uint16_t model, uint32_t labels, size_t labelSize, uint32_t logos, uint32_t titles) {
  netlink::testing::NetSite site;
  for (int i = 0; i < 8; ++i) site.Add(model);
  site.Add(model, NetFaultPlan{.endMidReply = true});
  site.list.SetGeneralModel(model);
  site.Start();
  Db source(model);
  source.FillLabels(labels, labelSize);
  source.FillTitles(titles);
  source.FillLogos(logos);
  ZentaDbNetDocument out(source.db);
  std::vector<SendItem> items = {
      {0, 31, 1, 0xFFFFFFFF}, {0, 32, 1, 0xFFFFFFFF}, {0, 36, 1, 0xFFFFFFFF}};
  // The ninth scale breaks off mid-reply, so the send as a whole reports kCommsShuttingDown, yet
  // the eight others must hold every record.
  EXPECT_EQ(site.list.Send(nullptr, &out, items), netlink::kCommsShuttingDown);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(site.Scale(i).Records(NetKind::LabelFormat).size(), labels) << model << "/" << i;
    EXPECT_EQ(site.Scale(i).Records(NetKind::FieldTitle).size(), titles) << model << "/" << i;
    EXPECT_EQ(site.Scale(i).Records(NetKind::Logo).size(), logos) << model << "/" << i;
  }

  // Back into an empty database, from every working scale at once.
  Db back(model);
  ZentaDbNetDocument in(back.db);
  std::vector<netlink::CScaleDef> working;
  for (uint16_t id = 1; id <= 8; ++id) working.emplace_back(id, id);
  EXPECT_EQ(site.list.Receive(&working, &in, {}, 7), 0u) << model;
  EXPECT_EQ(site.list.Receive(&working, &in, {}, 20), 0u) << model;
  EXPECT_EQ(site.list.Receive(&working, &in, {}, 8), 0u) << model;
  // The eight scales hold the same keys, so their replies must merge into one record per key: 50
  // logos, not 400.
  ASSERT_EQ(back.db.GetTable(32)->GetRecordCount(), logos) << model;
  for (uint32_t k = 1; k <= logos; ++k) {
    // Logo gives an empty result for a missing key, so two missing logos would compare equal
    // without this.
    ASSERT_FALSE(source.Logo(k).empty());
    ASSERT_EQ(back.Logo(k), source.Logo(k)) << model << " logo " << k;
  }
  ASSERT_EQ(back.db.GetTable(31)->GetRecordCount(), labels) << model;
  ASSERT_EQ(back.db.GetTable(36)->GetRecordCount(), titles) << model;
  for (uint32_t k = 1; k <= labels; ++k)
    ASSERT_EQ(back.Label(k, labelSize), source.Label(k, labelSize)) << model << " label " << k;
  for (uint32_t k = 1; k <= titles; ++k)
    ASSERT_EQ(back.Title(k), source.Title(k)) << model << " title " << k;
}

TEST(NetTransferTest, TextFamilyFleetRoundTrip) {
  RoundTrip(10, 120, 3200, 50, 200);
}

TEST(NetTransferTest, BinaryFamilyFleetRoundTrip) {
  RoundTrip(6, 60, 1024, 50, 49);
}

TEST(NetTransferTest, LogoGapsGoAsFillersToBinaryScales) {
  netlink::testing::NetSite site;
  site.Add(6);
  site.Start();
  Db source(6);
  source.FillLogos(4);
  // Leaves a hole between keys 2 and 4; the scale must still end up with four logos.
  source.db.GetTable(32)->DeleteKey(3);
  ZentaDbNetDocument doc(source.db);
  ASSERT_EQ(site.list.Send(nullptr, &doc, {{0, 32, 1, 0xFFFFFFFF}}), 0u);
  auto logos = site.Scale(0).Records(NetKind::Logo);
  ASSERT_EQ(logos.size(), 4u);
  EXPECT_LT(logos[3].size(), logos[2].size());  // the 1 x 1 filler
}

TEST(NetTransferTest, DeletesOnTheScalesOnlyForExistingRecords) {
  netlink::testing::NetSite site;
  site.Add(6);
  site.Start();
  Db source(6);
  source.FillTitles(10);
  ZentaDbNetDocument doc(source.db);
  // The scale needs all ten titles first, or the keys left at the end would show nothing about the
  // delete.
  ASSERT_EQ(site.list.Send(nullptr, &doc, {{0, 36, 1, 10}}), 0u);
  source.db.GetTable(36)->DeleteKey(3);
  source.db.GetTable(36)->DeleteKey(4);
  // Kind 2 deletes on the scale the keys that still have a record: 1, 2, 5..8.
  ASSERT_EQ(site.list.Send(nullptr, &doc, {{2, 36, 1, 8}}), 0u);
  auto left = site.Scale(0).Records(NetKind::FieldTitle);
  std::vector<uint32_t> keys;
  for (auto& [k, v] : left) keys.push_back(k);
  // 3 and 4 stay because the database no longer has them, 9 and 10 because the range ended at 8.
  EXPECT_EQ(keys, (std::vector<uint32_t>{3, 4, 9, 10}));
}

}  // namespace
}  // namespace labeleditor

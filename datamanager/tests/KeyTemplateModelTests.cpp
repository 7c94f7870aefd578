/*
 * Checks KeyTemplateModel, the logic behind a dialog that edits a preset key as an upper and a
 * lower half. A Fixture supplies a PLU table and settings, and its Make() turns a key number, type
 * and data into a model. The tests then drive that model as the dialog would and read back key
 * records, enable flags or the result of Ok(). Index 1 is the upper key and 0 the lower one, while
 * Ok() takes the upper text first. The zoom parser is tested on its own without a fixture.
 */
#include <gtest/gtest.h>

#include "datamanager/DmMessages.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyFields.h"
#include "datamanager/KeyTemplateModel.h"
#include "datamanager/LabProp.h"
#include "scaletables/PluRec.h"
#include "datamanager/ZentaDB.h"
#include "recorddb/ObjDBTable.h"

using namespace datamanager;

namespace {

struct Frame : ISettingsSource {
  CScaleSettings settings;
  CLabProp presetKey, tare, price;
  Frame() {
    presetKey.m_FieldId = 1057;
    const char* names[] = {"None", "PLU", "Tare", "Clear"};
    // With 16 and 17 added below, the list has the six entries that TypeCombo() must show. Map key
    // and stored value are kept equal.
    for (uint16_t v = 0; v < 4; ++v)
      presetKey.m_Values.SetAt(v, std::make_unique<labelmodel::CPropValue>(names[v], v));
    presetKey.m_Values.SetAt(16, std::make_unique<labelmodel::CPropValue>("Price Change", 16));
    presetKey.m_Values.SetAt(17, std::make_unique<labelmodel::CPropValue>("Unit Price", 17));
    tare.m_FieldId = 1015;
    tare.m_Min = 0;
    tare.m_Max = 9999;
    price.m_FieldId = 1010;
    price.m_Min = 0;
    price.m_Max = 999999;
  }
  const CScaleSettings& GetScaleSettings() const override { return settings; }
  // The pointers refer to the Frame's own members, so the Frame must outlive their use and callers
  // must not delete them. Other ids give nullptr.
  const CLabProp* FindPluField(uint16_t id) const override {
    return id == 1057 ? &presetKey : id == 1015 ? &tare : id == 1010 ? &price : nullptr;
  }
};

struct Fixture {
  Frame frame;
  SimpleSettingsSource plain;
  // Must stay declared after plain: members are built in declaration order, and db is constructed
  // from plain.
  CZentaDB db{plain};
  explicit Fixture(bool plus = true) {
    // The limit of 999 goes into the settings behind db, not into frame.settings. It is what makes
    // 1000 fail in the Ok() tests.
    plain.settings.SetMaxPluNumber(999);
    // The gap between 5 and 100 is deliberate test data: 50 is a missing number inside the stored
    // ones, 101 a missing number after the last.
    for (uint32_t no : {5u, 100u}) {
      if (!plus) break;
      auto rec = std::make_unique<CPluRec>();
      rec->SetPluNo(no);
      rec->SetName("BREAD");
      // AddRecord() takes an lvalue of the base pointer type, so the derived unique_ptr has to be
      // moved into one first.
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      db.GetTable(21)->AddRecord(no, CPluRec::kCapacity, base);
    }
  }
  // Only the upper key gets the caller's type and data. The lower one is numbered 66 higher, so
  // key 1 pairs with key 67, and has type 1 without data.
  KeyTemplateModel Make(uint16_t keyNo, uint16_t type, uint32_t data, bool def = false) {
    CKeyDataRec u, l;
    u.SetKeyNo(keyNo);
    l.SetKeyNo(uint16_t(keyNo + 66));
    u.SetType(type);
    u.SetKeyData(data);
    l.SetType(1);
    return KeyTemplateModel(u, l, def, {db.GetTable(21), &frame});
  }
};

}  // namespace

TEST(KeyTemplate, OpeningModesAndEnables) {
  Fixture f;
  auto m = f.Make(1, 1, 5);
  EXPECT_TRUE(m.ScaleKeyMode());
  EXPECT_EQ(m.TypeCombo(1).items.size(), 6u);
  EXPECT_EQ(m.TypeCombo(1).selected, 1);
  EXPECT_EQ(m.Description(1), "BREAD");
  // The Enables() arrays run opposite to the key index: slot 0 belongs to key 1, the upper one.
  EXPECT_TRUE(m.Enables().selectButton[0]);
  EXPECT_FALSE(m.Enables().lowerText);
  m.SelectType(1, 2);  // Tare
  EXPECT_EQ(m.Key(1).GetType(), 2);
  EXPECT_EQ(m.Description(1), "Tare");
  EXPECT_FALSE(m.Enables().selectButton[0]);
  EXPECT_TRUE(m.Enables().dataEdit[0]);
  m.SelectType(1, 3);  // Clear: no data
  EXPECT_FALSE(m.Enables().dataEdit[0]);
  // PLU 77 is not in the table, so the description falls back to the number instead of a name.
  m.DataEditDone(0, "77");
  EXPECT_EQ(m.Description(0), "PLU No. 77");

  // Row 0, column 10 has no scale key code.
  auto plain = f.Make(11, 1, 0);
  EXPECT_FALSE(plain.ScaleKeyMode());
  EXPECT_FALSE(plain.Enables().typeCombo[0]);
  EXPECT_FALSE(plain.Enables().dataEdit[1]);
  EXPECT_TRUE(plain.Enables().doubleKey);
  // Outside scale key mode the data texts are not checked, so junk closes the dialog even with no
  // question callback.
  EXPECT_TRUE(plain.Ok("junk", "junk", nullptr).close);

  // The default key.
  CKeyDataRec d;
  // The link is set beforehand so that the 0 read back below proves that the model clears it for
  // the default key.
  SetLinkKey(d, 1);
  KeyTemplateModel dm(d, CKeyDataRec(), true, {f.db.GetTable(21), &f.frame});
  EXPECT_FALSE(dm.ScaleKeyMode());
  EXPECT_FALSE(dm.Enables().splitKey);
  EXPECT_FALSE(dm.Enables().doubleKey);
  EXPECT_EQ(GetLinkKey(dm.Key(1)), 0);

  // Taiwan: a type-16 key takes no data.
  f.frame.settings.SetScaleType(CScaleSettings::kTaiwan);
  auto tw = f.Make(1, 16, 0);
  EXPECT_FALSE(tw.Enables().dataEdit[0]);
}

TEST(KeyTemplate, SplitJoinTextsAndFonts) {
  Fixture f;
  auto m = f.Make(1, 1, 5);
  m.SetSplit(true);
  EXPECT_TRUE(m.Enables().lowerText);
  EXPECT_TRUE(m.Enables().drawSplit);
  EXPECT_TRUE(m.Enables().copyButton[1]);
  m.SetText(0, "LOWER");
  // Joining the halves again only disables the lower text; the text itself stays in the record.
  m.SetSplit(false);
  EXPECT_FALSE(m.Enables().lowerText);
  EXPECT_EQ(m.Key(0).GetKeyText(), "LOWER");
  m.SetText(1, std::string(60, 'X'));
  EXPECT_EQ(m.Key(1).GetKeyText().size(), 38u);
  EXPECT_TRUE(m.CopyDataText(1));
  EXPECT_EQ(m.Key(1).GetKeyText(), "BREAD");

  m.SetJoinBelow();
  // Switching the double key off clears the link to 0 but keeps the chosen direction, so switching
  // it on again restores 2 (below) rather than 1 (right).
  m.SetDoubleKey(false);
  EXPECT_EQ(GetLinkKey(m.Key(1)), 0);
  EXPECT_FALSE(m.Enables().joinDirection);
  m.SetDoubleKey(true);  // "Below" was checked
  EXPECT_EQ(GetLinkKey(m.Key(1)), 2);
  m.SetJoinRight();
  EXPECT_EQ(GetLinkKey(m.Key(1)), 1);

  SetKeyU16(m.Key(1), CKeyDataRec::kFontSize, 12);
  // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels. The minus sign asks Windows for character
  // height instead of cell height.
  EXPECT_EQ(m.FontRequest(1, 96).height, -16);
  // The size comes in tenths of a point, and 145 is stored as 14, cut rather than rounded.
  m.SetFont(1, {145, std::string(40, 'F'), 700, true, false, true, 2, 0x112233});
  EXPECT_EQ(GetFontSize(m.Key(1)), 14);
  EXPECT_EQ(m.Key(1).GetFaceName().size(), 31u);  // with its terminator in the field
  EXPECT_EQ(GetCharColor(m.Key(1)), 0x112233u);
  EXPECT_TRUE(GetKeyFlag(m.Key(1), CKeyDataRec::kIsItalic));
}

TEST(KeyTemplate, OkChecksDataByType) {
  Fixture f;
  int asked = 0;
  auto yes = [&] { ++asked; return true; };
  auto no = [&] { ++asked; return false; };
  // The fields message and asks tell a refusal from a question: a refused number never reaches the
  // callback, while an unknown PLU within the limit asks once.
  struct Case {
    uint16_t type;
    const char* data;
    bool close;
    uint32_t message;
    int asks;
  } cases[] = {
      {1, "5", true, 0, 0},                     // an existing PLU
      {1, "50", true, 0, 1},                    // no such PLU, answered Yes
      {1, "101", true, 0, 1},                   // above the last PLU, not the range
      {1, "999", true, 0, 1},
      {1, "1000", false, kMsgKeyDataRange, 0},  // above the "Max. PLU Number"
      {1, "0", true, 0, 0},                     // no key data: type 0
      {1, "abc", false, kMsgInvalidNumber, 0},
      {2, "9999", true, 0, 0},
      {2, "10000", false, kMsgKeyDataRange, 0},
      {17, "1999", true, 0, 0},
      {17, "1000000", false, kMsgKeyDataRange, 0},
      {3, "123456", true, 0, 0},
  };
  for (const auto& c : cases) {
    asked = 0;
    auto m = f.Make(1, c.type, 0);
    // The lower text "0" raises no question of its own, so asked counts the upper key alone.
    KeyTemplateOk r = m.Ok(c.data, "0", yes);
    EXPECT_EQ(r.close, c.close) << c.type << " " << c.data;
    EXPECT_EQ(r.message, c.message) << c.type << " " << c.data;
    EXPECT_EQ(asked, c.asks) << c.type << " " << c.data;
    if (!r.close) {
      EXPECT_EQ(r.focusLevel, 1);
    }
  }
  // No to the question keeps the dialog open.
  auto m = f.Make(1, 1, 0);
  EXPECT_FALSE(m.Ok("50", "0", no).close);
  // Type 1 with 0 becomes type 0 (the lower key here).
  auto z = f.Make(1, 1, 0);
  // PLU 5 exists, so the callback that answers No is not called and cannot block closing.
  ASSERT_TRUE(z.Ok("5", "0", no).close);
  EXPECT_EQ(z.Key(0).GetType(), 0);
  EXPECT_EQ(z.Key(1).GetKeyData(), 5u);
  // Without any PLU a number in the range is asked about, not refused.
  Fixture empty(false);
  asked = 0;
  KeyTemplateOk r = empty.Make(1, 1, 0).Ok("5", "0", yes);
  EXPECT_TRUE(r.close);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(empty.Make(1, 1, 0).Ok("1000", "0", yes).close);
  // Taiwan: no range check for type 16 and 17.
  f.frame.settings.SetScaleType(CScaleSettings::kTaiwan);
  // 1000000 is one above the price maximum and was refused for type 17 before. Passing the No
  // callback also shows that no question is asked.
  EXPECT_TRUE(f.Make(1, 17, 0).Ok("1000000", "0", no).close);
}

// Both ends, 25 and 200, are accepted, and the values just outside them are not. A leading blank
// and a trailing percent sign are tolerated.
TEST(KeyTemplate, ZoomPercent) {
  EXPECT_FALSE(ParseZoomPercent("24"));
  EXPECT_FALSE(ParseZoomPercent("201"));
  EXPECT_FALSE(ParseZoomPercent("abc"));
  EXPECT_EQ(ParseZoomPercent("25"), 25u);
  EXPECT_EQ(ParseZoomPercent("200"), 200u);
  EXPECT_EQ(ParseZoomPercent(" 75%"), 75u);
}

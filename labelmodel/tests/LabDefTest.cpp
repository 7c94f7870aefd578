/*
 * Exercises the label definition: properties with their values, unit types and print IDs, held by
 * CLabDef in maps. MakeDef builds a small valid definition, Store turns it into bytes, and
 * Registry supplies the classes needed to read the objects back. The tests compare stored and
 * export bytes, look up and copy objects, and damage definitions or their bytes to see them
 * refused. A print ID names a unit type and a unit type lists property IDs, so a change to MakeDef
 * can affect validity, lookup and round-trip tests together.
 */
#include "labelmodel/LabDef.h"

#include <gtest/gtest.h>

#include "labelmodel/BasicSetupContext.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/LabDefClasses.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PropertyCodes.h"

namespace labelmodel {
namespace {

// The map key is set separately by the caller, who has to insert the result under the same number
// as id.
std::unique_ptr<CLabProp> Prop(uint16_t id, uint16_t code, const char* name) {
  auto p = std::make_unique<CLabProp>();
  p->m_PropID = id;
  p->m_PropCode = code;
  p->m_Name = name;
  return p;
}

// Font, X and Y position; a text unit type; two print IDs, one of them by a
// special-meaning code of the unit type.
CLabDef MakeDef() {
  CLabDef d;
  d.m_Name = "Test";
  auto font = Prop(1, kPropFontSize, "Font");
  auto f = std::make_unique<CFontValue>();
  f->m_Meaning = "Small";
  f->m_Value = 7;
  f->m_Height = 16;
  f->m_Width = 8;
  // The key repeats m_Value, and the round-trip and copy tests find the font by this 7.
  font->m_Values.SetAt(7, std::move(f));
  d.m_Props.SetAt(1, std::move(font));
  d.m_Props.SetAt(2, Prop(2, kPropXPosition, "X"));
  d.m_Props.SetAt(3, Prop(3, kPropYPosition, "Y"));
  auto t = std::make_unique<CItemType>();
  t->m_Name = "Text";
  t->m_Kind = kKindText;
  t->m_Code = 10;
  // The IDs are not in ascending order, so a store, load or copy that sorted them would be
  // noticed.
  t->m_PropIDs = {2, 3, 1};
  // No unit type has the code 40 itself. The second print ID below is valid only because this map
  // lists it.
  t->m_Special.SetAt(40, std::make_unique<CPropValue>("Alt", 40));
  d.m_ItemTypes.SetAt(10, std::move(t));
  auto p1 = std::make_unique<CPrintID>();
  p1->m_Name = "Product";
  p1->m_ShortName = "PN";
  p1->m_Special = kSpecialProductName;
  p1->m_UnitType = 10;
  p1->m_Code = 1;
  d.m_PrintIDs.SetAt(1, std::move(p1));
  auto p2 = std::make_unique<CPrintID>();
  p2->m_UnitType = 40;
  p2->m_Code = 2;
  d.m_PrintIDs.SetAt(2, std::move(p2));
  return d;
}

framework::ClassRegistry Registry() {
  // Reading needs the registry to turn a stored class name into an object; writing does without
  // it, as Store shows.
  framework::ClassRegistry r;
  AddLabDefClasses(r);
  return r;
}

std::vector<uint8_t> Store(CLabDef& d) {
  // The same Serialize stores or loads depending on the archive: one constructed empty writes, one
  // given bytes reads. That is why d is not const.
  framework::Archive ar;
  d.Serialize(ar);
  return ar.TakeBytes();
}

TEST(LabDefTest, StoredFormRoundTrips) {
  CLabDef d = MakeDef();
  const auto bytes = Store(d);
  const auto reg = Registry();
  framework::Archive in(bytes, &reg);
  CLabDef back;
  back.Serialize(in);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back.m_Name, "Test");
  ASSERT_NE(back.FindItemType(10), nullptr);
  EXPECT_EQ(back.FindItemType(10)->m_PropIDs, (std::vector<uint16_t>{2, 3, 1}));
  // The cast fails if the loader created a plain CPropValue, so this checks the restored class as
  // well as the key.
  auto* f = dynamic_cast<CFontValue*>(back.FindProperty(1)->m_Values.Lookup(7));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->m_Height, 16);
  EXPECT_EQ(back.FindPrintID(1)->m_ShortName, "PN");
  // Loading inserts in stored order, so a bucket's entries come back reversed
  // (as the framework's maps do); a second round trip restores the bytes.
  const auto once = Store(back);
  EXPECT_EQ(once.size(), bytes.size());
  framework::Archive in2(once, &reg);
  CLabDef twice;
  twice.Serialize(in2);
  EXPECT_EQ(Store(twice), bytes);

  // Header of a unit property: name, default, ID, minimum, maximum, code, BCD.
  CLabProp p;
  // The numbers 1 to 6 differ so that two swapped words would show. The string takes a length byte
  // and its letters, and the last two zero bytes are the count of the empty value map.
  p.m_Name = "P";
  p.m_Default = 1;
  p.m_PropID = 2;
  p.m_Min = 3;
  p.m_Max = 4;
  p.m_PropCode = 5;
  p.m_BcdFlag = 6;
  framework::Archive ar;
  p.Serialize(ar);
  EXPECT_EQ(ar.Bytes(), (std::vector<uint8_t>{1, 'P', 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0, 0}));
  // Unit type: name, code, 0, kind, the IDs, the special map.
  CItemType t;
  t.m_Name = "T";
  t.m_Code = 9;
  t.m_Kind = 2;
  t.m_PropIDs = {7};
  framework::Archive at;
  t.Serialize(at);
  EXPECT_EQ(at.Bytes(), (std::vector<uint8_t>{1, 'T', 9, 0, 0, 0, 2, 0, 1, 0, 7, 0, 0, 0}));
  // Print ID: name, unit type, code, short name, special meaning.
  CPrintID id;
  id.m_Name = "N";
  id.m_UnitType = 3;
  id.m_Code = 4;
  id.m_ShortName = "S";
  id.m_Special = 2;
  framework::Archive ai;
  id.Serialize(ai);
  EXPECT_EQ(ai.Bytes(), (std::vector<uint8_t>{1, 'N', 3, 0, 4, 0, 1, 'S', 2, 0}));
}

TEST(LabDefTest, ExportForm) {
  // The export form is chosen by a context attached to the archive, so each archive below needs
  // AttachSetupContext before anything is written to it.
  BasicSetupContext ctx;
  ctx.SetExportForm(true);

  CLabProp none;
  // A property without values ends with the count 0 and no class name. The 0xFF is the maximum a
  // new CLabProp starts with.
  none.m_Name = "P";
  framework::Archive a1;
  AttachSetupContext(a1, &ctx);
  none.Serialize(a1);
  EXPECT_EQ(a1.Bytes(),
            (std::vector<uint8_t>{1, 'P', 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0}));

  CLabProp img;
  img.m_Name = "I";
  // With values present, the class name is written once, between the count and the first value: 2,
  // then the length 9, then the nine letters. It stands for both values, as they carry no tag of
  // their own.
  img.m_PropCode = kPropImageId;
  auto b = std::make_unique<CBmpValue>();
  b->m_Meaning = "L";
  b->m_Value = 3;
  b->m_Image = CDib(1, false);
  img.m_Values.SetAt(3, std::move(b));
  auto b2 = std::make_unique<CBmpValue>();
  b2->m_Meaning = "M";
  b2->m_Value = 4;
  img.m_Values.SetAt(4, std::move(b2));
  framework::Archive a2;
  AttachSetupContext(a2, &ctx);
  img.Serialize(a2);
  std::vector<uint8_t> expected = {1, 'I', 0, 0, 0, 0, 0, 0, 0xFF, 0, 13, 0, 0, 0, 2, 0, 9};
  for (char c : std::string("CBmpValue")) expected.push_back(uint8_t(c));
  // Both values without keys, class tags or images (keys 3 and 4 share a
  // bucket: the newer first).
  expected.insert(expected.end(), {1, 'M', 4, 0, 1, 'L', 3, 0});
  EXPECT_EQ(a2.Bytes(), expected);

  CItemType t;
  t.m_Name = "T";
  t.m_Code = 9;
  t.m_Kind = 1;
  t.m_PropIDs = {7, 8};
  // Special values go out without a class name, unlike the values of a property: after the count 1
  // come the text and the word 5 directly.
  t.m_Special.SetAt(5, std::make_unique<CPropValue>("S", 5));
  framework::Archive a3;
  AttachSetupContext(a3, &ctx);
  t.Serialize(a3);
  EXPECT_EQ(a3.Bytes(),
            (std::vector<uint8_t>{1, 'T', 9, 0, 0, 0, 1, 0, 2, 0, 7, 0, 8, 0, 1, 0, 1, 'S', 5, 0}));

  // The export body of the definition: WORD count, then key and object.
  CLabDef d;
  // The first two counts are 0 for the empty maps; then come the count 1, the key 6 and the print
  // ID, whose two empty strings and three words take 8 bytes. Neither the name of the definition
  // nor a class tag is written.
  d.m_PrintIDs.SetAt(6, std::make_unique<CPrintID>());
  framework::Archive a4;
  AttachSetupContext(a4, &ctx);
  d.WriteExport(a4);
  EXPECT_EQ(a4.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(LabDefTest, Validity) {
  EXPECT_TRUE(CLabDef().IsValid());
  EXPECT_TRUE(MakeDef().IsValid());  // print ID 2 names the unit type by its special code 40

  CLabDef missingProp = MakeDef();
  // FindItemType gives access to the object inside the definition, so this changes missingProp
  // itself. No property has the ID 99.
  missingProp.FindItemType(10)->m_PropIDs.push_back(99);
  EXPECT_FALSE(missingProp.IsValid());

  CLabDef badPrintId = MakeDef();
  // 41 is neither the code of a unit type nor one of its special codes.
  badPrintId.FindPrintID(2)->m_UnitType = 41;
  EXPECT_FALSE(badPrintId.IsValid());

  CLabDef noTypes = MakeDef();
  // The print IDs still name 10 and 40, which are now gone. Once they are removed too, the
  // properties left over do not make the definition invalid.
  noTypes.m_ItemTypes.RemoveAll();
  EXPECT_FALSE(noTypes.IsValid());
  noTypes.m_PrintIDs.RemoveAll();
  EXPECT_TRUE(noTypes.IsValid());
}

TEST(LabDefTest, PropertyValueWidths) {
  // For code 13 the width depends on the setup: model 9 gives 2 with both scale types tried, model
  // 10 gives 2 with 101 but 1 with 100, and model 7 gives 1 even with 101. Codes without a rule,
  // such as 99 and -1, give 1.
  struct Case {
    int code;
    uint16_t model, scaleType;
    int width;
  } cases[] = {
      {15, 6, 100, 2}, {16, 6, 100, 2}, {21, 6, 100, 2}, {22, 6, 100, 2},  {27, 6, 100, 2},
      {28, 6, 100, 2}, {29, 6, 100, 2}, {30, 6, 100, 2}, {32, 6, 100, 2},  {33, 6, 100, 2},
      {36, 6, 100, 2}, {37, 6, 100, 2}, {1, 9, 101, 1},  {31, 6, 100, 1},  {66, 6, 100, 1},
      {13, 9, 100, 2}, {13, 9, 105, 2}, {13, 7, 101, 1}, {13, 10, 101, 2}, {13, 10, 100, 1},
      {13, 6, 100, 1}, {99, 6, 100, 1}, {-1, 6, 100, 1},
  };
  for (const auto& c : cases) {
    CGenSetup g;
    g.m_ModelCode = c.model;
    g.m_ScaleType = c.scaleType;
    EXPECT_EQ(GetPropertyValueWidth(c.code, g), c.width)
        << c.code << " " << c.model << " " << c.scaleType;
  }
  // The range starts below zero and runs past 66, the last code with a name, so codes outside the
  // table must give false as well.
  for (int code = -1; code <= 70; ++code) {
    EXPECT_EQ(IsBitFieldProperty(code), code == 23 || code == 24 || code == 25 || code == 34);
    EXPECT_EQ(IsHiddenProperty(code), code == 31 || code == 32 || code == 41);
  }
  EXPECT_STREQ(GetPropertyCodeName(66), "Dec. Point Symbol");
  EXPECT_STREQ(GetPropertyCodeName(34), "User-Defined (Bit Field)");
  EXPECT_EQ(GetPropertyCodeName(67), nullptr);
  EXPECT_EQ(GetPropertyCodeName(-1), nullptr);
}

TEST(LabDefTest, CopiesAreDeepAndKeepValueClasses) {
  CLabDef d = MakeDef();
  CLabProp copy;
  // Copy sees the values through their base class and still has to create a CFontValue; a plain
  // CPropValue would lose the height and width and fail the cast below.
  copy.Copy(*d.FindProperty(1));
  d.m_Props.RemoveAll();  // the copy owns its own values
  auto* f = dynamic_cast<CFontValue*>(copy.m_Values.Lookup(7));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->m_Width, 8);
  EXPECT_EQ(f->m_Meaning, "Small");
  EXPECT_EQ(copy.m_PropCode, kPropFontSize);

  CLabDef e = MakeDef();
  CItemType t;
  t.Copy(*e.FindItemType(10));
  e.m_ItemTypes.RemoveAll();
  EXPECT_EQ(t.m_PropIDs, (std::vector<uint16_t>{2, 3, 1}));
  ASSERT_NE(t.m_Special.Lookup(40), nullptr);
  EXPECT_EQ(t.m_Special.Lookup(40)->m_Meaning, "Alt");

  EXPECT_EQ(
      dynamic_cast<COrientValue*>(CLabProp::CreateValueForCode(kPropOrientation).get()) != nullptr,
      true);
  // The class name is compared because a cast to CPropValue would succeed for the derived value
  // classes too. Code 200 has no class of its own and gets the base class.
  EXPECT_EQ(std::string(CLabProp::CreateValueForCode(200)->ClassName()), "CPropValue");
}

TEST(LabDefTest, UnitTypePredicates) {
  CLabDef d = MakeDef();
  CItemType* t = d.FindItemType(10);
  EXPECT_TRUE(t->HasPositionProperties(d.m_Props));
  // Without ID 3 the Y position is missing, and X alone is not enough.
  t->m_PropIDs = {2, 1};
  EXPECT_FALSE(t->HasPositionProperties(d.m_Props));
  // No property has the ID 77. The check passes over it, although IsValid would refuse a unit type
  // that lists it.
  t->m_PropIDs = {2, 3, 77};
  EXPECT_TRUE(t->HasPositionProperties(d.m_Props));

  CItemType k;
  for (int kind = 0; kind <= 15; ++kind) {
    k.m_Kind = uint16_t(kind);
    EXPECT_EQ(k.IsTextKind(), kind == 1);
    EXPECT_EQ(k.IsTitleKind(), kind == 0);
    EXPECT_EQ(k.IsNumericKind(), kind == 2 || kind == 7 || kind == 8 || kind == 10 || kind == 11);
  }
  // Prompts fall back to a general text for kinds without an entry, such as 14 and -3, while the
  // name lookups return null there, so their callers have to check.
  EXPECT_EQ(GetInsertPrompt(9), "Insert a date field");
  EXPECT_EQ(GetInsertPromptId(9), 32798u);
  EXPECT_EQ(GetInsertPrompt(6), "Insert a bar graph");
  EXPECT_EQ(GetInsertPromptId(6), 32802u);
  EXPECT_EQ(GetInsertPrompt(14), "Insert a field");
  EXPECT_EQ(GetInsertPrompt(-3), "Insert a field");
  // Kind 9 has a different name in each of the two tables, so one lookup cannot replace the other.
  EXPECT_STREQ(CItemType::GetDisplayName(9), "Date (NZ)");
  EXPECT_STREQ(CItemType::GetKindName(9), "Date (Julian)");
  EXPECT_EQ(CItemType::GetDisplayName(14), nullptr);
  EXPECT_STREQ(CPrintID::SpecialMeaningName(5), "Message/Coupon");
  EXPECT_EQ(CPrintID::SpecialMeaningName(6), nullptr);
}

TEST(LabDefTest, FindPropertyByCodeTakesTheFirstInMapOrder) {
  CLabDef d;
  // An ID divided by 16 gives its bucket: 0x20 goes to 2, 0x11 and 0x12 go to 1. The lower bucket
  // is visited first and its newest entry leads, so 0x12 is found although 0x20 was inserted
  // first.
  d.m_Props.SetAt(0x20, Prop(0x20, 5, "bucket 2"));
  d.m_Props.SetAt(0x11, Prop(0x11, 5, "bucket 1, older"));
  d.m_Props.SetAt(0x12, Prop(0x12, 5, "bucket 1, newer"));
  ASSERT_NE(d.FindPropertyByCode(5), nullptr);
  EXPECT_EQ(d.FindPropertyByCode(5)->m_PropID, 0x12);
  EXPECT_EQ(d.FindPropertyByCode(6), nullptr);
}

// A class the loader does not know.
class CStrange : public framework::ArchiveObject {
 public:
  const char* ClassName() const override { return "CStrange"; }
  void Serialize(framework::Archive&) override {}
};

TEST(LabDefTest, MalformedArchivesAreRefusedAndChangeNothing) {
  const auto reg = Registry();
  CLabDef good = MakeDef();
  const auto bytes = Store(good);

  std::vector<std::vector<uint8_t>> bad;
  // Takes each shorter prefix of a good file, the empty one included, so the cut falls inside each
  // member once.
  for (size_t n = 0; n < bytes.size(); ++n)
    bad.emplace_back(bytes.begin(), bytes.begin() + long(n));
  {
    framework::Archive ar;  // a print ID where a property belongs
    ar.WriteString("X");
    ar.WriteCount(1);
    ar.WriteWord(1);
    CPrintID p;
    ar.WriteObject(&p);
    bad.push_back(ar.TakeBytes());
  }
  {
    framework::Archive ar;  // an unknown value class
    ar.WriteString("X");
    ar.WriteCount(1);
    ar.WriteWord(1);
    CLabProp p;
    ar.WriteObject(&p);  // writes an empty map; replace it below
    auto b = ar.TakeBytes();
    // The last two bytes are the zero count of the empty value map. The tail puts a count of 1,
    // the key 0 and the strange object in their place.
    b.resize(b.size() - 2);
    framework::Archive tail;
    tail.WriteCount(1);
    tail.WriteWord(0);
    CStrange s;
    tail.WriteObject(&s);
    b.insert(b.end(), tail.Bytes().begin(), tail.Bytes().end());
    bad.push_back(b);
  }
  {
    framework::Archive ar;  // a count far beyond the bytes
    ar.WriteString("X");
    // This promises 65534 entries, while a single key follows.
    ar.WriteCount(0xFFFE);
    ar.WriteWord(1);
    bad.push_back(ar.TakeBytes());
  }
  {
    framework::Archive ar;  // a null object in a map
    ar.WriteString("X");
    ar.WriteCount(1);
    ar.WriteWord(1);
    ar.WriteObject(nullptr);
    bad.push_back(ar.TakeBytes());
  }
  // The target is filled before each attempt, so a loader that cleared or partly replaced it
  // before failing would be noticed by the name, the validity or the property count.
  for (const auto& b : bad) {
    CLabDef d = MakeDef();
    d.m_Name = "kept";
    framework::Archive in(b, &reg);
    EXPECT_THROW(d.Serialize(in), framework::ArchiveError) << b.size();
    EXPECT_EQ(d.m_Name, "kept");
    EXPECT_TRUE(d.IsValid());
    EXPECT_EQ(d.m_Props.size(), 3u);
  }
}

}  // namespace
}  // namespace labelmodel

/*
 * Supplies ready-made objects that let label-model tests run without real files or dialogs.
 * Fixture fills the setup and the definition inside its BasicLabelContext: properties first, then
 * the unit types that list them, then the print IDs that name unit types. FakeDocument hands out
 * optional value maps, and FakeUi answers dialogs from public members set beforehand and records
 * what it was asked. Tests share these defaults, codes and property lists, so a change here can
 * alter what they expect.
 */
#pragma once
// A small label definition shared by the label-model tests: one unit type per
// kind of field, a few print IDs, fonts, font types and orientations.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "labelmodel/BasicLabelContext.h"
#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/LabelDocument.h"
#include "labelmodel/LabelUi.h"
#include "labelmodel/OrientValue.h"

namespace labelmodel::testing {

// Property IDs equal their codes, except where noted.
enum : uint16_t {
  // These are unit type codes, the keys of m_ItemTypes, and not kinds: the title has code 3 but
  // kind 0, and the time has code 9 but kind 11.
  kUnitText = 1,
  kUnitNumeric = 2,
  kUnitTitle = 3,
  kUnitBarCode = 4,
  kUnitLine = 5,
  kUnitLogo = 6,
  kUnitGraph = 7,
  kUnitDate = 8,
  kUnitTime = 9,
  kUnitDate2 = 10,  // a second date unit type, only when asked for
};
enum : uint16_t {
  kPidProductName = 1,
  kPidStoreName = 2,
  kPidPrice = 3,
  kPidTitle = 4,
  kPidEan = 5,
  kPidBox = 6,
  kPidLogo = 7,
  kPidGraph = 8,
  kPidPackDate = 9,
  kPidTime = 10,
  // The fixture leaves the codes 11 to 16 unused, so a test can add its own print IDs there.
  kPidIngredients = 17,
};

// The returned reference stays good after the move, because moving the unique_ptr leaves the
// property where it is; it lasts as long as the map keeps the property. The name comes from the
// code, so code 15 gives "P15".
inline CLabProp& AddProp(CLabDef& def, uint16_t id, uint16_t code, uint16_t deflt = 0,
                         bool bcd = false) {
  auto p = std::make_unique<CLabProp>();
  p->m_PropID = id;
  p->m_PropCode = code;
  p->m_Name = "P";
  p->m_Name += std::to_string(code);
  p->m_Default = deflt;
  p->m_BcdFlag = bcd ? 1 : 0;
  p->m_Max = 9999;
  CLabProp& ref = *p;
  def.m_Props.SetAt(id, std::move(p));
  return ref;
}

inline void AddUnit(CLabDef& def, uint16_t code, uint16_t kind, const std::string& name,
                    std::initializer_list<uint16_t> props) {
  auto t = std::make_unique<CItemType>();
  t->m_Code = code;
  t->m_Kind = kind;
  t->m_Name = name;
  t->m_PropIDs = props;
  def.m_ItemTypes.SetAt(code, std::move(t));
}

// An empty shortName is replaced by the full name, so "Price" serves as both, while the product
// name gets "NAME".
inline void AddPid(CLabDef& def, uint16_t code, uint16_t unit, const std::string& name,
                   uint16_t special = 0, const std::string& shortName = "") {
  auto p = std::make_unique<CPrintID>();
  p->m_Code = code;
  p->m_UnitType = unit;
  p->m_Name = name;
  p->m_ShortName = shortName.empty() ? name : shortName;
  p->m_Special = special;
  def.m_PrintIDs.SetAt(code, std::move(p));
}

class Fixture {
 public:
  explicit Fixture(uint16_t model = 6, bool secondDate = false) {
    CGenSetup& g = ctx.Gen();
    g.m_ModelCode = model;
    // The limits are derived from the model code, so it has to be set before this call.
    g.SetLimitsByModelOnLoad();
    CLabDef& def = ctx.Def();
    {
      // The default 1 is the key of the small font. The large one doubles both its height and its
      // width.
      auto& fonts = AddProp(def, 1, 1, 1);
      auto small = std::make_unique<CFontValue>();
      small->m_Value = 1, small->m_Meaning = "Small", small->m_Height = 14, small->m_Width = 7;
      fonts.m_Values.SetAt(1, std::move(small));
      auto large = std::make_unique<CFontValue>();
      large->m_Value = 2, large->m_Meaning = "Large", large->m_Height = 28, large->m_Width = 14;
      fonts.m_Values.SetAt(2, std::move(large));
      auto& types = AddProp(def, 2, 2, 0);
      // The default 0 selects this entry, on which neither bold nor reverse is set here. Keys 1
      // and 2 set one of them each.
      types.m_Values.SetAt(0, std::make_unique<CFontTypeValue>());
      auto bold = std::make_unique<CFontTypeValue>();
      bold->m_Value = 1, bold->m_Bold = true;
      types.m_Values.SetAt(1, std::move(bold));
      auto rev = std::make_unique<CFontTypeValue>();
      rev->m_Value = 2, rev->m_Reverse = true;
      types.m_Values.SetAt(2, std::move(rev));
      auto& orient = AddProp(def, 3, 3, 1);
      // Key, value and orientation are the same number from 1 to 4, and the default is 1.
      for (uint16_t o = 1; o <= 4; ++o) {
        auto v = std::make_unique<COrientValue>();
        v->m_Value = o, v->m_Orientation = o;
        orient.m_Values.SetAt(o, std::move(v));
      }
    }
    AddProp(def, 4, 4);               // pitch
    AddProp(def, 6, 6, 5);            // digits
    AddProp(def, 9, 9, 1);            // text table id
    AddProp(def, 10, 10, 1);          // line width
    AddProp(def, 12, 12);             // horiz/vert
    AddProp(def, 13, 13, 1);          // image id
    AddProp(def, 15, 15, 100, true);  // bar code height
    AddProp(def, 20, 20);             // print OCR
    AddProp(def, 21, 21, 50, true);   // bar graph height
    AddProp(def, 22, 22, 80, true);   // bar graph width
    AddProp(def, 24, 24, 3);          // separator
    AddProp(def, 25, 25);             // time symbol
    // Y is flagged as BCD and X is not, so mixing up the two encodings shows from 10 upwards: 25
    // is 0x25 in BCD but 0x19 in binary.
    AddProp(def, 27, 27, 0, true);    // Y, BCD
    AddProp(def, 28, 28);             // X, binary
    AddProp(def, 29, 29, 0, true);    // height
    AddProp(def, 30, 30, 0, true);    // width
    AddProp(def, 31, 31);             // filler
    AddProp(def, 35, 35);             // decimal point
    AddProp(def, 38, 38);             // line type
    AddProp(def, 39, 39, 1);          // date format
    AddProp(def, 41, 41);             // sub-label data
    AddProp(def, 42, 42);             // date symbol
    // Each unit type lists X (28) before Y (27). Sub-label data (41) ends the lists except for the
    // graph and the second date, which leave it out.
    AddUnit(def, kUnitText, 1, "Text", {28, 27, 29, 30, 1, 2, 3, 4, 12, 41});
    // The special code 1 equals the code of the text unit itself, while 21 below matches no unit
    // type, so a print ID using 21 is resolved through this map alone.
    def.FindItemType(kUnitText)->m_Special.SetAt(1, std::make_unique<CPropValue>("Name", 1));
    def.FindItemType(kUnitText)->m_Special.SetAt(21, std::make_unique<CPropValue>("Desc", 21));
    AddUnit(def, kUnitNumeric, 2, "Numeric", {28, 27, 1, 2, 3, 4, 6, 35, 41});
    AddUnit(def, kUnitTitle, 0, "Title", {28, 27, 1, 2, 3, 31, 4, 9, 41});
    AddUnit(def, kUnitBarCode, 5, "Bar Code", {28, 27, 15, 20, 3, 41});
    AddUnit(def, kUnitLine, 3, "Line/Box", {28, 27, 29, 30, 10, 38, 41});
    AddUnit(def, kUnitLogo, 4, "Logo", {28, 27, 13, 3, 41});
    AddUnit(def, kUnitGraph, 6, "Graph", {28, 27, 21, 22, 3});
    AddUnit(def, kUnitDate, 7, "Date", {28, 27, 1, 2, 3, 4, 6, 24, 39, 42, 41});
    AddUnit(def, kUnitTime, 11, "Time", {28, 27, 1, 2, 3, 4, 6, 24, 25, 41});
    // This one has kind 8 where the first date has 7. It has no font type, orientation or pitch,
    // and no print ID of the fixture refers to it.
    if (secondDate) AddUnit(def, kUnitDate2, 8, "Date USA", {28, 27, 1, 6, 24, 39, 42});
    // The product name and the store name carry the special meanings 1 and 2; the print IDs after
    // them keep 0.
    AddPid(def, kPidProductName, kUnitText, "Product Name", 1, "NAME");
    AddPid(def, kPidStoreName, kUnitText, "Store Name", 2, "STORE");
    AddPid(def, kPidPrice, kUnitNumeric, "Price");
    AddPid(def, kPidTitle, kUnitTitle, "Title");
    AddPid(def, kPidEan, kUnitBarCode, "EAN");
    AddPid(def, kPidBox, kUnitLine, "Box");
    AddPid(def, kPidLogo, kUnitLogo, "Logo");
    AddPid(def, kPidGraph, kUnitGraph, "Graph");
    AddPid(def, kPidPackDate, kUnitDate, "Pack Date");
    AddPid(def, kPidTime, kUnitTime, "Time");
    AddPid(def, kPidIngredients, kUnitText, "Ingredients", 0, "INGR");
  }
  BasicLabelContext ctx;
};

// A document with optional logo and title values.
class FakeDocument : public LabelDocument {
 public:
  const framework::WordToObMap<CPropValue>* GetLogoValues() const override {
    // An empty map is reported as null, so a test switches the values on by filling the map. The
    // pointer refers to the member and is good as long as the document lives.
    return logos.empty() ? nullptr : &logos;
  }
  const framework::WordToObMap<CPropValue>* GetFieldTitleValues() const override {
    return titles.empty() ? nullptr : &titles;
  }
  framework::WordToObMap<CPropValue> logos;
  framework::WordToObMap<CPropValue> titles;
};

// Scripted dialogs: answers are set by the test, messages are collected.
class FakeUi : public LabelUi {
 public:
  void Message(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    // Questions go into the same list as messages, so a test can check the order in which both
    // appeared.
    messages.push_back(text);
    return yes;
  }
  bool EditFieldProperties(CPrintObj& copy, int number) override {
    editedNumber = number;
    // The edit is applied to the copy even when editOk is false, so a test can check that the
    // caller drops the changes of a cancelled dialog. The check before the call matters because
    // calling an empty std::function throws.
    if (edit) edit(copy);
    return editOk;
  }
  std::optional<std::string> SelectPrintId(const std::vector<std::string>& names) override {
    offeredPrintIds = names;
    return pickPrintId;
  }
  std::optional<uint16_t> SelectUnitType(const std::vector<const CItemType*>& types) override {
    // Just the number is kept, because the pointers are good only as long as their unit types
    // exist.
    offeredUnitTypes = types.size();
    return pickUnitType;
  }
  bool EditLabelProperties(LabelProperties& p) override {
    if (editLabel) editLabel(p);
    return editOk;
  }
  bool PutObjectClipboard(const std::vector<uint8_t>& block) override {
    // A closed clipboard reports failure and leaves an earlier block in place.
    if (!clipboardOpen) return false;
    clipboard = block;
    return true;
  }
  std::optional<std::vector<uint8_t>> GetObjectClipboard() override {
    // No value means that the clipboard could not be opened. An open one that was never filled
    // returns an empty block instead.
    if (!clipboardOpen) return std::nullopt;
    return clipboard;
  }
  std::optional<std::filesystem::path> ChooseSaveFile(const std::string&,
                                                      const std::string&) override {
    // Both text arguments are ignored. An unset saveFile stands for a cancelled dialog.
    return saveFile;
  }
  void StartProgram(const std::string& program, const std::string& argument) override {
    // The parts are joined by a bar, so program "a" with argument "b" is recorded as "a|b".
    started.push_back(program + "|" + argument);
  }

  std::vector<std::string> messages;
  // Questions are answered with no and the picks stay empty unless a test sets them, but the edit
  // dialogs are confirmed by default.
  bool yes = false;
  bool editOk = true;
  int editedNumber = 0;
  std::function<void(CPrintObj&)> edit;
  std::function<void(LabelProperties&)> editLabel;
  std::vector<std::string> offeredPrintIds;
  std::optional<std::string> pickPrintId;
  size_t offeredUnitTypes = 0;
  std::optional<uint16_t> pickUnitType;
  bool clipboardOpen = true;
  std::vector<uint8_t> clipboard;
  std::optional<std::filesystem::path> saveFile;
  std::vector<std::string> started;
};

}  // namespace labelmodel::testing

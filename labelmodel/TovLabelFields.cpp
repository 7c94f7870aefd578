// CTovLabel: creating, inserting, editing and listing fields.
#include <algorithm>
#include <cstdio>

#include "framework/Files.h"
#include "labelmodel/BCodeObj.h"
#include "labelmodel/BGraphObj.h"
#include "labelmodel/BMPPrintObj.h"
#include "labelmodel/BoxObj.h"
#include "labelmodel/DateObj.h"
#include "labelmodel/Dib.h"
#include "labelmodel/FixTextObj.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/LabelDocument.h"
#include "labelmodel/LabelUi.h"
#include "labelmodel/NumericObj.h"
#include "labelmodel/PrintID.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/TimeObj.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {

// Builds a label's print fields from the unit types and print IDs of the setup definition, runs
// the dialogs that edit fields and label properties, and lists the fields as text. A field is
// first made as the class its unit kind calls for, then given its codes and back pointers, and
// InsertPrintObj and AddSpecialField then give it default values and a rectangle. Until it is
// pushed onto m_PrintObjs it belongs to a local pointer, so an early return discards it and leaves
// the label's field list as it was. Dialogs work on copies that are written back only when
// accepted. After values change, the rectangle is updated and fitted first and the geometry stored
// last.
std::unique_ptr<CPrintObj> MakeKind(int kind, const LabelContext& ctx) {
  switch (kind) {
    case kKindFieldTitle:
      return std::make_unique<CFixTextObj>(ctx);
    case kKindNumeric:
      return std::make_unique<CNumericObj>(ctx);
    case kKindLineBox:
      return std::make_unique<CBoxObj>(ctx);
    case kKindLogo:
      return std::make_unique<CBMPPrintObj>(ctx);
    case kKindBarCode:
      return std::make_unique<CBCodeObj>(ctx);
    case kKindGraph:
      return std::make_unique<CBGraphObj>(ctx);
    case kKindDate:
    case kKindDateUsa:
    case kKindDateJulian:
    case kKindDateAust:
      return std::make_unique<CDateObj>(ctx);
    case kKindTime:
      return std::make_unique<CTimeObj>(ctx);
    default:
      // Text fields, and kinds with no case above, use the base class itself.
      return std::make_unique<CPrintObj>(ctx);
  }
}

// A range test, so it relies on the date kinds having consecutive codes.
bool IsDateKind(int k) {
  return k >= kKindDate && k <= kKindDateAust;
}

}  // namespace

// The order of the arguments matters: a bar-code unit type serves a request for a number, but a
// numeric unit type does not serve a request for a bar code.
bool AreKindsCompatible(int unitKind, int requested) {
  return unitKind == requested || (IsDateKind(unitKind) && IsDateKind(requested)) ||
         (unitKind == kKindBarCode && requested == kKindNumeric);
}

// Both out pointers are set even when the result is null. Print ID 0 means none and is not looked
// up. An unknown print ID still yields a field, with *printIdOut null; only an unknown unit type
// yields none.
std::unique_ptr<CPrintObj> CTovLabel::CreatePrintObj(uint16_t unitType, uint16_t printId,
                                                     LabelDocument* doc, const CItemType** unitOut,
                                                     const CPrintID** printIdOut) {
  const auto& def = m_Ctx->Definition();
  const CItemType* unit = def.FindItemType(unitType);
  const CPrintID* pid = printId ? def.FindPrintID(printId) : nullptr;
  if (unitOut) *unitOut = unit;
  if (printIdOut) *printIdOut = pid;
  if (!unit) return nullptr;
  return MakePrintObj(*unit, unitType, printId, pid, doc);
}

std::unique_ptr<CPrintObj> CTovLabel::MakePrintObj(const CItemType& unit, uint16_t unitType,
                                                   uint16_t printId, const CPrintID* pid,
                                                   LabelDocument* doc) {
  auto obj = MakeKind(unit.m_Kind, *m_Ctx);
  obj->m_pDoc = doc;
  obj->m_pLabel = this;
  obj->m_PrintID = obj->m_SavedPrintID = printId;
  // Must come before SetScaleUnitCode, which replaces m_ScaleUnit in two cases only and otherwise
  // relies on this default.
  obj->m_UnitType = obj->m_ScaleUnit = unitType;
  SetScaleUnitCode(*obj, unit, pid);
  return obj;
}

void CTovLabel::SetScaleUnitCode(CPrintObj& obj, const CItemType& unit, const CPrintID* pid) const {
  // Text other than the product name takes the first special code that is not 1. If the unit
  // type's codes come as 1, 4, 6, the result is 4; with only code 1, the unit type's own code
  // stays. ForEach runs to the end, so the found flag is what keeps the first match.
  if (unit.m_Kind == kKindText && !(pid && pid->m_Special == kSpecialProductName)) {
    bool found = false;
    unit.m_Special.ForEach([&](uint16_t k, const CPropValue&) {
      if (!found && k != 1) obj.m_ScaleUnit = k, found = true;
    });
  }
  if (unit.m_Kind == kKindNumeric && pid && pid->m_Special == kSpecialDecimalField)
    obj.m_ScaleUnit = 10;
}

// Replaces an image number the field's logo list does not hold by the lowest one it does: with
// logos 3, 7 and 12, a value of 5 becomes 3. A value of 0xFFFF stays as it is, and the empty-list
// test guards the dereference of min_element.
void CTovLabel::FixImageId(CPrintObj& obj) const {
  const auto* logos = obj.GetLogoValues();
  if (!logos || logos->empty()) return;
  const uint16_t v = obj.GetPropValue(kPropImageId);
  if (v == 0xFFFF || logos->Lookup(v)) return;
  const auto keys = logos->Keys();
  obj.SetPropValue(kPropImageId, *std::min_element(keys.begin(), keys.end()));
}

CPrintObj* CTovLabel::InsertPrintObj(const Rect& r, uint16_t unitType, uint16_t printId,
                                     LabelDocument* doc, LabelUi& ui) {
  if (m_PrintObjs.size() >= m_Ctx->Gen().m_MaxFields) {
    ui.Message(kMaxFieldsMsg);
    return nullptr;
  }
  const CItemType* unit = nullptr;
  const CPrintID* pid = nullptr;
  auto obj = CreatePrintObj(unitType, printId, doc, &unit, &pid);
  if (!obj) return nullptr;
  // Has to run before the field joins m_PrintObjs, or the search for an existing name field could
  // find the new one itself.
  if (IsSecondNameField(unit, pid, ui)) return nullptr;
  obj->m_Rect = r;
  obj->SetDefaultValues(*unit);
  // Follows SetDefaultValues because it checks the image number set there.
  if (unit->m_Kind == kKindLogo) FixImageId(*obj);
  obj->m_SubLabel.fill(false);
  obj->CalcDefaultSize(*unit);
  obj->ApplyDefaultSize(*unit);
  FitObject(*obj);
  StoreObjectGeometry(*obj);
  // The field is already sized and fitted when the dialog opens. A cancel destroys it here, before
  // the label has changed.
  if (!EditPrintObj(*obj, doc, ui)) return nullptr;
  UpdateObjectRect(*obj);
  obj->ApplyDefaultSize(*unit);
  FitObject(*obj);
  StoreObjectGeometry(*obj);
  m_PrintObjs.push_back(std::move(obj));
  // The label keeps ownership. The pointer stays valid when the vector grows, since only the
  // owning pointers move, not the field.
  return m_PrintObjs.back().get();
}

CPrintObj* CTovLabel::AddSpecialField(uint16_t special, LabelDocument* doc) {
  const auto& def = m_Ctx->Definition();
  const CPrintID* chosen = nullptr;
  def.m_PrintIDs.ForEach([&](uint16_t, const CPrintID& p) {
    if (!chosen && p.m_Special == special) chosen = &p;
  });
  if (!chosen) return nullptr;
  const CItemType* unit = nullptr;
  auto obj = CreatePrintObj(chosen->m_UnitType, chosen->m_Code, doc, &unit, nullptr);
  if (!obj) return nullptr;
  obj->SetDefaultValues(*unit);
  const auto& gen = m_Ctx->Gen();
  if (special == kSpecialProductName) {
    // Y runs upward, so the numerically larger bottom value is the upper edge. On a label 600 wide
    // and 400 high the field spans 1 to 599 across and 314 to 390 in Y, which is 76 units high and
    // 10 below the label's top.
    obj->m_Rect = {1, m_Height - 76 - 10, m_Width - 1, m_Height - 10};
  } else {
    // With normal feed the field fills the preprint strip from Y 0 up. With reverse feed the
    // record code counts no preprint area, so the height comes from the font, or is 19 without
    // one.
    int32_t h = gen.m_PreprintLength;
    if (gen.m_ReverseFeed) {
      const CFontValue* f = obj->GetFontValue();
      h = f ? f->GetLabelHeight(m_Ctx->Setup()) : 19;
    }
    obj->m_Rect = {1, 0, m_Width - 1, h};
  }
  StoreObjectGeometry(*obj);
  m_PrintObjs.push_back(std::move(obj));
  return m_PrintObjs.back().get();
}

// The results are valid only when this returns true: printId is already written when the user
// cancels the later choice of a date format.
bool CTovLabel::ChoosePrintId(int kind, uint16_t& printId, uint16_t& unitType, LabelUi& ui) const {
  const auto& def = m_Ctx->Definition();
  const bool isStatic = IsStaticItemKind(kind);
  uint16_t staticUnit = 0;
  // A static kind is not tied to a print ID's unit type, so its own unit type is found first and
  // every print ID is then a candidate.
  if (isStatic) {
    const CItemType* first = nullptr;
    def.m_ItemTypes.ForEach([&](uint16_t, const CItemType& t) {
      if (!first && t.m_Kind == kind) first = &t;
    });
    if (!first) {
      ui.Message(kInternalErrorMsg);
      return false;
    }
    staticUnit = first->m_Code;
  }
  std::vector<const CPrintID*> cands;
  def.m_PrintIDs.ForEach([&](uint16_t, const CPrintID& p) {
    if (isStatic) {
      cands.push_back(&p);
    } else if (const CItemType* t = def.FindItemType(p.m_UnitType);
               t && AreKindsCompatible(t->m_Kind, kind)) {
      cands.push_back(&p);
    }
  });
  std::sort(cands.begin(), cands.end(),
            [](const CPrintID* a, const CPrintID* b) { return a->m_Code < b->m_Code; });
  const CPrintID* chosen = nullptr;
  if (cands.size() > 1) {
    std::vector<std::string> names;
    for (auto* c : cands) names.push_back(c->m_Name);
    auto pick = ui.SelectPrintId(names);
    if (!pick) return false;
    // The dialog hands back a name, which is matched to its print ID here. A name that matches
    // none leaves chosen null and ends in false.
    for (auto* c : cands)
      if (c->m_Name == *pick) {
        chosen = c;
        break;
      }
  } else if (cands.size() == 1) {
    chosen = cands.front();
  }
  if (!chosen) return false;
  printId = chosen->m_Code;
  if (isStatic) {
    unitType = staticUnit;
    return true;
  }
  std::optional<uint16_t> picked;
  // A date print ID can be shown in any date format, so the user picks one when the setup has
  // several. With a single date type picked stays empty and the print ID's own unit type is used.
  if (kind == kKindDate) {
    std::vector<const CItemType*> dates;
    def.m_ItemTypes.ForEach([&](uint16_t, const CItemType& t) {
      if (IsDateKind(t.m_Kind)) dates.push_back(&t);
    });
    if (dates.size() > 1) {
      picked = ui.SelectUnitType(dates);
      if (!picked) return false;
    }
  }
  if (picked && def.FindItemType(*picked)) {
    unitType = *picked;
    return true;
  }
  if (def.FindItemType(chosen->m_UnitType)) {
    unitType = chosen->m_UnitType;
    return true;
  }
  const CItemType* first = nullptr;
  def.m_ItemTypes.ForEach([&](uint16_t, const CItemType& t) {
    if (!first && t.m_Kind == kind) first = &t;
  });
  if (!first) {
    ui.Message(kInternalErrorMsg);
    return false;
  }
  unitType = first->m_Code;
  return true;
}

bool CTovLabel::EditPrintObj(CPrintObj& obj, LabelDocument* doc, LabelUi& ui) {
  const CPrintID* pid = nullptr;
  const CItemType* unit = nullptr;
  if (!obj.GetDefinition(pid, unit)) return false;
  // The copy has the same unit type and therefore the same class as obj, and the dialog edits only
  // the copy, so a cancel leaves obj untouched.
  auto copy = CreatePrintObj(obj.m_UnitType, obj.m_PrintID, doc, nullptr, nullptr);
  if (!copy) return false;
  copy->Copy(obj);
  // Counts the enabled fields ahead of obj. A field not yet in the list, as during InsertPrintObj,
  // gets the number after the last: with three fields, one of them disabled, it is 3.
  int number = 1;
  for (const auto& o : m_PrintObjs) {
    if (o.get() == &obj) break;
    if (o->IsEnabled()) ++number;
  }
  if (!ui.EditFieldProperties(*copy, number)) return false;
  obj.Copy(*copy);
  UpdateObjectRect(obj);
  if (obj.m_AutoSize)
    obj.ApplyDefaultSize(*unit);
  else
    obj.CalcDefaultSize(*unit);
  FitObject(obj);
  StoreObjectGeometry(obj);
  return true;
}

bool CTovLabel::EditLabelProperties(LabelDocument* doc, LabelUi& ui) {
  LabelProperties p;
  p.name = m_Name;
  p.labelNo = m_LabelNo;
  p.width = m_Width;
  p.height = m_Height;
  p.rotation = m_Rotation;
  p.feedLength = m_FeedLength;
  p.formatNo1 = m_FormatNo1;
  p.formatNo2 = m_FormatNo2;
  p.linkedLabelNo = m_LinkedLabelNo;
  p.printerType = m_PrinterType;
  p.showBackground = m_ShowBackground;
  p.bgWidth = m_BgWidth;
  p.bgHeight = m_BgHeight;
  p.bgOffsetX = m_BgOffsetX;
  p.bgOffsetY = m_BgOffsetY;
  if (doc != nullptr) {
    // Captured by value, so clearing acts on the number the label had when the dialog opened, even
    // if the user has since typed another. Without a document the callback is left unset.
    const uint16_t labelNo = m_LabelNo;
    p.clearBackground = [doc, labelNo] { doc->ClearBackgroundBitmap(labelNo); };
  }
  if (!ui.EditLabelProperties(p)) return false;
  m_Name = p.name;
  m_LabelNo = p.labelNo;
  m_Width = p.width;
  m_Height = p.height;
  m_Rotation = p.rotation;
  m_FeedLength = p.feedLength;
  m_FormatNo1 = p.formatNo1;
  m_FormatNo2 = p.formatNo2;
  m_LinkedLabelNo = p.linkedLabelNo;
  m_PrinterType = p.printerType;
  m_ShowBackground = p.showBackground;
  m_BgWidth = p.bgWidth;
  m_BgHeight = p.bgHeight;
  m_BgOffsetX = p.bgOffsetX;
  m_BgOffsetY = p.bgOffsetY;
  // Comes after the assignments because the bitmap is stored under the new label number and name.
  // A bitmap that fails is reported there, and the other changes still stand.
  if (!p.bitmapFile.empty()) ReplaceBackgroundBitmap(p.bitmapFile, doc, ui);
  return true;
}

std::string CTovLabel::FieldListText() const {
  std::string out;
  char buf[512];
  auto add = [&](int n) {
    // snprintf returns the length it wanted, not what fitted: for a 600-character line the buffer
    // holds 511, and only those are appended. A negative result is an error and adds nothing.
    if (n > 0) out.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
  };
  add(std::snprintf(buf, sizeof buf, "      Label Field List  -  %s\r\n", m_Name.c_str()));
  // Sizes are in 0.1 mm, so 585 prints as 58.5mm.
  add(std::snprintf(buf, sizeof buf, " Label No. %d  :  Width = %d.%dmm Height = %d.%dmm\r\n\r\n",
                    m_LabelNo, m_Width / 10, m_Width % 10, m_Height / 10, m_Height % 10));
  out += "FIELD    X    Y WIDTH HEIGHT  PRINT ID\r\n";
  const auto& def = m_Ctx->Definition();
  int number = 0;
  for (const auto& o : m_PrintObjs) {
    // Counted before the skip below, so numbers follow the position in m_PrintObjs, disabled
    // fields included, unlike the number EditPrintObj shows.
    ++number;
    const CPrintID* pid = nullptr;
    const CItemType* unit = nullptr;
    if (!o->GetDefinition(pid, unit)) continue;
    const Rect& r = o->m_Rect;
    // The Y column is the upper edge: top 314 and bottom 390 list as Y 390, height 76.
    add(std::snprintf(buf, sizeof buf, "%5d %4d %4d  %4d   %4d", number, r.left, r.bottom,
                      r.right - r.left, r.bottom - r.top));
    // A field that is not enabled is listed by its saved print ID, as disabling sets m_PrintID to
    // 0. A left edge of exactly 9999 selects the Disabled texts, any other the Unknown one.
    if (o->IsEnabled()) {
      const CPropValue* sm = unit->m_Special.Lookup(o->m_ScaleUnit);
      const std::string unitText = sm ? sm->m_Meaning : unit->m_Name;
      add(std::snprintf(buf, sizeof buf, "  %-20s (%s) %s\r\n", pid->m_Name.c_str(),
                        unitText.c_str(), o->GetInfoText().c_str()));
    } else if (r.left != 9999) {
      add(std::snprintf(buf, sizeof buf, "  Unknown              (Id = %hd - %s)\r\n",
                        static_cast<short>(o->m_SavedPrintID), unit->m_Name.c_str()));
    } else if (const CPrintID* saved = def.FindPrintID(o->m_SavedPrintID)) {
      add(std::snprintf(buf, sizeof buf, "  Disabled             (Id = %s - %s)\r\n",
                        saved->m_Name.c_str(), unit->m_Name.c_str()));
    } else {
      add(std::snprintf(buf, sizeof buf, "  Disabled and Unknown (Id = %hd - %s)\r\n",
                        static_cast<short>(o->m_SavedPrintID), unit->m_Name.c_str()));
    }
  }
  return out;
}

bool CTovLabel::IsSecondNameField(const CItemType* unit, const CPrintID* pid, LabelUi& ui) const {
  // A label carries at most one product-name and one store-name text field.
  if (!pid || !unit || unit->m_Kind != kKindText) return false;
  if (pid->m_Special == kSpecialProductName && FindSpecialField(kSpecialProductName)) {
    ui.Message(kOneProductNameMsg);
    return true;
  }
  if (pid->m_Special == kSpecialStoreName && FindSpecialField(kSpecialStoreName)) {
    ui.Message(kOneStoreNameMsg);
    return true;
  }
  return false;
}

bool CTovLabel::DumpFieldList(LabelUi& ui) const {
  auto path = ui.ChooseSaveFile("txt", "Text files (*.txt) |*.txt|All Files (*.*)|*.*||");
  if (!path) return false;
  const std::string text = FieldListText();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // A true result here is an error. The caller gets false for it, just as for a cancelled file
  // choice, and no message is shown.
  if (framework::WriteFileAtomic(*path, std::span(bytes, text.size()))) return false;
  if (ui.AskYesNo("Do you wish to view the label dump list?"))
    ui.StartProgram("Notepad", path->string());
  return true;
}

}  // namespace labelmodel

namespace labelmodel {

void CTovLabel::ReplaceBackgroundBitmap(const std::filesystem::path& file, LabelDocument* doc,
                                        LabelUi& ui) {
  // With an error code, is_regular_file returns false for a path it cannot examine instead of
  // throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    ui.Message("Error opening file");
    return;
  }
  CDib dib;
  std::string why;
  if (!dib.Read(file, &why)) {
    ui.Message(why.empty() ? std::string("Error opening file") : why);
    return;
  }
  // The stored name is cut to 39 characters. Without a document the file is still read and
  // checked, but nothing is stored.
  if (doc && !doc->StoreBackgroundBitmap(m_LabelNo, m_Name.substr(0, 39), dib))
    ui.Message(kBackgroundNotStoredMsg);
}

}  // namespace labelmodel

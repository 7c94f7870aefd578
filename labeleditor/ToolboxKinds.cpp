/*
 * Picks the toolbox buttons by walking one fixed table and asking, for each entry, whether the
 * label definition uses that kind.
 */
#include "labeleditor/ToolboxKinds.h"

#include "labelmodel/ItemType.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/PrintID.h"

namespace labeleditor {

namespace {
struct Button {
  int kind;
  int bitmap;
};
// The order here is the order of the buttons. Kinds 8 to 10 have no entry, so ToolboxBitmapOf
// gives 0 for them.
constexpr Button kButtons[] = {{1, 145}, {2, 144}, {7, 146}, {5, 148}, {0, 149}, {4, 150},
                               {3, 151}, {11, 147}, {6, 152}, {12, 153}, {13, 154}};
}  // namespace

bool IsKindUsed(const labelmodel::CLabDef& def, int kind) {
  bool used = false;
  if (kind == 0 || kind == 3 || kind == 4 || kind == 6) {
    def.m_ItemTypes.ForEach([&](uint16_t, const labelmodel::CItemType& t) {
      if (t.m_Kind == kind) used = true;
    });
    if (used) return true;
  }
  // A print ID whose unit type is not in the definition counts for no kind.
  def.m_PrintIDs.ForEach([&](uint16_t, const labelmodel::CPrintID& p) {
    if (used || p.m_Code == 0) return;
    if (const auto* t = def.FindItemType(p.m_UnitType); t != nullptr && t->m_Kind == kind) used = true;
  });
  return used;
}

std::vector<int> ToolboxKinds(const labelmodel::CLabDef& def) {
  std::vector<int> kinds;
  for (const auto& b : kButtons) {
    // A definition whose only date is of kind 9 still gets the button of kind 7.
    const bool used = b.kind == 7 ? IsKindUsed(def, 7) || IsKindUsed(def, 8) || IsKindUsed(def, 9) ||
                                        IsKindUsed(def, 10)
                                  : IsKindUsed(def, b.kind);
    if (used && kinds.size() < 11) kinds.push_back(b.kind);
  }
  return kinds;
}

int ToolboxBitmapOf(int kind) {
  for (const auto& b : kButtons)
    if (b.kind == kind) return b.bitmap;
  return 0;
}

}  // namespace labeleditor

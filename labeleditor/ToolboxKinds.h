#pragma once
// The field kinds the label editing window's toolbox offers, in button
// order, for a label definition: a kind is offered when the definition uses
// it (for kinds 0, 3, 4 and 6 any unit type of that kind; for every kind any
// print ID with a non-zero code whose unit type has that kind); the dates 7
// to 10 share one button of kind 7. At most 11 buttons.
#include <cstdint>
#include <vector>

namespace labelmodel {
class CLabDef;
}

namespace labeleditor {

bool IsKindUsed(const labelmodel::CLabDef& def, int kind);
std::vector<int> ToolboxKinds(const labelmodel::CLabDef& def);
// Bitmap resource number of a kind's button (for its icon), 0 for none.
int ToolboxBitmapOf(int kind);

}  // namespace labeleditor

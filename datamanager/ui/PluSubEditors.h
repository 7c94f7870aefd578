#pragma once
// The editors a PLU opens for its own side records: the ingredient text
// (Edit Extra Message on the ingredients table) and the NZ nutrition panel
// (Edit Nutrition). Each loads the PLU's record, runs its dialog and on OK
// takes or adds the record and writes it back. True when it was stored.
#include <cstdint>

#include "datamanager/ui/DmEditContext.h"

class QWidget;

namespace datamanager::ui {

bool EditPluIngredients(const DmEditContext& ctx, uint32_t plu, QWidget* parent);
bool EditPluNzPanel(const DmEditContext& ctx, uint32_t plu, QWidget* parent);

}  // namespace datamanager::ui

#pragma once
// Registers the archive classes of the label definition, its value objects
// and the general and grid setup, for archives that load them.
#include "framework/Archive.h"

namespace labelmodel {

void AddLabDefClasses(framework::ClassRegistry& registry);

}  // namespace labelmodel

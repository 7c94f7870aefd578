/*
 * Fills the caller's registry with the classes from which a stored definition and the two setup
 * objects are rebuilt.
 */
#include "labelmodel/LabDefClasses.h"

#include "labelmodel/BmpValue.h"
#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/GenSetup.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/PrintID.h"
#include "labelmodel/PropValue.h"

namespace labelmodel {

void AddLabDefClasses(framework::ClassRegistry& registry) {
  // All schema 1 and not versionable: another schema is refused.
  registry.Add<CPropValue>(false);
  // These four and CPropValue are the classes CLabProp::CreateValueForCode can make; a value class
  // added there has to be registered here too, or stored properties holding it could not be
  // loaded.
  registry.Add<CBmpValue>(false);
  registry.Add<CFontValue>(false);
  registry.Add<CFontTypeValue>(false);
  registry.Add<COrientValue>(false);
  registry.Add<CLabProp>(false);
  registry.Add<CItemType>(false);
  registry.Add<CPrintID>(false);
  registry.Add<CLabDef>(false);
  registry.Add<CGenSetup>(false);
  registry.Add<CGridSetup>(false);
}

}  // namespace labelmodel

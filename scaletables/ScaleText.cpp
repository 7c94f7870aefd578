/*
 * Passes each call on to the recorddb routine of the same name, adding one codec profile for the
 * data manager, built on first use, and a limit narrowed to int.
 */
#include "scaletables/ScaleText.h"

#include "recorddb/CodecProfile.h"
#include "recorddb/NationalCharset.h"

namespace scaletables {
namespace {
const recorddb::CodecProfile& Profile() {
  static const recorddb::CodecProfile profile =
      recorddb::CodecProfile::For(framework::Program::DataManager);
  return profile;
}
// Clamps before the cast, so a huge size_t limit does not turn into a negative int.
int Limit(size_t max) {
  return max > 0x7FFFFFFF ? 0x7FFFFFFF : int(max);
}
}  // namespace

bool IsNationalCharSet(uint16_t set) {
  return recorddb::IsNationalCharSet(Profile(), set);
}

std::string ToScaleText(std::string_view pcText, uint16_t set, size_t max) {
  return recorddb::ToScaleText(Profile(), pcText, set, Limit(max));
}

std::string FromScaleText(std::string_view scaleText, uint16_t set, size_t max) {
  return recorddb::FromScaleText(Profile(), scaleText, set, Limit(max));
}

}  // namespace scaletables

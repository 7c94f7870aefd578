/*
 * Maps a scale model code to its print dot pitch and turns dot counts into tenths of a millimetre;
 * the CGenSetup overloads only unpack the model code and head option for the overloads that
 * decide.
 */
#include "labelmodel/ModelTests.h"

#include <cmath>

#include "labelmodel/GenSetup.h"

namespace labelmodel {

bool IsModel9_11_13(uint16_t m) {
  return m == 9 || m == 11 || m == 13;
}
bool IsModel9_10_11_13_15(uint16_t m) {
  return IsModel9_11_13(m) || IsModel10_15(m);
}
bool IsModel10_15(uint16_t m) {
  return m == 10 || m == 15;
}

float MmPerDotX(uint16_t model, bool head12Dot) {
  // Tested first, because model 13 also matches the family test below and would get 0.125 there.
  if (model == 13 && head12Dot) return kMmPerDot12Dot;
  // Model 15 shares this X pitch but not the family's Y pitch.
  if (IsModel9_11_13(model) || model == 15) return kMmPerDotX125;
  return kMmPerDotX135;
}

float MmPerDotY(uint16_t model, bool head12Dot) {
  if (model == 13 && head12Dot) return kMmPerDot12Dot;
  if (IsModel9_11_13(model)) return kMmPerDotY14;
  return kMmPerDotY15;
}

float MmPerDotX(const CGenSetup& gen) {
  return MmPerDotX(gen.m_ModelCode, gen.m_Head12Dot != 0);
}
float MmPerDotY(const CGenSetup& gen) {
  return MmPerDotY(gen.m_ModelCode, gen.m_Head12Dot != 0);
}

int32_t DotsToTenthsMm(int64_t dots, float mmPerDot) {
  return static_cast<int32_t>(
      std::trunc(static_cast<double>(dots) * static_cast<double>(mmPerDot) * 10.0));
}

}  // namespace labelmodel

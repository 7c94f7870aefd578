#pragma once
// Model-family tests and dot pitch by scale model code, for the setup context
// and for callers that hold a model code of their own (a networked scale).
//
// Rule for the pitch constants: they are single-precision values and are
// widened exactly to double before any arithmetic; a size in dots becomes
// 0.1 mm as trunc(dots * double(mmPerDot) * 10.0). So 100 dots at 0.083f
// (0.0829999968...) give 82, never 83. Use DotsToTenthsMm everywhere.
#include <cstdint>

namespace labelmodel {

class CGenSetup;

bool IsModel9_11_13(uint16_t model);
bool IsModel9_10_11_13_15(uint16_t model);
bool IsModel10_15(uint16_t model);

constexpr float kMmPerDot12Dot = 0.083f;
constexpr float kMmPerDotX125 = 0.125f;
constexpr float kMmPerDotX135 = 0.135f;
constexpr float kMmPerDotY14 = 0.14f;
constexpr float kMmPerDotY15 = 0.15f;

// head12Dot: the general setup's 12 dot/mm print head option.
float MmPerDotX(uint16_t model, bool head12Dot);
float MmPerDotY(uint16_t model, bool head12Dot);
float MmPerDotX(const CGenSetup& gen);
float MmPerDotY(const CGenSetup& gen);

// dots x mmPerDot x 10, truncated toward zero (see the rule above).
int32_t DotsToTenthsMm(int64_t dots, float mmPerDot);

}  // namespace labelmodel

#include "scaletables/PluLayout.h"

#include <algorithm>
#include <cstring>

#include "scaletables/FieldBytes.h"
#include "scaletables/ScaleSettings.h"
#include "scaletables/ScaleText.h"

namespace scaletables {
namespace {

using F = PluLayoutField;
using R = CPluRec;

constexpr F Rec(size_t recOff, size_t width, uint8_t at, uint8_t digits, uint8_t readDigits = 255) {
  return F{F::Record, uint8_t(recOff), uint8_t(width),
           at,        digits,          readDigits == 255 ? digits : readDigits};
}

// Fields every layout begins with (up to the shelf life), for the two
// positions of the price.
std::vector<F> Head(bool widePrice, bool wideWeight) {
  std::vector<F> f{Rec(R::kPluNo, 4, 0, 6), Rec(R::kSalesMode, 1, 3, 1)};
  if (widePrice) {
    // 8-digit price moves every following field one byte on.
    f.insert(f.end(), {Rec(R::kUnitPrice, 4, 4, 8), Rec(R::kFixedWeight, 4, 8, 5),
                       Rec(R::kPackQuantity, 2, 11, 2), Rec(R::kTare, 2, 12, 4),
                       Rec(R::kDateFlag, 1, 14, 1), Rec(R::kShelfLife, 2, 15, 4),
                       Rec(R::kItemCode, 4, 17, 8), Rec(R::kExtraMessage, 2, 21, 2)});
  } else {
    f.insert(f.end(),
             {Rec(R::kUnitPrice, 4, 4, 6),
              wideWeight ? Rec(R::kFixedWeight, 4, 7, 6, 5) : Rec(R::kFixedWeight, 4, 7, 5),
              Rec(R::kPackQuantity, 2, 10, 2), Rec(R::kTare, 2, 11, 4), Rec(R::kDateFlag, 1, 13, 1),
              Rec(R::kShelfLife, 2, 14, 4), Rec(R::kItemCode, 4, 16, 8)});
  }
  return f;
}

std::vector<F> Join(std::vector<F> a, std::initializer_list<F> b) {
  a.insert(a.end(), b);
  return a;
}

const PluLayout kLayouts[] = {
    // UsaCanada
    {26, Join(Head(false, false), {Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kNutrition, 2, 21, 3),
                                   Rec(R::kPropTare, 2, 23, 3)})},
    // Default
    {26, Join(Head(false, false), {Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kNutrition, 2, 21, 2),
                                   Rec(R::kPropTare, 2, 22, 3)})},
    // Thailand
    {32, Join(Head(false, false),
              {Rec(R::kExtraMessage, 2, 20, 4), Rec(R::kNutrition, 2, 22, 2),
               Rec(R::kPropTare, 2, 23, 3), F{F::PosCode, R::kPosCode, 14, 25, 10, 10}})},
    // IntlPosCode
    {32, Join(Head(false, false),
              {Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kNutrition, 2, 21, 2),
               Rec(R::kPropTare, 2, 22, 3), F{F::PosCode, R::kPosCode, 14, 24, 10, 10},
               Rec(R::kPosCodeSelect, 1, 29, 1)})},
    // Turkey
    {28, Head(true, false)},
    // SouthAfrica
    {26, Head(true, false)},
    // SwedenHungary
    {30,
     Join(Head(false, true), {Rec(R::kExtraMessage, 2, 20, 2),
                              Rec(R::kStorageInstruction, 4, 24, 2), Rec(R::kNewPrice, 4, 25, 6)})},
    // Taiwan
    {30, Join(Head(false, true), {Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kUnitQuantity, 1, 24, 2),
                                  Rec(R::kMarkdownPrice, 4, 25, 6)})},
    // NzNutrition
    {36, Join(Head(false, false),
              {Rec(R::kExtraMessage, 2, 20, 3), F{F::NzReference, R::kNutrition, 2, 22, 6, 6},
               Rec(R::kPropTare, 2, 25, 3), F{F::IngredientsReference, 0, 0, 27, 6, 0},
               Rec(R::kStorageInstruction, 4, 30, 3), Rec(R::kExtraMessage3, 2, 32, 3)})},
    // EditorPhilippines
    {27, Join(Head(true, false), {Rec(R::kNutrition, 2, 22, 2), Rec(R::kPropTare, 2, 23, 3)})},
};

}  // namespace

const PluLayout& GetPluLayout(PluLayoutId id) {
  return kLayouts[size_t(id)];
}

PluLayoutId DataManagerPluLayout(uint16_t scaleType, bool nzNutritionMode) {
  using S = CScaleSettings;
  if (nzNutritionMode) return PluLayoutId::NzNutrition;
  switch (scaleType) {
    case S::kUsaMexico:
    case S::kCanada:
      return PluLayoutId::UsaCanada;
    case S::kThailand:
      return PluLayoutId::Thailand;
    case S::kIntlPosCode:
      return PluLayoutId::IntlPosCode;
    case S::kTurkey:
      return PluLayoutId::Turkey;
    case S::kSouthAfrica:
      return PluLayoutId::SouthAfrica;
    case S::kSweden:
    case S::kHungary:
      return PluLayoutId::SwedenHungary;
    case S::kTaiwan:
      return PluLayoutId::Taiwan;
    default:
      return PluLayoutId::Default;
  }
}

PluLayoutId LabelEditorPluLayout(uint16_t scaleType) {
  switch (scaleType) {
    case 101:
      return PluLayoutId::UsaCanada;
    case 102:
      return PluLayoutId::EditorPhilippines;
    case 103:
      return PluLayoutId::Thailand;
    case 104:
      return PluLayoutId::IntlPosCode;
    case 105:
      return PluLayoutId::Turkey;
    case 106:
      return PluLayoutId::SouthAfrica;
    case 107:
      return PluLayoutId::SwedenHungary;
    case 108:
      return PluLayoutId::Taiwan;
    default:
      return PluLayoutId::Default;
  }
}

size_t PackPlu(const CPluRec& rec, const PluCodecContext& ctx, std::span<uint8_t> out) {
  const PluLayout& layout = GetPluLayout(ctx.layout);
  const size_t L = layout.fixedLength;
  std::string_view desc = rec.GetDesc();
  std::string converted;
  if (IsNationalCharSet(ctx.charSet)) {
    converted = ToScaleText(desc, ctx.charSet, CPluRec::kMaxDescLength);
    desc = converted;
  }
  const size_t total = L + 2 + desc.size();
  if (out.size() < total) return 0;
  std::memset(out.data(), 0, L);
  const uint32_t pluNo = rec.GetPluNo();
  for (const F& f : layout.fields) {
    switch (f.source) {
      case F::Record:
        PutBcd(out, f.scaleOffset, rec.Get(f.recordOffset, f.recordWidth), f.digits);
        break;
      case F::PosCode: {
        std::string pos = rec.GetPosCode();
        PutBcdText(out, f.scaleOffset, pos, f.digits);
        break;
      }
      case F::NzReference: {
        bool has = rec.Get(f.recordOffset, f.recordWidth) != 0 && ctx.hasNzNutrition &&
                   ctx.hasNzNutrition(pluNo);
        PutBcd(out, f.scaleOffset, has ? pluNo : 0, f.digits);
        break;
      }
      case F::IngredientsReference: {
        bool has = ctx.hasIngredients && ctx.hasIngredients(pluNo);
        PutBcd(out, f.scaleOffset, has ? pluNo : 0, f.digits);
        break;
      }
    }
  }
  out[L] = uint8_t(desc.size() >> 8);
  out[L + 1] = uint8_t(desc.size());
  if (!desc.empty()) std::memcpy(out.data() + L + 2, desc.data(), desc.size());
  return total;
}

bool UnpackPlu(std::span<const uint8_t> in, const PluCodecContext& ctx,
               const framework::CodePage& cp, CPluRec& rec) {
  uint32_t pluNo = 0;
  if (!GetBcd(in, 0, 6, pluNo) || pluNo < 1 || pluNo > ctx.maxPlu) return false;
  const PluLayout& layout = GetPluLayout(ctx.layout);
  const size_t L = layout.fixedLength;
  // Every carried field must have arrived; a record cut inside its fixed
  // part is refused rather than read past its end.
  if (in.size() < L) return false;
  size_t textLen = 0;
  if (in.size() > L + 2) {
    textLen = (size_t(in[L]) << 8) | in[L + 1];
    textLen = std::min({textLen, in.size() - (L + 2), CPluRec::kMaxDescLength});
  }
  std::string_view text(reinterpret_cast<const char*>(in.data() + std::min(in.size(), L + 2)),
                        textLen);
  if (IsNationalCharSet(ctx.charSet))
    rec.ResetData(FromScaleText(text, ctx.charSet, CPluRec::kMaxDescLength));
  else
    rec.ResetData(text.substr(0, std::min(text.size(), text.find('\0'))));
  rec.SetPluNo(pluNo);
  for (const F& f : layout.fields) {
    if (f.readDigits == 0 || f.recordOffset == R::kPluNo) continue;
    // Only the PLU number decides whether the record is taken; a field with
    // a bad digit reads as far as its digits go.
    if (f.source == F::PosCode) {
      std::string digits;
      if (!GetBcdChars(in, f.scaleOffset, f.readDigits, digits)) return false;
      rec.SetPosCode(digits);
      continue;
    }
    uint32_t v = 0;
    if (!GetBcdLenient(in, f.scaleOffset, f.readDigits, v)) return false;
    if (f.source == F::NzReference) v = v != 0 ? 1 : 0;
    rec.Set(f.recordOffset, f.recordWidth, v);
  }
  rec.SetLabelWidth(60);
  rec.MakeName(cp);
  return true;
}

}  // namespace scaletables

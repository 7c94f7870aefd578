/*
 * Translates PLU records to and from the scale's byte format, which differs by scale type. Each
 * layout is a constant list of fields, and templates turn each list into its own pack and unpack
 * walk, reached through a table indexed by layout id. PackPlu and UnpackPlu do the checks, the
 * description text and its length; the walks handle the fixed part and check nothing themselves.
 * They rely on the size tests made before the call and on compile-time checks of the lists. The
 * two layout choosers map a scale type to an id, one for each program.
 */
#include "scaletables/PluLayout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "scaletables/FieldBytes.h"
#include "scaletables/ScaleSettings.h"
#include "scaletables/ScaleText.h"

namespace scaletables {
namespace {

using F = PluLayoutField;
using R = CPluRec;

// Describes a number copied from the record. A readDigits of 255 means that as many digits are
// read back as are sent. Record offsets are kept in one byte and so must stay below 256.
constexpr F Rec(size_t recOff, size_t width, uint8_t at, uint8_t digits, uint8_t readDigits = 255) {
  return F{F::Record, uint8_t(recOff), uint8_t(width),
           at,        digits,          readDigits == 255 ? digits : readDigits};
}

// A layout's fields as a constant list, so that each layout's walk is
// compiled with its offsets and digit counts known.
struct FieldList {
  uint8_t fixedLength = 0;
  size_t count = 0;
  F fields[16]{};
  // Returns an extended copy and leaves the original alone. The lists are built at compile time,
  // so a seventeenth field stops the build instead of overrunning the array.
  constexpr FieldList With(std::initializer_list<F> more) const {
    FieldList l = *this;
    for (const F& f : more) l.fields[l.count++] = f;
    return l;
  }
};

// Fields every layout begins with (up to the shelf life), for the two
// positions of the price.
constexpr FieldList Head(uint8_t fixedLength, bool widePrice, bool wideWeight) {
  FieldList l;
  l.fixedLength = fixedLength;
  l = l.With({Rec(R::kPluNo, 4, 0, 6), Rec(R::kSalesMode, 1, 3, 1)});
  if (widePrice) {
    // 8-digit price moves every following field one byte on.
    return l.With({Rec(R::kUnitPrice, 4, 4, 8), Rec(R::kFixedWeight, 4, 8, 5),
                   Rec(R::kPackQuantity, 2, 11, 2), Rec(R::kTare, 2, 12, 4),
                   Rec(R::kDateFlag, 1, 14, 1), Rec(R::kShelfLife, 2, 15, 4),
                   Rec(R::kItemCode, 4, 17, 8), Rec(R::kExtraMessage, 2, 21, 2)});
  }
  // Sales mode ends at byte 3, so a 6-digit price takes bytes 4-6 and the weight starts at 7. The
  // wide weight is sent with six digits but read back with five; both forms occupy bytes 7-9.
  return l.With({Rec(R::kUnitPrice, 4, 4, 6),
                 wideWeight ? Rec(R::kFixedWeight, 4, 7, 6, 5) : Rec(R::kFixedWeight, 4, 7, 5),
                 Rec(R::kPackQuantity, 2, 10, 2), Rec(R::kTare, 2, 11, 4),
                 Rec(R::kDateFlag, 1, 13, 1), Rec(R::kShelfLife, 2, 14, 4),
                 Rec(R::kItemCode, 4, 16, 8)});
}

// The order must match PluLayoutId, whose value is used directly as the index. Offsets are bytes
// in the scale record and the last number is the digit count: nutrition at 21 with 3 digits fills
// bytes 21-22, so the next field starts at 23. Bytes that no field covers are sent as zero, as in
// the Turkey layout, where the fields end at byte 21 and the fixed part is 28 long.
constexpr FieldList kFieldLists[] = {
    // UsaCanada
    Head(26, false, false)
        .With({Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kNutrition, 2, 21, 3),
               Rec(R::kPropTare, 2, 23, 3)}),
    // Default
    Head(26, false, false)
        .With({Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kNutrition, 2, 21, 2),
               Rec(R::kPropTare, 2, 22, 3)}),
    // Thailand
    Head(32, false, false)
        .With({Rec(R::kExtraMessage, 2, 20, 4), Rec(R::kNutrition, 2, 22, 2),
               Rec(R::kPropTare, 2, 23, 3), F{F::PosCode, R::kPosCode, 14, 25, 10, 10}}),
    // IntlPosCode
    Head(32, false, false)
        .With({Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kNutrition, 2, 21, 2),
               Rec(R::kPropTare, 2, 22, 3), F{F::PosCode, R::kPosCode, 14, 24, 10, 10},
               Rec(R::kPosCodeSelect, 1, 29, 1)}),
    // Turkey
    Head(28, true, false),
    // SouthAfrica
    Head(26, true, false),
    // SwedenHungary
    Head(30, false, true)
        .With({Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kStorageInstruction, 4, 24, 2),
               Rec(R::kNewPrice, 4, 25, 6)}),
    // Taiwan
    Head(30, false, true)
        .With({Rec(R::kExtraMessage, 2, 20, 2), Rec(R::kUnitQuantity, 1, 24, 2),
               Rec(R::kMarkdownPrice, 4, 25, 6)}),
    // NzNutrition
    Head(36, false, false)
        .With({Rec(R::kExtraMessage, 2, 20, 3), F{F::NzReference, R::kNutrition, 2, 22, 6, 6},
               Rec(R::kPropTare, 2, 25, 3), F{F::IngredientsReference, 0, 0, 27, 6, 0},
               Rec(R::kStorageInstruction, 4, 30, 3), Rec(R::kExtraMessage3, 2, 32, 3)}),
    // EditorPhilippines
    Head(27, true, false).With({Rec(R::kNutrition, 2, 22, 2), Rec(R::kPropTare, 2, 23, 3)}),
};

// What the unchecked walks below rely on: every field inside the fixed part,
// every record field inside the record's fixed block and at most four bytes
// wide, every read field at most nine digits and no wider than it is sent.
constexpr bool WalkIsSafe(const FieldList& l) {
  for (size_t i = 0; i < l.count; ++i) {
    const F& f = l.fields[i];
    if (f.digits == 0 || f.scaleOffset + BcdBytes(f.digits) > l.fixedLength ||
        f.readDigits > f.digits)
      return false;
    if (f.source == F::PosCode) {
      if (f.readDigits > R::kPosCodeSize) return false;
    } else if (f.recordWidth > 4 || size_t(f.recordOffset) + 4 > size_t(R::kDesc) ||
               f.readDigits > 9) {
      return false;
    }
  }
  return true;
}
// A field list that breaks these rules fails to compile, so run this past any new layout by adding
// it to kFieldLists.
static_assert([] {
  for (const FieldList& l : kFieldLists)
    if (!WalkIsSafe(l)) return false;
  return true;
}());

// Run-time copy of the lists for GetPluLayout. It is filled during static initialization, so other
// static initializers must not depend on it.
const std::vector<PluLayout> kLayouts = [] {
  std::vector<PluLayout> v;
  for (const FieldList& l : kFieldLists)
    v.push_back(PluLayout{l.fixedLength, std::vector<F>(l.fields, l.fields + l.count)});
  return v;
}();

}  // namespace

// The id is not checked here and must be a listed layout; PackPlu and UnpackPlu test theirs. The
// reference stays valid while the program runs.
const PluLayout& GetPluLayout(PluLayoutId id) {
  return kLayouts[size_t(id)];
}

PluLayoutId DataManagerPluLayout(uint16_t scaleType, bool nzNutritionMode) {
  using S = CScaleSettings;
  // The nutrition mode overrides the scale type, so it has to be tested before the switch.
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

// The editor numbers its scale types 101-108 and has no path to NzNutrition, while
// EditorPhilippines is chosen only here.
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

namespace {

// Record numbers are stored low byte first: bytes 0x39, 0x30 load as 0x3039, which is 12345.
inline uint32_t Load(const uint8_t* p, size_t width) {
  uint32_t v = 0;
  for (size_t i = 0; i < width; ++i) v |= uint32_t(p[i]) << (8 * i);
  return v;
}

// Writes one field of the fixed part. The field is known at compile time, so only the branch for
// its source remains in each instance.
template <size_t L, size_t I>
inline void PackField(const uint8_t* d, const PluCodecContext& ctx, uint32_t pluNo, uint8_t* o) {
  constexpr F f = kFieldLists[L].fields[I];
  uint32_t v = 0;
  if constexpr (f.source == F::Record) {
    v = Load(d + f.recordOffset, f.recordWidth);
  } else if constexpr (f.source == F::PosCode) {
    // The code ends at its NUL or, when it fills the field, after 14 bytes.
    const void* nul = std::memchr(d + R::kPosCode, 0, R::kPosCodeSize);
    const size_t n = nul ? size_t(static_cast<const uint8_t*>(nul) - (d + R::kPosCode))
                         : R::kPosCodeSize;
    PutBcdText(std::span<uint8_t>(o, kFieldLists[L].fixedLength), f.scaleOffset,
               std::string_view(reinterpret_cast<const char*>(d + R::kPosCode), n), f.digits);
    return;
  } else if constexpr (f.source == F::NzReference) {
    // References send the PLU's own number instead of a stored one. PLU 123 goes out as 123 if its
    // nutrition field is not 0 and the lookup finds an entry; otherwise 0 is sent.
    v = Load(d + f.recordOffset, f.recordWidth) != 0 && ctx.hasNzNutrition &&
                ctx.hasNzNutrition(pluNo)
            ? pluNo
            : 0;
  } else {
    v = ctx.hasIngredients && ctx.hasIngredients(pluNo) ? pluNo : 0;
  }
  // An odd digit count leaves half a byte over, which the last argument tells PutBcdAt: 3 digits
  // take two bytes.
  detail::PutBcdAt(o + f.scaleOffset, v, BcdBytes(f.digits), f.digits % 2);
}

template <size_t L, size_t I>
inline void UnpackField(const uint8_t* in, CPluRec& rec) {
  constexpr F f = kFieldLists[L].fields[I];
  // The PLU number is skipped because UnpackPlu has already checked and stored it. Fields with no
  // read digits, such as the ingredients reference, are sent but not taken back.
  if constexpr (f.readDigits == 0 || f.recordOffset == R::kPluNo) {
    return;
  } else if constexpr (f.source == F::PosCode) {
    char digits[f.readDigits];
    const uint8_t* p = in + f.scaleOffset;
    for (int k = 0; k < f.readDigits; ++k) {
      // Digits sit two to a byte, high half first. With an odd count the first half byte is filler
      // and is stepped over; with ten digits, byte 0x12 yields '1' and '2'.
      const int pos = k + f.readDigits % 2;
      const uint8_t b = p[pos / 2];
      digits[k] = char('0' + ((pos % 2 == 0) ? (b >> 4) : (b & 0x0F)));
    }
    rec.SetPosCode(std::string_view(digits, f.readDigits));
  } else {
    uint32_t v = detail::GetBcdLenientAt(in + f.scaleOffset, f.readDigits);
    // The record keeps only whether there is nutrition data, since the number received is a PLU
    // number. Packing turns this 1 back into the PLU's number.
    if constexpr (f.source == F::NzReference) v = v != 0 ? 1 : 0;
    uint8_t* d = rec.Data().data() + f.recordOffset;
    for (size_t b = 0; b < f.recordWidth; ++b) d[b] = uint8_t(v >> (8 * b));
  }
}

template <size_t L, size_t... I>
void PackFields(const CPluRec& rec, const PluCodecContext& ctx, uint8_t* o,
                std::index_sequence<I...>) {
  const uint8_t* d = rec.Data().data();
  const uint32_t pluNo = rec.GetPluNo();
  (PackField<L, I>(d, ctx, pluNo, o), ...);
}

template <size_t L, size_t... I>
void UnpackFields(const uint8_t* in, CPluRec& rec, std::index_sequence<I...>) {
  (UnpackField<L, I>(in, rec), ...);
}

// One layout's pair of walks as plain function pointers, so that a layout id known only at run
// time can select code compiled for that layout.
struct Walks {
  void (*pack)(const CPluRec&, const PluCodecContext&, uint8_t*);
  void (*unpack)(const uint8_t*, CPluRec&);
};

template <size_t L>
constexpr Walks WalksOf() {
  return {[](const CPluRec& rec, const PluCodecContext& ctx, uint8_t* o) {
            PackFields<L>(rec, ctx, o, std::make_index_sequence<kFieldLists[L].count>());
          },
          [](const uint8_t* in, CPluRec& rec) {
            UnpackFields<L>(in, rec, std::make_index_sequence<kFieldLists[L].count>());
          }};
}

// Builds the table in the order of kFieldLists, so the same id picks the field list and its walks.
template <size_t... L>
constexpr std::array<Walks, sizeof...(L)> AllWalks(std::index_sequence<L...>) {
  return {WalksOf<L>()...};
}
constexpr auto kWalks = AllWalks(std::make_index_sequence<std::size(kFieldLists)>());

}  // namespace

size_t PackPlu(const CPluRec& rec, const PluCodecContext& ctx, std::span<uint8_t> out) {
  const size_t id = size_t(ctx.layout);
  if (id >= std::size(kFieldLists)) return 0;
  const size_t L = kFieldLists[id].fixedLength;
  std::string_view desc = rec.GetDesc();
  // Declared outside the block because desc goes on pointing into it until the text is copied
  // below.
  std::string converted;
  if (ctx.charSet != 0 && IsNationalCharSet(ctx.charSet)) {
    converted = ToScaleText(desc, ctx.charSet, CPluRec::kMaxDescLength);
    desc = converted;
  }
  // Fixed part, two length bytes, then the description: 26 + 2 + 10 = 38 bytes for a 10-byte text
  // in the UsaCanada layout. The size is tested before the first write, so a buffer that is too
  // small stays unchanged.
  const size_t total = L + 2 + desc.size();
  if (out.size() < total) return 0;
  uint8_t* o = out.data();
  // The walk writes just the listed fields; gaps and the unused tail would otherwise carry old
  // buffer contents.
  std::memset(o, 0, L);
  kWalks[id].pack(rec, ctx, o);
  // The length goes high byte first, unlike the record's own numbers: 300 is sent as 0x01, 0x2C.
  o[L] = uint8_t(desc.size() >> 8);
  o[L + 1] = uint8_t(desc.size());
  if (!desc.empty()) std::memcpy(o + L + 2, desc.data(), desc.size());
  return total;
}

bool UnpackPlu(std::span<const uint8_t> in, const PluCodecContext& ctx,
               const framework::CodePage& cp, CPluRec& rec) {
  uint32_t pluNo = 0;
  // The number is checked before anything else, and rec is not touched until the length has passed
  // as well.
  if (!GetBcd(in, 0, 6, pluNo) || pluNo < 1 || pluNo > ctx.maxPlu) return false;
  const size_t id = size_t(ctx.layout);
  if (id >= std::size(kFieldLists)) return false;
  const size_t L = kFieldLists[id].fixedLength;
  // Every carried field must have arrived; a record cut inside its fixed
  // part is refused rather than read past its end.
  if (in.size() < L) return false;
  size_t textLen = 0;
  if (in.size() > L + 2) {
    textLen = (size_t(in[L]) << 8) | in[L + 1];
    // The announced length is only an upper bound. With a 26-byte fixed part, 40 bytes received
    // and 300 announced, no more than 12 bytes of text are taken. A record that ends with its
    // fixed part or length bytes has an empty description.
    textLen = std::min({textLen, in.size() - (L + 2), CPluRec::kMaxDescLength});
  }
  std::string_view text(reinterpret_cast<const char*>(in.data() + std::min(in.size(), L + 2)),
                        textLen);
  // The description goes in first; the number and the fields are then written over the reset
  // record. Text that needs no conversion is cut at its first NUL.
  if (ctx.charSet != 0 && IsNationalCharSet(ctx.charSet))
    rec.ResetData(FromScaleText(text, ctx.charSet, CPluRec::kMaxDescLength));
  else
    rec.ResetData(text.substr(0, std::min(text.size(), text.find('\0'))));
  rec.SetPluNo(pluNo);
  // Only the PLU number decides whether the record is taken; a field with a
  // bad digit reads as far as its digits go.
  kWalks[id].unpack(in.data(), rec);
  // The scale record carries no label width, so each received PLU gets this fixed one.
  rec.SetLabelWidth(60);
  rec.MakeName(cp);
  return true;
}

}  // namespace scaletables

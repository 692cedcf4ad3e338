/*
 * Holds, for each soil condition, power laws for the depth and radius of one emitter's wetting
 * front under the wide and narrow patterns. It evaluates them at an applied volume and turns a
 * front into a drawing box in millimetres. Law and CalcFronts read the same table through LawsFor,
 * so a changed coefficient moves both alike. CalcFronts takes one extended-precision logarithm of
 * the volume and rounds each front to a double only once.
 */
#include "calc/wetting_front.h"

#include <stdexcept>

#include "calc/extended.h"
#include "calc/numbers.h"

namespace soakmark::calc {

namespace {

struct ConditionLaws {
  PowerLaw wide_depth, wide_radius, narrow_depth, narrow_radius;
};

PowerLaw MakeLaw(const char* coefficient, const char* exponent) {
  return {ExtendedConstant(coefficient), ExtendedConstant(exponent)};
}

// Built on first use, then shared by every call. The row is the condition's enum value.
const ConditionLaws& LawsFor(SoilCondition condition) {
  static const std::array<ConditionLaws, 3> kLaws = {{
      // moist
      {MakeLaw("18.957", "0.3485"), MakeLaw("17.947", "0.3155"),
       MakeLaw("26.589", "0.4487"), MakeLaw("13.129", "0.2052")},
      // dry
      {MakeLaw("16.633", "0.3523"), MakeLaw("16.136", "0.3085"),
       MakeLaw("23.982", "0.4542"), MakeLaw("13.554", "0.2168")},
      // very dry
      {MakeLaw("15.728", "0.3469"), MakeLaw("14.979", "0.3091"),
       MakeLaw("23.022", "0.4486"), MakeLaw("12.244", "0.2111")},
  }};
  const auto index = static_cast<std::size_t>(condition);
  return kLaws.at(index);  // an index beyond the three conditions throws std::out_of_range
}

// c × V^e for V > 0, given ln V.
double Evaluate(const PowerLaw& law, const Extended& log_volume) {
  return ToDouble(law.coefficient * Exp(law.exponent * log_volume));
}

}  // namespace

const PowerLaw& Law(SoilCondition condition, Pattern pattern, FrontQuantity quantity) {
  const ConditionLaws& laws = LawsFor(condition);
  const bool depth = quantity == FrontQuantity::Depth;
  switch (pattern) {
    case Pattern::Wide:
      return depth ? laws.wide_depth : laws.wide_radius;
    case Pattern::Narrow:
      return depth ? laws.narrow_depth : laws.narrow_radius;
  }
  // Reached only for a Pattern value outside Wide and Narrow.
  throw std::out_of_range("no such soil pattern");
}

WettingFronts CalcFronts(double volume, SoilCondition condition) {
  // Looked up before the volume is checked, so an unknown condition throws std::out_of_range even
  // for a zero or negative volume.
  const ConditionLaws& laws = LawsFor(condition);
  if (volume < 0) throw CalcError::InvalidOperation();  // the logarithm of a negative volume
  // −0.0 compares equal to 0, so it also gives zero fronts.
  if (volume == 0) return {};                          // 0^e = 0 for every exponent of the model
  const Extended log_volume = Log(Extended(volume));
  WettingFronts fronts;
  fronts[0].Depth = Evaluate(laws.wide_depth, log_volume);
  fronts[0].Radius = Evaluate(laws.wide_radius, log_volume);
  fronts[1].Depth = Evaluate(laws.narrow_depth, log_volume);
  fronts[1].Radius = Evaluate(laws.narrow_radius, log_volume);
  return fronts;
}

ShapeBounds FrontBounds(const TWettingFront& front) {
  // Centimetres to millimetres: a 42.293 cm depth gives Y from −422.93 to 422.93.
  const double radius_mm = 10 * front.Radius;
  const double depth_mm = 10 * front.Depth;
  return {-radius_mm, radius_mm, -depth_mm, depth_mm};
}

}  // namespace soakmark::calc

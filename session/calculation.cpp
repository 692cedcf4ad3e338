/*
 * Runs the calculation's two steps for the window. CalcAmounts hands the four input texts to
 * calc::ComputeAmounts, copies each result it got into the stored result texts and into the
 * returned list, and keeps the volume per emitter. DrawFronts turns a volume and a condition into
 * both fronts' bounds, or into a message.
 */
#include "session/calculation.h"

#include <exception>

#include "calc/applied_water.h"

namespace soakmark::session {

Calculation::Calculation() {
  // Each field's placeholder is its design text's own text, which is the field's name.
  for (std::size_t i = 0; i < results_.size(); ++i) results_[i] = std::string(design::Text(design::kResultNames[i]).text);
}

Amounts Calculation::CalcAmounts(const Inputs& inputs, const calc::DecimalSeparator& decimal) {
  Amounts out;
  const calc::Amounts amounts = calc::ComputeAmounts({inputs.AppRate, inputs.Duration, inputs.onL, inputs.btwL}, decimal);
  const auto write = [&](ResultField field, const std::string& text) {
    results_[static_cast<int>(field)] = text;
    out.results.push_back({field, text});
  };
  // Writes reach results_ and out.results in this order, AppAmount before appAmt, whatever the
  // fields' numbers.
  if (amounts.AppAmount) write(ResultField::AppAmount, *amounts.AppAmount);
  if (amounts.EmitterVolume) EmitterVolume_ = *amounts.EmitterVolume;
  if (amounts.appAmt) write(ResultField::appAmt, *amounts.appAmt);
  if (amounts.mlha) write(ResultField::mlha, *amounts.mlha);
  // A failure leaves last_read_ alone, so LastRead keeps the last completed calculation; results
  // written before the failure stay.
  if (amounts.failure) {
    out.message = ShapeMessage(amounts.failure->message());
  } else if (amounts.AppRate && amounts.onL && amounts.btwL) {
    last_read_ = CalculationInputs{*amounts.AppRate, *amounts.onL, *amounts.btwL};
  }
  return out;
}

NewFronts DrawFronts(double volume, int condition) {
  NewFronts out;
  try {
    const calc::WettingFronts fronts = calc::CalcFronts(volume, static_cast<calc::SoilCondition>(condition));
    // fronts[0] is the wide pattern and fronts[1] the narrow one, the order Fronts keeps.
    out.fronts = Fronts{calc::FrontBounds(fronts[0]), calc::FrontBounds(fronts[1])};
  } catch (const calc::CalcError& error) {
    out.message = ShapeMessage(error.message());
  } catch (const std::exception& error) {
    out.message = ShapeMessage(error.what());
  }
  return out;
}

}  // namespace soakmark::session

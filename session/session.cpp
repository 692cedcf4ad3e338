/*
 * Runs the session's events on state shared between calls. FormCreate and RecalcButtonClick both
 * go through Calculate. Calculate stores the separators and lets CalcAmounts write the result
 * fields and the emitter volume; it draws the fronts only when nothing failed. IniHeadClick draws
 * the fronts alone, at the volume already stored. DrawFronts and Describe read drawn_, shown_,
 * separators_, neighbours_ and last_read_. Each event that answers with descriptions copies them
 * from descriptions_ after it is rebuilt, so they match Descriptions().
 */
#include "session/session.h"

#include <exception>

#include "calc/applied_water.h"
#include "session/design.h"

namespace soakmark::session {

// The placeholders come from the design's texts in kResultNames order, which matches ResultField's
// values. Describe then writes the descriptions for "no front yet", since drawn_ is still empty.
Session::Session(const Separators& separators) : separators_(separators) {
  for (std::size_t i = 0; i < results_.size(); ++i) results_[i] = std::string(design::Text(design::kResultNames[i]).text);
  Describe();
}

Answer Session::FormCreate(const Inputs& inputs, const Separators& separators) {
  return Calculate(inputs, separators);
}

Answer Session::RecalcButtonClick(const Inputs& inputs, const Separators& separators) {
  return Calculate(inputs, separators);
}

Answer Session::IniHeadClick(int item_index) {
  Answer answer;
  // The same item again, or an index outside the design's items, leaves everything as it is. The
  // answer then has no fronts and no message, only the current descriptions.
  if (item_index != item_index_ && item_index >= 0 && item_index < static_cast<int>(design::kIniHeadItems.size())) {
    item_index_ = item_index;
    DrawFronts(answer);
  }
  answer.descriptions = descriptions_;
  return answer;
}

Answer Session::Calculate(const Inputs& inputs, const Separators& separators) {
  // The separators are stored before the inputs are read, so parsing and the descriptions use the
  // new ones. They stay stored even when the calculation fails.
  separators_ = separators;
  Answer answer;
  CalcAmounts(inputs, answer);
  // A failed calculation draws nothing. The descriptions are still rebuilt, because the grouping
  // may have changed with the separators.
  if (answer.message) {
    Describe();  // in the grouping of the settings just read
    answer.descriptions = descriptions_;
  } else {
    DrawFronts(answer);
  }
  return answer;
}

void Session::CalcAmounts(const Inputs& inputs, Answer& answer) {
  const calc::Amounts amounts =
      calc::ComputeAmounts({inputs.AppRate, inputs.Duration, inputs.onL, inputs.btwL}, separators_.decimal);
  // Each write goes to both results_ and the answer, so answer.results lists the fields in the
  // order written: AppAmount, then appAmt, then mlha.
  const auto write = [&](ResultField field, const std::string& text) {
    results_[static_cast<int>(field)] = text;
    answer.results.push_back({field, text});
  };
  if (amounts.AppAmount) write(ResultField::AppAmount, *amounts.AppAmount);
  // The volume is kept even when a later step fails. For example, a zero emitter spacing stores 20
  // and then fails, and IniHeadClick later draws at 20.
  if (amounts.EmitterVolume) EmitterVolume_ = *amounts.EmitterVolume;
  if (amounts.appAmt) write(ResultField::appAmt, *amounts.appAmt);
  if (amounts.mlha) write(ResultField::mlha, *amounts.mlha);
  if (amounts.failure) {
    answer.message = ShapeMessage(amounts.failure->message());
  } else if (amounts.AppRate && amounts.onL && amounts.btwL) {
    last_read_ = CalculationInputs{*amounts.AppRate, *amounts.onL, *amounts.btwL};
  }
}

void Session::DrawFronts(Answer& answer) {
  // drawn_ is assigned only after both bounds are computed, so a throw leaves the earlier fronts
  // in place and answer.fronts unset. Describe runs either way.
  try {
    const calc::WettingFronts fronts =
        calc::CalcFronts(EmitterVolume_, static_cast<calc::SoilCondition>(item_index_));
    drawn_ = Fronts{calc::FrontBounds(fronts[0]), calc::FrontBounds(fronts[1])};
    answer.fronts = drawn_;
    answer.spoken_fronts = BriefFronts((*drawn_)[0], (*drawn_)[1], separators_.group);
  } catch (const calc::CalcError& error) {
    answer.message = ShapeMessage(error.message());
  } catch (const std::exception& error) {
    answer.message = ShapeMessage(error.what());
  }
  Describe();
  answer.descriptions = descriptions_;
}

std::string Session::ViewChanged(int chart, const ShownRanges& shown) {
  // Any chart index other than 0 or 1 returns an empty text and changes nothing.
  if (chart < 0 || chart > 1) return {};
  shown_[chart] = shown;
  Describe();
  return descriptions_[chart];
}

std::array<std::string, 2> Session::RegionalSettingsChanged(const Separators& separators) {
  separators_ = separators;
  Describe();
  return descriptions_;
}

std::array<std::string, 2> Session::NeighboursShown(bool shown) {
  neighbours_ = shown;
  Describe();
  return descriptions_;
}

void Session::Describe() {
  for (int i = 0; i < 2; ++i) {
    // The spacing is passed only while neighbours are shown and a calculation has completed;
    // otherwise the description says nothing about whether the fronts meet.
    descriptions_[i] = DescribeFront(drawn_ ? std::optional((*drawn_)[i]) : std::nullopt, shown_[i], separators_.group,
                                     neighbours_ && last_read_ ? std::optional(last_read_->emitter_spacing)
                                                               : std::nullopt);
  }
}

}  // namespace soakmark::session

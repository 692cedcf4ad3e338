// The window without a face: what it answers to each event a face passes,
// measured with a simple fixed-width font.
#include "session/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace soakmark::session {
namespace {

// Every character 6 pixels wide, every line 13 high.
class FixedMeasure : public chart::TextMeasure {
 public:
  int Height(const chart::Font&) const override { return 13; }
  double Width(const chart::Font&, std::string_view utf8) const override {
    double n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 6 * n;
  }
};

const Separators kPoint{calc::DecimalSeparator::FromSetting("."), ","};
const Inputs kDesign{"2", "5", "0.5", "1.5"};

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() : window(kPoint, measure) { started = window.Create(kDesign); }

  std::string Shown(std::string_view name) const {
    for (const PlacedText& t : window.Line()) {
      if (t.name == name) return t.shown;
    }
    return "?";
  }
  // A pixel of chart 0 at a value of its axes.
  chart::Point At(double radius, double depth) const {
    const chart::PlotArea& area = window.Scene(0).plot;
    return {static_cast<double>(window.View(0).HorizontalPixel(radius, area)),
            static_cast<double>(window.View(0).VerticalPixel(depth, area))};
  }
  WindowAnswer Drag(MouseButton button, chart::Point from, chart::Point to) {
    window.MousePress(0, button, from);
    window.MouseMove(0, {(from.x + to.x) / 2, (from.y + to.y) / 2});
    window.MouseMove(0, to);
    return window.MouseRelease(0, button, to);
  }

  FixedMeasure measure;
  Window window;
  WindowAnswer started;
};

TEST_F(WindowTest, StartUpShowsTheLineAndBothChartsAndSaysNothing) {
  ASSERT_TRUE(started.line);
  EXPECT_EQ(Shown("appAmt"), "13");
  EXPECT_EQ(Shown("AppAmount"), "10");
  EXPECT_EQ(Shown("mlha"), "0.13");
  for (const ChartAnswer& c : started.charts) {
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(c.scene.width, 265);
  }
  EXPECT_NEAR(window.Figure(1).y1, 747.140, 5e-4);
  EXPECT_EQ(started.announce, "");
  EXPECT_FALSE(started.message);
}

TEST_F(WindowTest, EachEventSaysWhatTheDesktopSays) {
  WindowAnswer a = window.Recalculate({"20", "5", "0.5", "1.5"});
  EXPECT_EQ(a.announce.rfind("You have applied: 133 mm or 100 litres/emitter or 1.3 Ml/ha. Wide pattern: ", 0), 0u)
      << a.announce;
  EXPECT_EQ(a.announce_after_message, "");

  a = window.ChooseCondition(1);
  EXPECT_EQ(a.announce.rfind("Wide pattern: ", 0), 0u) << a.announce;
  EXPECT_FALSE(a.line);
  EXPECT_TRUE(a.charts[0].changed && a.charts[1].changed);

  a = window.ChooseCondition(1);  // the item already chosen runs nothing
  EXPECT_EQ(a.announce, "");
  EXPECT_FALSE(a.charts[0].changed);

  a = window.Recalculate({"abc", "5", "0.5", "1.5"});
  ASSERT_TRUE(a.message);
  EXPECT_EQ(a.message->text, "'abc' is not a valid floating point value.");
  EXPECT_EQ(a.announce, "");
  EXPECT_EQ(a.announce_after_message, "You have applied: 133 mm or 100 litres/emitter or 1.3 Ml/ha.");
  EXPECT_FALSE(a.charts[0].changed);  // the fronts stay as they were
}

// The line is placed whole and shortened in one place: the face only shows it.
TEST_F(WindowTest, LineCarriesWholeValuesAndOneColumnWrapsInsteadOfShortening) {
  const std::string huge(40, '9');
  WindowAnswer a = window.Recalculate({huge, "1", "1", "1"});
  ASSERT_TRUE(a.line);
  const PlacedText& volume = (*a.line)[3];
  EXPECT_EQ(volume.name, "AppAmount");
  EXPECT_TRUE(volume.shortened);
  EXPECT_NE(volume.shown.find("\u2026"), std::string::npos);
  EXPECT_EQ(volume.whole, "1.00000000000000003E40");

  a = window.LayoutChanged(true);
  ASSERT_TRUE(a.line);
  EXPECT_FALSE((*a.line)[3].shortened);
  EXPECT_EQ((*a.line)[3].shown, "1.00000000000000003E40");
  EXPECT_TRUE(a.charts[0].changed);
  EXPECT_EQ(window.LayoutChanged(true).line, std::nullopt);  // no change, nothing to show
}

TEST_F(WindowTest, MouseZoomsRestoresAndScrollsWithItsBand) {
  const chart::Point centre = At(0, 500);
  WindowAnswer a = window.MousePress(0, MouseButton::Left, centre);
  EXPECT_TRUE(a.charts[0].band_changed);
  ASSERT_TRUE(a.charts[0].band);
  a = window.MouseMove(0, {centre.x + 30, centre.y + 30});
  ASSERT_TRUE(a.charts[0].band);
  EXPECT_EQ(a.charts[0].band->to.x, centre.x + 30);
  a = window.MouseRelease(0, MouseButton::Left, {centre.x + 16, centre.y + 40});  // 16 across: nothing
  EXPECT_TRUE(a.charts[0].band_changed);
  EXPECT_FALSE(a.charts[0].band);
  EXPECT_FALSE(a.charts[0].changed);
  EXPECT_FALSE(window.View(0).Zoomed());

  a = Drag(MouseButton::Left, At(0, 0), At(500, 500));
  EXPECT_TRUE(a.charts[0].changed);
  EXPECT_FALSE(a.charts[1].changed);
  EXPECT_NEAR(window.View(0).Horizontal().min, 0, 12);
  EXPECT_NEAR(window.View(0).Horizontal().max, 500, 12);
  EXPECT_NE(a.descriptions[0], started.descriptions[0]);
  Drag(MouseButton::Left, {centre.x + 40, centre.y + 40}, centre);  // up and left: restores
  EXPECT_EQ(window.View(0).Horizontal(), (chart::AxisRange{-1000, 1000}));

  a = Drag(MouseButton::Right, centre, {centre.x + 20, centre.y + 30});
  EXPECT_LT(window.View(0).Horizontal().min, -1000);
  EXPECT_FALSE(a.charts[0].band_changed);
  // A move with no button down changes nothing.
  EXPECT_FALSE(window.MouseMove(0, {1, 1}).charts[0].changed);
}

TEST_F(WindowTest, KeysAndButtonsZoomTheirChartAlone) {
  const struct {
    std::string_view key;
    bool handled;
    bool zoomed;
  } keys[] = {{"+", true, true}, {"ArrowLeft", true, true}, {"Home", true, false}, {"=", true, true},
              {"0", true, false}, {"a", false, false}, {"Enter", false, false}, {"", false, false}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    const WindowAnswer a = window.ChartKey(1, k.key);
    EXPECT_EQ(a.handled, k.handled);
    EXPECT_EQ(window.View(1).Zoomed(), k.zoomed);
    EXPECT_FALSE(window.View(0).Zoomed());
    EXPECT_FALSE(a.charts[0].changed);
  }
  window.PressZoomButton(0, ZoomButton::ZoomIn);
  const double span = window.View(0).Horizontal().Span();
  EXPECT_EQ(span, 1000);
  window.PressZoomButton(0, ZoomButton::ZoomOut);
  EXPECT_EQ(window.View(0).Horizontal().Span(), 2000);
  window.PressZoomButton(0, ZoomButton::FullView);
  EXPECT_FALSE(window.View(0).Zoomed());
}

// Whatever a face passes, the window stays drawable, described and usable.
TEST_F(WindowTest, EventsOutOfRangeOrAbsurdChangeNothingThatCannotBeDrawn) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int chart : {-1, 2, 1 << 30}) {
    EXPECT_FALSE(window.ChartKey(chart, "+").charts[0].changed);
    EXPECT_FALSE(window.MousePress(chart, MouseButton::Left, {1, 1}).charts[0].band_changed);
    EXPECT_FALSE(window.ChartResized(chart, 10, 10).charts[0].changed);
  }
  window.Pinch(0, {nan, 5}, 0.5);
  window.Pinch(0, {5, 5}, inf);
  window.Pinch(0, {5, 5}, 0);
  window.TwoFingerScroll(0, inf, nan);
  window.TwoFingerScroll(0, 1e308, -1e308);
  Drag(MouseButton::Left, {nan, nan}, {inf, inf});
  Drag(MouseButton::Right, {0, 0}, {1e300, 1e300});
  const chart::AxisRange& h = window.View(0).Horizontal();
  EXPECT_TRUE(std::isfinite(h.min) && std::isfinite(h.max) && h.Span() >= 1);
  EXPECT_FALSE(window.Descriptions()[0].empty());

  const WindowAnswer a = window.ChartResized(0, 1 << 30, -5);
  EXPECT_LE(a.charts[0].scene.width, 1 << 15);
  EXPECT_EQ(a.charts[0].scene.height, 0);
  EXPECT_TRUE(window.ChartResized(0, 265, 337).charts[0].changed);
  EXPECT_EQ(window.Recalculate(kDesign).line->at(1).shown, "13");
}

TEST_F(WindowTest, RegionalSettingsRedrawTheChartsInTheirGrouping) {
  const Separators comma{calc::DecimalSeparator::FromSetting(","), "."};
  const WindowAnswer a = window.RegionalSettingsChanged(comma);
  EXPECT_TRUE(a.charts[0].changed && a.charts[1].changed);
  bool grouped = false;
  for (const chart::Item& item : a.charts[0].scene.items) {
    if (const auto* t = std::get_if<chart::Text>(&item)) grouped = grouped || t->text == "1.000";
  }
  EXPECT_TRUE(grouped);
  EXPECT_EQ(Shown("mlha"), "0.13");  // results already shown are not rewritten
}

// The planner answers with the fronts: at start-up, after a completed
// calculation from what it read and the depth read with it, and on a change
// of condition; a failure keeps its last answer.
TEST_F(WindowTest, PlannerAnswersWheneverTheFrontsAreDrawn) {
  ASSERT_TRUE(started.plan);
  const auto value = [](const PlanTexts& plan, int pattern, std::string_view row) {
    for (std::size_t i = 0; i < design::kPlanRows.size(); ++i) {
      if (design::kPlanRows[i].name == row) return plan.patterns[pattern].answers[i].value;
    }
    return std::string("?");
  };
  EXPECT_EQ(value(*started.plan, 0, "PlanToDepth"), "13 h 38 min");
  EXPECT_EQ(value(*started.plan, 1, "PlanToDepth"), "3 h 04 min");
  EXPECT_EQ(value(*started.plan, 1, "PlanFront"), "747 mm: 147 mm past 600 mm");

  Inputs deeper = kDesign;
  deeper.Depth = "1000";
  WindowAnswer a = window.Recalculate(deeper);
  ASSERT_TRUE(a.plan);
  EXPECT_EQ(value(*a.plan, 1, "PlanFront"), "747 mm: 253 mm short of 1,000 mm");
  EXPECT_NE(a.announce.find(a.plan->spoken), std::string::npos);
  EXPECT_GT(a.announce.find(a.plan->spoken), a.announce.find("Narrow pattern"));

  // A failed calculation leaves the planner as it was, whatever the depth.
  Inputs broken{"abc", "5", "0.5", "1.5", "x"};
  a = window.Recalculate(broken);
  EXPECT_FALSE(a.plan);
  EXPECT_EQ(value(*window.Plan(), 1, "PlanFront"), "747 mm: 253 mm short of 1,000 mm");

  // A depth that cannot be read is the panel's own message; the seed's
  // results and fronts go on.
  Inputs unreadable = kDesign;
  unreadable.Depth = "-3";
  a = window.Recalculate(unreadable);
  EXPECT_FALSE(a.message);
  ASSERT_TRUE(a.plan);
  EXPECT_TRUE(a.plan->depth_message);
  EXPECT_TRUE(a.charts[0].changed);

  // A change of condition answers from the same inputs and depth.
  window.Recalculate(deeper);
  a = window.ChooseCondition(1);
  ASSERT_TRUE(a.plan);
  EXPECT_EQ(value(*a.plan, 1, "PlanFront"), "682 mm: 318 mm short of 1,000 mm");
  EXPECT_NE(a.announce.find(a.plan->spoken), std::string::npos);
}

TEST_F(WindowTest, NeighbouringEmittersAreDrawnAndDescribedWhileShown) {
  const std::size_t items = window.Scene(0).items.size();
  WindowAnswer a = window.ShowNeighbours(true);
  EXPECT_TRUE(a.charts[0].changed && a.charts[1].changed);
  EXPECT_EQ(window.Figure(0).repeat_step, 500);
  EXPECT_GT(a.charts[0].scene.items.size(), items);
  EXPECT_NE(a.descriptions[0].find("meet"), std::string::npos) << a.descriptions[0];
  // The spacing follows the next calculation.
  window.Recalculate({"2", "5", "2", "1.5"});
  EXPECT_EQ(window.Figure(1).repeat_step, 2000);
  EXPECT_NE(window.Descriptions()[1].find("2,000 mm apart"), std::string::npos) << window.Descriptions()[1];
  a = window.ShowNeighbours(false);
  EXPECT_EQ(window.Figure(0).repeat_step, 0);
  EXPECT_EQ(a.descriptions[0].find("neighbouring"), std::string::npos);
  EXPECT_FALSE(window.ShowNeighbours(false).charts[0].changed);
}

}  // namespace
}  // namespace soakmark::session

namespace soakmark::session {
namespace {

// Whatever the events that led there, the window shows what a fresh window
// shows when created from the controls as they now stand: no state is held
// twice, and no copy lags behind its owner.
TEST(WindowState, AnyHistoryShowsWhatAFreshWindowCreatedFromItsControlsShows) {
  enum class E { Recalculate, Condition, Neighbours, Comma, Point, BadText, Link, BadLink };
  struct Event {
    E kind;
    Inputs inputs = kDesign;
    int value = 0;
    const char* link = "";
  };
  const Inputs twenty{"20", "5", "0.5", "1.5", "900"};
  const Inputs wide_spacing{"2", "5", "2", "3", "300"};
  const struct {
    const char* name;
    std::vector<Event> events;
  } histories[] = {
      {"nothing after start-up", {}},
      {"a condition", {{E::Condition, kDesign, 2}}},
      {"neighbours then a calculation", {{E::Neighbours, kDesign, 1}, {E::Recalculate, wide_spacing}}},
      {"a calculation then neighbours", {{E::Recalculate, wide_spacing}, {E::Neighbours, kDesign, 1}}},
      {"neighbours on and off", {{E::Neighbours, kDesign, 1}, {E::Condition, kDesign, 1}, {E::Neighbours}}},
      {"a failure keeps the last calculation",
       {{E::Recalculate, twenty}, {E::Condition, kDesign, 1}, {E::BadText, {"abc", "5", "0.5", "1.5", "1"}}}},
      {"regional settings and back", {{E::Comma}, {E::Point}, {E::Recalculate, twenty}, {E::Condition, kDesign, 2}}},
      {"a link", {{E::Link, twenty, 0, "rate=20&depth=900&soil=very-dry&neighbours=yes"}}},
      {"a link in another region",
       {{E::Comma},
        {E::Link, {"2", "5", "0,25", "3", "300"}, 0, "emitters=0.25&laterals=3&depth=300"},
        {E::Point},
        {E::Recalculate, {"2", "5", "0.25", "3", "300"}}}},
      {"a link that cannot be calculated keeps the last calculation, under its condition and box",
       {{E::Recalculate, twenty}, {E::BadLink, {"abc", "5", "0.5", "1.5", "1"}, 0, "rate=~abc&depth=1&soil=dry&neighbours=yes"}}},
  };
  for (const auto& history : histories) {
    SCOPED_TRACE(history.name);
    FixedMeasure measure;
    Window lived(kPoint, measure);
    lived.Create(kDesign);
    Inputs last = kDesign;
    for (const Event& e : history.events) {
      switch (e.kind) {
        case E::Recalculate:
          last = e.inputs;
          [[fallthrough]];
        case E::BadText:
          lived.Recalculate(e.inputs);
          break;
        case E::Link:
          last = e.inputs;
          [[fallthrough]];
        case E::BadLink: {
          const WindowAnswer opened = lived.OpenLink(e.link);
          ASSERT_TRUE(opened.fields);
          EXPECT_EQ(opened.fields->AppRate, e.inputs.AppRate);
          EXPECT_EQ(opened.fields->onL, e.inputs.onL);
          EXPECT_EQ(opened.fields->Depth, e.inputs.Depth);
          EXPECT_EQ(opened.message.has_value(), e.kind == E::BadLink);
          break;
        }
        case E::Condition:
          lived.ChooseCondition(e.value);
          break;
        case E::Neighbours:
          lived.ShowNeighbours(e.value != 0);
          break;
        case E::Comma:
          lived.RegionalSettingsChanged({calc::DecimalSeparator::FromSetting(","), "."});
          break;
        case E::Point:
          lived.RegionalSettingsChanged(kPoint);
          break;
      }
    }
    Window fresh(kPoint, measure);
    const WindowAnswer created = fresh.Create(last, lived.Controls().condition, lived.Controls().neighbours);
    EXPECT_EQ(created.controls, lived.Controls());
    EXPECT_EQ(fresh.Descriptions(), lived.Descriptions());
    for (int chart = 0; chart < 2; ++chart) {
      EXPECT_EQ(fresh.Scene(chart).items, lived.Scene(chart).items) << "chart " << chart;
    }
    ASSERT_TRUE(fresh.Plan() && lived.Plan());
    for (std::size_t p = 0; p < 2; ++p) EXPECT_EQ(fresh.Plan()->patterns[p].answers, lived.Plan()->patterns[p].answers);
    EXPECT_EQ(fresh.Plan()->spoken, lived.Plan()->spoken);
    const bool failed = !history.events.empty() &&
                        (history.events.back().kind == E::BadText || history.events.back().kind == E::BadLink);
    if (!failed) {
      EXPECT_EQ(fresh.Line(), lived.Line());
    }
    // The link the window writes reopens all of it in a window of its own.
    ASSERT_TRUE(lived.Link());
    EXPECT_EQ(fresh.Link(), lived.Link());
    Window linked(kPoint, measure);
    linked.Create(kDesign);
    linked.OpenLink(*lived.Link());
    EXPECT_EQ(linked.Controls(), lived.Controls());
    EXPECT_EQ(linked.Descriptions(), lived.Descriptions());
    EXPECT_EQ(linked.Plan()->spoken, lived.Plan()->spoken);
    for (int chart = 0; chart < 2; ++chart) EXPECT_EQ(linked.Scene(chart).items, lived.Scene(chart).items);
    if (!failed) {
      EXPECT_EQ(linked.Line(), lived.Line());
    }
  }
}

// The line that goes with a link: the inputs as read, the condition, the
// depth applied and both patterns' schedules; nothing before a calculation
// has completed, and the last completed one after a failure.
TEST(WindowState, SummaryTellsTheCalculationInOneLine) {
  FixedMeasure measure;
  Window w(kPoint, measure);
  w.Create({"abc", "5", "0.5", "1.5"});
  EXPECT_EQ(w.Summary(), std::nullopt);
  w.Recalculate({" 2 ", "5", "0.5", "1.5"});
  EXPECT_EQ(w.Summary(), "Soakmark: 2 l/h for 5 h, emitters 0.5 m on laterals 1.5 m, moist: 13 mm; "
                         "wide every 6 days for 13 h 30 min; narrow every day for 2 h 15 min.");
  w.ChooseCondition(2);
  w.Recalculate({"x", "5", "0.5", "1.5"});
  EXPECT_EQ(w.Summary()->substr(0, w.Summary()->find(';')),
            "Soakmark: 2 l/h for 5 h, emitters 0.5 m on laterals 1.5 m, very dry: 13 mm");
  w.Recalculate({"2", "5", "0.5", "1.5", "600", "0"});
  EXPECT_NE(w.Summary()->find("; wide no use: no schedule; narrow no use: no schedule."), std::string::npos)
      << *w.Summary();
}

// The printed page holds what the window shows, however long a text: a
// huge one is cut in its middle, and the page is laid out at once.
TEST(WindowState, PrintedPageHoldsTheCalculationAndCutsHugeTexts) {
  FixedMeasure measure;
  Window w(kPoint, measure);
  const std::string zeros = std::string(10'000'000, '0') + "2";
  const std::string use = std::string(1'000'000, '7');
  w.Create({zeros, "5", "0.5", "1.5", "600", use});
  const auto texts = [](const chart::Scene& page) {
    std::string all;
    for (const chart::Item& item : page.items) {
      if (const auto* t = std::get_if<chart::Text>(&item)) all += t->text + "|";
    }
    return all;
  };
  for (const Paper paper : {Paper::A4, Paper::Letter}) {
    const chart::Scene page = w.PrintedPage(paper, "14/12/2026");
    EXPECT_EQ(page.width, paper == Paper::A4 ? 595 : 612);
    const std::string all = texts(page);
    EXPECT_LT(all.size(), 20'000u);
    for (const char* wanted : {"Soakmark|", "14/12/2026|", "Emitter Application Rate (l/h)|", "|You have applied:",
                               "Wide Pattern|", "Narrow Pattern|", "One day's use|"}) {
      EXPECT_NE(all.find(wanted), std::string::npos) << wanted;
    }
    // The rate's ten million zeros and a 2, shortened in the middle.
    EXPECT_NE(all.find("0\xE2\x80\xA6" "0"), std::string::npos);
    EXPECT_EQ(all.find(std::string(100, '0')), std::string::npos);
    // Nothing stands below the sheet's bottom margin.
    for (const chart::Item& item : page.items) {
      if (const auto* t = std::get_if<chart::Text>(&item)) EXPECT_LE(t->box.top + t->box.height, page.height - 36) << t->text;
    }
  }
  EXPECT_LT(w.Summary()->size(), 400u);
}

// A control a face shows comes back in every answer as the window holds it:
// an item that is no item, or a box set twice, leaves the state as it was.
TEST(WindowState, EveryAnswerCarriesTheControlsAsTheWindowHoldsThem) {
  FixedMeasure measure;
  Window w(kPoint, measure);
  EXPECT_EQ(w.Create(kDesign, 7, true).controls, (ControlStates{0, true}));
  EXPECT_EQ(w.ChooseCondition(2).controls, (ControlStates{2, true}));
  EXPECT_EQ(w.ChooseCondition(-1).controls, (ControlStates{2, true}));
  EXPECT_EQ(w.ShowNeighbours(false).controls, (ControlStates{2, false}));
  EXPECT_EQ(w.MouseMove(5, {1, 1}).controls, (ControlStates{2, false}));
  EXPECT_EQ(w.Recalculate({"x"}).controls, (ControlStates{2, false}));
  EXPECT_NE(w.Descriptions()[0].find("deep"), std::string::npos);
}

}  // namespace
}  // namespace soakmark::session

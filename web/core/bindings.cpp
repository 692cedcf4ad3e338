// The web edition's way into the core: the one window object and its
// answers, handed to the page as JavaScript values. The page
// reads its controls, passes each event and shows what the window answers;
// no rule of the program is written in JavaScript, and nothing of the
// window's state is kept here but the window itself.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <string>
#include <variant>

#include "chart/scene.h"
#include "web/core/css.h"
#include "session/design.h"
#include "session/window.h"

namespace soakmark::web {

using emscripten::val;
namespace design = session::design;

namespace {


// A placed text as the page takes it: names and texts as strings.
struct PagePlacedText {
  std::string name;
  design::Rect box;
  std::string shown;
  bool shortened = false;
  std::string whole;
};

struct PageMessage {
  std::string text, shown, details;
};

session::Separators SeparatorsOf(const std::string& decimal, const std::string& group) {
  return {calc::DecimalSeparator::FromSetting(decimal), group};
}

// Text sizes measured by the page: `measure.height(size, bold)` in whole CSS
// pixels and `measure.width(size, bold, text)`, the advance.
class PageMeasure : public chart::TextMeasure {
 public:
  explicit PageMeasure(val measure) : measure_(std::move(measure)) {}
  int Height(const chart::Font& font) const override {
    return measure_.call<int>("height", font.pixel_size, font.bold);
  }
  double Width(const chart::Font& font, std::string_view text) const override {
    return measure_.call<double>("width", font.pixel_size, font.bold, std::string(text));
  }

 private:
  val measure_;
};

std::string_view StyleName(chart::TextStyle style) {
  switch (style) {
    case chart::TextStyle::Title:
      return "title";
    case chart::TextStyle::AxisTitle:
      return "axisTitle";
    case chart::TextStyle::Label:
      break;
  }
  return "label";
}

val SceneValue(const chart::Scene& scene) {
  val out = val::object();
  out.set("width", scene.width);
  out.set("height", scene.height);
  out.set("background", Css(scene.background));
  out.set("plot", chart::Box{scene.plot.left, scene.plot.top, scene.plot.right - scene.plot.left,
                             scene.plot.bottom - scene.plot.top});
  val items = val::array();
  for (const chart::Item& item : scene.items) {
    val v = val::object();
    if (const auto* t = std::get_if<chart::Text>(&item)) {
      v.set("kind", "text");
      v.set("style", std::string(StyleName(t->style)));
      v.set("font", t->font);
      v.set("text", t->text);
      v.set("colour", Css(t->colour));
      v.set("turned", t->turned);
      v.set("originX", t->origin_x);
      v.set("originY", t->origin_y);
      v.set("x", t->x);
      v.set("y", t->y);
    } else if (const auto* l = std::get_if<chart::Line>(&item)) {
      v.set("kind", "line");
      v.set("x1", l->x1);
      v.set("y1", l->y1);
      v.set("x2", l->x2);
      v.set("y2", l->y2);
      v.set("colour", Css(l->colour));
      v.set("dotted", l->dotted);
    } else if (const auto* f = std::get_if<chart::Fill>(&item)) {
      v.set("kind", "fill");
      v.set("box", f->box);
      v.set("colour", Css(f->colour));
    } else if (const auto* e = std::get_if<chart::Ellipse>(&item)) {
      v.set("kind", "ellipse");
      v.set("left", e->left);
      v.set("top", e->top);
      v.set("width", e->width);
      v.set("height", e->height);
      v.set("clip", e->clip);
      v.set("fill", Css(e->fill));
      v.set("outline", Css(e->outline));
      v.set("filled", e->filled);
    }
    items.call<void>("push", v);
  }
  out.set("items", items);
  return out;
}

// The planner's answers: for each pattern its name and rows, each with its
// caption and value as shown, whole, and described.
val PlanRowValue(std::string_view name, const session::PlanAnswer& a) {
  val row = val::object();
  row.set("name", std::string(name));
  row.set("caption", a.shown_caption);
  row.set("wholeCaption", a.caption);
  row.set("value", a.shown_value);
  row.set("wholeValue", a.value);
  row.set("description", a.description);
  row.set("captionBox", a.caption_box);
  row.set("valueBox", a.value_box);
  return row;
}

val PlanValue(const session::PlanTexts& plan) {
  val out = val::object();
  val patterns = val::array();
  for (const session::PatternAnswers& p : plan.patterns) {
    val pattern = val::object();
    pattern.set("name", std::string(p.name));
    pattern.set("headingBox", p.heading_box);
    val rows = val::array();
    for (std::size_t r = 0; r < p.answers.size(); ++r) {
      rows.call<void>("push", PlanRowValue(design::kPlanRows[r].name, p.answers[r]));
    }
    pattern.set("rows", rows);
    patterns.call<void>("push", pattern);
  }
  out.set("patterns", patterns);
  out.set("dayUse", PlanRowValue(design::kDayUseRow.name, plan.day_use));
  out.set("depthMessage", plan.depth_message ? val(*plan.depth_message) : val::null());
  out.set("useMessage", plan.use_message ? val(*plan.use_message) : val::null());
  out.set("height", plan.height);
  out.set("spoken", plan.spoken);
  return out;
}

val AnswerValue(const session::WindowAnswer& answer) {
  val out = val::object();
  if (answer.line) {
    val line = val::array();
    for (const session::PlacedText& t : *answer.line) {
      line.call<void>("push", PagePlacedText{std::string(t.name), t.box, t.shown, t.shortened, t.whole});
    }
    out.set("line", line);
  } else {
    out.set("line", val::null());
  }
  val charts = val::array();
  for (const session::ChartAnswer& c : answer.charts) {
    val v = val::object();
    v.set("scene", c.changed ? SceneValue(c.scene) : val::null());
    v.set("bandChanged", c.band_changed);
    if (c.band) {
      val band = val::object();
      band.set("x0", c.band->from.x);
      band.set("y0", c.band->from.y);
      band.set("x1", c.band->to.x);
      band.set("y1", c.band->to.y);
      v.set("band", band);
    } else {
      v.set("band", val::null());
    }
    charts.call<void>("push", v);
  }
  out.set("charts", charts);
  out.set("descriptions", answer.descriptions);
  out.set("announce", answer.announce);
  out.set("announceAfterMessage", answer.announce_after_message);
  out.set("message", answer.message ? val(PageMessage{answer.message->text, answer.message->shown,
                                                       answer.message->details})
                                    : val::null());
  out.set("handled", answer.handled);
  val controls = val::object();
  controls.set("condition", answer.controls.condition);
  controls.set("neighbours", answer.controls.neighbours);
  out.set("controls", controls);
  out.set("plan", answer.plan ? PlanValue(*answer.plan) : val::null());
  out.set("link", answer.link ? val(*answer.link) : val::null());
  out.set("fields", answer.fields ? val(*answer.fields) : val::null());
  return out;
}

val OrNull(const std::optional<std::string>& text) { return text ? val(*text) : val::null(); }

session::MouseButton ButtonOf(int button) {
  return button == 0 ? session::MouseButton::Left : button == 2 ? session::MouseButton::Right
                                                                 : session::MouseButton::Other;
}

}  // namespace

// The window, with the page's own measure of text.
class Soakmark {
 public:
  Soakmark(const std::string& decimal, const std::string& group, val measure)
      : measure_(std::move(measure)), window_(SeparatorsOf(decimal, group), measure_) {}

  // Every control as the page shows it when the window is taken over.
  val create(const session::LinkState& controls) {
    return AnswerValue(window_.Create(controls.texts.View(), controls.condition, controls.neighbours));
  }
  // The texts as typed when Recalculate is pressed.
  val recalculate(const session::FieldTexts& inputs) { return AnswerValue(window_.Recalculate(inputs.View())); }
  // The controls a link's fragment sets, for the page to show before its
  // window is created; and a link opened in the running window.
  session::LinkState readLink(const std::string& fragment) const { return window_.ReadLink(fragment); }
  val openLink(const std::string& fragment) { return AnswerValue(window_.OpenLink(fragment)); }
  // The link's fragment and its line of summary, to hand the plan over;
  // null before the first completed calculation.
  val link() const { return OrNull(window_.Link()); }
  val summary() const { return OrNull(window_.Summary()); }
  // The printed page on the paper of the browser's region, with the date as
  // the page writes it.
  val printedPage(const std::string& language, const std::string& date) const {
    return SceneValue(window_.PrintedPage(session::PaperFor(language), date));
  }
  val showNeighbours(bool shown) { return AnswerValue(window_.ShowNeighbours(shown)); }
  val chooseCondition(int item) { return AnswerValue(window_.ChooseCondition(item)); }
  val regionalSettingsChanged(const std::string& decimal, const std::string& group) {
    return AnswerValue(window_.RegionalSettingsChanged(SeparatorsOf(decimal, group)));
  }
  val layoutChanged(bool one_column) { return AnswerValue(window_.LayoutChanged(one_column)); }
  val chartResized(int chart, int width, int height) {
    return AnswerValue(window_.ChartResized(chart, width, height));
  }
  // Buttons as the web numbers them: 0 the main (left) button, 2 the secondary.
  val mousePress(int chart, int button, double x, double y) {
    return AnswerValue(window_.MousePress(chart, ButtonOf(button), {x, y}));
  }
  val mouseMove(int chart, double x, double y) { return AnswerValue(window_.MouseMove(chart, {x, y})); }
  val mouseRelease(int chart, int button, double x, double y) {
    return AnswerValue(window_.MouseRelease(chart, ButtonOf(button), {x, y}));
  }
  val pointerCancelled(int chart) { return AnswerValue(window_.PointerCancelled(chart)); }
  val twoFingers(int chart, double x, double y, double spread) {
    return AnswerValue(window_.TwoFingers(chart, {x, y}, spread));
  }
  val twoFingerScroll(int chart, double dx, double dy) { return AnswerValue(window_.TwoFingerScroll(chart, dx, dy)); }
  val pinch(int chart, double x, double y, double factor) {
    return AnswerValue(window_.Pinch(chart, {x, y}, factor));
  }
  val chartKey(int chart, const std::string& key) { return AnswerValue(window_.ChartKey(chart, key)); }
  val zoomButton(int chart, int button) {
    return AnswerValue(window_.PressZoomButton(chart, static_cast<session::ZoomButton>(button)));
  }

  int itemIndex() const { return window_.ItemIndex(); }
  val radioItems() const {
    val out = val::array();
    for (const design::Rect& box : window_.RadioItems()) out.call<void>("push", box);
    return out;
  }
  double emitterVolume() const { return window_.EmitterVolume(); }
  bool zoomed(int chart) const { return window_.Zoomed(chart); }
  // What a chart draws now, for a repaint; nothing for a chart that is none.
  val scene(int chart) const {
    return chart == 0 || chart == 1 ? SceneValue(window_.Scene(chart)) : val::null();
  }
  val descriptions() const { return val(window_.Descriptions()); }

 private:
  PageMeasure measure_;
  session::Window window_;
};

// The device pixels of a line at a screen's scale, as every face draws it.
val LinePixels(int x1, int y1, int x2, int y2, bool dotted, double scale) {
  if (!(scale > 0) || scale > 16) scale = 1;
  val out = val::array();
  for (const chart::DeviceRect& r : chart::LinePixels({x1, y1, x2, y2, {}, dotted}, scale)) {
    out.call<void>("push", r);
  }
  return out;
}

val FillPixels(const chart::Box& box, double scale) {
  if (!(scale > 0) || scale > 16) scale = 1;
  return val(chart::FillPixels(box, scale));
}

}  // namespace soakmark::web

EMSCRIPTEN_BINDINGS(soakmark) {
  using namespace emscripten;
  using soakmark::web::Soakmark;
  namespace design = soakmark::session::design;
  value_object<design::Rect>("Rect")
      .field("left", &design::Rect::left)
      .field("top", &design::Rect::top)
      .field("width", &design::Rect::width)
      .field("height", &design::Rect::height);
  value_object<soakmark::chart::Box>("Box")
      .field("left", &soakmark::chart::Box::left)
      .field("top", &soakmark::chart::Box::top)
      .field("width", &soakmark::chart::Box::width)
      .field("height", &soakmark::chart::Box::height);
  value_object<soakmark::chart::DeviceRect>("DeviceRect")
      .field("left", &soakmark::chart::DeviceRect::left)
      .field("top", &soakmark::chart::DeviceRect::top)
      .field("width", &soakmark::chart::DeviceRect::width)
      .field("height", &soakmark::chart::DeviceRect::height);
  value_object<soakmark::chart::Font>("Font")
      .field("size", &soakmark::chart::Font::pixel_size)
      .field("bold", &soakmark::chart::Font::bold);
  value_object<soakmark::web::PagePlacedText>("PlacedText")
      .field("name", &soakmark::web::PagePlacedText::name)
      .field("box", &soakmark::web::PagePlacedText::box)
      .field("shown", &soakmark::web::PagePlacedText::shown)
      .field("shortened", &soakmark::web::PagePlacedText::shortened)
      .field("whole", &soakmark::web::PagePlacedText::whole);
  value_object<soakmark::web::PageMessage>("Message")
      .field("text", &soakmark::web::PageMessage::text)
      .field("shown", &soakmark::web::PageMessage::shown)
      .field("details", &soakmark::web::PageMessage::details);
  using soakmark::session::FieldTexts;
  using soakmark::session::LinkState;
  value_object<FieldTexts>("Inputs")
      .field("AppRate", &FieldTexts::AppRate)
      .field("Duration", &FieldTexts::Duration)
      .field("onL", &FieldTexts::onL)
      .field("btwL", &FieldTexts::btwL)
      .field("Depth", &FieldTexts::Depth)
      .field("CropUse", &FieldTexts::CropUse);
  value_object<LinkState>("Controls")
      .field("texts", &LinkState::texts)
      .field("condition", &LinkState::condition)
      .field("neighbours", &LinkState::neighbours);
  value_array<std::array<std::string, 2>>("Descriptions").element(emscripten::index<0>()).element(emscripten::index<1>());
  class_<Soakmark>("Soakmark")
      .constructor<const std::string&, const std::string&, val>()
      .function("create", &Soakmark::create)
      .function("recalculate", &Soakmark::recalculate)
      .function("readLink", &Soakmark::readLink)
      .function("openLink", &Soakmark::openLink)
      .function("link", &Soakmark::link)
      .function("summary", &Soakmark::summary)
      .function("printedPage", &Soakmark::printedPage)
      .function("chooseCondition", &Soakmark::chooseCondition)
      .function("regionalSettingsChanged", &Soakmark::regionalSettingsChanged)
      .function("layoutChanged", &Soakmark::layoutChanged)
      .function("showNeighbours", &Soakmark::showNeighbours)
      .function("chartResized", &Soakmark::chartResized)
      .function("mousePress", &Soakmark::mousePress)
      .function("mouseMove", &Soakmark::mouseMove)
      .function("mouseRelease", &Soakmark::mouseRelease)
      .function("pointerCancelled", &Soakmark::pointerCancelled)
      .function("twoFingers", &Soakmark::twoFingers)
      .function("twoFingerScroll", &Soakmark::twoFingerScroll)
      .function("pinch", &Soakmark::pinch)
      .function("chartKey", &Soakmark::chartKey)
      .function("zoomButton", &Soakmark::zoomButton)
      .function("itemIndex", &Soakmark::itemIndex)
      .function("radioItems", &Soakmark::radioItems)
      .function("emitterVolume", &Soakmark::emitterVolume)
      .function("zoomed", &Soakmark::zoomed)
      .function("scene", &Soakmark::scene)
      .function("descriptions", &Soakmark::descriptions);
  function("linePixels", &soakmark::web::LinePixels);
  function("fillPixels", &soakmark::web::FillPixels);
}

// The web edition's way into the core: the session, the charts' views and
// scenes, the result line and the design's tables, handed to the page as
// plain JavaScript values. The page reads its controls, calls these and shows
// what they answer; no rule of the program is written in JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <string>
#include <variant>

#include "chart/chart_view.h"
#include "chart/scene.h"
#include "session/design.h"
#include "session/result_line.h"
#include "session/session.h"

namespace soakmark::web {

using emscripten::val;
namespace design = session::design;

namespace {

val Array() { return val::array(); }

val Colour(const chart::Rgb& c) {
  val out = Array();
  out.call<void>("push", c.red, c.green, c.blue);
  return out;
}

val RectOf(int left, int top, int width, int height) {
  val out = val::object();
  out.set("left", left);
  out.set("top", top);
  out.set("width", width);
  out.set("height", height);
  return out;
}

val RectOf(const design::Rect& r) { return RectOf(r.left, r.top, r.width, r.height); }

std::string_view FontName(design::FontRole role) {
  switch (role) {
    case design::FontRole::Window:
      return "window";
    case design::FontRole::Caption:
      return "caption";
    case design::FontRole::Value:
      return "value";
    case design::FontRole::Group:
      break;
  }
  return "group";
}

std::string_view FieldName(session::ResultField field) {
  switch (field) {
    case session::ResultField::appAmt:
      return "appAmt";
    case session::ResultField::AppAmount:
      return "AppAmount";
    case session::ResultField::mlha:
      break;
  }
  return "mlha";
}

session::Separators SeparatorsOf(const std::string& decimal, const std::string& group) {
  return {calc::DecimalSeparator::FromSetting(decimal), group};
}

// Text sizes measured by the page: `measure.width(font, text)` and
// `measure.height(font)` in whole CSS pixels.
class PageWidths : public session::TextWidths {
 public:
  explicit PageWidths(val measure) : measure_(std::move(measure)) {}
  int Width(design::FontRole font, std::string_view text) const override {
    return measure_.call<int>("width", std::string(FontName(font)), std::string(text));
  }
  int Height(design::FontRole font) const override {
    return measure_.call<int>("height", std::string(FontName(font)));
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

class PageMeasure : public chart::TextMeasure {
 public:
  explicit PageMeasure(val measure) : measure_(std::move(measure)) {}
  int Height(chart::TextStyle style) const override {
    return measure_.call<int>("height", std::string(StyleName(style)));
  }
  int Width(chart::TextStyle style, std::string_view text) const override {
    return measure_.call<int>("width", std::string(StyleName(style)), std::string(text));
  }

 private:
  val measure_;
};

val SceneValue(const chart::Scene& scene) {
  val out = val::object();
  out.set("width", scene.width);
  out.set("height", scene.height);
  out.set("background", Colour(scene.background));
  out.set("plot", RectOf(scene.plot.left, scene.plot.top, scene.plot.right - scene.plot.left,
                         scene.plot.bottom - scene.plot.top));
  val items = Array();
  for (const chart::Item& item : scene.items) {
    val v = val::object();
    if (const auto* t = std::get_if<chart::Text>(&item)) {
      v.set("kind", "text");
      v.set("style", std::string(StyleName(t->style)));
      v.set("text", t->text);
      v.set("colour", Colour(t->colour));
      v.set("box", RectOf(t->box.left, t->box.top, t->box.width, t->box.height));
      v.set("align", t->horizontal == chart::Align::Start ? "start" : t->horizontal == chart::Align::Centre ? "centre" : "end");
      v.set("middle", t->centred_vertically);
      v.set("turned", t->turned);
      v.set("originX", t->origin_x);
      v.set("originY", t->origin_y);
    } else if (const auto* l = std::get_if<chart::Line>(&item)) {
      v.set("kind", "line");
      v.set("x1", l->x1);
      v.set("y1", l->y1);
      v.set("x2", l->x2);
      v.set("y2", l->y2);
      v.set("colour", Colour(l->colour));
      v.set("dotted", l->dotted);
    } else if (const auto* f = std::get_if<chart::Fill>(&item)) {
      v.set("kind", "fill");
      v.set("box", RectOf(f->box.left, f->box.top, f->box.width, f->box.height));
      v.set("colour", Colour(f->colour));
    } else if (const auto* e = std::get_if<chart::Ellipse>(&item)) {
      v.set("kind", "ellipse");
      v.set("left", e->left);
      v.set("top", e->top);
      v.set("width", e->width);
      v.set("height", e->height);
      v.set("clip", RectOf(e->clip.left, e->clip.top, e->clip.width, e->clip.height));
      v.set("fill", Colour(e->fill));
      v.set("outline", Colour(e->outline));
    }
    items.call<void>("push", v);
  }
  out.set("items", items);
  return out;
}

}  // namespace

// One window's worth of program: the session and the two charts.
class Soakmark {
 public:
  Soakmark(const std::string& decimal, const std::string& group)
      : separators_(SeparatorsOf(decimal, group)),
        session_(separators_),
        settings_{design::Chart1Settings(), design::Chart2Settings()},
        views_{View(settings_[0]), View(settings_[1])} {
    figures_[0] = {30, 70, -150, 300};  // the shapes as they stand until the first calculation
    figures_[1] = {0, 100, 0, 100};
  }

  val formCreate(const std::string& rate, const std::string& duration, const std::string& onl,
                 const std::string& btwl, const std::string& decimal, const std::string& group) {
    separators_ = SeparatorsOf(decimal, group);
    return Apply(session_.FormCreate({rate, duration, onl, btwl}, separators_), Event::Start);
  }

  val recalcButtonClick(const std::string& rate, const std::string& duration, const std::string& onl,
                        const std::string& btwl, const std::string& decimal, const std::string& group) {
    separators_ = SeparatorsOf(decimal, group);
    return Apply(session_.RecalcButtonClick({rate, duration, onl, btwl}, separators_), Event::Calculation);
  }

  val iniHeadClick(int item_index) { return Apply(session_.IniHeadClick(item_index), Event::Condition); }

  val regionalSettingsChanged(const std::string& decimal, const std::string& group) {
    separators_ = SeparatorsOf(decimal, group);
    session::Answer answer;
    answer.descriptions = session_.RegionalSettingsChanged(separators_);
    return Apply(answer, Event::Start);
  }

  int itemIndex() const { return session_.ItemIndex(); }
  double emitterVolume() const { return session_.EmitterVolume(); }
  val results() const {
    val out = val::object();
    for (session::ResultField f : {session::ResultField::appAmt, session::ResultField::AppAmount,
                                   session::ResultField::mlha}) {
      out.set(std::string(FieldName(f)), session_.Result(f));
    }
    return out;
  }
  val descriptions() const {
    val out = Array();
    for (const std::string& d : session_.Descriptions()) out.call<void>("push", d);
    return out;
  }

  // The result line for the values shown now, measured by the page.
  val resultLine(val measure) const {
    const session::ResultLine line = session::LayOutResultLine(
        {session_.Result(session::ResultField::appAmt), session_.Result(session::ResultField::AppAmount),
         session_.Result(session::ResultField::mlha)},
        PageWidths(std::move(measure)));
    val out = Array();
    for (const session::PlacedText& t : line) {
      val v = val::object();
      v.set("name", std::string(t.name));
      v.set("box", RectOf(t.box));
      v.set("shown", t.shown);
      v.set("shortened", t.shortened);
      out.call<void>("push", v);
    }
    return out;
  }

  // A chart (0: Chart1, 1: Chart2) at a size in CSS pixels: what to draw.
  val scene(int chart, int width, int height, val measure) {
    if (!Valid(chart)) return val::null();
    const chart::Scene s = chart::BuildScene(settings_[chart], views_[chart], figures_[chart], width, height,
                                             LabelSeparators(), PageMeasure(std::move(measure)));
    areas_[chart] = s.plot;
    return SceneValue(s);
  }

  // The view's rules, in the pixels of the last scene. Each returns the
  // chart's new description when the view changed, and null otherwise.
  val leftDrag(int chart, double x0, double y0, double x1, double y1) {
    return Changed(chart, Valid(chart) && views_[chart].LeftDrag({x0, y0}, {x1, y1}, areas_[chart]));
  }
  val scroll(int chart, double dx, double dy) {
    if (!Valid(chart) || (dx == 0 && dy == 0)) return val::null();
    views_[chart].Scroll(dx, dy, areas_[chart]);
    return Changed(chart, true);
  }
  val zoom(int chart, double factor) { return Changed(chart, Valid(chart) && views_[chart].ZoomAboutCentre(factor)); }
  val zoomAt(int chart, double x, double y, double factor) {
    return Changed(chart, Valid(chart) && views_[chart].ZoomAt({x, y}, factor, areas_[chart]));
  }
  val pan(int chart, double share_x, double share_y) {
    return Changed(chart, Valid(chart) && views_[chart].Pan(share_x, share_y));
  }
  val fullView(int chart) { return Changed(chart, Valid(chart) && views_[chart].FullView()); }
  bool zoomed(int chart) const { return Valid(chart) && views_[chart].Zoomed(); }

 private:
  static chart::ChartView View(const chart::ChartSettings& s) {
    return chart::ChartView(s.bottom.range, s.left.range, /*vertical_inverted=*/true);
  }
  static bool Valid(int chart) { return chart == 0 || chart == 1; }
  chart::LabelSeparators LabelSeparators() const {
    return {separators_.group, std::string(separators_.decimal.text())};
  }

  val Changed(int chart, bool changed) {
    if (!changed) return val::null();
    const chart::ChartView& v = views_[chart];
    return val(session_.ViewChanged(chart, {v.Horizontal(), v.Vertical(), v.Zoomed()}));
  }

  // What a screen reader is to hear after an event, in the desktop's order:
  // after a calculation the result line as one sentence, then the fronts in
  // a few words; after a change of condition the fronts alone; after a
  // failure nothing at once, and once its message has closed, the line.
  enum class Event { Start, Calculation, Condition };
  struct Spoken {
    std::string now;
    std::string after_message;
  };

  Spoken Announcements(const session::Answer& answer, Event event) const {
    auto joined = [](const std::string& a, const std::string& b) { return a.empty() || b.empty() ? a + b : a + ' ' + b; };
    if (event == Event::Calculation) {
      const std::string line = SpokenLine() + '.';
      if (answer.message) return {"", line};
      return {joined(line, answer.spoken_fronts), ""};
    }
    if (event == Event::Condition && !answer.message) return {answer.spoken_fronts, ""};
    return {};
  }

  // The result line as it reads: its captions and whole values in order,
  // each with its runs of spaces made one.
  std::string SpokenLine() const {
    std::string out;
    for (const design::TextDesign& t : design::kTexts) {
      std::string_view text = t.text;
      for (session::ResultField f : {session::ResultField::appAmt, session::ResultField::AppAmount,
                                     session::ResultField::mlha}) {
        if (t.name == FieldName(f)) text = session_.Result(f);
      }
      bool space = !out.empty();
      for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') {
          space = !out.empty();
        } else {
          if (space) out += ' ';
          space = false;
          out += c;
        }
      }
    }
    return out;
  }

  val Apply(const session::Answer& answer, Event event) {
    val out = val::object();
    val results = Array();
    for (const session::ResultWrite& w : answer.results) {
      val v = val::object();
      v.set("field", std::string(FieldName(w.field)));
      v.set("text", w.text);
      results.call<void>("push", v);
    }
    out.set("results", results);
    out.set("frontsDrawn", answer.fronts.has_value());
    if (answer.fronts) {
      for (int i = 0; i < 2; ++i) {
        const calc::ShapeBounds& b = (*answer.fronts)[i];
        figures_[i].x0 = b.X0;
        figures_[i].x1 = b.X1;
        figures_[i].y0 = b.Y0;
        figures_[i].y1 = b.Y1;
      }
    }
    if (answer.message) {
      val m = val::object();
      m.set("text", answer.message->text);
      m.set("shown", answer.message->shown);
      m.set("details", answer.message->details);
      out.set("message", m);
    } else {
      out.set("message", val::null());
    }
    val descriptions = Array();
    for (const std::string& d : answer.descriptions) descriptions.call<void>("push", d);
    out.set("descriptions", descriptions);
    const Spoken spoken = Announcements(answer, event);
    out.set("announce", spoken.now);
    out.set("announceAfterMessage", spoken.after_message);
    return out;
  }

  session::Separators separators_;
  session::Session session_;
  std::array<chart::ChartSettings, 2> settings_;
  std::array<chart::ChartView, 2> views_;
  std::array<chart::Figure, 2> figures_{};
  std::array<chart::PlotArea, 2> areas_{};
};

// The design's tables: places, sizes, texts, fonts and colours.
val Design() {
  val out = val::object();
  out.set("title", std::string(design::kWindowTitle));
  out.set("clientWidth", design::kClientWidth);
  out.set("clientHeight", design::kClientHeight);
  out.set("panel1Height", design::kPanel1Height);
  out.set("panel1Name", std::string(design::kPanel1Name));
  out.set("panel2Name", std::string(design::kPanel2Name));
  out.set("font", std::string(design::kSansSerif));
  val colours = val::object();
  colours.set("teal", Colour(design::kTeal));
  colours.set("aqua", Colour(design::kAqua));
  colours.set("white", Colour(design::kWhite));
  colours.set("silver", Colour(design::kSilver));
  colours.set("panel2", Colour(design::kPanel2Colour));
  colours.set("black", Colour(design::kBlack));
  colours.set("buttonFace", Colour(design::kButtonFace));
  colours.set("groupFrame", Colour(design::kGroupFrame));
  colours.set("inputBorder", Colour(design::kInputBorder));
  colours.set("inputBackground", Colour(design::kInputBackground));
  colours.set("inputText", Colour(design::kInputText));
  colours.set("inputSelection", Colour(design::kInputSelection));
  out.set("colours", colours);
  val fonts = val::object();
  for (design::FontRole role : {design::FontRole::Window, design::FontRole::Caption, design::FontRole::Value,
                                design::FontRole::Group}) {
    val f = val::object();
    f.set("size", design::Font(role).pixel_size);
    f.set("bold", design::Font(role).bold);
    fonts.set(std::string(FontName(role)), f);
  }
  out.set("fonts", fonts);
  val edits = Array();
  for (const design::EditDesign& e : design::kEdits) {
    val v = val::object();
    v.set("name", std::string(e.name));
    v.set("box", RectOf(e.geometry));
    v.set("text", std::string(e.text));
    v.set("caption", std::string(e.caption));
    v.set("captionOnTeal", e.caption_on_teal);
    edits.call<void>("push", v);
  }
  out.set("edits", edits);
  out.set("captionSpacing", design::kCaptionSpacing);
  val texts = Array();
  for (const design::TextDesign& t : design::kTexts) {
    val v = val::object();
    v.set("name", std::string(t.name));
    v.set("box", RectOf(t.geometry));
    v.set("fixedSize", t.fixed_size);
    v.set("text", std::string(t.text));
    v.set("font", std::string(FontName(t.font)));
    v.set("opaque", t.opaque);
    v.set("description", std::string(t.description));
    texts.call<void>("push", v);
  }
  out.set("texts", texts);
  val group = val::object();
  group.set("box", RectOf(design::kIniHead));
  group.set("caption", std::string(design::kIniHeadCaption));
  val items = Array();
  for (std::string_view item : design::kIniHeadItems) items.call<void>("push", std::string(item));
  group.set("items", items);
  out.set("iniHead", group);
  val button = val::object();
  button.set("box", RectOf(design::kRecalcButton));
  button.set("caption", std::string(design::kRecalcCaption));
  out.set("recalcButton", button);
  val charts = Array();
  for (const auto& [box, settings] : {std::pair{design::kChart1, design::Chart1Settings()},
                                      std::pair{design::kChart2, design::Chart2Settings()}}) {
    val v = val::object();
    v.set("box", RectOf(box));
    v.set("title", settings.title);
    charts.call<void>("push", v);
  }
  out.set("charts", charts);
  return out;
}

// The place of a radio item in its group, by the group's rule.
val RadioItem(int group_width, int group_height, int text_height, int index, int count) {
  if (count <= 0) return val::null();
  return RectOf(design::RadioItemGeometry(group_width, group_height, text_height, index, count));
}

}  // namespace soakmark::web

EMSCRIPTEN_BINDINGS(soakmark) {
  using soakmark::web::Soakmark;
  emscripten::class_<Soakmark>("Soakmark")
      .constructor<const std::string&, const std::string&>()
      .function("formCreate", &Soakmark::formCreate)
      .function("recalcButtonClick", &Soakmark::recalcButtonClick)
      .function("iniHeadClick", &Soakmark::iniHeadClick)
      .function("regionalSettingsChanged", &Soakmark::regionalSettingsChanged)
      .function("itemIndex", &Soakmark::itemIndex)
      .function("emitterVolume", &Soakmark::emitterVolume)
      .function("results", &Soakmark::results)
      .function("descriptions", &Soakmark::descriptions)
      .function("resultLine", &Soakmark::resultLine)
      .function("scene", &Soakmark::scene)
      .function("leftDrag", &Soakmark::leftDrag)
      .function("scroll", &Soakmark::scroll)
      .function("zoom", &Soakmark::zoom)
      .function("zoomAt", &Soakmark::zoomAt)
      .function("pan", &Soakmark::pan)
      .function("fullView", &Soakmark::fullView)
      .function("zoomed", &Soakmark::zoomed);
  emscripten::function("design", &soakmark::web::Design);
  emscripten::function("radioItem", &soakmark::web::RadioItem);
}

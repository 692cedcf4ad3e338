// The web edition's way into the core: the one window object and its
// answers, handed to the page as JavaScript values. The page reads its
// controls, passes each event and shows what the window answers; no rule of
// the program is written in JavaScript, and nothing of the window's state is
// kept here but the window itself.
//
// Every answer is declared once, below, as the fields the page reads, and
// turned into a JavaScript value by the one converter (js.h).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "chart/scene.h"
#include "session/window.h"
#include "web/core/js.h"

namespace soakmark::web {

namespace design = session::design;

// The answers, field by field.
constexpr auto Fields(Of<chart::Text>) {
  using T = chart::Text;
  return std::tuple{Field{"kind", "text"},          Field{"font", &T::font},     Field{"text", &T::text},
                    Field{"colour", &T::colour},    Field{"turned", &T::turned}, Field{"originX", &T::origin_x},
                    Field{"originY", &T::origin_y}, Field{"x", &T::x},           Field{"y", &T::y}};
}
constexpr auto Fields(Of<chart::Line>) {
  using T = chart::Line;
  return std::tuple{Field{"kind", "line"}, Field{"x1", &T::x1},         Field{"y1", &T::y1},        Field{"x2", &T::x2},
                    Field{"y2", &T::y2},   Field{"colour", &T::colour}, Field{"dotted", &T::dotted}};
}
constexpr auto Fields(Of<chart::Fill>) {
  using T = chart::Fill;
  return std::tuple{Field{"kind", "fill"}, Field{"box", &T::box}, Field{"colour", &T::colour}};
}
constexpr auto Fields(Of<chart::Ellipse>) {
  using T = chart::Ellipse;
  return std::tuple{Field{"kind", "ellipse"},  Field{"left", &T::left},       Field{"top", &T::top},
                    Field{"width", &T::width}, Field{"height", &T::height},   Field{"clip", &T::clip},
                    Field{"fill", &T::fill},   Field{"outline", &T::outline}, Field{"filled", &T::filled}};
}
constexpr auto Fields(Of<chart::Scene>) {
  using T = chart::Scene;
  return std::tuple{Field{"width", &T::width}, Field{"height", &T::height}, Field{"background", &T::background},
                    Field{"items", &T::items}};
}
constexpr auto Fields(Of<session::PlacedText>) {
  using T = session::PlacedText;
  return std::tuple{Field{"name", &T::name}, Field{"box", &T::box}, Field{"shown", &T::shown},
                    Field{"shortened", &T::shortened}, Field{"whole", &T::whole},
                    Field{"sizedByText", &T::sized_by_text}};
}
constexpr auto Fields(Of<session::Message>) {
  using T = session::Message;
  return std::tuple{Field{"text", &T::text}, Field{"shown", &T::shown}, Field{"details", &T::details}};
}
constexpr auto Fields(Of<session::PlanAnswer>) {
  using T = session::PlanAnswer;
  return std::tuple{Field{"name", &T::name},
                    Field{"caption", &T::shown_caption},
                    Field{"wholeCaption", &T::caption},
                    Field{"value", &T::shown_value},
                    Field{"wholeValue", &T::value},
                    Field{"description", &T::description},
                    Field{"captionBox", &T::caption_box},
                    Field{"valueBox", &T::value_box}};
}
constexpr auto Fields(Of<session::PatternAnswers>) {
  using T = session::PatternAnswers;
  return std::tuple{Field{"name", &T::name}, Field{"headingBox", &T::heading_box}, Field{"rows", &T::answers}};
}
constexpr auto Fields(Of<session::PlanTexts>) {
  using T = session::PlanTexts;
  return std::tuple{
      Field{"patterns", &T::patterns},      Field{"dayUse", &T::day_use}, Field{"depthMessage", &T::depth_message},
      Field{"useMessage", &T::use_message}, Field{"height", &T::height},  Field{"spoken", &T::spoken}};
}
constexpr auto Fields(Of<session::ChartAnswer>) {
  using T = session::ChartAnswer;
  return std::tuple{Field{"scene", [](const T& c) { return c.changed ? &c.scene : nullptr; }},
                    Field{"bandChanged", &T::band_changed}, Field{"band", &T::band}};
}
constexpr auto Fields(Of<session::ControlStates>) {
  using T = session::ControlStates;
  return std::tuple{Field{"condition", &T::condition}, Field{"neighbours", &T::neighbours}};
}
constexpr auto Fields(Of<session::WindowAnswer>) {
  using T = session::WindowAnswer;
  return std::tuple{Field{"line", &T::line},
                    Field{"charts", &T::charts},
                    Field{"descriptions", &T::descriptions},
                    Field{"controls", &T::controls},
                    Field{"announce", &T::announce},
                    Field{"announceAfterMessage", &T::announce_after_message},
                    Field{"message", &T::message},
                    Field{"plan", &T::plan},
                    Field{"handled", &T::handled},
                    Field{"link", &T::link},
                    Field{"fields", &T::fields}};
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

// The window, with the page's own measure of text. Mouse buttons and zoom
// buttons come as the page numbers them, which is how the core numbers them.
class Soakmark {
 public:
  Soakmark(const std::string& decimal, const std::string& group, val measure)
      : measure_(std::move(measure)), window_(Separators(decimal, group), measure_) {}

  // Every control as the page shows it when the window is taken over.
  val create(const session::LinkState& controls) {
    return Js(window_.Create(controls.texts.View(), controls.condition, controls.neighbours));
  }
  // The texts as typed when Recalculate is pressed.
  val recalculate(const session::FieldTexts& inputs) { return Js(window_.Recalculate(inputs.View())); }
  // The controls a link's fragment sets, for the page to show before its
  // window is created; and a link opened in the running window.
  session::LinkState readLink(const std::string& fragment) const { return window_.ReadLink(fragment); }
  val openLink(const std::string& fragment) { return Js(window_.OpenLink(fragment)); }
  // The link's fragment and its line of summary, to hand the plan over;
  // null before the first completed calculation.
  val link() const { return Js(window_.Link()); }
  val summary() const { return Js(window_.Summary()); }
  // The printed page on the paper of the browser's region, with the date as
  // the page writes it.
  val printedPage(const std::string& language, const std::string& date) const {
    return Js(window_.PrintedPage(session::PaperFor(language), date));
  }
  val showNeighbours(bool shown) { return Js(window_.ShowNeighbours(shown)); }
  val chooseCondition(int item) { return Js(window_.ChooseCondition(item)); }
  val regionalSettingsChanged(const std::string& decimal, const std::string& group) {
    return Js(window_.RegionalSettingsChanged(Separators(decimal, group)));
  }
  val layoutChanged(bool one_column) { return Js(window_.LayoutChanged(one_column)); }
  val chartResized(int chart, int width, int height) { return Js(window_.ChartResized(chart, width, height)); }
  val mousePress(int chart, int button, double x, double y) {
    return Js(window_.MousePress(chart, session::MouseButton(button), {x, y}));
  }
  val mouseMove(int chart, double x, double y) { return Js(window_.MouseMove(chart, {x, y})); }
  val mouseRelease(int chart, int button, double x, double y) {
    return Js(window_.MouseRelease(chart, session::MouseButton(button), {x, y}));
  }
  val pointerCancelled(int chart) { return Js(window_.PointerCancelled(chart)); }
  val twoFingers(int chart, double x, double y, double spread) { return Js(window_.TwoFingers(chart, {x, y}, spread)); }
  val twoFingerScroll(int chart, double dx, double dy) { return Js(window_.TwoFingerScroll(chart, dx, dy)); }
  val pinch(int chart, double x, double y, double factor) { return Js(window_.Pinch(chart, {x, y}, factor)); }
  val chartKey(int chart, const std::string& key) { return Js(window_.ChartKey(chart, key)); }
  val zoomButton(int chart, int button) { return Js(window_.PressZoomButton(chart, session::ZoomButton(button))); }

  int itemIndex() const { return window_.ItemIndex(); }
  val radioItems() const { return Js(window_.RadioItems()); }
  double emitterVolume() const { return window_.EmitterVolume(); }
  bool zoomed(int chart) const { return window_.Zoomed(chart); }
  // What a chart draws now, for a repaint; null for a chart that is none.
  val scene(int chart) const { return Js(window_.SceneOf(chart)); }
  val descriptions() const { return Js(window_.Descriptions()); }

 private:
  static session::Separators Separators(const std::string& decimal, const std::string& group) {
    return {calc::DecimalSeparator::FromSetting(decimal), group};
  }

  PageMeasure measure_;
  session::Window window_;
};

// The page holds its window by the window's address in the core's memory, a
// number. embind's classes would bring more JavaScript than all the rest of
// the bindings (handles, their copies and deletion, casts between pointers)
// for one object that lives as long as the page. Each method is a function
// of the address instead, named Soakmark_<method>, and the loader gathers
// them into one object again (window_object.js).
using WindowAddress = unsigned long;
static_assert(sizeof(WindowAddress) == sizeof(Soakmark*));

WindowAddress OpenWindow(const std::string& decimal, const std::string& group, val measure) {
  return reinterpret_cast<WindowAddress>(new Soakmark(decimal, group, std::move(measure)));
}
// The page's window lives as long as the page; a test's window is closed.
void CloseWindow(WindowAddress window) { delete reinterpret_cast<Soakmark*>(window); }

template <auto Method>
struct OnWindow;
template <class R, class... A, R (Soakmark::*Method)(A...)>
struct OnWindow<Method> {
  static R Call(WindowAddress window, A... a) { return (reinterpret_cast<Soakmark*>(window)->*Method)(std::forward<A>(a)...); }
};
template <class R, class... A, R (Soakmark::*Method)(A...) const>
struct OnWindow<Method> {
  static R Call(WindowAddress window, A... a) {
    return (reinterpret_cast<const Soakmark*>(window)->*Method)(std::forward<A>(a)...);
  }
};

// The device pixels of a line and of a fill at a screen's scale, as every
// face draws them. A dotted line is many rectangles: they come as one
// Int32Array, left, top, width and height of each in turn, not as an object
// each, which a chart's painting would spend most of its time making. The
// array is a view of the core's memory, good until the next call into the
// core: the painter reads it at once.
val LinePixels(int x1, int y1, int x2, int y2, bool dotted, double scale) {
  static_assert(std::is_standard_layout_v<chart::DeviceRect> && sizeof(chart::DeviceRect) == 4 * sizeof(int),
                "a rectangle is its four numbers in a row");
  static std::vector<chart::DeviceRect> rects;
  rects = chart::LinePixels({x1, y1, x2, y2, {}, dotted}, scale);
  return val(emscripten::typed_memory_view(rects.size() * 4, reinterpret_cast<const int*>(rects.data())));
}
val FillPixels(const chart::Box& box, double scale) { return Js(chart::FillPixels(box, scale)); }

}  // namespace soakmark::web

EMSCRIPTEN_BINDINGS(soakmark) {
  using namespace emscripten;
  using soakmark::chart::Box;
  using soakmark::session::FieldTexts;
  using soakmark::session::LinkState;
  using soakmark::web::CloseWindow;
  using soakmark::web::OnWindow;
  using soakmark::web::OpenWindow;
  using soakmark::web::Soakmark;
  // What the page hands in: a box to fill, the texts of the inputs by name,
  // and every control's state.
  value_object<Box>("Box")
      .field("left", &Box::left)
      .field("top", &Box::top)
      .field("width", &Box::width)
      .field("height", &Box::height);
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
  // The window, held by its address (WindowAddress above).
  function("Soakmark_open", &OpenWindow);
  function("Soakmark_delete", &CloseWindow);
  function("Soakmark_create", &OnWindow<&Soakmark::create>::Call);
  function("Soakmark_recalculate", &OnWindow<&Soakmark::recalculate>::Call);
  function("Soakmark_readLink", &OnWindow<&Soakmark::readLink>::Call);
  function("Soakmark_openLink", &OnWindow<&Soakmark::openLink>::Call);
  function("Soakmark_link", &OnWindow<&Soakmark::link>::Call);
  function("Soakmark_summary", &OnWindow<&Soakmark::summary>::Call);
  function("Soakmark_printedPage", &OnWindow<&Soakmark::printedPage>::Call);
  function("Soakmark_chooseCondition", &OnWindow<&Soakmark::chooseCondition>::Call);
  function("Soakmark_regionalSettingsChanged", &OnWindow<&Soakmark::regionalSettingsChanged>::Call);
  function("Soakmark_layoutChanged", &OnWindow<&Soakmark::layoutChanged>::Call);
  function("Soakmark_showNeighbours", &OnWindow<&Soakmark::showNeighbours>::Call);
  function("Soakmark_chartResized", &OnWindow<&Soakmark::chartResized>::Call);
  function("Soakmark_mousePress", &OnWindow<&Soakmark::mousePress>::Call);
  function("Soakmark_mouseMove", &OnWindow<&Soakmark::mouseMove>::Call);
  function("Soakmark_mouseRelease", &OnWindow<&Soakmark::mouseRelease>::Call);
  function("Soakmark_pointerCancelled", &OnWindow<&Soakmark::pointerCancelled>::Call);
  function("Soakmark_twoFingers", &OnWindow<&Soakmark::twoFingers>::Call);
  function("Soakmark_twoFingerScroll", &OnWindow<&Soakmark::twoFingerScroll>::Call);
  function("Soakmark_pinch", &OnWindow<&Soakmark::pinch>::Call);
  function("Soakmark_chartKey", &OnWindow<&Soakmark::chartKey>::Call);
  function("Soakmark_zoomButton", &OnWindow<&Soakmark::zoomButton>::Call);
  function("Soakmark_itemIndex", &OnWindow<&Soakmark::itemIndex>::Call);
  function("Soakmark_radioItems", &OnWindow<&Soakmark::radioItems>::Call);
  function("Soakmark_emitterVolume", &OnWindow<&Soakmark::emitterVolume>::Call);
  function("Soakmark_zoomed", &OnWindow<&Soakmark::zoomed>::Call);
  function("Soakmark_scene", &OnWindow<&Soakmark::scene>::Call);
  function("Soakmark_descriptions", &OnWindow<&Soakmark::descriptions>::Call);
  function("linePixels", &soakmark::web::LinePixels);
  function("fillPixels", &soakmark::web::FillPixels);
}

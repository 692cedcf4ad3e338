// The design's tables for the site's build, which writes the window into the
// page's markup and style sheet and hands the page what it reads of them:
// places, sizes, texts, fonts, colours, the Tab order, the charts' keys and
// buttons, the layouts' media queries. Linked only into the build's own
// module, not into the page's.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "session/design.h"
#include "session/placement.h"
#include "web/core/js.h"

namespace soakmark::web {

using emscripten::val;
namespace design = session::design;

// The design's tables: places, sizes, texts, fonts, colours, the Tab order,
// the charts' keys and buttons. Read-only: the page builds itself from them.
val Design() {
  val out = val::object();
  out.set("title", std::string(design::kWindowTitle));
  out.set("clientWidth", design::kClientWidth);
  out.set("clientHeight", design::kClientHeight);
  out.set("panel1Height", design::kPanel1Height);
  out.set("panel1Name", std::string(design::kPanel1Name));
  out.set("panel2Name", std::string(design::kPanel2Name));
  out.set("family", std::string(design::kSansSerif));
  val colours = val::object();
  for (const design::ColourRow& c : design::kColours) {
    colours.set(std::string(c.name), Css(c.colour, c.alpha_percent));
  }
  out.set("colours", colours);
  // The window's fonts by role, with their texts' colours, and the page's own.
  val fonts = val::object();
  const auto font = [&](const auto& f, const chart::Rgb* colour) {
    val v = val::object();
    v.set("font", Js(f.font));
    v.set("oneColumn", Js(f.one_column));
    v.set("colour", colour != nullptr ? val(Css(*colour)) : val::null());
    fonts.set(std::string(f.name), v);
  };
  for (const design::FontRow& f : design::kFonts) font(f, design::TextColour(f.role));
  for (const design::PageFontRow& f : design::kPageFonts) font(f, nullptr);
  out.set("fonts", fonts);
  // Every control the page shows, in the Tab key's order, which is the
  // markup's: the page's own stops are its fields, buttons and charts.
  val controls = val::array();
  for (const design::ControlDesign& c : design::kControls) {
    if (!design::OnWeb(c.shown)) continue;
    static constexpr const char* kKinds[] = {"field", "button", "radioGroup", "checkBox",
                                             "chart", "chartButtons", "heading", "message"};
    static constexpr const char* kPanels[] = {"Panel1", "Panel2", "Panel3"};
    val v = val::object();
    v.set("name", std::string(c.name));
    v.set("kind", std::string(kKinds[static_cast<std::size_t>(c.kind)]));
    v.set("panel", std::string(kPanels[static_cast<std::size_t>(c.panel)]));
    v.set("box", Js(c.box));
    v.set("text", std::string(c.text));
    v.set("caption", std::string(c.caption));
    v.set("font", std::string(design::kFonts[static_cast<std::size_t>(c.font)].name));
    // Its text's colour and the fill behind its caption, where the row has them.
    const chart::Rgb* text_colour = design::ControlTextColour(c);
    v.set("textColour", text_colour != nullptr ? val(Css(*text_colour)) : val::null());
    v.set("fill", c.fill.empty() ? val::null() : val(Css(design::Colour(c.fill))));
    v.set("describedBy", std::string(c.described_by));
    v.set("accessibleName", design::AccessibleName(c));
    controls.call<void>("push", v);
  }
  out.set("controls", controls);
  out.set("captionSpacing", design::kCaptionSpacing);
  val texts = val::array();
  for (const design::TextDesign& t : design::kTexts) {
    val v = val::object();
    v.set("name", std::string(t.name));
    v.set("text", std::string(t.text));
    v.set("font", std::string(design::kFonts[static_cast<std::size_t>(t.font)].name));
    v.set("opaque", t.opaque);
    v.set("description", std::string(t.description));
    texts.call<void>("push", v);
  }
  out.set("texts", texts);
  // The soil water group's frame and items.
  val group = val::object();
  group.set("frameTop", design::kGroupFrameTop);
  group.set("captionLeft", design::kGroupCaptionLeft);
  group.set("captionPadding", design::kGroupCaptionPadding);
  val items = val::array();
  for (std::string_view item : design::kIniHeadItems) items.call<void>("push", std::string(item));
  group.set("items", items);
  out.set("group", group);
  val zoom = val::array();
  for (const design::ZoomButtonDesign& b : design::kZoomButtons) zoom.call<void>("push", std::string(b.text));
  out.set("zoomButtons", zoom);
  out.set("messageButton", std::string(design::kMessageButton));
  out.set("showDetails", std::string(design::kShowDetails));
  val plan = val::object();
  plan.set("box", Js(design::kPlanPanel));
  plan.set("captionLine", design::kPlanCaptionLine);
  plan.set("valueLine", design::kPlanValueLine);
  plan.set("shareCopied", std::string(design::kShareCopied));
  plan.set("shareNotCopied", std::string(design::kShareNotCopied));
  out.set("plan", plan);
  out.set("windowWidth", design::kWindowWidth);
  const session::PageMedia media = session::PageMediaQueries();
  val queries = val::object();
  queries.set("design", media.design);
  queries.set("beside", media.beside);
  queries.set("oneColumn", media.one_column);
  out.set("media", queries);
  return out;
}

}  // namespace soakmark::web

EMSCRIPTEN_BINDINGS(design_table) { emscripten::function("design", &soakmark::web::Design); }

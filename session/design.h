// The window's design: every control with its name, place, size, text, font
// and colours, and the charts' settings. Every face builds itself from these
// tables and finds its rows by the controls' names.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "chart/navigator.h"
#include "chart/scene.h"

namespace soakmark::session::design {

using chart::Rgb;

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr std::string_view kWindowTitle = "Soakmark";
inline constexpr int kClientWidth = 862;
inline constexpr int kClientHeight = 606;
inline constexpr int kPanel1Height = 161;

inline constexpr Rgb kTeal{0, 128, 128};
inline constexpr Rgb kAqua{0, 255, 255};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kPanel2Colour{240, 202, 166};  // stored as 10930928
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kButtonFace{240, 240, 240};  // the design's own button face
inline constexpr Rgb kGroupFrame{128, 128, 128};  // the flat frame of the soil water choice
inline constexpr Rgb kPlanMessage{160, 0, 0};     // the depth's message in the Plan panel

// The four inputs: a flat one-pixel border, window colours, and the
// selection's colours.
inline constexpr Rgb kInputBorder{100, 100, 100};
inline constexpr Rgb kInputBackground{255, 255, 255};
inline constexpr Rgb kInputText{0, 0, 0};
inline constexpr Rgb kInputSelection{0, 120, 215};

// Colours by role, as the faces name them. The web page draws a little more
// than the window (a page around it, buttons of its own, the band of a zoom
// drag, the backdrop of a message); its colours stand here too.
struct ColourRow {
  std::string_view name;
  Rgb colour;
  int alpha_percent = 100;  // opacity
};

inline constexpr std::array<ColourRow, 23> kColours = {{
    {"teal", kTeal},
    {"aqua", kAqua},
    {"white", kWhite},
    {"silver", kSilver},
    {"panel2", kPanel2Colour},
    {"black", kBlack},
    {"buttonFace", kButtonFace},
    {"groupFrame", kGroupFrame},
    {"inputBorder", kInputBorder},
    {"inputBackground", kInputBackground},
    {"inputText", kInputText},
    {"inputSelection", kInputSelection},
    {"page", {96, 96, 96}},             // around the window
    {"buttonBorder", {118, 118, 118}},  // the page's buttons and the message
    {"buttonPressed", {216, 216, 216}},
    {"captionEdge", {0, 48, 48}},  // the edge that makes aqua captions legible on teal
    {"bevelLight", kWhite, 55},    // a panel's raised edge
    {"bevelDark", kBlack, 45},
    {"band", kInputSelection, 15},  // inside the rubber band of a zoom drag
    {"backdrop", kBlack, 25},       // behind a message
    {"focusRing", kBlack},
    {"planPanel", kSilver},         // the Plan panel, black text on silver
    {"planMessage", kPlanMessage},  // the depth's message in the Plan panel
}};

// The web page's own texts: the message, the note shown without scripts,
// the button, the charts' buttons and the line in the one-column layout.
struct PageFontRow {
  std::string_view name;
  chart::Font font;
  chart::Font one_column;
};

inline constexpr std::array<PageFontRow, 5> kPageFonts = {{
    {"message", {13, false}, {13, false}},
    {"notice", {16, false}, {16, false}},
    {"button", {11, false}, {17, true}},
    {"chartButton", {11, false}, {16, false}},
    {"line", {13, true}, {16, false}},
}};

// The panels, as a screen reader names them.
inline constexpr std::string_view kPanel1Name = "Inputs and results";
inline constexpr std::string_view kPanel2Name = "Wetting patterns";

// The design's fonts, "MS Sans Serif" and "Arial", are not on free desktops:
// Liberation Sans has Arial's metrics and stands in for both.
inline constexpr std::string_view kSansSerif = "Liberation Sans";

enum class FontRole {
  Window,      // plain: the inputs and the button
  Caption,     // bold, aqua: the labels
  Value,       // bold, white: the results
  Group,       // bold, window text: the soil water choice
  ChartTitle,  // a chart's title
  AxisTitle,   // the axes' titles
  AxisLabel,   // the axes' labels: 8 points at 96 dots per inch
  PlanValue,   // bold: the planner's answers, in the window's bold so that no other font loads
  FieldCaption,  // bold, aqua: the captions above the inputs
  // The printed page, in points: its title, its texts, their bold, and the
  // Plan table's smaller texts.
  PrintTitle,
  PrintText,
  PrintBold,
  PrintTable,
  PrintTableBold,
};

using FontDesign = chart::Font;

// The fonts by role: as designed, and in the one-column layout of a small
// screen, where texts are read at arm's length.
struct FontRow {
  FontRole role;
  std::string_view name;
  FontDesign font;
  FontDesign one_column;
};

inline constexpr std::array<FontRow, 14> kFonts = {{
    {FontRole::Window, "window", {11, false}, {16, false}},
    {FontRole::Caption, "caption", {13, true}, {17, true}},
    {FontRole::Value, "value", {13, true}, {17, true}},
    {FontRole::Group, "group", {13, true}, {16, true}},
    {FontRole::ChartTitle, "chartTitle", {13, true}, {16, true}},
    {FontRole::AxisTitle, "axisTitle", {13, true}, {15, true}},
    {FontRole::AxisLabel, "axisLabel", {11, false}, {14, false}},
    {FontRole::PlanValue, "planValue", {13, true}, {16, true}},
    {FontRole::FieldCaption, "fieldCaption", {13, true}, {16, true}},
    {FontRole::PrintTitle, "printTitle", {16, true}, {16, true}},
    {FontRole::PrintText, "printText", {10, false}, {10, false}},
    {FontRole::PrintBold, "printBold", {10, true}, {10, true}},
    {FontRole::PrintTable, "printTable", {9, false}, {9, false}},
    {FontRole::PrintTableBold, "printTableBold", {9, true}, {9, true}},
}};

static_assert([] {
  for (std::size_t i = 0; i < kFonts.size(); ++i) {
    if (kFonts[i].role != static_cast<FontRole>(i)) return false;
  }
  return true;
}(), "the fonts' rows stand in the order of their roles");

// The colour of a text by its font's role: the captions aqua and the
// results white on teal; every other text in the desktop's (or the page's)
// own text colour, nothing here.
constexpr const Rgb* TextColour(FontRole role) {
  switch (role) {
    case FontRole::Caption:
    case FontRole::FieldCaption:
      return &kAqua;
    case FontRole::Value:
      return &kWhite;
    default:
      return nullptr;
  }
}

constexpr FontDesign Font(FontRole role, bool one_column = false) {
  const FontRow& row = kFonts[static_cast<std::size_t>(role)];
  return one_column ? row.one_column : row.font;
}

// A text on the result line. A text without a fixed size takes the size of
// its text and grows to the right.
struct TextDesign {
  std::string_view name;
  Rect geometry;  // within Panel1; for a text without a fixed size only the left and top count
  bool fixed_size;
  std::string_view text;
  FontRole font;
  bool opaque;                   // fills its box with teal
  std::string_view description;  // a result's quantity and unit, for a screen reader
};

// In the order they are drawn, from left to right: a later text is drawn on
// top of an earlier one.
inline constexpr std::array<TextDesign, 7> kTexts = {{
    {"Label3", {232, 120, 129, 17}, true, "You have applied:", FontRole::Caption, false, ""},
    {"appAmt", {368, 120, 17, 17}, true, "appAmt", FontRole::Value, true, "Applied depth (mm)"},
    {"Label4", {392, 120, 0, 0}, false, "mm  or", FontRole::Caption, false, ""},
    {"AppAmount", {448, 120, 25, 17}, true, "AppAmount", FontRole::Value, true, "Applied volume (litres/emitter)"},
    {"Label1", {472, 120, 113, 17}, true, "litres/emitter  or", FontRole::Caption, false, ""},
    {"mlha", {592, 120, 0, 0}, false, "mlha", FontRole::Value, true, "Applied volume (Ml/ha)"},
    {"Label2", {632, 120, 41, 13}, true, "Ml/ha", FontRole::Caption, false, ""},
}};

// The texts that show the results, by the results' order: the applied depth
// (mm), the volume per emitter (litres) and the volume per area (Ml/ha).
inline constexpr std::array<std::string_view, 3> kResultNames = {"appAmt", "AppAmount", "mlha"};

// Its flat frame: the top line this far below the group's top, through the
// caption, which stands this far in from the left with this room each side.
inline constexpr int kGroupFrameTop = 7;
inline constexpr int kGroupCaptionLeft = 7;
inline constexpr int kGroupCaptionPadding = 2;
inline constexpr std::array<std::string_view, 3> kIniHeadItems = {"moist", "dry", "very dry"};

// Without dragging, a chart zooms and moves by keys and by its buttons: in
// and out about the centre of its view, by a share of the view, and back to
// the full view.
inline constexpr double kZoomInFactor = 0.5;
inline constexpr double kZoomOutFactor = 2;
inline constexpr double kPanShare = 0.1;

using chart::ViewAction;
using chart::ViewStep;

struct ChartKeyDesign {
  std::string_view key;  // as the web names keys
  ViewStep step;
};

inline constexpr std::array<ChartKeyDesign, 9> kChartKeys = {{
    {"+", {ViewAction::Zoom, kZoomInFactor}},
    {"=", {ViewAction::Zoom, kZoomInFactor}},
    {"-", {ViewAction::Zoom, kZoomOutFactor}},
    {"ArrowLeft", {ViewAction::Pan, -kPanShare, 0}},
    {"ArrowRight", {ViewAction::Pan, kPanShare, 0}},
    {"ArrowUp", {ViewAction::Pan, 0, -kPanShare}},
    {"ArrowDown", {ViewAction::Pan, 0, kPanShare}},
    {"0", {ViewAction::FullView}},
    {"Home", {ViewAction::FullView}},
}};

struct ZoomButtonDesign {
  std::string_view text;
  ViewStep step;
};

// In the order they stand beside the chart: "Zoom in", "Zoom out", "Full view".
inline constexpr std::array<ZoomButtonDesign, 3> kZoomButtons = {{
    {"Zoom in", {ViewAction::Zoom, kZoomInFactor}},
    {"Zoom out", {ViewAction::Zoom, kZoomOutFactor}},
    {"Full view", {ViewAction::FullView}},
}};
// The group of a chart's buttons is named by the chart's title and this.
inline constexpr std::string_view kZoomButtonsSuffix = " view";

// The message of a failure: its button, and what opens its whole text.
inline constexpr std::string_view kMessageButton = "OK";
inline constexpr std::string_view kShowDetails = "Show Details\u2026";

// The Plan panel: the depth to wet, the crop's water use, the neighbours'
// switch, and a table of the planner's answers: a row for each question, a
// column for each pattern.
inline constexpr std::array<std::string_view, 2> kPlanPatterns = {"Wide pattern", "Narrow pattern"};

// The messages of the panel's fields, shown in the panel itself: for a
// depth that is not a number or not above 0, or beyond the range of numbers;
// for a use that is not a number or below 0, or beyond the range of numbers.
inline constexpr std::string_view kDepthMessage = "The depth to wet must be a number above 0.";
inline constexpr std::string_view kDepthTooLargeMessage = "The depth to wet is beyond the range of numbers.";
inline constexpr std::string_view kUseMessage = "The crop water use must be a number of 0 or above.";
inline constexpr std::string_view kUseTooLargeMessage = "The crop water use is beyond the range of numbers.";

// One row of answers. In the caption and the description "{depth}" stands
// for the depth to wet ("600 mm"), or for kPlanNoDepth when none was read.
// A face shows the caption and the pattern's value; a screen reader hears the
// value, described by the pattern's name and the description.
struct PlanRowDesign {
  std::string_view name;
  std::string_view caption;
  std::string_view description;
};

inline constexpr std::string_view kPlanNoDepth = "the depth to wet";

// This run's front against the depth to wet comes first: it is what a
// grower must see first; how often to run follows how long.
inline constexpr std::array<PlanRowDesign, 8> kPlanRows = {{
    {"PlanFront", "This run's front", "how deep this run's front reaches, against {depth}"},
    {"PlanToDepth", "Run time to {depth}", "run time until the front reaches {depth}"},
    {"PlanSchedule", "Schedule to {depth}",
     "how often and how long to run for the crop's water use, every run's front at or above {depth}"},
    {"PlanJoinAlong", "Fronts join along the lateral",
     "run time until the fronts of neighbouring emitters on a lateral meet"},
    {"PlanJoinAcross", "Fronts join across the laterals", "run time until the fronts of neighbouring laterals meet"},
    {"PlanWets", "This run wets", "share of the ground this run wets"},
    {"PlanWettedGround", "Wetted ground", "shape and size of the ground this run wets"},
    {"PlanWettedDepth", "Depth in the wetted ground", "water the wetted ground receives from this run"},
}};

// A row's place in kPlanRows, by its name; a wrong name fails to compile
// where the place is a constant.
constexpr std::size_t PlanRowIndex(std::string_view name) {
  for (std::size_t i = 0; i < kPlanRows.size(); ++i) {
    if (kPlanRows[i].name == name) return i;
  }
  throw "no such row in the design";
}

// The run time of one day's use: the same for both patterns, so one row
// across the table, under the fields.
inline constexpr PlanRowDesign kDayUseRow = {"PlanDayUse", "One day's use",
                                             "run time to give one day of the crop's water use"};

// Where the Plan panel stands: right of the window as designed, which stays
// as it is. Within it, from the top: its title, the depth to wet and the
// crop's use side by side with their captions above, the neighbours' check
// box, the fields' messages, one day's use, then the table: the patterns'
// names over their columns, and row after row a caption with each pattern's
// value beside it. A text wraps within its column, a row is as tall as its
// tallest text, and what does not fit the panel's height scrolls.
inline constexpr Rect kPlanPanel{kClientWidth, 0, 400, kClientHeight};

// The printed page: one portrait sheet, A4 or Letter, in points (1/72 inch),
// black and dark colours on white: the title and the date; the inputs with
// their captions; the result line; both charts side by side with their
// titles and axes; and the Plan panel's answers as a table, a row for each
// question, a column for each pattern.
struct PaperDesign {
  std::string_view name;
  int width, height;
};
inline constexpr std::array<PaperDesign, 2> kPapers = {{{"A4", 595, 842}, {"Letter", 612, 792}}};
inline constexpr int kPrintMargin = 36;
inline constexpr int kPrintChartGap = 10;
inline constexpr int kPrintInputValueLeft = 180;  // from a column's left: the values after their captions
inline constexpr int kPrintCaptionColumn = 150;   // the Plan table's captions; the values share the rest
inline constexpr int kPrintRowGap = 3;
inline constexpr Rgb kPrintRule{128, 128, 128};
inline constexpr std::string_view kPrintNeighboursShown = "shown";
inline constexpr std::string_view kPrintNeighboursHidden = "not shown";

// Handing the plan over (the page): "Share" at the right of the title opens
// the system's share sheet with the link and a line of summary, or, where
// the browser has none, copies the link and says so beside the button.
inline constexpr std::string_view kShareCopied = "Link copied.";
inline constexpr std::string_view kShareNotCopied = "The link could not be copied.";
// The patterns as the summary names them.
inline constexpr std::array<std::string_view, 2> kSummaryPatterns = {"wide", "narrow"};
inline constexpr int kPlanTableTop = 136;
struct Column {
  int left = 0, width = 0;
};
inline constexpr Column kPlanCaptionColumn{12, 138};
inline constexpr std::array<Column, 2> kPlanValueColumns = {{{156, 113}, {275, 113}}};
inline constexpr Column kPlanWholeRow{156, 232};  // one day's use, across both columns
inline constexpr int kPlanHeadingHeight = 18;
inline constexpr int kPlanCaptionLine = 13;  // a line of a caption, in the window's font
inline constexpr int kPlanValueLine = 16;    // a line of a value, in the planner's bold
inline constexpr int kPlanCaptionDrop = 2;   // a caption's first line sits this much lower, on its value's line
inline constexpr int kPlanRowGap = 6;
inline constexpr int kPlanBottomMargin = 8;
// The window with the Plan panel beside it.
inline constexpr int kWindowWidth = kPlanPanel.left + kPlanPanel.width;

// ---- Every control of the window, described once --------------------------------
// Each control: its kind, its panel, its box there, its texts, its font and
// colours, the faces that show it and those whose Tab key stops at it. The
// rows stand in the order the Tab key visits the controls; one that takes no
// keys stands where a screen reader meets it in its panel. Both faces build
// their controls from these rows and find them by name; the result line's
// texts are in kTexts above, the Plan panel's answers are placed by the
// planner.
enum class ControlKind {
  Field,         // a single-line input with its caption above it
  Button,
  RadioGroup,    // a framed group of radio items, the group's caption on its frame
  CheckBox,
  Chart,         // a zoomable chart, titled by its text
  ChartButtons,  // the buttons that zoom the chart before them without a drag: kZoomButtons
  Heading,       // a panel's title
  Message,       // a line hidden until there is something to say
};
enum class PanelName { Inputs, Patterns, Plan };  // Panel1, Panel2 and the Plan panel (Panel3)
enum class Faces { None, Both, Web, Desktop };
constexpr bool OnWeb(Faces faces) { return faces == Faces::Both || faces == Faces::Web; }
constexpr bool OnDesktop(Faces faces) { return faces == Faces::Both || faces == Faces::Desktop; }

struct ControlDesign {
  std::string_view name = {};
  ControlKind kind;
  PanelName panel;
  Rect box = {};                       // within its panel; a field's input, its caption stands above
  std::string_view text = {};          // a field's text at start; a button's, box's, heading's or chart's own
  std::string_view caption = {};       // a field's or a group's caption
  FontRole font = FontRole::Window;    // of a field's caption, a group, a heading
  std::string_view text_colour = {};   // a row of kColours; none: the font role's colour (TextColour)
  std::string_view fill = {};          // a row of kColours behind the caption; none: the panel shows through
  Faces shown = Faces::Both;           // the faces that show it
  Faces stop = Faces::Both;            // where the Tab key stops at it
  std::string_view described_by = {};  // the control whose text describes it: a field's message
  std::string_view desktop_text = {};  // the desktop's text where it differs: a button that opens a dialog
};

inline constexpr std::array<ControlDesign, 19> kControls = {{
    {.name = "AppRate", .kind = ControlKind::Field, .panel = PanelName::Inputs, .box = {464, 24, 161, 19}, .text = "2",
     .caption = "Emitter Application Rate (l/h)", .font = FontRole::FieldCaption},
    {.name = "Duration", .kind = ControlKind::Field, .panel = PanelName::Inputs, .box = {464, 72, 161, 19},
     .text = "5", .caption = "Specify duration of irrigation (h)", .font = FontRole::FieldCaption},
    {.name = "RecalcButton", .kind = ControlKind::Button, .panel = PanelName::Inputs, .box = {688, 24, 161, 25},
     .text = "Recalculate"},
    {.name = "btwL", .kind = ControlKind::Field, .panel = PanelName::Inputs, .box = {208, 24, 161, 19}, .text = "1.5",
     .caption = "Distance between Laterals (m)", .font = FontRole::FieldCaption},
    {.name = "onL", .kind = ControlKind::Field, .panel = PanelName::Inputs, .box = {208, 72, 161, 19}, .text = "0.5",
     .caption = "Emitter Spacing along Laterals (m)", .font = FontRole::FieldCaption, .fill = "teal"},
    {.name = "IniHead", .kind = ControlKind::RadioGroup, .panel = PanelName::Inputs, .box = {8, 8, 193, 129},
     .caption = "Initial soil water conditions", .font = FontRole::Group, .fill = "silver"},
    {.name = "Chart1", .kind = ControlKind::Chart, .panel = PanelName::Patterns, .box = {64, 36, 265, 337},
     .text = "Wide Pattern", .font = FontRole::ChartTitle, .stop = Faces::Web},
    {.name = "Chart1View", .kind = ControlKind::ChartButtons, .panel = PanelName::Patterns, .box = {64, 379, 265, 22},
     .shown = Faces::Web, .stop = Faces::Web},
    {.name = "Chart2", .kind = ControlKind::Chart, .panel = PanelName::Patterns, .box = {432, 36, 265, 337},
     .text = "Narrow Pattern", .font = FontRole::ChartTitle, .stop = Faces::Web},
    {.name = "Chart2View", .kind = ControlKind::ChartButtons, .panel = PanelName::Patterns, .box = {432, 379, 265, 22},
     .shown = Faces::Web, .stop = Faces::Web},
    // The Plan panel: its title (also its name for a screen reader), Share
    // and what it did, Print, the depth to wet and the crop's water use, the
    // neighbours' check box (off at start), and the fields' messages.
    {.name = "PlanTitle", .kind = ControlKind::Heading, .panel = PanelName::Plan, .box = {12, 8, 376, 16},
     .text = "Plan", .font = FontRole::Group, .text_colour = "black", .stop = Faces::None},
    {.name = "Share", .kind = ControlKind::Button, .panel = PanelName::Plan, .box = {232, 4, 75, 25}, .text = "Share",
     .shown = Faces::Web, .stop = Faces::Web},
    {.name = "ShareStatus", .kind = ControlKind::Message, .panel = PanelName::Plan, .box = {60, 8, 168, 16},
     .text_colour = "planMessage", .shown = Faces::Web, .stop = Faces::None},
    {.name = "PrintButton", .kind = ControlKind::Button, .panel = PanelName::Plan, .box = {313, 4, 75, 25},
     .text = "Print", .desktop_text = "Print\u2026"},
    {.name = "Depth", .kind = ControlKind::Field, .panel = PanelName::Plan, .box = {12, 50, 161, 19}, .text = "600",
     .caption = "Depth to wet (mm)", .font = FontRole::Group, .text_colour = "black", .described_by = "DepthMessage"},
    {.name = "CropUse", .kind = ControlKind::Field, .panel = PanelName::Plan, .box = {212, 50, 161, 19}, .text = "6",
     .caption = "Crop water use (mm/day)", .font = FontRole::Group, .text_colour = "black",
     .described_by = "UseMessage"},
    {.name = "Neighbours", .kind = ControlKind::CheckBox, .panel = PanelName::Plan, .box = {12, 76, 376, 20},
     .text = "Show neighbouring emitters"},
    {.name = "DepthMessage", .kind = ControlKind::Message, .panel = PanelName::Plan, .box = {12, 100, 376, 16},
     .text_colour = "planMessage", .stop = Faces::None},
    {.name = "UseMessage", .kind = ControlKind::Message, .panel = PanelName::Plan, .box = {12, 116, 376, 16},
     .text_colour = "planMessage", .stop = Faces::None},
}};

// A control's row by its name, read when the program is compiled: a wrong
// name fails to compile. `Control` reads a name known only as the program
// runs, and throws std::out_of_range for a wrong one.
consteval const ControlDesign& ControlRow(std::string_view name) {
  for (const ControlDesign& row : kControls) {
    if (row.name == name) return row;
  }
  throw "no such control in the design";
}
const ControlDesign& Control(std::string_view name);
// A control's text and caption by its name, as constants: what reads them
// keeps nothing else of the table.
consteval std::string_view ControlText(std::string_view name) { return ControlRow(name).text; }
consteval std::string_view ControlCaption(std::string_view name) { return ControlRow(name).caption; }
// What a screen reader names a control by: a field or a group by its
// caption, a chart's buttons by the chart's title and kZoomButtonsSuffix,
// any other by its text.
std::string AccessibleName(const ControlDesign& control);

// A colour by its role's name in kColours.
constexpr Rgb Colour(std::string_view role) {
  for (const ColourRow& row : kColours) {
    if (row.name == role) return row.colour;
  }
  throw "no such colour in the design";
}

// The colour of a control's text (a field's caption): its own, or its font
// role's; none where the face's own text colour shows.
constexpr const Rgb* ControlTextColour(const ControlDesign& control) {
  if (control.text_colour.empty()) return TextColour(control.font);
  for (const ColourRow& row : kColours) {
    if (row.name == control.text_colour) return &row.colour;
  }
  throw "no such colour in the design";
}

// The first focus: the first of the Tab key's stops.
inline constexpr std::string_view kFirstFocus = kControls.front().name;
static_assert(kControls.front().stop == Faces::Both, "the first focus is a stop of both faces");

// The rows other parts read as constants.
inline constexpr Rect kIniHead = ControlRow("IniHead").box;
inline constexpr Rect kChart1 = ControlRow("Chart1").box;
inline constexpr Rect kChart2 = ControlRow("Chart2").box;
inline constexpr Rect kNeighboursBox = ControlRow("Neighbours").box;
inline constexpr Rect kDepthEdit = ControlRow("Depth").box;
inline constexpr std::string_view kIniHeadCaption = ControlRow("IniHead").caption;
inline constexpr std::string_view kPlanTitle = ControlRow("PlanTitle").text;
inline constexpr std::string_view kDepthCaption = ControlRow("Depth").caption;
inline constexpr std::string_view kDepthDefault = ControlRow("Depth").text;
inline constexpr std::string_view kUseCaption = ControlRow("CropUse").caption;
inline constexpr std::string_view kUseDefault = ControlRow("CropUse").text;
inline constexpr std::string_view kNeighboursCaption = ControlRow("Neighbours").text;
inline constexpr std::string_view kPrintCaption = ControlRow("PrintButton").text;

// The rows of the tables above by the controls' names; a name that is not in
// the design is a fault of the caller and throws std::out_of_range.
const TextDesign& Text(std::string_view name);

// The settings of Chart1 ("Wide Pattern") and Chart2 ("Narrow Pattern"), in
// the design's fonts or the one-column layout's.
chart::ChartSettings Chart1Settings(bool one_column = false);
chart::ChartSettings Chart2Settings(bool one_column = false);

// The charts' figures as they stand until the first calculation has drawn
// the fronts, in axis values: (x0, x1, y0, y1).
inline constexpr std::array<std::array<double, 4>, 2> kInitialShapes = {{{30, 70, -150, 300}, {0, 100, 0, 100}}};

// The place of the n-th of `count` radio items in a group of the given size,
// with h the text height of the group's font; an empty box for an item that
// is not one of `count`.
Rect RadioItemGeometry(int group_width, int group_height, int text_height, int index, int count);

// From a caption's bottom to the top of its input below it.
inline constexpr int kCaptionSpacing = 3;

}  // namespace soakmark::session::design

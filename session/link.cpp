/*
 * Turns a calculation's state into a link fragment and back. WriteLink walks kLinkFields in order.
 * It writes number texts with "." as their separator and other texts behind a "~" mark,
 * percent-encodes both with Encode, then adds the soil condition and the neighbours flag. ReadLink
 * starts from Defaults, splits pairs at "&" and "=", keeps each name's first value and undoes the
 * encoding with Decode.
 */
#include "session/link.h"

#include <array>
#include <utility>

#include "calc/numbers.h"
#include "session/design.h"

namespace soakmark::session {

namespace {

// The names a link gives the fields, in the order it writes them.
struct LinkField {
  std::string_view name;
  // A member pointer, so one table drives both writing and reading; "laterals" maps to btwL and
  // "emitters" to onL.
  std::string FieldTexts::*text;
};
constexpr std::array<LinkField, 6> kLinkFields = {{
    {"rate", &FieldTexts::AppRate},
    {"hours", &FieldTexts::Duration},
    {"laterals", &FieldTexts::btwL},
    {"emitters", &FieldTexts::onL},
    {"depth", &FieldTexts::Depth},
    {"use", &FieldTexts::CropUse},
}};
constexpr std::string_view kCondition = "soil";
constexpr std::array<std::string_view, 3> kConditions = {"moist", "dry", "very-dry"};
constexpr std::string_view kNeighbours = "neighbours";
constexpr std::string_view kYes = "yes", kNo = "no";
// Encode escapes any "~" in the text itself, so a leading "~" in a link can only be this mark.
constexpr char kAsTyped = '~';

FieldTexts Defaults() {
  using design::ControlText;
  return {std::string(ControlText("AppRate")), std::string(ControlText("Duration")),
          std::string(ControlText("onL")),     std::string(ControlText("btwL")),
          std::string(design::kDepthDefault),      std::string(design::kUseDefault)};
}

// Whether the text is written as ParseNumber reads a number, whatever its
// value: only a text of another form fails with "not a valid" value.
bool IsNumberText(std::string_view text, const calc::DecimalSeparator& separator) {
  try {
    calc::ParseNumber(text, separator);
    return true;
  } catch (const calc::CalcError& error) {
    return error.kind() == calc::CalcError::Kind::Overflow;
  }
}

std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // Without the empty check, an empty `from` would match at every position without advancing and
    // the loop would never end.
    if (!from.empty() && text.substr(i, from.size()) == from) {
      out += to;
      i += from.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

void Encode(std::string_view text, std::string& out) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Every other byte, UTF-8 continuation bytes included, becomes "%" and two upper-case hex
    // digits: a space gives "%20" and "~" gives "%7E".
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '.' || c == '-' ||
        c == '_') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" not followed by two hex digits is copied as it is, so "%G1" stays "%G1".
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string WriteLink(const LinkState& state, const calc::DecimalSeparator& separator) {
  std::string out;
  for (const LinkField& field : kLinkFields) {
    const std::string& text = state.texts.*field.text;
    out += field.name;
    out.push_back('=');
    // With a separator whose text is ",", "2,5" is written as "rate=2.5", while "abc" becomes
    // "rate=~abc".
    if (IsNumberText(text, separator)) {
      Encode(Replaced(text, separator.text(), "."), out);
    } else {
      out.push_back(kAsTyped);
      Encode(text, out);
    }
    out.push_back('&');
  }
  const auto condition = static_cast<std::size_t>(state.condition);
  out += kCondition;
  out.push_back('=');
  // Out-of-range values are written as index 0 rather than letting at() throw; this includes
  // negatives, which the cast wraps.
  out += kConditions.at(condition < kConditions.size() ? condition : 0);
  out.push_back('&');
  out += kNeighbours;
  out.push_back('=');
  out += state.neighbours ? kYes : kNo;
  return out;
}

LinkState ReadLink(std::string_view fragment, const calc::DecimalSeparator& separator) {
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  LinkState state{Defaults()};
  std::array<bool, kLinkFields.size()> seen{};
  bool condition_seen = false, neighbours_seen = false;
  while (!fragment.empty()) {
    const std::size_t end = fragment.find('&');
    const std::string_view pair = fragment.substr(0, end);
    // Without another "&" the last pair takes the rest; empty pairs from "&&" or a trailing "&"
    // are skipped for lacking "=".
    fragment.remove_prefix(end == std::string_view::npos ? fragment.size() : end + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = pair.substr(0, equals), value = pair.substr(equals + 1);
    for (std::size_t i = 0; i < kLinkFields.size(); ++i) {
      // exchange returns the old flag, so only the first pair with this name is taken.
      if (name != kLinkFields[i].name || std::exchange(seen[i], true)) continue;
      std::string text = Decode(value);
      if (!text.empty() && text.front() == kAsTyped) {
        text.erase(0, 1);
      } else if (IsNumberText(text, calc::DecimalSeparator())) {
        text = Replaced(text, ".", separator.text());
      }
      state.texts.*kLinkFields[i].text = std::move(text);
    }
    // The value is compared undecoded; an unknown value still uses up the first occurrence and
    // leaves the condition unchanged.
    if (name == kCondition && !std::exchange(condition_seen, true)) {
      for (std::size_t i = 0; i < kConditions.size(); ++i) {
        if (value == kConditions[i]) state.condition = static_cast<int>(i);
      }
    }
    if (name == kNeighbours && !std::exchange(neighbours_seen, true)) state.neighbours = value == kYes;
  }
  return state;
}

}  // namespace soakmark::session

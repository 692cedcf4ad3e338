#include "session/message.h"

#include <cstdint>

namespace soakmark::session {

namespace {

// The length in bytes of the UTF-8 sequence starting at text[i]: 1 for a
// byte that starts no well-formed sequence.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  if (length > text.size() - i) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

char32_t CodePoint(std::string_view text, std::size_t i, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[i + k])); };
  switch (length) {
    case 2:
      return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
      return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
      return byte(0);
  }
}

// White space as Unicode counts it: where a line may break.
bool IsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::size_t CountCharacters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) {
    i += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : SequenceLength(text, i);
  }
  return n;
}

// The byte offset after the first `count` characters.
std::size_t AfterCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (; i < text.size() && count > 0; --count) i += SequenceLength(text, i);
  return i;
}

// Breaks runs without spaces (a pasted number, say) into lines a box can
// wrap; words are left whole.
std::string BreakLongRuns(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / kLongestShownLine + 1);
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const bool ascii = static_cast<unsigned char>(c) < 0x80;
    const std::size_t length = ascii ? 1 : SequenceLength(text, i);
    const bool space = ascii ? c == ' ' || (c >= '\t' && c <= '\r') : IsSpace(CodePoint(text, i, length));
    run = space ? 0 : run + 1;
    if (run > kLongestShownLine) {
      out.push_back('\n');
      run = 1;
    }
    if (ascii) {
      out.push_back(c);
    } else {
      out.append(text.data() + i, length);
    }
    i += length;
  }
  return out;
}

// Upper or lower case of a letter of ASCII or Latin-1; other characters
// keep their case.
char32_t ChangeCase(char32_t c, bool upper) {
  const bool latin1_letter = c >= 0xC0 && c <= 0xFE && c != 0xD7 && c != 0xF7 && c != 0xDF;
  if (upper) {
    if ((c >= 'a' && c <= 'z') || (latin1_letter && c >= 0xE0 && c != 0xFF)) return c - 0x20;
  } else {
    if ((c >= 'A' && c <= 'Z') || (latin1_letter && c <= 0xDE)) return c + 0x20;
  }
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else {  // only Latin-1 letters are ever changed
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string ApplicationTitle(std::string_view program_path) {
  std::string_view name = program_path.substr(program_path.rfind('/') + 1);
  name = name.substr(0, name.find('.'));
  std::string title;
  title.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = SequenceLength(name, i);
    const char32_t c = CodePoint(name, i, length);
    const char32_t changed = c < 0x80 || length == 2 ? ChangeCase(c, i == 0) : c;  // a malformed byte stays
    if (changed != c) {
      AppendUtf8(title, changed);
    } else {
      title.append(name.substr(i, length));
    }
    i += length;
  }
  return title;
}

std::string MessageWithFullStop(std::string_view message) {
  std::string text(message);
  // A UTF-8 text ends in a byte above "." whenever its last character comes
  // after "." in character-code order.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text.push_back('.');
  return text;
}

Message ShapeMessage(std::string_view message) {
  Message m;
  m.text = MessageWithFullStop(message);
  const std::size_t characters = CountCharacters(m.text);
  std::string_view shown = m.text;
  std::string shortened;
  if (characters > kLongestShownMessage) {
    const std::size_t half = kLongestShownMessage / 2;
    const std::string_view text = m.text;
    shortened.append(text.substr(0, AfterCharacters(text, half)))
        .append(" \u2026 ")
        .append(text.substr(AfterCharacters(text, characters - half)));
    shown = shortened;
  }
  m.shown = BreakLongRuns(shown);
  if (m.shown != m.text) m.details = characters > kLongestUnbrokenDetails ? BreakLongRuns(m.text) : m.text;
  return m;
}

}  // namespace soakmark::session

// The program's title and how a message is shaped for its box.
#include "session/message.h"

#include <gtest/gtest.h>

#include <string>

namespace soakmark::session {
namespace {

// The title is the file name up to its first dot, with its first letter upper case and the rest
// lower, letters beyond ASCII included: "my.prog.old.exe" gives "My", and a name that starts with
// a dot, like ".hidden", gives an empty title.
TEST(ApplicationTitle, FollowsTheProgramFileName) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/opt/Apps/MYPROG.EXE", "Myprog"},
      {"my.prog.old.exe", "My"},
      {"/usr/local/bin/soakmark", "Soakmark"},
      {"build/release/app/soakmark", "Soakmark"},
      {"/home/user/.hidden", ""},
      {"/x/ÄPFEL.bin", "Äpfel"},
      {"/x/éCOLE", "École"},
      {"soakMARK", "Soakmark"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ApplicationTitle(c.path), c.title);
  }
}

// Going by the cases, a full stop is added only when the last byte orders after '.': '/', '7',
// ':', '?', ']' and the bytes of "ß" take one, while '!', ')', a quote, ',', '-', a space and '.'
// itself are left as they are, as is an empty message.
TEST(MessageWithFullStop, AppendsAfterCharactersThatComeAfterThePoint) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Invalid floating point operation", "Invalid floating point operation."},
      {"'0.5' is not a valid floating point value", "'0.5' is not a valid floating point value."},
      {"Done.", "Done."},
      {"", ""},
      {"Why?", "Why?."},
      {"Note:", "Note:."},
      {"list]", "list]."},
      {"Number 7", "Number 7."},
      {"Stop!", "Stop!"},
      {"(see above)", "(see above)"},
      {"quoted'", "quoted'"},
      {"a, b,", "a, b,"},
      {"a-", "a-"},
      {"trailing ", "trailing "},
      {"/", "/."},
      {"Grüße", "Grüße."},  // a character beyond ASCII comes after "."
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(MessageWithFullStop(c.message), c.shown);
  }
}

// Joins that many copies of piece; zero times gives an empty string.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Drops every '\n', so a shown text broken into lines can be compared with the unbroken text.
std::string WithoutLineBreaks(std::string text) {
  std::erase(text, '\n');
  return text;
}

// A short message needs no details: shown is text, and text is the message with only its full stop
// added.
TEST(ShapeMessage, ShortMessagesShowWhole) {
  const Message m = ShapeMessage("'abc' is not a valid floating point value");
  EXPECT_EQ(m.text, "'abc' is not a valid floating point value.");
  EXPECT_EQ(m.shown, m.text);
  EXPECT_EQ(m.details, "");
  EXPECT_EQ(ShapeMessage(""), (Message{"", "", ""}));
}

TEST(ShapeMessage, LongRunsAreBrokenAndTheWholeTextKeptAsDetails) {
  // 100 digits without a space: broken after the 80th character.
  const std::string digits = Repeat("1", 100);
  const Message m = ShapeMessage("'" + digits + "' is not a valid floating point value");
  // The quote and 79 digits make the first 80 characters, so the first break sits at byte 80.
  EXPECT_EQ(m.shown.find('\n'), 80u);
  EXPECT_EQ(WithoutLineBreaks(m.shown), m.text);
  EXPECT_EQ(m.details, m.text);
  // Characters, not bytes, are counted: 100 two-byte letters break after 80.
  const Message umlauts = ShapeMessage("'" + Repeat("ä", 100) + "'");
  EXPECT_EQ(umlauts.shown.find('\n'), 1 + 79 * 2u);
  // A no-break space is a space: no line break is needed.
  const std::string spaced = Repeat("1234567890\u00a0", 20);
  EXPECT_EQ(ShapeMessage(spaced).shown, spaced + ".");
}

TEST(ShapeMessage, VeryLongMessagesAreShortenedInTheMiddle) {
  // A thousand sevens make the text long enough to be shortened: only its first and last 200
  // characters show, joined by a spaced ellipsis.
  const std::string text = "'" + Repeat("7", 1000) + "x' is not a valid floating point value";
  const Message m = ShapeMessage(text);
  const std::string shown = WithoutLineBreaks(m.shown);
  EXPECT_EQ(shown, m.text.substr(0, 200) + " \u2026 " + m.text.substr(m.text.size() - 200));
  EXPECT_EQ(m.details, m.text);  // under 100,000 characters: one piece
  // A shortened multi-byte text is cut between characters, never inside one.
  const Message cyrillic = ShapeMessage(Repeat("щ", 1000));
  // The letters end in a byte above '.', so text gains a full stop; its last 200 characters are
  // then 199 letters and the stop, and each letter's two bytes stay together.
  EXPECT_EQ(WithoutLineBreaks(cyrillic.shown), Repeat("щ", 200) + " \u2026 " + Repeat("щ", 199) + ".");
}

TEST(ShapeMessage, HugeDetailsAreBrokenIntoLines) {
  const std::string huge = "'" + Repeat("9", 1'000'000) + "x' is not a valid floating point value";
  const Message m = ShapeMessage(huge);
  // A million digits show shortened to under 1,000 bytes, while details keep every character.
  EXPECT_LT(m.shown.size(), 1000u);
  // Details are broken into 80-character lines as well: the quote and 79 nines come before the
  // first break.
  EXPECT_EQ(m.details.find('\n'), 80u);
  EXPECT_EQ(WithoutLineBreaks(m.details), huge + ".");
}

TEST(ShapeMessage, MalformedBytesAreKeptAndCountedOneEach) {
  // Three bytes that form no UTF-8 character count as one character each; the text ends in 'e', so
  // it takes a full stop, and at this length it shows whole.
  const std::string bytes = "'\xff\xfe\xc3' is not a valid floating point value";
  const Message m = ShapeMessage(bytes);
  EXPECT_EQ(m.text, bytes + ".");
  EXPECT_EQ(m.shown, m.text);
}

}  // namespace
}  // namespace soakmark::session

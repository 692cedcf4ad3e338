// A calculation as a link's fragment: written in one region and read in
// another, and read from any text at all.
#include "session/link.h"

#include <gtest/gtest.h>

#include <string>

namespace soakmark::session {
namespace {

const calc::DecimalSeparator kPoint = calc::DecimalSeparator::FromSetting(".");
const calc::DecimalSeparator kComma = calc::DecimalSeparator::FromSetting(",");
const FieldTexts kDesign{"2", "5", "0.5", "1.5", "600", "6"};

TEST(Link, WritesEveryFieldConditionAndBoxByName) {
  EXPECT_EQ(WriteLink({kDesign, 0, false}, kPoint),
            "rate=2&hours=5&laterals=1.5&emitters=0.5&depth=600&use=6&soil=moist&neighbours=no");
  EXPECT_EQ(WriteLink({kDesign, 2, true}, kPoint).substr(57), "soil=very-dry&neighbours=yes");
}

// A number's text travels with '.' for the writer's separator and its
// characters as typed; any other text travels whole behind a '~'. Each
// case is written in the writer's region and read in the reader's.
TEST(Link, TextsTravelBetweenRegionsAsTyped) {
  const struct {
    const char* typed;
    const calc::DecimalSeparator& writer;
    const char* written;
    const calc::DecimalSeparator& reader;
    const char* read;
  } cases[] = {
      {"0,5", kComma, "0.5", kPoint, "0.5"},
      {"0.5", kPoint, "0.5", kComma, "0,5"},
      {" -1,50e+3 ", kComma, "%20-1.50e%2B3%20", kPoint, " -1.50e+3 "},
      {",", kComma, ".", kPoint, "."},
      {"1e500", kPoint, "1e500", kComma, "1e500"},  // a number's form beyond the range: its message again
      {"1.5", kComma, "~1.5", kPoint, "1.5"},       // not a number where typed: as typed
      {"1,5", kPoint, "~1%2C5", kComma, "1,5"},
      {"abc", kPoint, "~abc", kComma, "abc"},
      {"", kPoint, "~", kComma, ""},
      {"~2", kPoint, "~%7E2", kPoint, "~2"},
      {"<img src=x>&rate=9#", kPoint, "~%3Cimg%20src%3Dx%3E%26rate%3D9%23", kPoint, "<img src=x>&rate=9#"},
      {"2\xC2\xA0l/h \xE2\x80\x94 100%", kPoint, "~2%C2%A0l%2Fh%20%E2%80%94%20100%25", kPoint,
       "2\xC2\xA0l/h \xE2\x80\x94 100%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FieldTexts texts = kDesign;
    texts.AppRate = c.typed;
    const std::string link = WriteLink({texts, 1, true}, c.writer);
    EXPECT_EQ(link.substr(0, link.find('&')), std::string("rate=") + c.written);
    const LinkState read = ReadLink(link, c.reader);
    EXPECT_EQ(read.texts.AppRate, c.read);
    EXPECT_EQ(read.condition, 1);
    EXPECT_TRUE(read.neighbours);
  }
  FieldTexts nul = kDesign;
  nul.Duration = std::string("5\0x", 3);
  EXPECT_EQ(ReadLink(WriteLink({nul, 0, false}, kPoint), kPoint).texts, nul);
}

// What any link holds: a name missing takes its default, an unknown one is
// ignored, a repeated one counts once, and what cannot be read is handed on
// as it stands.
TEST(Link, ReadsAnyFragment) {
  const struct {
    const char* fragment;
    FieldTexts texts;
    int condition;
    bool neighbours;
  } cases[] = {
      {"", kDesign, 0, false},
      {"#", kDesign, 0, false},
      {"#rate=4", {"4", "5", "0.5", "1.5", "600", "6"}, 0, false},
      {"hours=7&emitters=.25&soil=dry", {"2", "7", ".25", "1.5", "600", "6"}, 1, false},
      {"rate=3&rate=9&soil=dry&soil=very-dry&neighbours=yes&neighbours=no", {"3", "5", "0.5", "1.5", "600", "6"}, 1,
       true},
      {"colour=red&RATE=9&rate&=4&&soil=wet&neighbours=1", kDesign, 0, false},
      {"rate=NaN&hours=%zz&depth=%4&use=%41%", {"NaN", "%zz", "0.5", "1.5", "%4", "A%"}, 0, false},
      {"rate=%3Cscript%3E&hours=2%2C5", {"<script>", "2,5", "0.5", "1.5", "600", "6"}, 0, false},
      {"rate=a=b", {"a=b", "5", "0.5", "1.5", "600", "6"}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fragment);
    const LinkState read = ReadLink(c.fragment, kPoint);
    EXPECT_EQ(read.texts, c.texts);
    EXPECT_EQ(read.condition, c.condition);
    EXPECT_EQ(read.neighbours, c.neighbours);
  }
  const std::string megabyte(1 << 20, '7');
  EXPECT_EQ(ReadLink("use=" + megabyte, kComma).texts.CropUse, megabyte);
}

}  // namespace
}  // namespace soakmark::session

// Quoting outside text in messages: cut short, and escaped so that it stays on its line and
// cannot reach the terminal as a control sequence.
#include <gtest/gtest.h>

#include "platform/core/JsonErrors.h"

namespace fletch {
namespace {

TEST(ShortQuote, EscapesWhatCouldForgeALineOrDriveTheTerminal) {
  struct Case {
    std::string text;
    const char* quoted;
  } cases[] = {
      {"Menu", R"("Menu")"},
      {"", R"("")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"one\ntwo\r\tthree", R"("one\ntwo\r\tthree")"},
      {"\x1b[2J", R"("\x1b[2J")"},
      {std::string("a\0b", 3), R"("a\x00b")"},
      {"\x7f", R"("\x7f")"},
      {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8e\xaf",
       "\"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8e\xaf\""},
      {"\xc2\x9b"
       "31m",
       R"("\u009b31m")"},  // the C1 control sequence introducer
      {"\x9b"
       "31m",
       R"("\x9b31m")"},                       // a lone continuation byte
      {"\xc3", R"("\xc3")"},                  // a character cut off
      {"\xc0\xaf", R"("\xc0\xaf")"},          // an overlong slash
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(shortQuote(c.text), c.quoted);
}

TEST(ShortQuote, CutsALongTextAtAWholeCharacterAndGivesItsLength) {
  EXPECT_EQ(shortQuote(std::string(100, 'x'), 5), R"("xxxxx..." (100 bytes))");
  // The cut falls inside the two bytes of "é": the whole character goes.
  EXPECT_EQ(shortQuote("abcd\xc3\xa9z", 5), R"("abcd..." (7 bytes))");
  // The length is counted before escaping; escapes do not count against the limit.
  EXPECT_EQ(shortQuote("\n\n\n\n\n\n", 3), R"("\n\n\n..." (6 bytes))");
}

}  // namespace
}  // namespace fletch

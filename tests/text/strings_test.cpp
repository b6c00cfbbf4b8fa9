#include "text/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Lower, AsciiLettersOnlySoUtf8SurvivesEveryLocale) {
  struct Case {
    std::string in, out;
  } const cases[] = {
      {"", ""},
      {"HTTPS", "https"},
      {"Mixed-Case_09 @[`{", "mixed-case_09 @[`{"},        // neighbours of A-Z and a-z stay
      {"\xC3\x84RGER \xC3\x9C", "\xC3\x84rger \xC3\x9C"},  // "ÄRGER Ü": only the ASCII letters
      {"\xD0\x9F\xD0\xA0", "\xD0\x9F\xD0\xA0"},            // Cyrillic lead and trail bytes kept
      {std::string("A\0B", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(text::lower(c.in), c.out) << c.in;
}

TEST(ReplaceAll, LeftToRightWithoutOverlapsNeverRescanningTheReplacement) {
  struct Case {
    const char *s, *from, *to, *out;
  } const cases[] = {
      {"", "a", "b", ""},
      {"abc", "", "x", "abc"},  // an empty pattern would match everywhere
      {"abc", "d", "x", "abc"},
      {"aaa", "aa", "b", "ba"},  // overlapping matches: the first wins
      {"aaaa", "aa", "b", "bb"},
      {"aa", "a", "aa", "aaaa"},  // the replacement holds the pattern
      {"a\nb\n", "\n", "\r\n", "a\r\nb\r\n"},
      {"x\r\ny", "\r\n", "\n", "x\ny"},
      {"<br><br>", "<br>", "", ""},
      {"caf\xC3\xA9 caf\xC3\xA9", "\xC3\xA9", "e", "cafe cafe"},
  };
  for (const Case& c : cases) EXPECT_EQ(text::replace_all(c.s, c.from, c.to), c.out) << c.s;
}

TEST(EscapeHtml, MarkupAlwaysQuotesAsAsked) {
  using text::Quotes;
  struct Case {
    const char* in;
    Quotes quotes;
    const char* out;
  } const cases[] = {
      {"", Quotes::kBoth, ""},
      {"a & b <i> c", Quotes::kAsIs, "a &amp; b &lt;i&gt; c"},
      {"&amp;", Quotes::kAsIs, "&amp;amp;"},  // an existing reference is text too
      {R"(say "it's")", Quotes::kAsIs, R"(say "it's")"},
      {R"(say "it's")", Quotes::kDouble, "say &quot;it's&quot;"},
      {R"(say "it's")", Quotes::kBoth, "say &quot;it&#39;s&quot;"},
      {"\xE2\x80\x9C<\xE2\x80\x9D", Quotes::kBoth, "\xE2\x80\x9C&lt;\xE2\x80\x9D"},  // “<”
  };
  for (const Case& c : cases) EXPECT_EQ(text::escape_html(c.in, c.quotes), c.out) << c.in;
}

TEST(AppendUtf8, EveryLengthAndTheEdgesBetweenThem) {
  struct Case {
    char32_t c;
    std::string out;
  } const cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xE9, "\xC3\xA9"},
      {0xD800, "\xED\xA0\x80"},  // a lone surrogate is kept, as the account files need
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode: U+FFFD, never a broken lead byte
      {0xFFFFFFFF, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    text::append_utf8(out, c.c);
    EXPECT_EQ(out, "x" + c.out) << std::hex << static_cast<unsigned long>(c.c);
  }
}

// Each byte that starts no well-formed sequence is one U+FFFD; good text around it is untouched.
TEST(WellFormedUtf8, EachBadByteBecomesOneReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  } const cases[] = {
      {"", ""},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"caf\xE9", "caf" + r},                        // Latin-1
      {"\x80x", r + "x"},                            // stray continuation
      {"\xC3", r},                                   // cut short at the end
      {"\xE2\x82x", r + r + "x"},                    // cut short before a letter
      {"\xC0\xAF", r + r},                           // overlong "/"
      {"\xE0\x80\xAF", r + r + r},                   // overlong, three bytes
      {"\xED\xA0\x80", r + r + r},                   // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},           // above U+10FFFF
      {"\xF5\xFF", r + r},                           // never a lead byte
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},              // U+FFFD itself
  };
  for (const Case& c : cases) EXPECT_EQ(text::well_formed_utf8(c.in), c.out) << c.in;
}

}  // namespace

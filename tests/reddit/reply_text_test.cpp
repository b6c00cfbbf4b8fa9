// Reply bodies that are not the JSON the client reads, reduced to the words a person hears.
#include "reddit/reply_text.h"

#include <gtest/gtest.h>

#include "model_walk.h"
#include "olvo_paths.h"

namespace {

// The whole text is compared, so a leftover tag, style rule or doubled blank anywhere in the page
// would fail the test.
TEST(ReadableWords, RedditsRateLimitPageKeepsItsWordsAndNoMarkup) {
  const std::string page =
      olvo_test::read_file(std::string(OLVO_CORPUS_DIR) + "/http__429_html_retry_after.html");
  EXPECT_EQ(reddit::readable_words(page),
            "whoa there, pardner! we're sorry, but you appear to be a bot and we've seen too many "
            "requests from you lately. we enforce a hard speed limit on requests that appear to "
            "come from bots to prevent abuse. if you are not a bot but are spoofing one via your "
            "browser's user agent string: please change your user agent string to avoid seeing "
            "this message again. please wait 4 second(s) and try again. as a reminder to "
            "developers, we recommend that clients make no more than one request every two "
            "seconds to avoid seeing this message.");
}

TEST(ReadableWords, EachKindOfBodyGivesItsWordsOrNone) {
  // A JSON object gives its "message" and a bare JSON string gives itself; other JSON gives
  // nothing. In HTML the title, scripts, styles and comments are left out. The end of a paragraph
  // separates words ("B" and "C's"), while an inline tag adds no blank, so the comma stays against
  // "link". An unfinished tag at the end is dropped, yet "5 < 6 & 7 > 3" is plain text and stays
  // whole.
  struct Case {
    const char* body;
    const char* words;
  } cases[] = {
      {R"({"message": "Too Many Requests", "error": 429})", "Too Many Requests"},
      {R"({"error": 429})", ""},
      {R"(["a", "b"])", ""},
      {R"("slow  down")", "slow down"},
      {"slow down\n  please ", "slow down please"},
      {"", ""},
      {"<html><head><title>T</title></head><body><p>A &amp; B</p><p>C&#39;s &lt;x&gt;</p>"
       "<script>var a = 1;</script><!-- note --></body></html>",
       "A & B C's <x>"},
      {"<p>one <a href=\"/x\">link</a>, <b>bold</b>.</p><br/>two&nbsp;words &#x263A;",
       "one link, bold. two words \u263A"},
      {"5 < 6 & 7 > 3", "5 < 6 & 7 > 3"},
      {"<style>p { color: red }</style>", ""},
      {"<p>cut off <b", "cut off"},
  };
  for (const auto& c : cases) EXPECT_EQ(reddit::readable_words(c.body), c.words) << c.body;
}

TEST(RetryAfter, OnlyAWaitInSecondsCounts) {
  // Blanks around the number are ignored and fractions are kept. An empty value, a negative number
  // and the date form of the header all count as no wait given.
  struct Case {
    const char* header;
    std::optional<double> seconds;
  } cases[] = {{"4", 4.0},           {" 10 ", 10.0},
               {"0.5", 0.5},         {"", std::nullopt},
               {"-1", std::nullopt}, {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt}};
  for (const auto& c : cases) {
    const reddit::ApiError error(reddit::ErrorKind::TooManyRequests, 429, "", "", "",
                                 {{"Retry-After", c.header}});
    EXPECT_EQ(reddit::retry_after(error), c.seconds) << c.header;
  }
  // An error that carries no headers at all answers nullopt too, so callers need not check for the
  // header first.
  EXPECT_EQ(reddit::retry_after(reddit::ApiError(reddit::ErrorKind::TooManyRequests, "")),
            std::nullopt);
}

}  // namespace

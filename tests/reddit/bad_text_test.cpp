// Replies holding strings that are not valid text: every item still reads, each bad part of a
// string as U+FFFD.
#include <gmock/gmock.h>

#include "reddit/document.h"
#include "reddit/error.h"
#include "reddit/inbox.h"
#include "reddit/listing.h"
#include "reddit/standin_fixture.h"

namespace {

using testing::ElementsAre;

// Expected texts below join one F for each bad part, so F + F asserts two separate replacements
// and not one for the whole run.
const std::string F = "\xEF\xBF\xBD";  // U+FFFD

// The argument is pasted between the quotes unescaped, so its backslashes act as JSON escapes and
// its raw bytes reach the parser as they are. An unescaped quote in it would end the string early.
std::string value_of(const std::string& json_string) {
  return reddit::parse_document("{\"s\": \"" + json_string + "\"}")->root["s"].get<std::string>();
}

TEST(BadText, EachBadPartOfAStringBecomesOneReplacementCharacter) {
  struct Case {
    std::string what, in, out;
  };
  // The number of F's follows how far a sequence was valid. E2 82 is a proper start of a
  // three-byte sequence, so both bytes give one F. C0 can start nothing and AF cannot stand alone,
  // so they give two. After ED a byte of A0 is already out of range, so ED A0 80 gives three.
  const std::vector<Case> cases = {
      {"a stray continuation byte", "a\x80z", "a" + F + "z"},
      {"a byte no text holds", "a\xFFz", "a" + F + "z"},
      {"a sequence cut short", "a\xE2\x82z", "a" + F + "z"},
      {"a sequence cut by the string's end", "ab\xF0\x9F\x98", "ab" + F},
      {"an overlong form", "\xC0\xAF", F + F},
      {"a surrogate written in UTF-8", "\xED\xA0\x80", F + F + F},
      {"past U+10FFFF", "\xF4\x90\x80\x80", F + F + F + F},
      {"a title cut inside an emoji pair", R"(cut \ud83d)", "cut " + F},
      {"a high half before a letter", R"(\uD83Dx)", F + "x"},
      {"a low half alone", R"(\ude00 end)", F + " end"},
      {"a high half before a whole pair", R"(\ud83d\ud83d\ude00)", F + "\xF0\x9F\x98\x80"},
      {"halves the wrong way round", R"(\ude00\ud83d)", F + F},
      // What is already text stays as it is.
      {"a whole pair", R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
      {"an escaped backslash before u", R"(\\ud83d)", R"(\ud83d)"},
      {"text in UTF-8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"other escapes", R"(a\"b\\c\u00e9\n)", "a\"b\\c\xC3\xA9\n"},
  };
  for (const auto& c : cases) {
    // Caught inside the loop, so a refused string is reported under its own name and the later
    // cases still run.
    try {
      EXPECT_EQ(value_of(c.in), c.out) << c.what;
    } catch (const reddit::ApiError& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
  // Text that is not JSON is still refused.
  EXPECT_THROW(reddit::parse_document("{\"s\": \"\xFF"), reddit::ApiError);
  // Here the input ends after the lone half, with no closing quote: mending the escape must not
  // make an unfinished document acceptable.
  EXPECT_THROW(reddit::parse_document("{\"s\": \"\\ud83d"), reddit::ApiError);
}

// Long plain stretches are passed over in blocks: a bad part is found wherever it falls in one.
TEST(BadText, ABadPartIsFoundAtEveryPlaceInALongString) {
  for (const std::string bad : {"\xFF", "\xE2\x82", R"(\ud83d)", R"(\ude00)"}) {
    // Twenty neighbouring starting places cover every offset within a block of up to 20 bytes, and
    // the tail of 21 leaves plain text after the bad part.
    for (std::size_t before = 0; before < 20; ++before) {
      const std::string head(before, 'a'), tail(21, 'z');
      EXPECT_EQ(value_of(head + bad + tail), head + F + tail) << before << " bytes before";
      EXPECT_EQ(value_of(head + R"(\\ud83d)" + tail), head + R"(\ud83d)" + tail) << before;
    }
  }
}

using BadTextReplies = olvo_test::StandinTest;

TEST_F(BadTextReplies, APageOfPostsKeepsEveryPost) {
  answer_altered("hot", {{R"("title":"Orca keeps reading the wrong line")",
                          "\"title\":\"Orca keeps \xFF\xFE reading\""},
                         {R"("title":"A new braille display review")",
                          R"("title":"A new braille \ud83d")"}});
  reddit::ListingSource front(*client, "hot");
  std::vector<std::string> titles;
  for (const auto& post : front.next().items) titles.push_back(post.str("title"));
  EXPECT_THAT(titles, testing::UnorderedElementsAre(
                         "Welcome to r/Blind: read the rules", "Orca keeps " + F + F + " reading",
                         "A new braille " + F, "Accessible GUIs in Python?",
                         "A thread with 600 comments"));
}

TEST_F(BadTextReplies, AnInboxPageKeepsEveryMessage) {
  // C3 opens a two-byte sequence, but the next byte is the closing quote. That quote must still
  // end the string and not be swallowed as part of the bad sequence.
  answer_altered("message/unread",
                 {{R"("subject":"Moderation")", "\"subject\":\"Mod\xC3\""},
                  {R"("body":"Good point about wxWidgets.")", R"("body":"Good \udc00 point")"}});
  std::vector<std::string> texts;
  for (const auto& item : reddit::inbox_listing(*client, "unread").next().items)
    texts.push_back(item.str("subject") + " | " + item.str("body"));
  EXPECT_THAT(texts, ElementsAre("Mod" + F + " | Thanks for reporting the spam.",
                                 "comment reply | Good " + F + " point"));
}

}  // namespace

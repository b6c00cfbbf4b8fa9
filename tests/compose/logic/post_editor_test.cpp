// What the post editor shows and checks without a window: the requirement text, the statistics,
// the checks before sending, and the inline media's kinds, anchors and rich text.
#include "compose/logic/post_editor.h"

#include <gmock/gmock.h>

#include "compose/logic/spelling.h"

namespace {

using nlohmann::json;
using compose::Refusal;

// Lengths and counts are taken over whole characters, so UTF-8 test text is converted first:
// "café" has 5 bytes but 4 characters.
std::u32string u(const std::string& s) { return compose::to_u32(s); }

// The order of the lines comes from the function and not from the reply, because a json object
// keeps its keys sorted and forgets the order they were written in.
TEST(RequirementText, ListsGuidelinesLimitsAndStringsInOrder) {
  const json given = {{"guidelines_text", "G"},
                      {"title_text_max_length", 300},
                      {"body_required_strings", {"S"}},
                      {"title_required_strings", json::array()},
                      {"body_blacklisted_strings", nullptr}};
  // The empty list and the null add no line. Each string is followed by a comma and a space, the
  // last one too, hence "S, " before the line break.
  EXPECT_EQ(compose::requirement_text(given),
            "G\nTitle Max length: 300.\nStrings that are required in the body: S, \n");
  EXPECT_TRUE(compose::has_guidelines(given));

  // A limit alone gives text to show but does not count as guidelines. The post editor uses the
  // difference to choose where the focus starts.
  const json only_min = {{"guidelines_text", nullptr}, {"title_text_min_length", 10}};
  EXPECT_EQ(compose::requirement_text(only_min), "Title Min length: 10.\n");
  EXPECT_FALSE(compose::has_guidelines(only_min));

  const json everything = {{"title_text_min_length", 1},
                           {"title_text_max_length", 2},
                           {"body_text_min_length", 3},
                           {"body_text_max_length", 4},
                           {"body_blacklisted_strings", {"a", "b"}},
                           {"body_required_strings", {"c"}},
                           {"title_blacklisted_strings", {"d"}},
                           {"title_required_strings", {"e"}}};
  // Lengths run title then body, each with its minimum first, but the string lists run body then
  // title, each with the blacklisted ones first.
  EXPECT_EQ(compose::requirement_text(everything),
            "Title Min length: 1.\nTitle Max length: 2.\nbody Min length: 3.\nbody Max length: "
            "4.\nStrings that have been blacklisted in the body: a, b, \nStrings that are "
            "required in the body: c, \nStrings that have been blacklisted in the title: d, "
            "\nStrings that are required in the title: e, \n");

  // Reddit's answer for a subreddit without requirements: every value null or empty.
  EXPECT_EQ(compose::requirement_text({{"guidelines_text", nullptr},
                                       {"title_text_min_length", nullptr},
                                       {"body_required_strings", json::array()}}),
            "");
  // A default json is null and not an object, so a missing reply must be accepted too.
  EXPECT_EQ(compose::requirement_text(json()), "");
}

// "Hello world" is 11 characters with one space, so 10 without it. In "one\ttwo\nthree  " the
// letters make 11, the tab and the line break bring it to 13, and the two spaces at the end give
// 15 in all without adding a word.
TEST(Statistics, CountWordsCharactersAndEveryCharacter) {
  EXPECT_EQ(compose::statistics(u("Hello world"), u("a b")),
            "  Subject:\n2 words, 10 characters, 11 characters including spaces.\n  Body:\n"
            "2 words, 2 characters, 3 characters including spaces");
  // Only the space is not a character; tabs and line breaks are, and split words.
  EXPECT_EQ(compose::count(u("one\ttwo\nthree  ")),
            "3 words, 13 characters, 15 characters including spaces");
  EXPECT_EQ(compose::count(u("")), "0 words, 0 characters, 0 characters including spaces");
  // Characters, not bytes.
  EXPECT_EQ(compose::count(u("café über")), "2 words, 8 characters, 9 characters including spaces");
}

// One row of the table below. Requirements left out of a row are not checked, so each row
// exercises just what it names.
struct CheckCase {
  const char* what;
  json requirements;
  std::string subject, body;
  std::optional<std::string> message;  // none: passes
  // Rows about required or forbidden strings leave this at its default, since only a wrong length
  // points to a field to correct.
  Refusal::Focus focus = Refusal::Focus::none;
};

TEST(CheckPost, RefusesTheFirstFailedCheckWithItsMessageAndFocus) {
  using F = Refusal::Focus;
  // Exactly as long as the minimum it is tested with, because a length equal to a limit passes.
  // The 300 and 301 letter subjects show the same for the maximum.
  const std::string ten = "0123456789";
  // Forbidden strings are matched differently in the two fields. In the body the string counts
  // with a space in front of it, so "buy spam now" is refused and "spam\nspam" passes. In the
  // subject it counts anywhere, even inside "axb". The row with several failures breaks three
  // rules at once and expects the subject's length to be reported, so the order of the checks is
  // part of what callers see.
  const CheckCase cases[] = {
      {"short subject", {{"title_text_min_length", 10}}, "012345678", "", 
       "Subject is required to be at least 10 characters.", F::subject},
      {"subject at the minimum", {{"title_text_min_length", 10}}, ten, "", std::nullopt},
      {"long subject", {{"title_text_max_length", 300}}, std::string(301, 'x'), "",
       "Subject is required to be no more than 300 characters.", F::subject},
      {"subject at the maximum", {{"title_text_max_length", 300}}, std::string(300, 'x'), "",
       std::nullopt},
      {"short body", {{"body_text_min_length", 5}}, "s", "abcd",
       "Body is required to be at least 5 characters long.", F::body},
      {"long body", {{"body_text_max_length", 3}}, "s", "abcd",
       "Body is required to be no more than 3 characters long.", F::body},
      {"forbidden body string after a space", {{"body_blacklisted_strings", {"spam"}}}, "s",
       "buy spam now", "spam may be a blacklisted string in the body. You can't use it."},
      {"forbidden body string at the start", {{"body_blacklisted_strings", {"spam"}}}, "s",
       "spam\nspam", std::nullopt},
      {"required body string missing", {{"body_required_strings", {"[S]"}}}, "s", "text",
       "[S] is a required string in the body. You can't post without using it."},
      {"required lists null or empty", {{"body_required_strings", nullptr},
                                        {"title_required_strings", json::array()}},
       "s", "", std::nullopt},
      {"forbidden subject string anywhere", {{"title_blacklisted_strings", {"x"}}}, "axb", "",
       "x is a blacklisted string in the subject. You can't use it."},
      {"required subject string missing", {{"title_required_strings", {"[Q]"}}}, "Why", "",
       "[Q] is a required string in the title. You can't post without using it."},
      {"several failing: the first in order",
       {{"title_required_strings", {"[Q]"}}, {"body_text_min_length", 50},
        {"title_text_min_length", 10}},
       "Why", "", "Subject is required to be at least 10 characters.", F::subject},
      {"lengths count characters", {{"title_text_max_length", 4}}, "café", "", std::nullopt},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto refusal = compose::check_post(c.requirements, u(c.subject), u(c.body));
    // An assertion and not an expectation, since the lines below read both values and may do so
    // only when both are present.
    ASSERT_EQ(refusal.has_value(), c.message.has_value());
    // Rows that should pass end here, having no message or focus to compare.
    if (!refusal) continue;
    EXPECT_EQ(refusal->message, *c.message);
    EXPECT_EQ(refusal->focus, c.focus);
  }
}

TEST(InlineMedia, KindByExtensionInAnyCaseAndTheUploadType) {
  using K = compose::MediaKind;
  // A name without an extension falls back to image. The dot in "dir.v2/picture" belongs to the
  // directory, so only the part after the last slash may be searched for an extension.
  const std::pair<const char*, K> kinds[] = {
      {"/tmp/clip.mp4", K::video},    {"/tmp/clip.MP4", K::video},  {"a/photo.jpeg", K::image},
      {"a/photo.JPG", K::image},      {"noperiod", K::image},       {"song.ogg", K::generic},
      {"song.Mp3", K::generic},       {"x.wav", K::generic},        {"anim.GIF", K::gif},
      {"dir.v2/picture", K::image}};
  for (const auto& [path, kind] : kinds) EXPECT_EQ(compose::media_kind(path), kind) << path;
  // The type follows the extension in any case as well, and jpg has to become image/jpeg, so the
  // extension cannot simply be appended to "image/".
  EXPECT_EQ(compose::mime_type("clip.MP4"), "video/mp4");
  EXPECT_EQ(compose::mime_type("photo.jpg"), "image/jpeg");
  EXPECT_EQ(compose::mime_type("a.png"), "image/png");
  EXPECT_THAT(compose::kMediaWildcard, testing::HasSubstr("*.jpg"));
}

TEST(InlineMedia, AnAnchorTypedWithBracesLosesThemAndMustStandInTheBody) {
  // Braces are taken off only as a pair. A lone "{" has no partner and stays as typed.
  EXPECT_EQ(compose::anchor_of(U"{pic}"), U"pic");
  EXPECT_EQ(compose::anchor_of(U"pic"), U"pic");
  EXPECT_EQ(compose::anchor_of(U"{"), U"{");
  // The anchor is searched for with braces put back around it: "pic" is found as "{pic}", while
  // the bare word in the next check does not place it.
  EXPECT_TRUE(compose::anchor_placed(U"look: {pic} here", compose::anchor_of(U"{pic}")));
  EXPECT_FALSE(compose::anchor_placed(U"look: pic here", compose::anchor_of(U"{pic}")));
  // A cancelled question is the empty anchor: only an empty pair of braces places it.
  EXPECT_FALSE(compose::anchor_placed(U"no braces", U""));
  EXPECT_TRUE(compose::anchor_placed(U"empty {} pair", U""));
}

TEST(InlineMedia, EachAssetStandsWhereItsAnchorStoodAsAParagraphOfItsOwn) {
  // Keyed by the anchor without its braces, as anchor_of returns it. The value holds the kind and
  // the media id that goes into the markdown.
  const std::map<std::string, compose::Asset> assets = {
      {"pic", {compose::MediaKind::image, "A1"}},
      {"clip", {compose::MediaKind::video, "V2"}},
      {"anim", {compose::MediaKind::gif, "G3"}},
      {"song", {compose::MediaKind::generic, "M4"}}};
  // A replaced anchor gets two line breaks on both sides, even at the start or end of the body, so
  // "{anim}{song}" has four between its two assets. Generic media is written with the img tag. In
  // "{ {pic}" the first brace does not close around an anchor, and the search must still find the
  // pair after it.
  const struct {
    const char* body;
    const char* markdown;
  } cases[] = {
      {"First {pic} **words**.", "First \n\n![img](A1 \"\")\n\n **words**."},
      {"{clip}", "\n\n![video](V2 \"\")\n\n"},
      {"[a](b) {anim}{song}", "[a](b) \n\n![gif](G3 \"\")\n\n\n\n![img](M4 \"\")\n\n"},
      // Braces that name no asset, and a brace left open, stay text.
      {"Second {other} and {pic", "Second {other} and {pic"},
      {"{ {pic}", "{ \n\n![img](A1 \"\")\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(compose::media_markdown(c.body, assets), c.markdown) << c.body;
}

}  // namespace

// The model layer and address building: presence, defaults, key order, encoding.
#include <gtest/gtest.h>

#include "reddit/api.h"
#include "reddit/url.h"

namespace {

using reddit::Presence;

// Feeds small literal documents and strings to the model layer and the address helpers and
// compares the results with fixed values. No test needs a server or shares state with another. The
// Thing tests read fields both directly and through a typed wrapper, then change a copy to see
// what the change touches. The remaining tests cover bodies that are empty or not JSON, and the
// encoding and decoding of paths, forms and queries.
TEST(Thing, TellsPresentAbsentAndNullApartAndToleratesWrongTypes) {
  reddit::Thing t(nlohmann::json::parse(R"({"kind": "t3", "data": {
      "id": "abc", "title": "T", "likes": null, "score": 12.9, "saved": "yes",
      "num_comments": 18446744073709551615, "created_utc": 1.5e9}})"));
  struct Case {
    const char* key;
    Presence presence;
  } cases[] = {{"title", Presence::Present}, {"likes", Presence::Null}, {"url", Presence::Absent}};
  for (const auto& c : cases) EXPECT_EQ(t.presence(c.key), c.presence) << c.key;

  reddit::Post p(t);
  EXPECT_EQ(p.fullname(), "t3_abc");
  EXPECT_EQ(p.likes(), std::nullopt);
  // The fraction is cut off, not rounded: 12.9 gives 12.
  EXPECT_EQ(p.score(), 12);            // a float where an integer was expected
  EXPECT_FALSE(p.saved());             // a string where a bool was expected
  // 18446744073709551615 is the largest unsigned 64-bit value. It is held at the signed maximum,
  // since a plain conversion would wrap to -1.
  EXPECT_EQ(p.num_comments(), INT64_MAX);
  EXPECT_EQ(p.url(), "");
  EXPECT_EQ(p.created_utc(), 1.5e9);

  // A local change copies: the original document is untouched.
  reddit::Post voted = p;
  voted.set("likes", true);
  EXPECT_EQ(voted.likes(), std::optional<bool>(true));
  EXPECT_EQ(p.likes(), std::nullopt);
}

TEST(Thing, KeepsTheServicesOrderOfGildings) {
  auto doc = reddit::parse_document(
      R"({"kind": "t1", "data": {"gildings": {"gid_3": 1, "gid_1": 2, "award_9": 4}}})");
  reddit::Thing t(doc, &doc->root);
  std::vector<std::string> keys;
  for (const auto& [k, v] : t.ordered_members("gildings")) keys.push_back(k);
  // Sorted keys would come out as award_9, gid_1, gid_3, so this order can only come from the text
  // itself.
  EXPECT_EQ(keys, (std::vector<std::string>{"gid_3", "gid_1", "award_9"}));

  // The order survives a local change of another field.
  t.set("likes", true);
  keys.clear();
  for (const auto& [k, v] : t.ordered_members("gildings")) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"gid_3", "gid_1", "award_9"}));
}

TEST(Document, EmptyBodyIsNullAndTextThatIsNotJsonIsBadJson) {
  EXPECT_TRUE(reddit::parse_document("")->root.is_null());
  EXPECT_TRUE(reddit::parse_document(" \n")->root.is_null());
  for (const char* bad : {"{", "<html>", "{\"a\": 1} trailing", "[1,]"}) {
    try {
      reddit::parse_document(bad);
      // This does not stop the loop, so the remaining bad texts are still tried.
      ADD_FAILURE() << bad;
    } catch (const reddit::ApiError& e) {
      EXPECT_EQ(e.kind(), reddit::ErrorKind::BadJSON) << bad;
    }
  }
}

TEST(Url, EncodesEachPieceOfOutsideText) {
  struct Case {
    std::string text, component, form;
  } cases[] = {
      {"plain-Text_1.~", "plain-Text_1.~", "plain-Text_1.~"},
      {"a b/c?d=e&f", "a%20b%2Fc%3Fd%3De%26f", "a+b%2Fc%3Fd%3De%26f"},
      {"..", "%2E%2E", "..",},
      {"é*", "%C3%A9%2A", "%C3%A9%2A"},
  };
  for (const auto& c : cases) {
    // A piece that is just ".." has its dots encoded, because a bare ".." in a path means the
    // parent folder. In a form value it has no such meaning and stays as it is.
    EXPECT_EQ(reddit::encode_component(c.text), c.component);
    EXPECT_EQ(reddit::encode_form_value(c.text), c.form);
    EXPECT_EQ(reddit::decode_component(c.component), c.text);
  }
  // A slash inside a piece becomes %2F, so "a/b" stays one segment. The Path built from a whole
  // string keeps its inner slashes and drops only the outer ones.
  EXPECT_EQ(reddit::path("user", "a/b", "saved").encoded(), "user/a%2Fb/saved");
  EXPECT_EQ(reddit::Path("/api/v1/me/").encoded(), "api/v1/me");
  EXPECT_EQ(reddit::path_of_url("https://oauth.reddit.com/r/x/comments/ab/t/.json?x=1"),
            "r/x/comments/ab/t/.json");
  EXPECT_EQ(reddit::path_of_url("javascript:alert(1)"), "");
  EXPECT_EQ(reddit::decode_query("a=1&b=x+y%21"),
            (reddit::Params{{"a", "1"}, {"b", "x y!"}}));
}

}  // namespace

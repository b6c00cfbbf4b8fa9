// The search dialog's query: each kind with its prefix, the filters' suffixes in their order,
// the flair rows, and the cycling of the filter rows.
#include "listings/logic/search_query.h"

#include <gtest/gtest.h>

namespace {

using listings::next_filter;
using listings::search_query;
using listings::SearchChoice;

TEST(SearchQuery, KindsTextAndFiltersMakeTheQuery) {
  struct Case {
    const char* kind;
    const char* text;
    const char* nsfw;
    const char* self;
    const char* query;
  };
  const Case cases[] = {
      {"Search Text", "cats", "NSFW: Any", "Text posts: Any", "cats"},
      {"Search Authors", "alice", "NSFW: Only SFW", "Text posts: Any", "author:alice AND nsfw:no"},
      {"Search post titles", "braille", "NSFW: Only NSFW",
       "Text posts: No posts that are external links only.",
       "title:braille AND nsfw:yes AND self:yes"},
      {"Search post body", "orca", "NSFW: Any",
       "Text posts: Only posts that contain external links.", "selftext:orca AND self:no"},
      // A flair row ignores the text; the filters still narrow it.
      {"Meta", "", "NSFW: Any", "Text posts: Only posts that contain external links.",
       "flair:\"Meta\" AND self:no"},
      {"Discussion", "typed anyway", "NSFW: Any", "Text posts: Any", "flair:\"Discussion\""},
      // A quote inside the flair stays inside the one flair term.
      {"Say \"hi\"", "", "NSFW: Any", "Text posts: Any", "flair:\"Say \\\"hi\\\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const auto made = search_query(SearchChoice{c.kind, c.text, {c.nsfw, c.self}});
    EXPECT_FALSE(made.refused);
    EXPECT_EQ(made.query, c.query);
    EXPECT_EQ(made.text_ignored, std::string(c.kind) == "Discussion");
  }
}

TEST(SearchQuery, TheFourTextKindsRefuseAnEmptyText) {
  for (auto kind : listings::kSearchKinds) {
    SCOPED_TRACE(kind);
    const auto made = search_query(SearchChoice{std::string(kind), ""});
    EXPECT_TRUE(made.refused);
    EXPECT_EQ(made.query, "");
  }
}

TEST(SearchQuery, FilterRowsCycleThroughTheirThreeValues) {
  std::string nsfw = "NSFW: Any";
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) seen.push_back(nsfw = next_filter(0, nsfw));
  EXPECT_EQ(seen, (std::vector<std::string>{"NSFW: Only NSFW", "NSFW: Only SFW", "NSFW: Any"}));
  std::string self = "Text posts: Any";
  seen.clear();
  for (int i = 0; i < 3; ++i) seen.push_back(self = next_filter(1, self));
  EXPECT_EQ(seen, (std::vector<std::string>{"Text posts: No posts that are external links only.",
                                            "Text posts: Only posts that contain external links.",
                                            "Text posts: Any"}));
}

}  // namespace

// Expanding links to a social network's posts with a fake fetcher: what is replaced, what id is
// asked for, how often, and what a failure leaves.
#include "services/logic/post_links.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace {

using services::LinkedPost;
using testing::ElementsAreArray;

// Built by the code under test, while the cases below write the address out in full, so a change
// in the prefix's form makes them fail.
const std::string kPrefix = services::post_link_prefix("twitter.com");

// Posts by id; an id it does not know fails.
struct FakeFetcher {
  std::map<std::string, LinkedPost> posts;
  // Ids in the order of the calls, repeats included, so a test can see both the order and the
  // number of fetches.
  std::vector<std::string> asked;
  // The returned function holds a pointer to this object and writes to it, so the fake must
  // outlive it and stay where it is.
  services::PostFetch fetch() {
    return [this](const std::string& id) -> std::optional<LinkedPost> {
      // Recorded before the lookup, so an id that fails is listed too; the failing test relies on
      // this to see "404".
      asked.push_back(id);
      auto it = posts.find(id);
      if (it == posts.end()) return std::nullopt;
      return it->second;
    };
  }
};

// The tail is what follows the prefix, up to the next link, blank or line break, and keeps its
// query. The id is the tail's last path segment without the query, so "ann/status/17/photo/1?s=20"
// gives "1", not "17".
TEST(PostLinks, ALinkIsCutAtTheNextLinkABlankOrALineBreak) {
  struct Case {
    const char* text;
    const char* tail;
    const char* id;
  } const cases[] = {
      {"see https://twitter.com/ann/status/17 now", "ann/status/17", "17"},
      {"https://twitter.com/ann/status/17?s=20&t=x", "ann/status/17?s=20&t=x", "17"},
      {"a https://twitter.com/ann/status/17\nnext line", "ann/status/17", "17"},
      {"https://twitter.com/ann/status/17https://twitter.com/bo", "ann/status/17", "17"},
      {"profile: https://twitter.com/ann", "ann", "ann"},
      {"https://twitter.com/ann/status/17/photo/1?s=20", "ann/status/17/photo/1?s=20", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const services::PostLink link = services::find_post_link(c.text, kPrefix);
    EXPECT_EQ(link.tail, c.tail);
    EXPECT_EQ(link.full, kPrefix + c.tail);
    EXPECT_EQ(link.id, c.id);
  }
  // The prefix is matched with its scheme, so an http link is no post link; a position of npos is
  // how the search reports that.
  EXPECT_EQ(services::find_post_link("http://twitter.com/ann", kPrefix).at, std::string::npos);
}

// Fetched text is searched again: "see" with post 2's link first becomes "see bo: about" with post
// 17's link, then "see bo: about ann: hello". An id already fetched is not asked for again, which
// is why the post linking itself ends after one fetch with its inner link kept. A link must be
// replaced as a whole: putting post 1's text wherever its link's characters occur would turn the
// link to 17 into "ann: first7".
TEST(PostLinks, EachLinkIsReplacedByItsPostsAuthorAndText) {
  struct Case {
    const char* what;
    std::string text;
    std::string expanded;
    std::vector<std::string> asked;
  } const cases[] = {
      {"no link", "nothing to see", "nothing to see", {}},
      {"another host",
       "https://example.com/ann/status/17",
       "https://example.com/ann/status/17",
       {}},
      {"two of one link, one fetch",
       "A https://twitter.com/ann/status/17 B https://twitter.com/ann/status/17",
       "A ann: hello B ann: hello",
       {"17"}},
      {"with a query", "x https://twitter.com/ann/status/17?s=20 y", "x ann: hello y", {"17"}},
      {"up to a line break", "x https://twitter.com/ann/status/17\ny", "x ann: hello\ny", {"17"}},
      {"a profile", "by https://twitter.com/ann", "by ann: my profile", {"ann"}},
      {"a longer id is another post",
       "https://twitter.com/ann/status/1 https://twitter.com/ann/status/17",
       "ann: first ann: hello",
       {"1", "17"}},
      {"a fetched text linking a further post",
       "see https://twitter.com/bo/status/2",
       "see bo: about ann: hello",
       {"2", "17"}},
      {"a post linking itself",
       "see https://twitter.com/cy/status/3",
       "see cy: me https://twitter.com/cy/status/3",
       {"3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fake for each case, so the ids asked for in one case don't count in the next.
    FakeFetcher f;
    f.posts = {{"17", {"ann", "hello"}},
               {"1", {"ann", "first"}},
               {"ann", {"ann", "my profile"}},
               {"2", {"bo", "about https://twitter.com/ann/status/17"}},
               {"3", {"cy", "me https://twitter.com/cy/status/3"}}};
    EXPECT_EQ(services::expand_post_links(c.text, kPrefix, f.fetch()), c.expanded);
    // Compares order as well as content: the outer post's id comes before that of the post its
    // text links.
    EXPECT_THAT(f.asked, ElementsAreArray(c.asked));
  }
}

TEST(PostLinks, AFailingFetchLeavesTheWholeTextAsItWas) {
  FakeFetcher f;
  // Post 2 is known but the post it links is not, so the failure comes only in the second pass.
  f.posts = {{"2", {"bo", "about https://twitter.com/gone/status/404"}}};
  // The first pass succeeded; the failure of the second discards it too.
  EXPECT_EQ(services::expand_post_links("see https://twitter.com/bo/status/2", kPrefix, f.fetch()),
            std::nullopt);
  EXPECT_THAT(f.asked, ElementsAreArray({"2", "404"}));
}

TEST(PostLinks, AChainOfPostsStopsAfterTheLastFetchAllowed) {
  // Post n links post n + 1, for ever.
  int fetches = 0;
  // Each answer carries a new id, so remembering fetched ids can't end this chain; only the limit
  // on fetches does.
  auto chain = [&](const std::string& id) -> std::optional<LinkedPost> {
    ++fetches;
    return LinkedPost{"u",
                      "next https://twitter.com/u/status/" + std::to_string(std::stoi(id) + 1)};
  };
  const auto expanded =
      services::expand_post_links("https://twitter.com/u/status/1", kPrefix, chain);
  ASSERT_TRUE(expanded);
  // Ids start at 1, so a limit of 20 fetches posts 1 to 20 and leaves the link to 21. The number
  // in the expectation below must move with the limit.
  EXPECT_EQ(fetches, services::kMaxPostFetches);
  // The link of the post not fetched stays.
  EXPECT_THAT(*expanded, testing::EndsWith("next https://twitter.com/u/status/21"));
}

}  // namespace

// The wiki operations against the stand-in: a page is fetched once and only when read, its
// name's slashes become path segments, and the page listing gives names in Reddit's order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "reddit/api.h"
#include "reddit/error.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;
using testing::ElementsAre;
using testing::HasSubstr;

// The name is split at its slashes and empty pieces are dropped, so "/x//y/" gives x/y. Each piece
// is then encoded: the ? in "c?d" becomes %3F and does not begin a query, and ".." becomes %2E%2E,
// so a name cannot climb out of the wiki's path.
TEST(WikiPagePath, EachPieceOfTheNameIsOneEncodedSegment) {
  struct Case {
    const char* page;
    const char* path;
  } cases[] = {
      {"index", "r/Blind/wiki/index"},
      {"tools/screen_readers", "r/Blind/wiki/tools/screen_readers"},
      {"a b/c?d", "r/Blind/wiki/a%20b/c%3Fd"},
      {"/x//y/", "r/Blind/wiki/x/y"},
      {"../../api/v1/me", "r/Blind/wiki/%2E%2E/%2E%2E/api/v1/me"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reddit::wiki_page_path("Blind", c.page).encoded(), c.path) << c.page;
}

TEST_F(StandinTest, AWikiPageIsFetchedOnceWhenFirstRead) {
  // Leaves the fixture's `client` null; the pages below share ownership of it.
  std::shared_ptr<reddit::Client> shared = std::move(client);
  reddit::LazyWikiPage page(shared, "Blind", "tools/screen_readers");
  EXPECT_TRUE(server->requests_to("GET", "r/Blind/wiki/tools/screen_readers").empty());
  EXPECT_THAT(page.content_html(), HasSubstr("Orca, NVDA and JAWS."));
  EXPECT_EQ(page.content_md(), "Orca, NVDA and JAWS.");
  auto asked = server->requests_to("GET", "r/Blind/wiki/tools/screen_readers");
  // Both forms of the text were read above, and one request served them.
  ASSERT_EQ(asked.size(), 1u);
  // Asks Reddit to leave &, < and > in its JSON text as they are instead of as HTML entities.
  EXPECT_EQ(asked[0].query_value("raw_json"), "1");

  reddit::LazyWikiPage missing(shared, "python", "index");
  try {
    missing.fetch();
    // Reached if fetch() returns. The try block stands in for EXPECT_THROW because the error's
    // kind is checked too.
    ADD_FAILURE() << "r/python has no wiki";
  } catch (const reddit::ApiError& e) {
    EXPECT_EQ(e.kind(), reddit::ErrorKind::NotFound);
  }
  // A failed fetch does not mark the page as read.
  EXPECT_FALSE(missing.fetched());
}

TEST_F(StandinTest, ThePageListingNamesThePagesInRedditsOrder) {
  EXPECT_THAT(reddit::wiki_pages(*client, "Blind"),
              ElementsAre("index", "faq", "tools/screen_readers"));
  // A subreddit without a wiki gives an empty list here, while reading one of its pages throws, as
  // the test above shows. A malformed reply, below, throws here as well.
  EXPECT_TRUE(reddit::wiki_pages(*client, "python").empty());
  EXPECT_TRUE(reddit::subreddit_about(*client, "Blind").boolean("wiki_enabled"));
  EXPECT_TRUE(reddit::subreddit_about(*client, "olvo4reddit").user_is_moderator().value_or(false));
  server->fail("GET", "r/Blind/wiki/pages", {.bad_json = true});
  EXPECT_THROW(reddit::wiki_pages(*client, "Blind"), reddit::ApiError);
}

}  // namespace

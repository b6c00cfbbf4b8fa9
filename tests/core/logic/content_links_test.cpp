// Where links found in rendered texts lead: a wiki page, a post, or the browser.
#include "core/logic/content_links.h"

#include <gmock/gmock.h>

namespace {

// The site root that relative links belong to and whose host the absolute links are compared with.
constexpr std::string_view kRoot = "https://www.reddit.com";

// One link is put to three separate functions, and their answers need not agree: a comments path
// on another site is no Reddit post, yet its path still yields an id.
struct Case {
  const char* link;
  const char* wiki;  // "sub|page", or null for no wiki link
  bool post;
  const char* id;  // what the link's path names as a post id, or null
};

// A wiki link without a subreddit has an empty left part, a missing page becomes "index", and
// query and fragment are dropped. "COMMENTS" in capitals counts as a post link but gives no id,
// since the id search minds letter case. "wiki/faq" has neither a host nor a leading slash, so it
// leads nowhere.
const Case kCases[] = {
    {"/r/example/wiki/rules/posting", "example|rules/posting", false, nullptr},
    {"/r/example/wiki/", "example|index", false, nullptr},
    {"/r/example/wiki", "example|index", false, nullptr},
    {"/wiki/faq", "|faq", false, nullptr},
    {"https://www.reddit.com/r/Blind/wiki/index?v=2#top", "Blind|index", false, nullptr},
    {"https://old.reddit.com/r/Blind/wiki/faq", "Blind|faq", false, nullptr},
    {"//np.reddit.com/r/Blind/wiki/faq", "Blind|faq", false, nullptr},
    // The wiki test comes first.
    {"/r/example/wiki/comments", "example|comments", false, nullptr},
    // Other sites keep their own wikis and comment pages.
    {"https://en.wikipedia.org/wiki/Screen_reader", nullptr, false, nullptr},
    {"https://notreddit.com/r/x/wiki/faq", nullptr, false, nullptr},
    {"https://www.reddit.com.evil.test/r/x/comments/abc/t", nullptr, false, "abc"},
    {"https://example.com/blog/comments/12", nullptr, false, "12"},
    {"https://example.com/s/xyz", nullptr, false, "xyz"},
    {"/r/Blind/comments/p2orca/x", nullptr, true, "p2orca"},
    {"https://www.reddit.com/r/Blind/comments/p2orca/x/?context=3", nullptr, true, "p2orca"},
    {"https://REDDIT.com/r/Blind/comments/p2orca", nullptr, true, "p2orca"},
    {"/r/example/COMMENTS/abc", nullptr, true, nullptr},
    {"/r/Blind/s/Code", nullptr, true, "Code"},
    {"https://redd.it/p2orca", nullptr, true, "p2orca"},
    {"https://redd.it/p2orca?utm=x", nullptr, true, "p2orca"},
    {"/u/someone", nullptr, false, nullptr},
    {"#fragment", nullptr, false, nullptr},
    {"mailto:someone@example.com", nullptr, false, nullptr},
    {"javascript:x", nullptr, false, nullptr},
    {"wiki/faq", nullptr, false, nullptr},
};

TEST(ContentLinks, EachLinkLeadsWhereItsHostAndPathSay) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.link);
    auto wiki = post::parse_wiki_link(c.link, kRoot);
    if (c.wiki) {
      ASSERT_TRUE(wiki);
      // The pair is joined with a bar to match the table's form, for example "Blind" and "faq" to
      // "Blind|faq".
      EXPECT_EQ(wiki->first + "|" + wiki->second, c.wiki);
    } else {
      EXPECT_FALSE(wiki);
    }
    EXPECT_EQ(post::is_reddit_post_link(c.link, kRoot), c.post);
    auto id = post::linked_post_id(c.link);
    // Both sides use "(none)" for a missing id, so an empty optional and a null table entry
    // compare equal.
    EXPECT_EQ(id.value_or("(none)"), c.id ? c.id : "(none)");
  }
}

TEST(ContentLinks, TheSitesHostComesFromTheConfiguredRoot) {
  const std::string_view local = "http://127.0.0.1:8123";
  // The ports differ, 9 against 8123, and the link still counts: the host alone is compared.
  EXPECT_TRUE(post::is_reddit_post_link("http://127.0.0.1:9/r/a/comments/b", local));
  EXPECT_FALSE(post::is_reddit_post_link("https://www.reddit.com/r/a/comments/b", local));
  // The short-link host is always the site's.
  EXPECT_TRUE(post::is_reddit_post_link("https://redd.it/b", local));
  // User name, port and letter case are set aside before the host is compared.
  EXPECT_TRUE(post::is_reddit_link("https://user@WWW.Reddit.com:443/r/x", kRoot));
}

// A share link needs both the subreddit and the code: "/r/Blind/s" lacks the code and "/s/Code"
// lacks the subreddit. For mail links the scheme decides, with leading blanks and letter case
// ignored; "mailto" inside a host name does not count.
TEST(ContentLinks, ShareAndMailLinksAreKnownByTheirShape) {
  auto share = post::share_link("https://www.reddit.com/r/Blind/s/Code1?x=1");
  ASSERT_TRUE(share);
  EXPECT_EQ(share->first, "Blind");
  EXPECT_EQ(share->second, "Code1");
  EXPECT_FALSE(post::share_link("/r/Blind/s"));
  EXPECT_FALSE(post::share_link("/s/Code"));
  EXPECT_TRUE(post::is_mail_link(" MailTo:a@b.c"));
  EXPECT_FALSE(post::is_mail_link("https://mailto.example"));
}

}  // namespace

// A wiki page's administration against the stand-in: its revisions and one revision's text, a
// revert, the page's settings with the listing switch, and its editors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "olvo_paths.h"
#include "reddit/api.h"
#include "reddit/error.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;
using testing::ElementsAre;
using testing::IsEmpty;

// Reads the file whole, white space included. A file that cannot be opened gives an empty string
// and no error, so a wrong name shows up later, when the reply is parsed.
std::string corpus(const std::string& name) {
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/" + name);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(StandinTest, RevisionsComeNewestFirstAndEachOneReadsAsItWas) {
  const auto revisions = reddit::wiki_revisions(*client, "olvo4reddit", "faq");
  auto asked = server->requests_to("GET", "r/olvo4reddit/wiki/revisions/faq");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("limit"), "100");
  ASSERT_EQ(revisions.size(), 3u);
  EXPECT_EQ(revisions[0].str("reason"), "tidy");
  // A revision can lack an author or a reason; callers have to ask is_null before they read
  // either.
  EXPECT_TRUE(revisions[0].is_null("author"));
  EXPECT_EQ(revisions[1].str("reason"), "fix");
  // The author is an object of its own with the name inside it, not a plain string.
  EXPECT_EQ(revisions[1].child("author").str("name"), "friendly_fern");
  EXPECT_TRUE(revisions[2].is_null("reason"));
  // The last entry is the oldest. Its id is the one read and reverted to below.
  EXPECT_EQ(revisions[2].number("timestamp"), 1690000000);

  // The lazy page takes a shared client while the fixture holds it in a unique_ptr. After the move
  // the fixture's `client` is null, so the rest of the test has to go through `shared`.
  std::shared_ptr<reddit::Client> shared = std::move(client);
  reddit::LazyWikiPage first(shared, "olvo4reddit", "faq", revisions[2].id());
  EXPECT_EQ(first.content_md(), "Questions.");
  asked = server->requests_to("GET", "r/olvo4reddit/wiki/faq");
  ASSERT_EQ(asked.size(), 1u);
  // An old revision is read from the page's usual path, with its id in the `v` parameter.
  EXPECT_EQ(asked[0].query_value("v"), revisions[2].id());

  // A revert brings that text back; an edit adds a revision on top.
  reddit::wiki_revert(*shared, "olvo4reddit", "faq", revisions[2].id());
  auto sent = server->requests_to("POST", "r/olvo4reddit/api/wiki/revert");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("page"), "faq");
  EXPECT_EQ(sent[0].form_value("revision"), revisions[2].id());
  // A new object is needed here: `first` already holds its text and names a fixed revision, so it
  // would not show what the revert did to the current page.
  EXPECT_EQ(reddit::LazyWikiPage(shared, "olvo4reddit", "faq").content_md(), "Questions.");
  reddit::wiki_edit(*shared, "olvo4reddit", "faq", "New.", "");
  EXPECT_EQ(reddit::wiki_revisions(*shared, "olvo4reddit", "faq").size(), 4u);
  EXPECT_THROW(reddit::wiki_revert(*shared, "olvo4reddit", "faq", "rev-none"), reddit::ApiError);
}

TEST_F(StandinTest, AtMostAHundredRevisionsAreListedInOneRequest) {
  // Each edit adds a revision, so 101 of them are one more than a single request can list.
  for (int i = 0; i < 101; ++i)
    reddit::wiki_edit(*client, "olvo4reddit", "keys", "v" + std::to_string(i), "");
  const auto revisions = reddit::wiki_revisions(*client, "olvo4reddit", "keys");
  EXPECT_EQ(revisions.size(), 100u);
  // The remaining revisions are not asked for with a second request.
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/wiki/revisions/keys").size(), 1u);
}

TEST_F(StandinTest, RedditsRevisionListingsReadWithTheirGoneAuthors) {
  server->fail("GET", "r/Blind/wiki/revisions/index",
               {.status = 200, .body = corpus("wiki__revisions_author_deleted.json")});
  const auto revisions = reddit::wiki_revisions(*client, "Blind", "index");
  // Guards the indexes up to 4 used below.
  ASSERT_GE(revisions.size(), 5u);
  EXPECT_EQ(revisions[0].child("author").str("name"), "kjoneslol");
  EXPECT_TRUE(revisions[3].is_null("author"));
  EXPECT_EQ(revisions[4].str("reason"), "Be bold!");
  // Setting the same path again replaces the earlier reply.
  server->fail("GET", "r/Blind/wiki/revisions/index",
               {.status = 200, .body = corpus("wiki__revisions_page.json")});
  EXPECT_FALSE(reddit::wiki_revisions(*client, "Blind", "index").empty());
}

TEST_F(StandinTest, TheListingSwitchKeepsThePermissionLevelAndEditorsComeAndGo) {
  reddit::WikiPageSettings settings = reddit::wiki_settings(*client, "olvo4reddit", "faq");
  EXPECT_TRUE(settings.listed());
  EXPECT_EQ(settings.permlevel(), 1);
  EXPECT_THAT(settings.editor_names(), ElementsAre("quiet_heron"));

  // The request carries both the switch and the permission level, so whoever changes one has to
  // read the other first and hand it back, as is done here with the 1 read above.
  reddit::update_wiki_settings(*client, "olvo4reddit", "faq", false, settings.permlevel());
  auto sent = server->requests_to("POST", "r/olvo4reddit/wiki/settings/faq");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("listed"), "false");
  EXPECT_EQ(sent[0].form_value("permlevel"), "1");
  // Read again from the server, because the object in hand still holds the values from before the
  // change.
  settings = reddit::wiki_settings(*client, "olvo4reddit", "faq");
  EXPECT_FALSE(settings.listed());
  EXPECT_EQ(settings.permlevel(), 1);

  // The last argument chooses the route: true goes to "add", false to "del".
  reddit::wiki_allow_editor(*client, "olvo4reddit", "faq", "bob", true);
  sent = server->requests_to("POST", "r/olvo4reddit/api/wiki/alloweditor/add");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("page"), "faq");
  EXPECT_EQ(sent[0].form_value("username"), "bob");
  EXPECT_THAT(reddit::wiki_settings(*client, "olvo4reddit", "faq").editor_names(),
              ElementsAre("quiet_heron", "bob"));
  reddit::wiki_allow_editor(*client, "olvo4reddit", "faq", "quiet_heron", false);
  EXPECT_EQ(server->requests_to("POST", "r/olvo4reddit/api/wiki/alloweditor/del").size(), 1u);
  EXPECT_THAT(reddit::wiki_settings(*client, "olvo4reddit", "faq").editor_names(),
              ElementsAre("bob"));

  // A page without settings of its own: listed, no editors. Not a moderator: refused.
  settings = reddit::wiki_settings(*client, "olvo4reddit", "keys");
  EXPECT_TRUE(settings.listed());
  EXPECT_THAT(settings.editor_names(), IsEmpty());
  EXPECT_THROW(reddit::wiki_settings(*client, "Blind", "faq"), reddit::ApiError);
  // "[1]" is valid JSON and the status is 200, but it is an array where an object is needed, and
  // that counts as an error too.
  server->fail("GET", "r/olvo4reddit/wiki/settings/faq", {.status = 200, .body = "[1]"});
  EXPECT_THROW(reddit::wiki_settings(*client, "olvo4reddit", "faq"), reddit::ApiError);
}

}  // namespace

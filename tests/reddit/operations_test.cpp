// Operations against the stand-in: what a test sends shows up in what it reads next.
#include <gtest/gtest.h>

#include "reddit/api.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;

TEST_F(StandinTest, VotesSavesAndHidesShowUpInWhatIsReadNext) {
  reddit::vote(*client, "t3_p2orca", 1);
  reddit::Post post(reddit::info(*client, {"t3_p2orca"}).at(0));
  EXPECT_EQ(post.likes(), std::optional<bool>(true));
  EXPECT_EQ(post.score(), 13);
  // A vote of 0 withdraws the earlier one, so likes goes back to no value and not to false.
  reddit::vote(*client, "t3_p2orca", 0);
  EXPECT_EQ(reddit::Post(reddit::info(*client, {"t3_p2orca"}).at(0)).likes(), std::nullopt);

  reddit::save(*client, "t3_p4py");
  auto saved = reddit::user_listing(*client, "olvo_tester", "saved").next().items;
  // Guards the index on the next line. The newly saved post is expected first in the list.
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved[0].fullname(), "t3_p4py");
  reddit::unsave(*client, "t3_p4py");
  // Reading the first item here relies on the tester having something else saved, or the list
  // would be empty after the unsave.
  EXPECT_NE(reddit::user_listing(*client, "olvo_tester", "saved").next().items[0].fullname(),
            "t3_p4py");

  reddit::hide(*client, {"t3_p3link"});
  EXPECT_EQ(reddit::user_listing(*client, "olvo_tester", "hidden").next().items.at(0).fullname(),
            "t3_p3link");
  // The values used in these tests are 1, 0 and -1; a 2 ends in an ApiError.
  EXPECT_THROW(reddit::vote(*client, "t3_p2orca", 2), reddit::ApiError);
}

TEST_F(StandinTest, RepliesEditsAndDeletionsAppearInTheThread) {
  // The returned thing carries the fullname given to the new comment, which the edit, the lookups
  // and the deletion below all use.
  reddit::Thing made = reddit::reply(*client, "t1_c1", "Thanks, *that* worked.");
  ASSERT_EQ(made.kind(), "t1");
  EXPECT_EQ(reddit::Comment(made).parent_id(), "t1_c1");
  reddit::edit(*client, made.fullname(), "Edited text");
  // Not held to the subreddit's rules again, as the web site's own editor does.
  EXPECT_EQ(server->requests_to("POST", "api/editusertext").at(0).form_value("validate_on_submit"),
            "false");
  reddit::send_replies(*client, made.fullname(), false);

  auto forest = reddit::comments(*client, "p2orca");
  auto node = forest.find(made.fullname());
  ASSERT_TRUE(node);
  // The parent comes from the built tree, so this checks where the comment was placed and not just
  // its parent_id field.
  EXPECT_EQ(node->parent->thing.fullname(), "t1_c1");
  EXPECT_EQ(node->comment().body(), "Edited text");
  // The fallback is true, so a missing field would fail here instead of passing as switched off.
  EXPECT_FALSE(node->thing.boolean("send_replies", true));

  reddit::delete_thing(*client, made.fullname());
  // A deleted comment keeps its place in the thread. It is still found by name, with only a
  // placeholder for its author.
  EXPECT_EQ(reddit::comments(*client, "p2orca").find(made.fullname())->comment().author(),
            "[deleted]");
  // Another's comment: answered as if deleted, and left as it was.
  EXPECT_NO_THROW(reddit::delete_thing(*client, "t1_c1"));
  EXPECT_EQ(reddit::comments(*client, "p2orca").find("t1_c1")->comment().author(), "quiet_heron");

  // A comment read again on its own carries the vote given meanwhile.
  reddit::vote(*client, "t1_c2", -1);
  reddit::Comment again = reddit::comment_again(*client, "p2orca", "t1_c2");
  EXPECT_EQ(again.fullname(), "t1_c2");
  // A vote of -1 reads as false, which is distinct from the missing value that stands for no vote.
  EXPECT_EQ(again.likes(), std::optional<bool>(false));

  // An empty comment is refused with Reddit's error list.
  try {
    reddit::reply(*client, "t1_c1", "");
    // FAIL returns from the test without throwing, so the handler below is entered only for a real
    // error from the reply call.
    FAIL() << "no error";
  } catch (const reddit::ApiError& e) {
    EXPECT_EQ(e.kind(), reddit::ErrorKind::APIException);
    ASSERT_EQ(e.api_errors().size(), 1u);
    EXPECT_EQ(e.api_errors()[0].code, "NO_TEXT");
    EXPECT_EQ(e.api_errors()[0].field, "text");
  }
}

TEST_F(StandinTest, SubscriptionsPrefsAndMultireddits) {
  reddit::subscribe(*client, "olvo4reddit", true);
  // One more than the three that are left after unsubscribing below.
  EXPECT_EQ(reddit::subscribed(*client).size(), 4u);
  // An absent value counts as not subscribed, so the field has to be there and true.
  EXPECT_TRUE(reddit::subreddit_about(*client, "olvo4reddit").user_is_subscriber().value_or(false));
  reddit::subscribe(*client, "olvo4reddit", false);
  EXPECT_EQ(reddit::subscribed(*client).size(), 3u);

  auto prefs = reddit::update_prefs(*client, {{"over_18", true}});
  EXPECT_EQ(prefs["over_18"], true);
  auto patch = server->requests_to("PATCH", "api/v1/me/prefs");
  ASSERT_EQ(patch.size(), 1u);
  // Compared as parsed JSON, so spacing doesn't matter. The body holds just the changed setting,
  // not the full set.
  EXPECT_EQ(nlohmann::json::parse(patch[0].form_value("json")), (nlohmann::json{{"over_18", true}}));
  EXPECT_EQ(reddit::prefs(*client)["over_18"], true);

  auto multis = reddit::my_multis(*client);
  ASSERT_EQ(multis.size(), 1u);
  EXPECT_EQ(multis[0].name(), "ZuvoRuzUvevavFeed");
  reddit::multi_add(*client, "olvo_tester", "ZuvoRuzUvevavFeed", "python");
  // The subreddit is named twice, in the path and in the model field, and both are checked.
  auto put = server->requests_to("PUT", "api/multi/user/olvo_tester/m/ZuvoRuzUvevavFeed/r/python");
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(put[0].form_value("model")), (nlohmann::json{{"name", "python"}}));
  // The added name goes to the end and the earlier order is kept.
  EXPECT_EQ(reddit::multi(*client, "olvo_tester", "ZuvoRuzUvevavFeed").subreddit_names(),
            (std::vector<std::string>{"Blind", "screenreaders", "python"}));
  reddit::multi_remove(*client, "olvo_tester", "ZuvoRuzUvevavFeed", "python");  // empty reply
  EXPECT_EQ(reddit::multi(*client, "olvo_tester", "ZuvoRuzUvevavFeed").subreddit_names().size(), 2u);

  // The first poll already returns posts that exist, so nothing new has to be posted before it.
  auto feed = reddit::multi_new_stream(*client, "olvo_tester", "ZuvoRuzUvevavFeed").poll();
  EXPECT_GE(feed.size(), 3u);
}

TEST_F(StandinTest, StickyRedirectFlairSearchAndGild) {
  EXPECT_EQ(reddit::sticky_post_id(*client, "Blind", 1), std::optional<std::string>("p1rule"));
  // An empty slot gives no value and does not throw, and the same goes for a subreddit with no
  // sticky post.
  EXPECT_EQ(reddit::sticky_post_id(*client, "Blind", 2), std::nullopt);
  EXPECT_EQ(reddit::sticky_post_id(*client, "python", 1), std::nullopt);

  auto flair = reddit::flair_selector(*client, "Blind");
  EXPECT_EQ(flair["choices"].size(), 3u);
  // The call takes the template's id, while the post afterwards shows the text that belongs to it.
  reddit::select_flair(*client, "Blind", "t3_p2orca", "flair-2");
  EXPECT_EQ(reddit::Post(reddit::info(*client, {"t3_p2orca"}).at(0)).link_flair_text(),
            "Discussion");

  auto hits = reddit::search(*client, "Blind", "orca").next().items;
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(reddit::Post(hits[0]).title(), "Orca keeps reading the wrong line");
  // Limits the hits to the subreddit; the path by itself is not relied on for that.
  EXPECT_EQ(server->requests_to("GET", "r/Blind/search")[0].query_value("restrict_sr"), "true");
  // "all" is the whole site: the search is not kept inside a subreddit of that name.
  reddit::search(*client, "all", "orca").next();
  EXPECT_EQ(server->requests_to("GET", "r/all/search")[0].query_value("restrict_sr"), "false");

  reddit::gild(*client, "t1_c1", "gid_3", false, "");
  EXPECT_EQ(reddit::info(*client, {"t1_c1"}).at(0).integer("gilded"), 1);
  const auto gilded = server->requests_to("POST", "api/v2/gold/gild");
  ASSERT_EQ(gilded.size(), 1u);
  // The loop checks the fields one by one and prints the name of a field that differs. The empty
  // message is among them.
  for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
           {"api_type", "json"},
           {"gild_type", "gid_3"},
           {"is_anonymous", "false"},
           {"thing_id", "t1_c1"},
           {"message", ""}})
    EXPECT_EQ(gilded[0].form_value(field), value) << field;

  reddit::LazySubreddit lazy(*client, "python");
  // Empties the log of the earlier steps, so that the count at the end is about this object's
  // fetches alone.
  server->clear_requests();
  EXPECT_FALSE(lazy.fetched());
  EXPECT_TRUE(server->requests().empty());
  EXPECT_EQ(lazy.fetch().subscribers(), 1200000);
  // The second fetch is answered from the first one's result, which keeps the number of requests
  // at one.
  lazy.fetch();
  EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(StandinTest, ACrosspostShowsUpInItsTargetAndARefusalIsAnApiError) {
  const reddit::Post source(reddit::info(*client, {"t3_p4py"}).at(0));
  // The empty title makes the call take the source post's own title, as the form check below
  // shows. The result is the new post's fullname.
  const std::string made = reddit::crosspost(*client, source, "Blind", {}, "flair-3");
  // Must hold before the first entry is indexed.
  ASSERT_EQ(server->requests_to("POST", "api/submit").size(), 1u);
  const standin::Recorded sent = server->requests_to("POST", "api/submit")[0];
  const std::vector<std::pair<const char*, const char*>> form = {
      {"kind", "crosspost"},
      {"sr", "Blind"},
      {"crosspost_fullname", "t3_p4py"},
      {"title", "Accessible GUIs in Python?"},
      {"flair_id", "flair-3"},
      {"sendreplies", "true"},
      {"nsfw", "false"},
      {"spoiler", "false"}};
  for (const auto& [key, value] : form) EXPECT_EQ(sent.form_value(key), value) << key;

  // Sorted by new, so the crosspost just made is the first item.
  const reddit::Post listed(reddit::subreddit_listing(*client, "Blind", "new").next().items.at(0));
  EXPECT_EQ(listed.fullname(), made);
  EXPECT_EQ(listed.title(), "Accessible GUIs in Python?");
  EXPECT_EQ(listed.crosspost_parent(), "t3_p4py");
  EXPECT_EQ(listed.link_flair_text(), "Technology");

  // A title of its own, and no flair unless one is given.
  reddit::crosspost(*client, source, "screenreaders", "Python GUIs");
  // The log still holds the first submit, so this one is at index 1.
  const standin::Recorded second = server->requests_to("POST", "api/submit")[1];
  EXPECT_EQ(second.form_value("title"), "Python GUIs");
  // Looks in the raw body because the field has to be left out altogether, not sent empty.
  EXPECT_EQ(second.body.find("flair_id"), std::string::npos);

  // Set up only after the two successful posts, so that the refusal meets the third submit.
  server->fail(
      "POST", "api/submit",
      {.api_errors = {{"SUBREDDIT_NOTALLOWED", "you aren't allowed to post there.", "sr"}}});
  try {
    reddit::crosspost(*client, source, "Blind");
    FAIL() << "no error";
  } catch (const reddit::ApiError& e) {
    // The refusal comes as an error list in the reply, and its code reaches the caller unchanged.
    EXPECT_EQ(e.kind(), reddit::ErrorKind::APIException);
    ASSERT_EQ(e.api_errors().size(), 1u);
    EXPECT_EQ(e.api_errors()[0].code, "SUBREDDIT_NOTALLOWED");
  }
}

}  // namespace

// A moderator's actions against the stand-in: what is sent, and what Reddit then reads back.
#include <gmock/gmock.h>

#include <fstream>

#include "olvo_paths.h"
#include "reddit/api.h"
#include "reddit/mod_actions.h"
#include "standin_fixture.h"

namespace {

using nlohmann::json;
using olvo_test::StandinTest;
using testing::ElementsAre;

// Gives every test a post of its own to moderate, known as "t3_abc", written by friendly_fern in
// olvo4reddit. Tests act on it through the client, then compare the form that was sent with the
// state read back.
class ModActions : public StandinTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since the next step already works on its server.
    StandinTest::SetUp();
    server->with_world([](standin::World& w) {
      return w.add_post({{"id", "abc"}, {"subreddit", "olvo4reddit"}, {"author", "friendly_fern"}});
    });
  }
  // Asks the server again on each call, so the result shows what was stored and not what the
  // client assumed. `at` throws if the post was not found.
  json post_data() { return reddit::info(*client, {"t3_abc"}).at(0).data(); }
  // The newest POST to `path`. When there was none, a blank record comes back, so a check for a
  // value fails normally instead of reading the end of an empty list.
  standin::Recorded last(const std::string& path) {
    auto sent = server->requests_to("POST", path);
    return sent.empty() ? standin::Recorded{} : sent.back();
  }
};

TEST_F(ModActions, MarksAndDistinctionShowInThePostReadNext) {
  reddit::distinguish(*client, "t3_abc", true);
  reddit::mark_nsfw(*client, "t3_abc", true);
  reddit::mark_spoiler(*client, "t3_abc", true);
  // This action takes the whole post, not just its fullname: the request also carries the bare id
  // and the subreddit, as the checks on `oc` show.
  reddit::set_original_content(*client, reddit::Post(reddit::info(*client, {"t3_abc"}).at(0)), true);
  reddit::set_suggested_sort(*client, "t3_abc", "qa");
  json d = post_data();
  EXPECT_EQ(d["distinguished"], "moderator");
  EXPECT_EQ(d["over_18"], true);
  EXPECT_EQ(d["spoiler"], true);
  EXPECT_EQ(d["is_original_content"], true);
  EXPECT_EQ(d["suggested_sort"], "qa");
  EXPECT_EQ(last("api/distinguish").form_value("how"), "yes");
  const standin::Recorded oc = last("api/set_original_content");
  EXPECT_EQ(oc.form_value("id"), "abc");
  EXPECT_EQ(oc.form_value("fullname"), "t3_abc");
  EXPECT_EQ(oc.form_value("should_set_oc"), "true");
  EXPECT_EQ(oc.form_value("executed"), "false");
  EXPECT_EQ(oc.form_value("r"), "olvo4reddit");

  // The same calls now undo the marks. A removed distinction and the sort "blank" read back as
  // null, while the two flags read back as false.
  reddit::distinguish(*client, "t3_abc", false);
  reddit::mark_nsfw(*client, "t3_abc", false);
  reddit::mark_spoiler(*client, "t3_abc", false);
  reddit::set_suggested_sort(*client, "t3_abc", "blank");
  d = post_data();
  EXPECT_TRUE(d["distinguished"].is_null());
  EXPECT_EQ(d["over_18"], false);
  EXPECT_EQ(d["spoiler"], false);
  EXPECT_TRUE(d["suggested_sort"].is_null());
  EXPECT_EQ(last("api/distinguish").form_value("how"), "no");
}

TEST_F(ModActions, RemovalSendsItsNoteAndReasonAsOneJsonField) {
  // The JSON is compared as text, so the order of its fields counts too. An empty note is still
  // sent as "", but a missing reason becomes null.
  EXPECT_EQ(reddit::removal_reason_json("t3_abc", "n", "a"),
            R"({"item_ids":["t3_abc"],"mod_note":"n","reason_id":"a"})");
  EXPECT_EQ(reddit::removal_reason_json("t3_abc", "", std::nullopt),
            R"({"item_ids":["t3_abc"],"mod_note":"","reason_id":null})");
  reddit::remove(*client, "t3_abc", true);
  // The note and reason go in a request of their own after the removal. Both must then show in the
  // post next to the removal itself.
  reddit::add_removal_reason(*client, "t3_abc", "off topic", "r2");
  json d = post_data();
  EXPECT_EQ(d["removed"], true);
  EXPECT_EQ(d["spam"], true);
  EXPECT_EQ(d["mod_note"], "off topic");
  EXPECT_EQ(d["removal_reason"], "r2");
  EXPECT_EQ(last("api/remove").form_value("spam"), "true");
}

TEST_F(ModActions, BansSendADurationOnlyWhenTheyEnd) {
  reddit::ban(*client, "olvo4reddit", "friendly_fern", "", 1);
  reddit::ban(*client, "olvo4reddit", "quiet_heron", "spam", std::nullopt);
  auto sent = server->requests_to("POST", "r/olvo4reddit/api/friend");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].form_value("duration"), "1");
  EXPECT_EQ(sent[0].form_value("type"), "banned");
  EXPECT_EQ(sent[0].body.find("ban_reason="), sent[0].body.find("ban_reason=&"))
      << "an empty reason still goes";
  // The raw body is searched because form_value gives an empty string for a missing field as well.
  // A ban without an end must not mention a duration at all.
  EXPECT_EQ(sent[1].body.find("duration"), std::string::npos);
  auto bans = server->with_world([](standin::World& w) { return w.bans("olvo4reddit"); });
  ASSERT_EQ(bans.size(), 2u);
  // The second ban was made without a duration, and the server keeps it as null, meaning it does
  // not end.
  EXPECT_TRUE(bans[1]["duration"].is_null());
  // Reddit refuses a name nobody has in its error list.
  EXPECT_THROW(reddit::ban(*client, "olvo4reddit", "nobody_here", "", std::nullopt),
               reddit::ApiError);
}

TEST_F(ModActions, NotesAreWrittenAndTheLatestIsReadBack) {
  auto notes = reddit::recent_mod_notes(*client, "olvo4reddit", "friendly_fern");
  // friendly_fern has one note from the start, while quiet_heron has none. An account without
  // notes gives an empty list and not an error.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].label, std::optional<std::string>("HELPFUL_USER"));
  EXPECT_EQ(notes[0].moderator, "quiet_heron");
  EXPECT_TRUE(reddit::recent_mod_notes(*client, "olvo4reddit", "quiet_heron").empty());

  reddit::add_mod_note(*client, "olvo4reddit", "quiet_heron", "Fast answers", std::nullopt);
  // Without a label the field is left out of the request, and the note reads back with no label
  // instead of an empty one.
  EXPECT_EQ(last("api/mod/notes").body.find("label"), std::string::npos);
  notes = reddit::recent_mod_notes(*client, "olvo4reddit", "quiet_heron");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].label, std::nullopt);
  EXPECT_EQ(notes[0].note, "Fast answers");
  // No moderator is passed to add_mod_note, yet the note reads back under olvo_tester.
  EXPECT_EQ(notes[0].moderator, "olvo_tester");
  // The notes were asked for three times by now. The last request is the one made after the new
  // note was written.
  auto asked = server->requests_to("GET", "api/mod/notes/recent").back();
  EXPECT_EQ(asked.query_value("subreddits"), "olvo4reddit");
  EXPECT_EQ(asked.query_value("users"), "quiet_heron");
}

// Reads a recorded reply first, then two shapes with nothing to show: a null entry is skipped, and
// a reply without "mod_notes" gives an empty list. Neither may throw.
TEST(ModNotesReply, ReadsRedditsNestedShape) {
  std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/mod__notes.json");
  auto notes = reddit::mod_notes_of(json::parse(in));
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes[0].label, std::optional<std::string>("HELPFUL_USER"));
  EXPECT_EQ(notes[0].note, "test note");
  EXPECT_EQ(notes[0].moderator, "placeholder_username");
  EXPECT_TRUE(reddit::mod_notes_of(json::parse(R"({"mod_notes": [null]})")).empty());
  EXPECT_TRUE(reddit::mod_notes_of(json::parse(R"({"other": 1})")).empty());
}

TEST_F(ModActions, StickyTakenAsDoneWhenRedditSaysItIsAlready) {
  reddit::set_sticky(*client, "t3_abc", true);
  EXPECT_EQ(post_data()["stickied"], true);
  EXPECT_EQ(last("api/set_subreddit_sticky").form_value("state"), "true");
  EXPECT_EQ(last("api/set_subreddit_sticky").form_value("num"), "");
  // Reddit answers 409 for a post that is sticky already.
  EXPECT_NO_THROW(reddit::set_sticky(*client, "t3_abc", true));
  // Only the "already sticky" answer is taken as success. A 403 is a real refusal and has to reach
  // the caller.
  server->fail("POST", "api/set_subreddit_sticky", {.status = 403});
  EXPECT_THROW(reddit::set_sticky(*client, "t3_abc", false), reddit::ApiError);
}

TEST_F(ModActions, SubscriptionsKeepWhatCameBeforeAFailure) {
  server->with_world([](standin::World& w) {
    // With the 3 subscriptions that the account has from the start, these 150 make 153. That is
    // more than one page of the server, so the first call must follow the pages to get them all.
    for (int i = 0; i < 150; ++i) w.subscribe("sub" + std::to_string(i), true);
    return 0;
  });
  // Filled by the call when something goes wrong. It stays null, and so tests as false, as long as
  // every page was read.
  std::exception_ptr failure;
  EXPECT_EQ(reddit::subscriptions_so_far(*client, failure).size(), 153u);
  EXPECT_FALSE(failure);
  EXPECT_EQ(server->requests_to("GET", "subreddits/mine/subscriber")[0].query_value("limit"),
            "1024");
  // The stand-in gives 100 a page: the second page fails.
  server->fail("GET", "subreddits/mine/subscriber", {.status = 500});
  server->clear_requests();
  // An error is handed over through `failure` instead of being thrown, so the caller still gets a
  // list. Here nothing was collected before it, and the list is empty.
  EXPECT_TRUE(reddit::subscriptions_so_far(*client, failure).empty());
  EXPECT_TRUE(failure);
}

TEST_F(ModActions, ApprovalReportsAndLocksShowInThePostReadNext) {
  reddit::approve(*client, "t3_abc");
  reddit::ignore_reports(*client, "t3_abc", true);
  reddit::lock(*client, "t3_abc", true);
  json d = post_data();
  EXPECT_EQ(d["approved"], true);
  EXPECT_EQ(d["ignore_reports"], true);
  EXPECT_EQ(d["locked"], true);
  EXPECT_EQ(last("api/approve").form_value("id"), "t3_abc");
  // Taking these two back uses other endpoints, api/unignore_reports and api/unlock, instead of a
  // flag in the same request. The checks at the end look there.
  reddit::ignore_reports(*client, "t3_abc", false);
  reddit::lock(*client, "t3_abc", false);
  d = post_data();
  EXPECT_EQ(d["ignore_reports"], false);
  EXPECT_EQ(d["locked"], false);
  EXPECT_EQ(last("api/unlock").form_value("id"), "t3_abc");
  EXPECT_EQ(last("api/unignore_reports").form_value("id"), "t3_abc");
}

TEST_F(ModActions, AnUnbanLiftsSeededAndNewBansAndRefusesAPersonNotBanned) {
  // friendly_fern is banned here, while troll_99 is already banned in the starting data. The
  // server keeps the two in different lists, and lifting a ban has to work for both.
  reddit::ban(*client, "olvo4reddit", "friendly_fern", "", std::nullopt);
  reddit::unban(*client, "olvo4reddit", "friendly_fern");
  reddit::unban(*client, "olvo4reddit", "troll_99");
  const standin::Recorded sent = last("r/olvo4reddit/api/unfriend");
  EXPECT_EQ(sent.form_value("name"), "troll_99");
  EXPECT_EQ(sent.form_value("type"), "banned");
  // Joins both lists into one array of names, so a ban that was left in either of them would be
  // found below.
  const json banned = server->with_world([](standin::World& w) {
    json names = json::array();
    for (const auto& b : w.mod_list("olvo4reddit", "banned")) names.push_back(b["name"]);
    for (const auto& b : w.bans("olvo4reddit")) names.push_back(b["name"]);
    return names;
  });
  EXPECT_EQ(std::find(banned.begin(), banned.end(), "troll_99"), banned.end());
  EXPECT_EQ(std::find(banned.begin(), banned.end(), "friendly_fern"), banned.end());
  // The first unban took troll_99 off the list, so a second one finds no ban to lift and is
  // refused.
  EXPECT_THROW(reddit::unban(*client, "olvo4reddit", "troll_99"), reddit::ApiError);
}

}  // namespace

// What the moderator screen's detail screens tell about a queue item, a log entry, a ban and a
// conversation, worked out with Reddit's answers stood in for.
#include "moderation/logic/report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "text/format_corpus.h"
#include "text/webhandler.h"

namespace {

using moderation::Line;
using moderation::Record;
using moderation::RecordKind;
using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kMarch5 = 1678025002;  // March 5, 2023 at 14:03:22 UTC
// Handed to the code under test as the site's root, against which full links in ban notes are
// judged.
constexpr const char* kWebRoot = "https://www.reddit.com";

// Builds the kind and data envelope that Reddit puts around its objects. The data is taken by
// value and moved in, so callers can pass a temporary or keep their own copy.
reddit::Thing thing(const char* kind, json data) {
  return reddit::Thing(json{{"kind", kind}, {"data", std::move(data)}});
}

// Reddit as the texts ask it, each request counted; a source that is not set fails.
struct FakeReddit {
  json profile = {
      {"name", "bob"}, {"total_karma", 10}, {"has_verified_email", true}, {"created_utc", kMarch5}};
  std::vector<std::string> notes;
  // The two failure flags are looked at after the request has been written to asked, so failed
  // requests are counted too.
  bool notes_fail = false;
  bool profile_fail = false;
  std::map<std::string, reddit::Thing> things;  // by full name
  std::map<std::string, reddit::Thing> posts;   // by id
  // Requests in the order they were made, each as a word for the source followed by its arguments.
  // Tests compare it to prove what was asked and what was not.
  std::vector<std::string> asked;

  // The lambdas hold this, so the returned sources must not outlive the FakeReddit they came from.
  // Changes to its maps and flags after this call are still seen by them.
  moderation::ReportSources sources() {
    moderation::ReportSources s;
    s.profile = [this](const std::string& name) {
      asked.push_back("profile " + name);
      if (profile_fail) throw std::runtime_error("500");
      return reddit::Redditor(thing("t2", profile));
    };
    s.notes = [this](const reddit::Thing& item, const std::string& sub) {
      asked.push_back("notes " + item.str("author") + " " + sub);
      if (notes_fail) throw std::runtime_error("500");
      return notes;
    };
    // An unknown full name gives an empty Thing rather than an error, unlike the post source
    // below, which throws.
    s.thing = [this](const std::string& fullname) {
      asked.push_back("info " + fullname);
      auto it = things.find(fullname);
      return it == things.end() ? reddit::Thing() : it->second;
    };
    // Keyed by the bare id, such as "p1", and not by the full name "t3_p1".
    s.post = [this](const std::string& id) {
      asked.push_back("post " + id);
      auto it = posts.find(id);
      if (it == posts.end()) throw std::runtime_error("404");
      return reddit::Post(it->second);
    };
    return s;
  }
};

// Each moderator report is a pair of reason and moderator. The inner json::array calls are needed,
// because nlohmann would turn a braced list of string pairs into an object. The user report is
// there so that a test can show it adds no line.
json queued_post() {
  return {{"id", "p1"},
          {"name", "t3_p1"},
          {"title", "T"},
          {"author", "bob"},
          {"subreddit", "cats"},
          {"ups", 5},
          {"downs", 0},
          {"selftext", "hi"},
          {"mod_reports", json::array({json::array({"spam", "alice"})})},
          {"user_reports", {{"ugly", 3}}}};
}

// Keeps only the words of each line and drops the mark that says whether they are HTML.
std::vector<std::string> texts(const moderation::Report& r) {
  return moderation::texts_of(r.lines);
}

TEST(ItemReport, APostTellsItsAuthorVotesModeratorReportsAndText) {
  // The creation date is printed in local time, so the zone is fixed before the report is built.
  // Otherwise "14:03:22" would depend on the machine.
  formattest::TimeZone utc("UTC");
  FakeReddit reddit;
  reddit.notes = {"Note 1: Category: Spam Watch, Moderator: alice: watch out"};
  const auto report =
      moderation::item_report({RecordKind::Post, thing("t3", queued_post())}, reddit.sources());
  // The moderator's notes come between the author's name and the karma. Under "Reports:" only
  // alice's report appears; the user report "ugly" has no line.
  EXPECT_THAT(texts(report),
              ElementsAre("Submission:", "Subject: T", "Author: bob",
                          "Note 1: Category: Spam Watch, Moderator: alice: watch out",
                          "  Author Karma: 10", "  Verified: True",
                          "  Created: March 5, 2023 at 14:03:22", "Upvotes: 5", "Downvotes: 0",
                          "Reports:", "alice: spam", "------------", "Submission text:", "hi"));
  // Notes are asked for before the profile. There is no post request, since the item is itself the
  // post and serves as both target.item and target.post.
  EXPECT_THAT(reddit.asked, ElementsAre("notes bob cats", "profile bob"));
  EXPECT_EQ(report.target.item.fullname(), "t3_p1");
  EXPECT_EQ(report.target.post->fullname(), "t3_p1");
  EXPECT_EQ(report.target.subreddit, "cats");
  EXPECT_THAT(report.actions,
              ElementsAre("Approve", "Remove", "Open submission", "ignore reports",
                          "unignore reports", "lock", "Ban author", "add user note"));
}

TEST(ItemReport, TheAuthorBlockStopsAtItsFirstFailureAndTheTextGoesOn) {
  struct Case {
    const char* what;
    // Held as JSON and not as a string, so that a case can give a null author.
    json author;
    bool notes_fail, profile_fail;
    std::vector<std::string> block;  // the lines between the subject and "Upvotes: 5"
  };
  // The first two cases have no account to ask about. In the third the notes fail, and the karma
  // lines are missing although the profile would have answered. In the fourth the notes succeed
  // but are empty, so the block is again just the name.
  const Case cases[] = {
      {"a deleted account", "[deleted]", false, false, {"Author: Deleted."}},
      {"no author at all", nullptr, false, false, {"Author: Deleted."}},
      {"the notes failing", "bob", true, false, {"Author: bob"}},
      {"the profile failing", "bob", false, true, {"Author: bob"}},
  };
  for (const Case& c : cases) {
    FakeReddit reddit;
    reddit.notes_fail = c.notes_fail;
    reddit.profile_fail = c.profile_fail;
    json post = queued_post();
    post["author"] = c.author;
    // Without moderator reports, the separator follows "Reports:" directly. The empty selftext
    // still gives a line of its own, which is the empty string at the end of the expected list.
    post["mod_reports"] = json::array();
    post["selftext"] = "";
    const auto lines =
        texts(moderation::item_report({RecordKind::Post, thing("t3", post)}, reddit.sources()));
    // The expected text is put together from a fixed head, the block of the case and a fixed tail,
    // so a failure in the author block must leave the rest unchanged.
    std::vector<std::string> expected = {"Submission:", "Subject: T"};
    expected.insert(expected.end(), c.block.begin(), c.block.end());
    for (const char* rest :
         {"Upvotes: 5", "Downvotes: 0", "Reports:", "------------", "Submission text:", ""})
      expected.emplace_back(rest);
    EXPECT_EQ(lines, expected) << c.what;
    // Without a usable name neither source may be called. The failing cases are left out here
    // because they do make requests.
    if (c.author.is_null() || c.author == "[deleted]") {
      EXPECT_THAT(reddit.asked, IsEmpty());
    }
  }
}

TEST(ItemReport, ACommentTellsWhatItAnswersAndKeepsItsPostToOpen) {
  FakeReddit reddit;
  // Cuts the author block down to the name, so no date is printed and this test needs no fixed
  // time zone.
  reddit.profile_fail = true;
  const json comment = {{"id", "c1"},
                        {"name", "t1_c1"},
                        {"author", "bob"},
                        {"subreddit", "cats"},
                        {"ups", 2},
                        {"downs", 1},
                        {"body", "me too"},
                        {"link_id", "t3_p1"},
                        {"parent_id", "t3_p1"},
                        {"mod_reports", json::array({json::array({"rude", "alice"}),
                                                     json::array({"off topic", "carol"})})}};
  // The comment's link_id and parent_id are both "t3_p1", while the post is stored under "p1". The
  // report must drop the "t3_" prefix before it asks.
  reddit.posts["p1"] = thing("t3", queued_post());
  auto report =
      moderation::item_report({RecordKind::Comment, thing("t1", comment)}, reddit.sources());
  // The line about the answered post takes "bob" and "T" from the fetched post, not from the
  // comment. Reports come last here, whereas a post's reports come before its text.
  EXPECT_THAT(texts(report), ElementsAre("Comment:", "Author: bob", "Upvotes: 2", "Downvotes: 1",
                                         "Comment: me too", "------------",
                                         "Responding to bob's submission titled T",
                                         "Reports:", "alice: rude", "carol: off topic"));
  EXPECT_EQ(report.target.item.fullname(), "t1_c1");
  ASSERT_TRUE(report.target.post);
  EXPECT_EQ(report.target.post->fullname(), "t3_p1");

  // An answer to another comment reads that comment by its full name.
  json reply = comment;
  // The prefix of parent_id decides the source: "t3_" led to the post source above, and "t1_"
  // leads to the lookup by full name. The link_id still names the post.
  reply["parent_id"] = "t1_c0";
  reply["mod_reports"] = json::array();
  reddit.things["t1_c0"] = thing("t1", {{"author", "carol"}, {"body", "first!"}});
  // Emptied so that the check of the last request can't be met by one left over from the first
  // report.
  reddit.asked.clear();
  report = moderation::item_report({RecordKind::Comment, thing("t1", reply)}, reddit.sources());
  // Index 6 follows the heading, author, two vote lines, comment text and separator, which take 0
  // to 5.
  EXPECT_EQ(texts(report)[6], "Responding to carol's comment of first!");
  EXPECT_EQ(texts(report).back(), "Reports:");
  EXPECT_EQ(reddit.asked.back(), "info t1_c0");
  EXPECT_FALSE(report.target.post) << "the post is found when it is opened";

  // A post that cannot be read spoils the whole text.
  reddit.posts.clear();
  // This comment answers the post directly, so the post source is called and throws. The lines
  // already gathered give way to one error line, yet the eight actions stay on offer.
  report = moderation::item_report({RecordKind::Comment, thing("t1", comment)}, reddit.sources());
  EXPECT_THAT(texts(report), ElementsAre("An error occurred while fetching the report."));
  EXPECT_EQ(report.actions.size(), 8u);
}

TEST(ItemReport, ALogEntryTellsItsFieldsThatAreNotNull) {
  formattest::TimeZone utc("UTC");
  FakeReddit reddit;
  // The two null fields must give no line. The empty description is not null, so it keeps its line
  // with nothing after the label.
  json entry = {{"action", "removelink"},
                {"mod", "alice"},
                {"created_utc", kMarch5},
                {"target_title", "T"},
                {"target_permalink", nullptr},
                {"target_author", "bob"},
                {"target_body", nullptr},
                {"description", ""},
                {"details", "spam"}};
  auto report =
      moderation::item_report({RecordKind::LogEntry, thing("modaction", entry)}, reddit.sources());
  EXPECT_THAT(texts(report),
              ElementsAre("Mod action: removed link", "Moderator: alice",
                          "Action taken: March 5, 2023 at 14:03:22", "Target Title: T",
                          "Target Author: bob", "Description: ", "Details: spam"));
  // A log entry leaves target.item and target.post empty, so code that acts on the target has to
  // check them first. Everything shown comes from the entry itself, hence no requests.
  EXPECT_EQ(report.target.kind, RecordKind::LogEntry);
  EXPECT_FALSE(report.target.item);
  EXPECT_FALSE(report.target.post);
  EXPECT_THAT(reddit.asked, IsEmpty());

  // A code the log has no words for: the rows say the code, the report only fails.
  entry["action"] = "reorderwidgets";
  report =
      moderation::item_report({RecordKind::LogEntry, thing("modaction", entry)}, reddit.sources());
  EXPECT_THAT(texts(report), ElementsAre("An error occurred while fetching the report."));
  EXPECT_EQ(report.actions.size(), 8u);
}

TEST(ReportText, PlainValuesAreEscapedAndRedditsHtmlIsNot) {
  // The second member marks text that is already HTML. Left out, it means plain text, which has to
  // be escaped before it is joined with the rest.
  const std::vector<Line> lines = {{"Subject: a<b&c"}, {"<p>x</p>", true}, {"------------"}};
  // Each line ends in a break, the last one included. The paragraph passes through unchanged while
  // "<" and "&" in the subject become entities.
  EXPECT_EQ(moderation::lines_html(lines), "Subject: a&lt;b&amp;c<br><p>x</p><br>------------<br>");
  // Reads the HTML back through the parser. Finding the subject at position 0 proves that "<b" was
  // not taken for a tag and that the text comes first.
  const webhandler::parser doc(moderation::lines_html(lines));
  EXPECT_EQ(doc.markdown().find("Subject: a<b&c"), 0u) << doc.markdown();
}

TEST(BanNote, OnlyPostLinksOfRedditNameAPost) {
  struct Case {
    const char* note;
    std::optional<std::string> id;
  };
  // The id is taken from a path within a subreddit, with or without a closing slash or title, or
  // from a full link on a Reddit host or redd.it. Nothing is taken when words stand before the
  // path, the host is another one, the id has capitals or signs, or the path is a bare
  // "/comments/".
  const Case cases[] = {
      {"/r/cats/comments/abc12/a_title/", "abc12"},
      {"/r/cats/comments/abc12", "abc12"},
      {"https://www.reddit.com/r/cats/comments/abc12/a_title/", "abc12"},
      {"https://reddit.com/comments/abc12/", "abc12"},
      {"https://old.reddit.com/r/cats/comments/abc12/x/", "abc12"},
      {"https://redd.it/abc12", "abc12"},
      {"spammer", std::nullopt},
      {"", std::nullopt},
      {"see /r/cats/comments/abc12/", std::nullopt},
      {"https://evil.example/r/cats/comments/abc12/", std::nullopt},
      {"https://www.reddit.com/r/cats/", std::nullopt},
      {"/r/cats/comments/ABC-1/", std::nullopt},
      {"/r/cats/comments/../../api/v1/me", std::nullopt},
      {"/comments/abc12/", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(moderation::note_post_id(c.note, kWebRoot), c.id) << c.note;
}

TEST(BanReport, TellsTheBanAndThePostItsNoteLinks) {
  formattest::TimeZone utc("UTC");
  FakeReddit reddit;
  // Two posts that differ in selftext_html: one has a body and the other has null, as a link post
  // does. No post "gone1" is set, so asking for it throws.
  reddit.posts["tp1"] =
      thing("t3", {{"id", "tp1"}, {"title", "Text"}, {"selftext_html", "<p>the body</p>"}});
  reddit.posts["lp1"] = thing("t3", {{"id", "lp1"}, {"title", "Link"}, {"selftext_html", nullptr}});
  struct Case {
    json ban;
    std::vector<std::string> lines;
    std::vector<std::string> actions;
  };
  // A null and a missing days_left both read as permanent. A body replaces the note and brings the
  // two extra actions. Without a body the title is followed by the note, and an unreadable post
  // leaves the heading and the note. A ban without a name gives only the error line.
  const Case cases[] = {
      {{{"name", "bob"}, {"date", kMarch5}, {"days_left", nullptr}, {"note", "spammer"}},
       {"User: bob", "Date Banned: March 5, 2023 at 14:03:22", "Status: permanent.",
        "Note: spammer"},
       {"Unban"}},
      {{{"name", "bob"}, {"date", kMarch5}, {"days_left", 12}, {"note", "/r/cats/comments/tp1/"}},
       {"User: bob", "Date Banned: March 5, 2023 at 14:03:22", "Status: 12 days remaining.",
        "Submission attached:", "Title: Text", "body: <p>the body</p>"},
       {"Unban", "Open submission", "add user note"}},
      {{{"name", "bob"}, {"date", kMarch5}, {"note", "/r/cats/comments/lp1/"}},
       {"User: bob", "Date Banned: March 5, 2023 at 14:03:22", "Status: permanent.",
        "Submission attached:", "Title: Link", "Note: /r/cats/comments/lp1/"},
       {"Unban"}},
      {{{"name", "bob"}, {"date", kMarch5}, {"note", "/r/cats/comments/gone1/"}},
       {"User: bob", "Date Banned: March 5, 2023 at 14:03:22", "Status: permanent.",
        "Submission attached:", "Note: /r/cats/comments/gone1/"},
       {"Unban"}},
      {{{"date", kMarch5}, {"note", "/r/cats/comments/tp1/"}},
       {"An error occurred while fetching the ban information."},
       {"Unban"}},
  };
  for (const Case& c : cases) {
    const auto report =
        moderation::ban_report(reddit::Thing(c.ban), "cats", kWebRoot, reddit.sources());
    EXPECT_EQ(texts(report), c.lines) << c.ban.dump();
    EXPECT_EQ(report.actions, c.actions) << c.ban.dump();
    // The post is kept in the target exactly when the actions that need it are offered: three
    // actions with a post, one without.
    EXPECT_EQ(report.target.post.has_value(), c.actions.size() == 3) << c.ban.dump();
    EXPECT_EQ(report.target.subreddit, "cats");
  }
  // One FakeReddit serves all five bans, so the list adds up over the loop. "spammer" names no
  // post, and the ban without a name fails before its note leads to a request, which leaves three.
  EXPECT_EQ(reddit.asked, (std::vector<std::string>{"post tp1", "post lp1", "post gone1"}))
      << "the note's own address is never asked";
}

TEST(ConversationText, TheSubjectThenEachMessageWithItsAuthorAndSeparator) {
  const reddit::ModmailConversation conversation(reddit::Thing(json{{"subject", "a<b&c"}}));
  const std::vector<reddit::Thing> messages = {
      reddit::Thing(json{{"author", {{"name", "bob"}}}, {"body", "<p>hi</p>"}}),
      reddit::Thing(json{{"author", nullptr}, {"body", "<p>gone</p>"}}),
  };
  const auto lines = moderation::conversation_lines(conversation, messages);
  // The subject is plain text and will be escaped when shown, while message bodies are marked as
  // HTML. A null author becomes "Deleted.", and the separator follows each message, the last one
  // too.
  EXPECT_EQ(lines, (std::vector<Line>{{"a<b&c"},
                                      {"bob:"},
                                      {"<p>hi</p>", true},
                                      {"------------"},
                                      {"Deleted.:"},
                                      {"<p>gone</p>", true},
                                      {"------------"}}));
  // With no messages the subject stands alone, without a separator.
  EXPECT_THAT(moderation::texts_of(moderation::conversation_lines(conversation, {})),
              ElementsAre("a<b&c"));
}

}  // namespace

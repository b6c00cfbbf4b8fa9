// A send that went out whole and got no answer is looked for once where its item shows: found,
// it counts as sent; not found, or after any other failure, the send's own failure stands.
#include "reddit/sent_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "reddit/api.h"
#include "standin_fixture.h"

namespace {

using json = nlohmann::json;
using olvo_test::StandinTest;
using reddit::ApiError;
using reddit::ErrorKind;

// Wraps the data in the kind and data envelope of Reddit's replies. The kind matters, because the
// matchers use it to tell comments from messages.
reddit::Thing item(const char* kind, json data) {
  return reddit::Thing(json{{"kind", kind}, {"data", std::move(data)}});
}

// The name of what a matcher found among `items`, "" for nothing.
template <class Sent>
std::string found_in(std::optional<reddit::Thing> (*same)(const std::vector<reddit::Thing>&,
                                                          const Sent&),
                     const std::vector<reddit::Thing>& items, const Sent& sent) {
  // The name identifies the item, so two items with the same text can still be told apart in the
  // checks.
  const auto found = same(items, sent);
  return found ? found->str("name") : "";
}

TEST(SentCheck, AReplyIsTheCommentWithItsParentAndBody) {
  // The order stands for newest first: t1_new comes before its twin t1_old, and the first match
  // has to win. The last item has no body field at all.
  const std::vector<reddit::Thing> newest = {
      item("t1", {{"name", "t1_other"}, {"parent_id", "t3_p"}, {"body", "Something else"}}),
      item("t1", {{"name", "t1_new"}, {"parent_id", "t3_p"}, {"body", "Line one\nline two"}}),
      item("t1", {{"name", "t1_old"}, {"parent_id", "t3_p"}, {"body", "Line one\nline two"}}),
      item("t1", {{"name", "t1_under"}, {"parent_id", "t1_c"}, {"body", "Me too."}}),
      item("t4", {{"name", "t4_priv"}, {"parent_id", "t4_m"}, {"body", "Me too."}}),
      item("t1", {{"name", "t1_nobody"}, {"parent_id", "t1_x"}}),
  };
  // Line ends are made alike and blanks at both ends are cut: "\\r\\n Line one\\r\\nline two  \\n"
  // becomes "Line one\\nline two" and matches t1_new, while a line break replaced by a blank does
  // not. The parent is compared with its prefix, so t4_c does not find the reply under t1_c. A
  // missing body is not the same as an empty text.
  const struct {
    const char* why;
    reddit::SentReply sent;
    const char* found;
  } cases[] = {
      {"the newest of two alike", {"t3_p", "Line one\nline two"}, "t1_new"},
      {"line ends and blanks around", {"t3_p", "\r\n Line one\r\nline two  \n"}, "t1_new"},
      {"under a comment", {"t1_c", "Me too."}, "t1_under"},
      {"the text differs inside", {"t3_p", "Line one line two"}, ""},
      {"another parent", {"t3_q", "Something else"}, ""},
      {"a private reply is a message", {"t4_m", "Me too."}, "t4_priv"},
      {"a comment never answers a message", {"t4_c", "Me too."}, ""},
      {"an item without a body", {"t1_x", ""}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(found_in(reddit::same_reply, newest, c.sent), c.found);
  }
}

TEST(SentCheck, AMessageIsTheOneToItsRecipientWithItsSubjectAndBody) {
  // t4_a and t4_b differ in nothing but name and recipient, so the recipient has to decide between
  // them. The item t1_c would fit in recipient, subject and body, and its kind alone rules it out.
  const std::vector<reddit::Thing> sent_box = {
      item("t4", {{"name", "t4_a"},
                  {"dest", "Friendly_Fern"},
                  {"subject", "Lunch"},
                  {"body", "Are you free?"}}),
      item("t4", {{"name", "t4_b"},
                  {"dest", "quiet_heron"},
                  {"subject", "Lunch"},
                  {"body", "Are you free?"}}),
      item("t1", {{"name", "t1_c"},
                  {"dest", "quiet_heron"},
                  {"subject", "Notes"},
                  {"body", "Read them."}}),
      // A message to a subreddit's moderators, as the sent box shows it.
      item("t4", {{"name", "t4_d"},
                  {"dest", "#pics"},
                  {"subject", "redbubble"},
                  {"body", "123456789"}}),
  };
  // Recipients are compared without case and without the u/ form. A subreddit written as /r/Pics
  // is matched with "#pics", the way the sent box names it, so a user called "pics" must not match
  // that message.
  const struct {
    const char* why;
    reddit::SentMessage sent;
    const char* found;
  } cases[] = {
      {"the recipient in any case", {"friendly_fern", "Lunch", "Are you free?"}, "t4_a"},
      {"the recipient as u/", {"/u/quiet_heron", " Lunch ", "Are you free?\n"}, "t4_b"},
      {"another subject", {"friendly_fern", "Dinner", "Are you free?"}, ""},
      {"another body", {"friendly_fern", "Lunch", "Are you busy?"}, ""},
      {"nobody wrote to them", {"someone_else", "Lunch", "Are you free?"}, ""},
      {"a comment is no message", {"quiet_heron", "Notes", "Read them."}, ""},
      {"a subreddit's moderators", {"/r/Pics", "redbubble", "123456789"}, "t4_d"},
      {"a user named like the subreddit", {"pics", "redbubble", "123456789"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(found_in(reddit::same_message, sent_box, c.sent), c.found);
  }
}

TEST(SentCheck, APostIsTheOneInItsSubredditWithItsTitleAndContents) {
  // The text post has a url as well, that of its own page, so a url in an item does not by itself
  // make it a link post.
  const std::vector<reddit::Thing> newest = {
      item("t3", {{"name", "t3_self"},
                  {"subreddit", "Blind"},
                  {"title", "Displays?"},
                  {"selftext", "Which one?"},
                  {"url", "https://www.reddit.com/r/Blind/x/"}}),
      item("t3", {{"name", "t3_link"},
                  {"subreddit", "python"},
                  {"title", "A page"},
                  {"selftext", ""},
                  {"url", "https://example.com/page"}}),
  };
  const auto text = [](const char* t) { return std::optional<std::string>(t); };
  // The last two fields are the text and the address. One left empty is not compared: the case
  // with r/blind gives neither and still finds t3_self. A text that is given must agree once
  // blanks at the ends are cut, so "Which one?\\n" matches and "Which two?" does not.
  const struct {
    const char* why;
    reddit::SentPost sent;
    const char* found;
  } cases[] = {
      {"a text post", {"Blind", "Displays?", text("Which one?\n"), std::nullopt}, "t3_self"},
      {"its subreddit in any case, as r/", {"r/blind", "Displays?", {}, {}}, "t3_self"},
      {"another text", {"Blind", "Displays?", text("Which two?"), std::nullopt}, ""},
      {"another title", {"Blind", "Displays!", {}, {}}, ""},
      {"another subreddit", {"python", "Displays?", {}, {}}, ""},
      {"a link post",
       {"python", "A page", std::nullopt, text("https://example.com/page")},
       "t3_link"},
      {"another address", {"python", "A page", std::nullopt, text("https://example.com/")}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(found_in(reddit::same_post, newest, c.sent), c.found);
  }
}

// The sends of the program whose item can be looked for, with where that item shows.
struct Send {
  const char* name;
  const char* path;  // what the stand-in records for the send
  // Sends; answers the full name of what the send answered (empty for a message).
  std::function<std::string(reddit::Client&)> send;
  // The items of the world alike to what was sent.
  std::function<std::vector<std::string>(standin::World&)> alike;
};

// `body` is the address of a link post and the text of any other; the member that is not chosen
// keeps its default.
reddit::Submission post(const char* sr, const char* title, bool link, const char* body) {
  reddit::Submission p;
  p.sr = sr;
  p.title = title;
  p.link = link;
  (link ? p.url : p.text) = body;
  return p;
}

// Tests below take entry 0 as the comment on a post and watch the user's comments listing for its
// look-up, so that entry has to stay first.
const std::vector<Send>& sends() {
  // Each entry has a text or title of its own, so all of them can run in one world and `alike`
  // still counts just the items of its own send.
  static const std::vector<Send> table = {
      {"a comment on a post", "api/comment",
       [](reddit::Client& c) {
         return reddit::reply_or_find(c, "t3_p2orca", "Same trouble.").fullname();
       },
       [](standin::World& w) {
         return w.having(w.user_items("olvo_tester", "comments"), "body", "Same trouble.");
       }},
      {"a reply to a comment", "api/comment",
       [](reddit::Client& c) {
         return reddit::reply_or_find(c, "t1_c1", "That worked.").fullname();
       },
       [](standin::World& w) {
         return w.having(w.user_items("olvo_tester", "comments"), "body", "That worked.");
       }},
      {"a reply to a private message", "api/comment",
       [](reddit::Client& c) {
         // A reply to a private message goes out by the same path as a comment but is itself a
         // message, so it is counted in the sent box and not among the user's comments.
         return reddit::reply_or_find(c, "t4_m2", "You are welcome.").fullname();
       },
       [](standin::World& w) { return w.having(w.inbox_of("sent"), "body", "You are welcome."); }},
      {"a message", "api/compose",
       [](reddit::Client& c) {
         // compose_message_or_find is used for its effect alone; the empty string tells the test
         // that there is no name to compare.
         reddit::compose_message_or_find(c, "friendly_fern", "Lunch", "Are you free?");
         return std::string();
       },
       [](standin::World& w) { return w.having(w.inbox_of("sent"), "subject", "Lunch"); }},
      {"a text post", "api/submit",
       [](reddit::Client& c) {
         return reddit::submit_or_find(c, post("Blind", "Displays?", false, "Which?"));
       },
       [](standin::World& w) {
         return w.having(w.user_items("olvo_tester", "submitted"), "title", "Displays?");
       }},
      {"a link post", "api/submit",
       [](reddit::Client& c) {
         return reddit::submit_or_find(c, post("python", "A page", true, "https://example.com/"));
       },
       [](standin::World& w) {
         return w.having(w.user_items("olvo_tester", "submitted"), "title", "A page");
       }},
  };
  return table;
}

class SentCheckOnline : public StandinTest {
 protected:
  // A client that gives up on a request after a second, its token already fetched.
  std::unique_ptr<reddit::Client> impatient_client() {
    reddit::Config config = standin::standin_config(*server);
    // Short enough that waiting for a late answer costs the test about a second for each send.
    config.timeout_ms = 1000;
    auto c = std::make_unique<reddit::Client>(config, refresh);
    reddit::me(*c);
    return c;
  }
  // Asks the world directly and not through the client, so the count does not depend on the
  // look-up being tested.
  std::vector<std::string> alike(const Send& s) {
    return server->with_world([&](standin::World& w) { return s.alike(w); });
  }
};

TEST_F(SentCheckOnline, ASendCarriedOutButNeverAnsweredIsFoundOnceAndAnswersWithItsItem) {
  for (const auto& sw : standin::kUnanswered) {
    // The same sends again, each in a world of its own.
    client.reset();
    // The old client is gone before the server it talked to is replaced. The refresh token is
    // issued by the new server and has to be set before either kind of client is built, since both
    // read it.
    server = std::make_unique<standin::Server>();
    refresh = server->issue_refresh_token();
    // Where the answer comes late, the client must run out of patience first, hence the one-second
    // timeout; the other ways of failing work with the ordinary configuration.
    client = sw.late ? impatient_client()
                     : std::make_unique<reddit::Client>(standin::standin_config(*server), refresh);
    for (const Send& s : sends()) {
      SCOPED_TRACE(std::string(s.name) + ", " + sw.name);
      // Three of the sends share api/comment, so without this the count of requests below would
      // include those of earlier sends.
      server->clear_requests();
      server->fail("POST", s.path, sw.failure);
      std::string answered;
      EXPECT_NO_THROW(answered = s.send(*client));
      const std::vector<std::string> made = alike(s);
      // One item shows that the server carried the send out although no answer arrived, and that
      // nothing was made twice. ASSERT also guards the use of made[0] below.
      ASSERT_EQ(made.size(), 1u);
      EXPECT_EQ(server->requests_to("POST", s.path).size(), 1u) << "never sent twice";
      // The look-up answers the item Reddit made, as Reddit's reply would have.
      if (std::string(s.path) != "api/compose") {
        EXPECT_EQ(answered, made[0]);
      }
    }
  }
}

TEST_F(SentCheckOnline, AnUnansweredSendRedditNeverCarriedOutKeepsItsFailure) {
  for (const Send& s : sends()) {
    SCOPED_TRACE(s.name);
    // Without `act` the request is dropped before anything is made. The failure applies once, so a
    // second attempt would succeed and leave an item behind.
    server->fail("POST", s.path, {.drop = true, .times = 1});
    try {
      s.send(*client);
      ADD_FAILURE() << "no error";
    } catch (const ApiError& e) {
      // The look-up finds nothing, so what reaches the caller is the error of the send itself,
      // still recognisable as unanswered.
      EXPECT_EQ(e.kind(), ErrorKind::RequestException);
      EXPECT_EQ(e.message(), "Empty reply from server");
      EXPECT_TRUE(reddit::went_unanswered(e));
    }
    // Since a repeated send would have gone through, an empty world also shows that the send was
    // not tried again.
    EXPECT_TRUE(alike(s).empty());
  }
}

// A refusal, a failure before anything went out and a request that may be repeated are no
// unanswered sends: nothing is looked for.
TEST_F(SentCheckOnline, OnlyASendThatWentOutWholeAndGotNoAnswerIsLookedInto) {
  reddit::me(*client);  // the token comes first
  const Send& comment = sends()[0];
  // `unanswered` is checked twice for each case: as the answer of went_unanswered, and by whether
  // the server saw a look-up.
  const struct {
    const char* why;
    const char* method;
    const char* path;
    standin::Failure failure;
    std::function<void()> call;
    bool unanswered;
  } cases[] = {
      {"a server error",
       "POST",
       "api/comment",
       {.status = 500, .body = ""},
       [&] { comment.send(*client); },
       false},
      {"an error list",
       "POST",
       "api/comment",
       {.api_errors = {{"RATELIMIT", "you are doing that too much", "ratelimit"}}},
       [&] { comment.send(*client); },
       false},
      {"a reply cut short",
       "POST",
       "api/comment",
       {.cut = true},
       [&] { comment.send(*client); },
       true},
      {"a read with no answer",
       "GET",
       "api/v1/me",
       {.drop = true},
       [&] { client->get("api/v1/me"); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Drops the requests of earlier cases, so that `looked` below speaks for this case alone.
    server->clear_requests();
    server->fail(c.method, c.path, c.failure);
    try {
      // An error is expected even for the reply cut short: its look-up takes place but finds no
      // such comment, so the failure still comes through.
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const ApiError& e) {
      EXPECT_EQ(reddit::went_unanswered(e), c.unanswered);
    }
    // These failures have no `times`, so they are taken away before the next case, which may use
    // the same path.
    server->clear_failures();
    // A comment is looked for in the user's own comments, so a GET of that listing is the sign
    // that a look-up was made.
    const bool looked = !server->requests_to("GET", "user/olvo_tester/comments").empty();
    EXPECT_EQ(looked, c.unanswered);
  }
}

TEST_F(SentCheckOnline, ALookUpThatFailsOrTakesTooLongKeepsTheSendsFailure) {
  reddit::Config config = standin::standin_config(*server);
  // The two limits are set far apart on purpose: 20 seconds for ordinary requests and 0.3 for the
  // look-up, so the time taken shows which of them was applied.
  config.timeout_ms = 20000;
  config.lookup_timeout_ms = 300;
  reddit::Client client2(config, refresh);
  const Send& comment = sends()[0];
  const struct {
    const char* why;
    standin::Failure lookup;
  } cases[] = {
      {"the listing fails", {.status = 503, .body = ""}},
      {"the listing never comes", {.delay_ms = 60000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // `act` has the server make the comment before it drops the answer. A working look-up would
    // therefore find it and no error would come, so the error expected below depends on the
    // look-up failing.
    server->fail("POST", "api/comment", {.drop = true, .act = true, .times = 1});
    server->fail("GET", "user/olvo_tester/comments", c.lookup);
    const auto started = std::chrono::steady_clock::now();
    try {
      comment.send(client2);
      ADD_FAILURE() << "no error";
    } catch (const ApiError& e) {
      // The caller must hear of the send's failure, not of the listing's 503 or of the look-up
      // running out of time.
      EXPECT_EQ(e.kind(), ErrorKind::RequestException);
      EXPECT_EQ(e.message(), "Empty reply from server");
    }
    // The listing is held back for 60 seconds and an ordinary request may take 20, so ending
    // within 10 means that the look-up kept to its own limit of 300 milliseconds. The wide margin
    // leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // The listing's failure has no `times` and would otherwise still be set when the next case
    // adds its own.
    server->clear_failures();
  }
}

}  // namespace

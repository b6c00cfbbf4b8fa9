// The message reader without a window: its option rows, the HTML of its text, and the walks.
#include "inbox/logic/message_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/dates.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// `kind` is also the prefix of the full name, so item("t4", "a") is "t4_a". `more` is laid over
// the defaults as a JSON merge patch: a key given there replaces the default, and a null given
// there removes the key instead of storing null.
RedditItem item(const std::string& kind, const std::string& id, json more = json::object()) {
  json d = {{"name", kind + "_" + id},
            {"id", id},
            {"author", "bob"},
            {"dest", "olvo_tester"},
            {"subject", "Hi"},
            {"body_html", "<p>body of " + id + "</p>"},
            {"created", 1700000000.0},
            {"replies", ""},
            {"first_message", nullptr},
            {"first_message_name", nullptr},
            {"type", kind == "t1" ? "comment_reply" : "unknown"}};
  d.merge_patch(more);
  return RedditItem(json{{"kind", kind}, {"data", d}});
}

// The shape in which Reddit nests replies: a listing whose children are whole nodes, kind and
// data. The nodes are copied in, in the order given, oldest reply first.
json listing(const std::vector<RedditItem>& items) {
  json children = json::array();
  for (const auto& i : items) children.push_back(i.node());
  return {{"kind", "Listing"}, {"data", {{"children", children}}}};
}

// `first_message` is a number that matches no id in these tests; a conversation can be found just
// by the full name beside it.
json in_thread(const std::string& first) {
  return {{"first_message", 12345}, {"first_message_name", "t4_" + first}};
}

// A conversation: the first message f and the replies a, b, c.
const RedditItem kA = item("t4", "a", in_thread("f"));
const RedditItem kB = item("t4", "b", in_thread("f"));
const RedditItem kC = item("t4", "c", in_thread("f"));
// Must stay below the three replies: globals in one file are set up from top to bottom, and this
// one copies their nodes while it is being built.
const RedditItem kFirst = item("t4", "f", {{"replies", listing({kA, kB, kC})}});

// The rows depend on the item's kind, its subject and its place in the conversation. Order counts
// as well: the comparison is of whole lists, and for a reply the walking rows come before
// "Reply.", while a first message has "Next in thread." after it.
TEST(MessageOptions, EachKindOfItemOffersItsRows) {
  struct Case {
    std::string what;
    RedditItem shown;
    // The conversation's first message with its replies, or nothing when the item has no
    // conversation or it could not be had. A reply without it gets no walking rows, as there is
    // nothing to walk through.
    std::optional<RedditItem> first;
    std::vector<std::string> rows;
  };
  // The cases near the end hold the invitation rule narrow: the subject must begin with the
  // invitation's words, so "re: " or a blank before them takes "Accept invite." away, and the item
  // must be a private message, not a comment.
  const std::vector<Case> cases = {
      {"a first message without replies", item("t4", "x"), std::nullopt,
       {"Reply.", "View sender.", "Block sender.", "Mark as unread."}},
      {"a first message with replies", kFirst, std::nullopt,
       {"Reply.", "Next in thread.", "View sender.", "Block sender.", "Mark as unread."}},
      {"a reply in the middle", kB, kFirst,
       {"Previous in thread.", "Next in thread.", "Reply.", "View sender.", "Block sender.",
        "Mark as unread."}},
      {"the last reply", kC, kFirst,
       {"Previous in thread.", "Reply.", "View sender.", "Block sender.", "Mark as unread."}},
      {"a reply whose conversation Reddit no longer shows", kB, std::nullopt,
       {"Reply.", "View sender.", "Block sender.", "Mark as unread."}},
      {"a comment reply", item("t1", "r"), std::nullopt,
       {"Reply.", "View sender.", "Block sender.", "Mark as unread.", "View Submission."}},
      {"a post reply", item("t1", "p", {{"type", "post_reply"}}), std::nullopt,
       {"Reply.", "View sender.", "Block sender.", "Mark as unread.", "View Submission."}},
      {"an invitation", item("t4", "i", {{"subject", "invitation to moderate /r/x"}}),
       std::nullopt, {"Accept invite.", "Reply.", "View sender.", "Block sender.", "Mark as unread."}},
      {"an answered invitation",
       item("t4", "j", {{"subject", "invitation to moderate /r/x"}, {"first_message_name", "t4_f"}}),
       kFirst,
       {"Previous in thread.", "Next in thread.", "Accept invite.", "Reply.", "View sender.",
        "Block sender.", "Mark as unread."}},
      {"a prefix before the invitation", item("t4", "k", {{"subject", "re: invitation to moderate /r/x"}}),
       std::nullopt, {"Reply.", "View sender.", "Block sender.", "Mark as unread."}},
      {"a blank before the invitation", item("t4", "l", {{"subject", " invitation to moderate /r/x"}}),
       std::nullopt, {"Reply.", "View sender.", "Block sender.", "Mark as unread."}},
      {"a comment with the invitation's subject",
       item("t1", "m", {{"subject", "invitation to moderate /r/x"}}), std::nullopt,
       {"Reply.", "View sender.", "Block sender.", "Mark as unread.", "View Submission."}},
  };
  // The loop uses EXPECT and names the case, so one wrong row list does not hide the others.
  for (const auto& c : cases) EXPECT_EQ(inbox::message_options(c.shown, c.first), c.rows) << c.what;
}

// The text is a fixed head, the message's own body, and then what it answers, which depends on the
// item's type and on which part of the context is filled.
TEST(MessageHtml, TheMessageComesWithWhatItAnswers) {
  // The title has markup in it to show that it is escaped, and the null text makes the body read
  // "Post Removed.".
  const RedditItem link_post(json{{"kind", "t3"},
                                  {"data",
                                   {{"name", "t3_p"},
                                    {"title", "<b>x</b> & co"},
                                    {"selftext_html", nullptr},
                                    {"author", "ann"},
                                    {"created_utc", 1690000000.0}}}});
  const RedditItem self_post(json{{"kind", "t3"},
                                  {"data",
                                   {{"name", "t3_s"},
                                    {"title", "Self"},
                                    {"selftext_html", "<p>post text</p>"},
                                    {"author", "ann"},
                                    {"created_utc", 1690000000.0}}}});
  // Its `created_utc` differs from the `created` that item() gives, so the expected text shows
  // which of the two dates is used: the head takes `created` of the message, the part below takes
  // `created_utc` of what it answers.
  const RedditItem comment = item("t1", "c5", {{"author", "olvo_tester"},
                                               {"created_utc", 1690000100.0},
                                               {"body_html", "<p>my comment</p>"}});
  // The same for each case, because they all show an item with the id "m" and the default sender,
  // receiver and date. A case with another author would need a head of its own.
  const std::string head = "<br><p>From: bob</br></p><br>To: olvo_tester<br><br>Received on: " +
                           text::nice_date(1700000000.0) + "<br><br>Message:<br><p>body of m</p><br>";
  struct Case {
    std::string what;
    RedditItem shown;
    // Filled by position: the post for a post reply, then the comment or post that a comment reply
    // or mention answers, then the first message of a private conversation. Parts left empty add
    // nothing.
    inbox::MessageContext context;
    // What is expected after the head. Empty means that the text ends with the message's own body,
    // as for a first message or when the earlier message could not be read.
    std::string after_head;
  };
  const std::vector<Case> cases = {
      {"a post reply on a link post", item("t1", "m", {{"type", "post_reply"}}), {link_post, {}, {}},
       "--- Original Post Begins below this line: ---<br>  <br>&lt;b&gt;x&lt;/b&gt; &amp; co<br>"
       "Post Removed.<br>"},
      {"a post reply on a text post", item("t1", "m", {{"type", "post_reply"}}), {self_post, {}, {}},
       "--- Original Post Begins below this line: ---<br>  <br>Self<br><p>post text</p><br>"},
      {"a comment reply", item("t1", "m"), {{}, comment, {}},
       "--- Your comment appears below: ---<br><p>my comment</p><br>"},
      {"a mention in a reply", item("t1", "m", {{"type", "username_mention"}}), {{}, comment, {}},
       "--- This was in response to a comment, which is shown below: ---<br>Author: "
       "olvo_tester<br>Created: " + text::nice_date(1690000100.0) + "<br><p>my comment</p><br>"},
      {"a mention in a top-level comment", item("t1", "m", {{"type", "username_mention"}}),
       {{}, link_post, {}},
       "--- This was in response to a submission, which is shown below: ---<br>Author: ann<br>"
       "Created: " + text::nice_date(1690000000.0) + "<br>Post Removed.<br>"},
      {"a private reply", item("t4", "m", in_thread("f")), {{}, {}, kFirst},
       "--- Message that this was in response to begins below: ---<br><p>body of f</p><br>"},
      {"a private reply whose earlier message could not be read", item("t4", "m", in_thread("f")),
       {}, ""},
      {"a first message", item("t4", "m"), {}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inbox::message_html(c.shown, c.context), head + c.after_head) << c.what;

  // A crafted name or subject plants no link.
  const std::string crafted = inbox::message_html(
      item("t4", "m", {{"author", "<a href=\"https://evil\">x</a>"}}), {});
  EXPECT_THAT(crafted, Not(HasSubstr("<a href")));
  // Angle brackets become entities while the quotes stay as they are. That is enough in running
  // text, where a tag cannot begin without its bracket.
  EXPECT_THAT(crafted, HasSubstr("From: &lt;a href=\"https://evil\"&gt;x&lt;/a&gt;"));
}

// The order walked is f, a, b, c: the first message, then its replies as listed. Both walks look
// the shown message up by its place in that order and give nothing at either end.
TEST(MessageWalks, StepThroughTheConversationAndStopAtItsEnds) {
  const std::vector<std::pair<RedditItem, std::string>> next = {
      {kFirst, "t4_a"}, {kA, "t4_b"}, {kB, "t4_c"}};
  // Asserted inside the loop, since the line after it reads through the optional.
  for (const auto& [shown, expected] : next) {
    auto found = inbox::next_in_thread(kFirst, shown);
    ASSERT_TRUE(found) << shown.fullname();
    EXPECT_EQ(found->fullname(), expected);
  }
  EXPECT_FALSE(inbox::next_in_thread(kFirst, kC)) << "nothing after the last";
  // It names this conversation but is not among its replies, so it has no place to step from.
  EXPECT_FALSE(inbox::next_in_thread(kFirst, item("t4", "gone", in_thread("f"))));
  // `replies` is an empty string here, as for a message nobody has answered, and not an empty
  // listing.
  EXPECT_FALSE(inbox::next_in_thread(item("t4", "x"), item("t4", "x")));

  // The first message is not in its own list of replies, so stepping back from the first reply has
  // to lead to it as a special case.
  EXPECT_EQ(inbox::previous_in_thread(kFirst, kA)->fullname(), "t4_f");
  EXPECT_EQ(inbox::previous_in_thread(kFirst, kC)->fullname(), "t4_b");
  EXPECT_FALSE(inbox::previous_in_thread(kFirst, item("t4", "gone", in_thread("f"))));
  EXPECT_FALSE(inbox::previous_in_thread(kFirst, kFirst));
}

// The post's id is the part after "comments/" in the context link, whatever title, comment id or
// query follows.
TEST(MessageWalks, APostIsFoundFromTheContextOrTheParent) {
  EXPECT_EQ(inbox::post_id_of(item("t1", "r", {{"context", "/r/python/comments/p4py/_/c6/"}})),
            "p4py");
  EXPECT_EQ(inbox::post_id_of(item("t1", "r", {{"context", "/r/x/comments/abc/t/d/?context=3"}})),
            "abc");
  // Without a context the parent serves, if it is a post: "t3_zz" gives "zz". A "t1_" parent is a
  // comment, whose id would lead to no post, so the answer is empty.
  EXPECT_EQ(inbox::post_id_of(item("t1", "r", {{"context", ""}, {"parent_id", "t3_zz"}})), "zz");
  EXPECT_EQ(inbox::post_id_of(item("t1", "r", {{"context", ""}, {"parent_id", "t1_zz"}})), "");
}

}  // namespace

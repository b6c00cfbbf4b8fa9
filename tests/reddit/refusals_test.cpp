// Reddit's refusals as the stand-in gives them: error lists in a 200 reply for what a form may
// not do, and reason bodies for what a page or subreddit withholds. The client keeps the code,
// field and words of each.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "reddit/api.h"
#include "reddit/inbox.h"
#include "reddit/posting.h"
#include "reddit/refusal.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;
using reddit::ApiError;
using reddit::ErrorKind;

// A text post to r/Blind.
reddit::Submission text_post(const std::string& title) {
  reddit::Submission post;
  post.sr = "Blind";
  post.title = title;
  // Any short body will do, since the cases vary the title or the world's rate limit.
  post.text = "x";
  return post;
}

// Runs `call`, which must fail, and answers its error.
ApiError refusal_of(const std::function<void()>& call) {
  // Only ApiError is caught. An exception of another type leaves this function and fails the test
  // by itself.
  try {
    call();
  } catch (const ApiError& e) {
    return e;
  }
  // ADD_FAILURE records the failure but does not leave the function, so an error still has to be
  // returned. Its kind, General, is none of the kinds the tests here expect.
  ADD_FAILURE() << "the call went through";
  return ApiError(ErrorKind::General, "");
}

// Adds a way to edit the world with callbacks that return nothing, so that a table of cases can
// store its setups as plain std::function values.
class Refusals : public StandinTest {
 protected:
  void change(const std::function<void(standin::World&)>& edit) {
    // with_world hands back what its callback returns; the 0 is a value nobody reads. `edit` is
    // captured by reference, so this relies on with_world running the callback before it returns,
    // as the tests do when they send their requests right after.
    server->with_world([&](standin::World& w) {
      edit(w);
      return 0;
    });
  }
  // Each 'a' is one byte and one character, so n is the length by either count.
  std::string long_text(size_t n) { return std::string(n, 'a'); }
};

TEST_F(Refusals, FormsGetRedditsErrorListWithCodeMessageAndField) {
  // `setup` may be null when the world needs no change. `field` is empty when the refusal belongs
  // to no form field, as with a missing invitation.
  struct Case {
    const char* name;
    std::function<void(standin::World&)> setup;
    std::function<void()> call;
    std::string code, message, field;
  };
  // All cases run against one world, so locks and removals pile up: t3_p2orca, locked by the first
  // case, is still locked when the long report on it is refused for its length. The first case
  // also shows that locking a post closes replies to a comment, not just to the post. For the rate
  // limits, 300 seconds are worded as 5 minutes and 9 as 9 seconds.
  const std::vector<Case> cases = {
      {"locked post", [](standin::World& w) { w.set_mod_field("t3_p2orca", "locked", true); },
       [&] { reddit::reply(*client, "t1_c1", "Me too."); }, "THREAD_LOCKED",
       "Comments are locked.", "parent"},
      {"archived post", [](standin::World& w) { w.set_mod_field("t3_p4py", "archived", true); },
       [&] { reddit::reply(*client, "t3_p4py", "Late."); }, "TOO_OLD",
       "that's a piece of history now; it's too late to reply to it", "parent"},
      {"deleted comment", [](standin::World& w) { w.remove("t1_c2"); },
       [&] { reddit::reply(*client, "t1_c2", "Hello?"); }, "DELETED_COMMENT",
       "that comment has been deleted", "parent"},
      {"rate limit", [](standin::World& w) { w.set_ratelimit(300); },
       [&] { reddit::reply(*client, "t3_p1rule", "Again."); }, "RATELIMIT",
       "Looks like you've been doing that a lot. Take a break for 5 minutes before trying again.",
       "ratelimit"},
      {"rate limit on posts", [](standin::World& w) { w.set_ratelimit(9); },
       [&] { reddit::submit(*client, text_post("Hi")); }, "RATELIMIT",
       "Looks like you've been doing that a lot. Take a break for 9 seconds before trying again.",
       "ratelimit"},
      {"another's comment", nullptr, [&] { reddit::edit(*client, "t1_c1", "Mine now."); },
       "NOT_AUTHOR", "you can't do that", "thing_id"},
      {"long title", nullptr,
       [&] { reddit::submit(*client, text_post(long_text(301))); },
       "TOO_LONG", "this is too long (max: 300)", "title"},
      {"long report", nullptr, [&] { reddit::report(*client, "t3_p2orca", long_text(101)); },
       "TOO_LONG", "this is too long (max: 100)", "reason"},
      {"no invitation", nullptr, [&] { reddit::accept_moderator_invite(*client, "python"); },
       "NO_INVITE_FOUND", "there is no pending invite for that subreddit", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lifts the limit left by an earlier case, which could otherwise answer RATELIMIT in place of
    // the refusal under test. This has to come before the setup, since the setup may set a limit
    // of its own.
    change([](standin::World& w) { w.set_ratelimit(0); });
    // An empty std::function throws when called, so a null setup must be skipped here.
    if (c.setup) change(c.setup);
    const ApiError e = refusal_of(c.call);
    EXPECT_EQ(e.kind(), ErrorKind::APIException);
    // ASSERT and not EXPECT, because the lines below index the first entry. A wrong count ends the
    // whole test, later cases included.
    ASSERT_EQ(e.api_errors().size(), 1u);
    EXPECT_EQ(e.api_errors()[0].code, c.code);
    EXPECT_EQ(e.api_errors()[0].field, c.field);
    // With a single entry in the list, the error's own message is that entry's words.
    EXPECT_EQ(e.message(), c.message);
  }
}

TEST_F(Refusals, TextsAtTheLimitAndTheOneInvitationGoThrough) {
  // 300 characters of which some take several bytes: Reddit counts characters.
  std::string title;
  // Each round adds two characters in three bytes, so the title has 300 characters and 450 bytes;
  // a limit counted in bytes would refuse it. The literal is split because a hex escape takes in
  // all hex digits that follow, and "e" is one.
  for (int i = 0; i < 150; ++i) title += "\xC3\xA9" "e";
  EXPECT_NO_THROW(reddit::submit(*client, text_post(title)));
  // Exactly 100 characters pass, where the 101 of the table above are refused.
  EXPECT_NO_THROW(reddit::report(*client, "t3_p2orca", long_text(100)));
  EXPECT_NO_THROW(reddit::accept_moderator_invite(*client, "screenreaders"));
  // The call just before used up the invitation, so the same call now fails. `at(0)` throws on an
  // empty list, which fails the test instead of reading past the end.
  EXPECT_EQ(refusal_of([&] { reddit::accept_moderator_invite(*client, "screenreaders"); })
                .api_errors()
                .at(0)
                .code,
            "NO_INVITE_FOUND")
      << "an invitation is accepted once";
}

TEST_F(Refusals, ClosedSubredditsAndWikiPagesSayWhy) {
  const ApiError hidden = refusal_of([&] { reddit::subreddit_about(*client, "InnerCircle"); });
  EXPECT_EQ(hidden.kind(), ErrorKind::Forbidden);
  // The qualified reddit::refusal_of reads the reason out of an error; the unqualified refusal_of
  // is this file's helper, which runs a call and returns its error. A private subreddit gives a
  // reason but no explanation.
  EXPECT_EQ(reddit::refusal_of(hidden).reason, "private");
  EXPECT_EQ(reddit::refusal_of(hidden).explanation, "");

  // Making the listing and asking for its first item both happen inside the call, so the error is
  // caught whichever of the two raises it.
  const ApiError quarantined = refusal_of([&] {
    reddit::subreddit_listing(*client, "Contagion", "hot").next();
  });
  EXPECT_EQ(quarantined.kind(), ErrorKind::Forbidden);
  EXPECT_EQ(reddit::refusal_of(quarantined).reason, "quarantined");
  EXPECT_EQ(reddit::refusal_of(quarantined).explanation,
            "This community is quarantined: it is dedicated to shocking or highly offensive "
            "content.");

  // A page only moderators may revise, in a subreddit the user does not moderate.
  change([](standin::World& w) {
    w.set_wiki_page("Blind", "rules", {{"content_md", "Be kind."}});
    w.set_wiki_settings("Blind", "rules", {{"permlevel", 2}});
  });
  const ApiError revise =
      refusal_of([&] { reddit::wiki_edit(*client, "Blind", "rules", "Be rude.", "why not"); });
  // This refusal arrives as Forbidden with a reason, not as an APIException with an error list
  // like those of the forms above.
  EXPECT_EQ(revise.kind(), ErrorKind::Forbidden);
  EXPECT_EQ(reddit::refusal_of(revise).reason, "MAY_NOT_REVISE");
  // The same user edits another page of the same subreddit, which shows that the refusal came from
  // the settings of "rules" and not from the subreddit.
  EXPECT_NO_THROW(reddit::wiki_edit(*client, "Blind", "index", "Welcome.", "shorter"))
      << "anyone may revise a page left open";
}

}  // namespace

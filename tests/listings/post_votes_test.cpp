// The post list's votes, report and deletion of the focused post against the stand-in: what is
// refused, sent, played and shown, and that a command row gives none of them.
#include "compose/screens/ask.h"
#include "core/globals.h"
#include "core/worker.h"
#include "harness/running_worker.h"
#include "listing_fixture.h"

namespace {

using testing::IsEmpty;

// Tests the commands on the focused post. focus_post opens a listing and sets the focus; the
// command is then called directly or by key, and its result is read from the sounds, the dialogs,
// the record and the requests. Tests in which a vote is queued call start_worker first, as the
// queue needs a running worker.
class PostVotes : public harness::RunningWorker<ListingTest> {
 protected:
  void vote_in_world(const std::string& fullname, int dir) {
    server->with_world([&](standin::World& world) {
      world.vote(fullname, dir);
      return 0;
    });
  }
  // Opens r/`sub` and focuses the row of post `id`.
  void focus_post(const std::string& sub, const std::string& id) {
    open_subreddit(sub);
    long row = -1;
    for (size_t i = 0; i < g.subrc.size(); ++i)
      if (g.subrc[i].id() == id) row = static_cast<long>(i);
    // Ends this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
    // well.
    ASSERT_GE(row, 0) << id;
    w->creddit->SetCurrent(row);
    // Cleared after the selection, so that neither its sounds nor the loading of the page count
    // for the command under test.
    harness::audio().clear();
    server->clear_requests();
  }
  // The record behind the focused row. at() throws on a command row, and also without a focus, as
  // -1 becomes a huge index. The reference is valid until the listing is changed.
  const reddit::Post& focused() {
    return g.subrc.at(static_cast<size_t>(w->creddit->GetFocusedItem()));
  }
  std::vector<standin::Recorded> sent(const std::string& path) {
    return server->requests_to("POST", path);
  }
};

// A case has either a refusal or a sound, and the other is null. The test takes its branch by
// `refusal`.
struct VoteCase {
  const char* name;
  int before;  // the vote Reddit has: 1, -1, 0
  int dir;     // the key's: 1 Ctrl+Up, -1 Ctrl+Down, 0 Ctrl+Backspace
  const char* refusal;
  const char* sound;
};

TEST_F(PostVotes, AVoteIsRefusedWhenThePostHasItElseSentPlayedAndShownAtOnce) {
  start_worker(w);
  const VoteCase cases[] = {
      {"upvoted, up", 1, 1, "you already upvoted this submission.", nullptr},
      {"downvoted, down", -1, -1, "you already downvoted this submission.", nullptr},
      {"no vote, clear", 0, 0, "you already cleared the vote of this submission.", nullptr},
      {"downvoted, up", -1, 1, nullptr, "upvote.ogg"},
      {"no vote, down", 0, -1, nullptr, "downvote.ogg"},
      {"upvoted, clear", 1, 0, nullptr, "clearvote.ogg"},
  };
  for (const VoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The vote is set before the listing is opened again, so the record starts with `before`,
    // whatever the last case left.
    vote_in_world("t3_p2orca", c.before);
    ASSERT_NO_FATAL_FAILURE(focus_post("Blind", "p2orca"));
    harness::Dialogs d;
    // Without a refusal no dialog is scripted, and one that appeared would fail the case.
    if (c.refusal) d.message(wxOK, c.refusal);
    // The list of shown dialogs grows over the whole test, so a new one is recognised by the count
    // and not by the list being filled.
    const auto shown = harness::shown_dialogs().size();
    w->vote_submission(c.dir);
    if (c.refusal) {
      ASSERT_GT(harness::shown_dialogs().size(), shown);
      EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
      EXPECT_THAT(harness::played(), IsEmpty());
      // Waits a little, because a vote queued by mistake would be sent only later by the worker.
      harness::pump(200);
      EXPECT_THAT(sent("api/vote"), IsEmpty());
      continue;
    }
    // The row's record shows the vote at once; no lazy handle reads the post again.
    const std::optional<bool> now = focused().likes();
    if (c.dir == 0)
      EXPECT_FALSE(now.has_value());
    else
      EXPECT_EQ(now, std::optional<bool>(c.dir > 0));
    ASSERT_FALSE(harness::played().empty());
    EXPECT_THAT(harness::played().back(), testing::EndsWith(c.sound));
    // The record and the sound came at once, but the request is sent by the worker, so it is
    // waited for.
    ASSERT_TRUE(harness::wait_until([&] { return !sent("api/vote").empty(); }, 2500));
    const auto votes = sent("api/vote");
    ASSERT_EQ(votes.size(), 1u);
    // The direction goes out as text: "1", "0" or "-1".
    EXPECT_EQ(votes[0].form_value("dir"), std::to_string(c.dir));
    EXPECT_EQ(votes[0].form_value("id"), "t3_p2orca");
  }
  // A quick information key afterwards reads the record as it is.
  const size_t before = server->requests().size();
  w->quick_info_key(1);
  EXPECT_EQ(server->requests().size(), before);
}

TEST_F(PostVotes, AQueuedVoteThatFailsIsTakenBack) {
  start_worker(w);
  vote_in_world("t3_p2orca", -1);
  ASSERT_NO_FATAL_FAILURE(focus_post("Blind", "p2orca"));
  // Set to fail before the vote is cast, as the worker may send it at any moment afterwards.
  server->fail("POST", "api/vote", {.status = 500});
  w->upvote_submission();
  // The upvote is shown although nothing has been confirmed yet.
  EXPECT_EQ(focused().likes(), std::optional<bool>(true));
  // Back to false, the downvote from before, and not to no vote at all: the earlier state has to
  // be kept until the request is answered.
  ASSERT_TRUE(
      harness::wait_until([&] { return focused().likes() == std::optional<bool>(false); }, 3000));
  EXPECT_THAT(harness::spoken(), testing::Contains(kBackgroundActionFailed));
}

TEST_F(PostVotes, AReportAsksTheReasonAndACancelSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(focus_post("Blind", "p2orca"));
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm&) { return wxID_CANCEL; }, "reason");
    // The cancelled reason ends the command: no message is scripted here, and none may follow.
    w->report_submission();
  }
  EXPECT_THAT(sent("api/report"), IsEmpty());
  {
    harness::Dialogs d;
    d.dialog<mkm>(
        [](mkm& m) {
          EXPECT_EQ(m.GetTitle(), "What is your reason for reporting?");
          // Two lines, to show that the reason is sent with its line break and not cut at the
          // first line.
          m.SetValue("Spam\nand more");
          return wxID_OK;
        },
        "reason");
    d.message(wxOK, "Report sent!");
    w->report_submission();
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Okay!");
  const auto reports = sent("api/report");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].form_value("thing_id"), "t3_p2orca");
  EXPECT_EQ(reports[0].form_value("reason"), "Spam\nand more");
}

TEST_F(PostVotes, OnlyTheUsersOwnPostIsDeletedAfterAYesAndTheListingLoadsAgain) {
  // Another's post: Reddit would accept the request and delete nothing.
  ASSERT_NO_FATAL_FAILURE(focus_post("Blind", "p2orca"));
  {
    harness::Dialogs d;
    d.message(wxOK, "Unable to delete submission.");
    // The refusal comes before any question, so there is no yes or no to script.
    w->delete_submission();
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
  EXPECT_THAT(sent("api/del"), IsEmpty());

  // From here on the post is the user's own, and the question is asked.
  ASSERT_NO_FATAL_FAILURE(focus_post("screenreaders", "p3link"));
  {
    harness::Dialogs d;
    // A "No" ends the command without a request; the same post is still focused for the next try.
    d.message(wxNO, "Are you sure you wish to delete this submission?");
    w->delete_submission();
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Confirmation.");
  EXPECT_THAT(sent("api/del"), IsEmpty());
  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to delete this submission?");
    d.message(wxOK, "Submission deleted.");
    w->delete_submission();
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Okay!");
  const auto deleted = sent("api/del");
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].form_value("id"), "t3_p3link");
  // The listing is loaded again after the deletion, and the checks below need the new page.
  ASSERT_TRUE(wait_for_page());
  const auto pages = server->requests_to("GET", "r/screenreaders/new");
  // focus_post had dropped the requests of the first opening, so this one page is the reload. Its
  // empty "after" means that it starts from the top and doesn't continue the old list.
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].query_value("after"), "");
  for (const auto& post : g.subrc) EXPECT_NE(post.id(), "p3link");
}

// The five keys as the keyboard sends them, with the post list focused.
TEST_F(PostVotes, ThePostListsKeysRunTheirCommands) {
  // Already upvoted, so Ctrl+Up is refused and sends nothing, while Ctrl+Backspace has a vote to
  // clear.
  vote_in_world("t3_p2orca", 1);
  ASSERT_NO_FATAL_FAILURE(focus_post("Blind", "p2orca"));
  w->creddit->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));
  // Pairs a key with the dialog it must open; the scripted dialog is what tells that the right
  // command ran.
  struct Press {
    guint key;
    GdkModifierType state;
    std::function<void(harness::Dialogs&)> expect;
  } presses[] = {
      {GDK_KEY_Up, GDK_CONTROL_MASK,
       [](harness::Dialogs& d) { d.message(wxOK, "you already upvoted this submission."); }},
      {GDK_KEY_t, GDK_CONTROL_MASK,
       [](harness::Dialogs& d) { d.dialog<mkm>([](mkm&) { return wxID_CANCEL; }, "reason"); }},
      {GDK_KEY_Delete, GdkModifierType(0),
       [](harness::Dialogs& d) { d.message(wxOK, "Unable to delete submission."); }},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.key);
    harness::Dialogs d;
    // Scripted before the press, as the command's dialog may open while the key is handled.
    p.expect(d);
    press_real_key(w, p.key, p.state);
    harness::pump();
  }
  // Ctrl+Backspace clears the vote there is, at once.
  press_real_key(w, GDK_KEY_BackSpace, GDK_CONTROL_MASK);
  harness::pump();
  const auto votes = sent("api/vote");
  // The one vote of this test: Ctrl+Up was refused, so this is the clearing, sent though no worker
  // was started.
  ASSERT_EQ(votes.size(), 1u);
  EXPECT_EQ(votes[0].form_value("dir"), "0");
}

TEST_F(PostVotes, ACommandRowGivesNoVoteReportOrDeletion) {
  // The worker runs so that a vote queued by mistake would really be sent and noticed below.
  start_worker(w);
  open_subreddit("Blind");
  // The focus is on a row behind the posts, for which g.subrc has no record.
  w->creddit->SetCurrent(w->creddit->FindItem(0, listings::kLoadMore));
  server->clear_requests();
  harness::Dialogs none;  // any dialog fails the test
  w->upvote_submission();
  w->downvote_submission();
  w->clear_vote_submission();
  w->report_submission();
  w->delete_submission();
  // Long enough for the worker to send a queued vote, so that the missing request means something.
  harness::pump(1200);
  // The listing may still ask for its flair, which Reddit takes as a POST (on a busy machine the
  // question comes after the requests were cleared); nothing else is sent.
  for (const auto& r : server->requests()) {
    // A vote, report or deletion is a POST, so after this exception any method other than GET
    // fails the test.
    if (r.path.find("/api/flairselector") == std::string::npos) {
      EXPECT_EQ(r.method, "GET") << r.path;
    }
  }
  EXPECT_THAT(harness::played(), IsEmpty());
}

}  // namespace

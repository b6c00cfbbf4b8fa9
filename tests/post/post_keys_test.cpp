// The post screen's keys: every key from every control, the quick information keys, votes,
// comments, replies, reports, deleting and saving.
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/textctrl.h>

#include <map>

#include "compose/screens/ask.h"
#include "compose/screens/comment_dlg.h"
#include "core/ui/keys.h"
#include "core/worker.h"
#include "harness/running_worker.h"
#include "post_fixture.h"
#include "text/format.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class PostKeys : public harness::RunningWorker<PostTest> {
 protected:
  // A failed ASSERT here leaves only this helper, not the test that called it, so the test's
  // following steps still run.
  void open_orca() {
    open(fetch("p2orca"));
    ASSERT_TRUE(comments_loaded());
  }
  void vote_in_world(const std::string& fullname, int dir) {
    server->with_world([&](standin::World& world) {
      world.vote(fullname, dir);
      return 0;
    });
  }
  // Selects the row of the comment whose text holds `part`, its replies added on the way.
  wxDataViewItem select(const std::string& part) {
    CommentTree& tree = *w->comments;
    // Replies become rows only once their parent is expanded, so the top level has to be opened
    // before the next loop can find anything to expand. Together the two loops bring in three
    // levels: top comments, their replies and the replies to those.
    for (const auto& top : tree.GetChildren(w->root)) tree.Expand(top);
    for (const auto& top : tree.GetChildren(w->root))
      for (const auto& item : tree.GetChildren(top)) tree.Expand(item);
    // Searched after the expanding, because row_with sees only rows that exist. If several rows
    // hold the text, the first one depth first is taken.
    wxDataViewItem item = row_with(tree, part);
    if (item.IsOk()) tree.SelectItem(item);
    // From the post's text, where the screen opens, the votes would act on the post.
    tree.GetWindow()->SetFocus();
    // An invalid item is returned both when no row matches and when the focus doesn't arrive, so a
    // caller's check of IsOk covers the two failures.
    if (!harness::wait_until([&] { return focused_in(w, tree.GetWindow()); })) return {};
    return item;
  }
  std::vector<standin::Recorded> sent(const std::string& path) {
    return server->requests_to("POST", path);
  }
  // Counts the requests to this path since the last clear, not since the call. After one earlier
  // vote, waiting for two more means passing 3.
  bool arrives(const std::string& path, size_t count = 1, int timeout_ms = 2500) {
    return harness::wait_until([&] { return sent(path).size() >= count; }, timeout_ms);
  }
  std::string last_played() {
    auto played = harness::played();
    return played.empty() ? "" : played.back();
  }
};

// The 22 keys as the keyboard sends them, and where each leads.
struct Key {
  // The key as a wx accelerator, from which command_for finds the command bound to it.
  int flags;
  int code;
  // The same key as GDK names it, which press_real_key sends to the window.
  guint keyval;
  GdkModifierType state;
};
// Both halves of a row must describe the same key, and each row must lead to a command of its own:
// the test below counts runs by command and expects as many commands as there are rows.
const std::vector<Key> kPostKeys = {
    {wxACCEL_CTRL, WXK_UP, GDK_KEY_Up, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, WXK_DOWN, GDK_KEY_Down, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, WXK_BACK, GDK_KEY_BackSpace, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, 'r', GDK_KEY_r, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, 'n', GDK_KEY_n, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, 't', GDK_KEY_t, GDK_CONTROL_MASK},
    {wxACCEL_NORMAL, WXK_DELETE, GDK_KEY_Delete, GdkModifierType(0)},
    {wxACCEL_NORMAL, WXK_ESCAPE, GDK_KEY_Escape, GdkModifierType(0)},
    {wxACCEL_SHIFT, WXK_ESCAPE, GDK_KEY_Escape, GDK_SHIFT_MASK},
    {wxACCEL_CTRL, 's', GDK_KEY_s, GDK_CONTROL_MASK},
    {wxACCEL_NORMAL, WXK_F5, GDK_KEY_F5, GdkModifierType(0)},
    {wxACCEL_CTRL, 'h', GDK_KEY_h, GDK_CONTROL_MASK},
    {wxACCEL_NORMAL, WXK_F1, GDK_KEY_F1, GdkModifierType(0)},
    {wxACCEL_ALT, WXK_LEFT, GDK_KEY_Left, GDK_MOD1_MASK},
    {wxACCEL_ALT, WXK_RIGHT, GDK_KEY_Right, GDK_MOD1_MASK},
    {wxACCEL_CTRL, '1', GDK_KEY_1, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, '2', GDK_KEY_2, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, '3', GDK_KEY_3, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, '4', GDK_KEY_4, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, '5', GDK_KEY_5, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, '6', GDK_KEY_6, GDK_CONTROL_MASK},
    {wxACCEL_CTRL, '7', GDK_KEY_7, GDK_CONTROL_MASK},
};

TEST_F(PostKeys, EveryKeyRunsItsCommandOnceFromEveryControl) {
  // The post has a text and two pictures so that the text control and the media list both exist,
  // as the test needs the focus on them.
  std::string id = server->with_world([](standin::World& world) {
    std::string post =
        world.add_post({{"subreddit", "Blind"},
                        {"title", "Two pictures"},
                        {"selftext", "Have a look."},
                        {"url", "https://www.reddit.com/gallery/x"},
                        {"is_gallery", true},
                        {"gallery_data", {{"items", {{{"media_id", "m1"}}, {{"media_id", "m2"}}}}}},
                        {"media_metadata",
                         {{"m1", {{"e", "Image"}, {"s", {{"u", "https://i.test/1.png"}}}}},
                          {"m2", {{"e", "Image"}, {"s", {{"u", "https://i.test/2.png"}}}}}}}});
    // comments_loaded waits for a row at the top level, so without a comment it would run into its
    // timeout.
    world.add_comment("t3_" + post, {{"author", "quiet_heron"}, {"body", "Nice."}});
    return post;
  });
  open(fetch(id));
  ASSERT_TRUE(comments_loaded());
  ASSERT_TRUE(w->tt1);
  ASSERT_TRUE(w->media_list);
  // Each command counts its runs instead of acting.
  std::map<int, int> runs;
  for (const Key& key : kPostKeys) {
    const int command = command_for(w, key.flags, key.code);
    ASSERT_NE(command, -1) << key.code;
    // Replaces the real commands before the first key is pressed. Otherwise keys that close the
    // screen or open a dialog would end the round early.
    ui::bind_command(w, command, [&runs, command](wxCommandEvent&) { ++runs[command]; });
  }
  // An entry appears in runs only when a counter is called, so an empty map shows that the binding
  // itself ran nothing.
  EXPECT_EQ(runs.size(), 0u);
  const std::vector<std::pair<const char*, wxWindow*>> controls = {
      {"information", w->postinfo},
      {"text", w->tt1},
      {"media", w->media_list},
      {"tree", w->comments->GetWindow()},
      {"button", w->closebutton}};
  for (const auto& [name, control] : controls) {
    SCOPED_TRACE(name);
    // Starts the count afresh, so that a key missed in this control isn't hidden by a run from the
    // previous one.
    runs.clear();
    control->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, control); }));
    for (const Key& key : kPostKeys) press_real_key(w, key.keyval, key.state);
    harness::pump(20);
    // A key that did nothing leaves its command out of the map, giving 21 instead of 22. A key
    // handled twice shows up below as a count of 2.
    ASSERT_EQ(runs.size(), kPostKeys.size());
    for (const auto& [command, count] : runs) EXPECT_EQ(count, 1) << command;
  }
}

TEST_F(PostKeys, QuickInformationSpeaksAndASecondPressWithinASecondCopies) {
  open_orca();
  double now = 1000;
  // The clock reads the local variable by reference, so adding to now moves the time on without
  // waiting.
  w->quick_info_clock = [&now] { return now; };
  const std::string author = text::format_author(w->post);
  w->postinfo->SetFocus();
  harness::reset_recorders();
  ASSERT_TRUE(press(w, wxACCEL_CTRL, '1'));
  // The presses come at 1000 and 1000.5. Half a second apart, the second one speaks the text again
  // and then copies it.
  now += 0.5;
  ASSERT_TRUE(press(w, wxACCEL_CTRL, '1'));
  EXPECT_THAT(harness::spoken(), ElementsAre("Author: " + author, "Author: " + author, "Copied."));
  EXPECT_EQ(harness::shell().clipboard(), author);

  // This empties the clipboard too; the check for an empty one below would otherwise find the
  // author.
  harness::reset_recorders();
  now += 10;
  press(w, wxACCEL_CTRL, '4');
  // The presses come at 1010.5 and 1012. With 1.5 seconds between them the second counts as a
  // first press again, so it speaks without copying.
  now += 1.5;
  press(w, wxACCEL_CTRL, '4');
  EXPECT_THAT(harness::spoken(), ElementsAre("safe for work.", "safe for work."));
  EXPECT_EQ(harness::shell().clipboard(), "");

  harness::reset_recorders();
  press(w, wxACCEL_CTRL, '7');
  EXPECT_THAT(harness::spoken(),
              ElementsAre(std::to_string(w->post.integer("num_comments")) + " comments."));
  // The post list's digit setting is not the post screen's.
  g.ctrldown = false;
  // Binds the keys anew after the setting was changed, so that a dependence on it would show up in
  // the two lookups below.
  w->bind_comments(w->postpanel);
  w->showpanel(w->postpanel);
  // command_for gives -1 for a key without a command: the plain digit stays free while Ctrl with
  // the digit is bound.
  EXPECT_EQ(command_for(w, wxACCEL_NORMAL, '1'), -1);
  EXPECT_NE(command_for(w, wxACCEL_CTRL, '1'), -1);
}

TEST_F(PostKeys, QuickInformationWithoutAnItemSaysNothing) {
  harness::reset_recorders();
  // Runs through the seven digits the post screen uses. No post has been opened, so the functions
  // are called directly instead of through keys.
  for (int n = 1; n <= 7; ++n) w->quick_info_key(n);
  w->c1();
  w->c1();
  EXPECT_THAT(harness::spoken(), IsEmpty());
  EXPECT_EQ(harness::shell().clipboard(), "");
}

TEST_F(PostKeys, AVoteAlreadyGivenIsRefusedAndAnotherIsQueued) {
  // The two comments start with opposite votes: an upvote on c1 makes the next upvote a repeat,
  // while a downvote on c3 makes it a change.
  vote_in_world("t1_c1", 1);
  vote_in_world("t1_c3", -1);
  start_worker(w);
  open_orca();
  ASSERT_TRUE(select("Try restarting").IsOk());
  {
    harness::Dialogs d;
    d.message(wxOK, "You already upvoted this comment.");
    press(w, wxACCEL_CTRL, WXK_UP);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
  ASSERT_TRUE(select("Same here").IsOk());
  harness::reset_recorders();
  press(w, wxACCEL_CTRL, WXK_UP);
  // The sound is expected right after the key press, whereas the request has to be waited for
  // because the worker sends it.
  EXPECT_THAT(last_played(), HasSubstr("upvote.ogg"));
  ASSERT_TRUE(arrives("api/vote"));
  auto votes = sent("api/vote");
  ASSERT_EQ(votes.size(), 1u) << "the refused vote sent nothing";
  EXPECT_EQ(votes[0].form_value("dir"), "1");
  EXPECT_EQ(votes[0].form_value("id"), "t1_c3");

  // From the post's text the post is voted on, and a repeated vote goes through.
  w->tt1->SetFocus();
  // The focus must have arrived before the keys are pressed, or the votes would still go to the
  // selected comment.
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->tt1); }));
  for (int i = 0; i < 2; ++i) press(w, wxACCEL_CTRL, WXK_DOWN);
  // Three in all: the comment's vote from above and the two for the post. The loop below therefore
  // starts at index 1.
  ASSERT_TRUE(arrives("api/vote", 3));
  votes = sent("api/vote");
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(votes[i].form_value("dir"), "-1");
    EXPECT_EQ(votes[i].form_value("id"), "t3_p2orca");
  }
  EXPECT_THAT(last_played(), HasSubstr("downvote.ogg"));
}

TEST_F(PostKeys, ADownvoteReadsTheCommentAgainOnlyAfterItsVote) {
  start_worker(w);
  open_orca();
  ASSERT_TRUE(select("Try restarting").IsOk());
  press(w, wxACCEL_CTRL, WXK_DOWN);
  // The comment is read again after its vote, so once this request is there, the vote must have
  // come before it.
  ASSERT_TRUE(harness::wait_until(
      [&] { return !server->requests_to("GET", "comments/p2orca/_/c1").empty(); }));
  std::vector<std::string> order;
  for (const auto& r : server->requests())
    if (r.path == "api/vote" || r.path == "comments/p2orca/_/c1") order.push_back(r.path);
  EXPECT_THAT(order, ElementsAre("api/vote", "comments/p2orca/_/c1"));
  EXPECT_EQ(server->requests_to("GET", "comments/p2orca/_/c1")[0].query_value("context"), "100");
  // Gives the window time to take in the answer. The comment then counts as downvoted, which is
  // why the second press is refused.
  harness::pump(50);
  harness::Dialogs d;
  d.message(wxOK, "You already downvoted this comment.");
  press(w, wxACCEL_CTRL, WXK_DOWN);
}

TEST_F(PostKeys, AVoteThatFailedIsNoVote) {
  // Fails a single request, so the second vote can get through.
  server->fail("POST", "api/vote", {.status = 500, .times = 1});
  start_worker(w);
  open_orca();
  ASSERT_TRUE(select("Try restarting").IsOk());
  press(w, wxACCEL_CTRL, WXK_UP);
  // The vote is sent in the background, so the spoken failure is the sign that it has been dealt
  // with. Pressing earlier could meet the vote while it is still pending.
  ASSERT_TRUE(harness::wait_until([] {
    return !harness::spoken().empty() && harness::spoken().back() == kBackgroundActionFailed;
  }));
  harness::pump();
  // Not refused: the failed vote left the comment without one.
  press(w, wxACCEL_CTRL, WXK_UP);
  // The failed request is counted too, so the second one proves that the repeated key press was
  // sent. No dialog is scripted, as none should refuse it.
  ASSERT_TRUE(arrives("api/vote", 2));
}

TEST_F(PostKeys, ClearingAVoteIsSentAtOnceAndRefusedWithoutOne) {
  vote_in_world("t1_c1", 1);
  open_orca();
  ASSERT_TRUE(select("Try restarting").IsOk());
  press(w, wxACCEL_CTRL, WXK_BACK);
  // Checked without waiting and with no worker started, since this request is sent during the key
  // press.
  ASSERT_EQ(sent("api/vote").size(), 1u);
  EXPECT_EQ(sent("api/vote")[0].form_value("dir"), "0");
  EXPECT_THAT(last_played(), HasSubstr("clearvote.ogg"));
  harness::Dialogs d;
  d.message(wxOK, "You already cleared the vote on this comment.");
  press(w, wxACCEL_CTRL, WXK_BACK);
}

TEST_F(PostKeys, NewCommentsAndRepliesJoinTheTree) {
  open_orca();
  w->post.set("archived", true);
  {
    harness::Dialogs d;
    d.message(wxOK, "Post is archived and can not be commented on.");
    press(w, wxACCEL_CTRL, 'n');
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Information.");
  w->post.set("archived", false);
  {
    harness::Dialogs d;
    d.dialog<comment_dlg>([this](comment_dlg& editor) {
       // The post's own text is the reference text.
       auto* original = dynamic_cast<wxTextCtrl*>(editor.FindWindowByName("Original content."));
       EXPECT_TRUE(original && !w->post_text().empty() &&
                   original->GetValue().utf8_string() == w->post_text());
       editor.SetValue("First time here.");
       // Posts through the editor itself before the dialog ends. The handler that returns
       // wxID_CANCEL further down skips this, and nothing is sent.
       editor.dopost();
       return 1;
     }).message(wxOK, "Comment posted!");
    press(w, wxACCEL_CTRL, 'n');
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Great!");
  EXPECT_THAT(top_rows().back(), HasSubstr("First time here."));
  ASSERT_EQ(sent("api/comment").size(), 1u);
  EXPECT_EQ(sent("api/comment")[0].form_value("thing_id"), "t3_p2orca");

  // A reply under a comment whose replies were never shown comes after them.
  CommentTree& tree = *w->comments;
  wxDataViewItem heron = row_with(tree, "Try restarting");
  // No reply has a row yet, so answering this comment must also bring in the reply that was there
  // before.
  ASSERT_EQ(tree.GetChildrenCount(heron), 0);
  tree.SelectItem(heron);
  {
    harness::Dialogs d;
    d.dialog<comment_dlg>([](comment_dlg& editor) {
       // The comment answered is the reference text.
       auto* original = dynamic_cast<wxTextCtrl*>(editor.FindWindowByName("Original content."));
       EXPECT_TRUE(original && original->GetValue() == "Try restarting Orca.");
       editor.SetValue("Worked for me too.");
       editor.dopost();
       return 1;
     }).message(wxOK, "Reply posted!");
    press(w, wxACCEL_CTRL, 'r');
  }
  EXPECT_EQ(sent("api/comment").back().form_value("thing_id"), "t1_c1");
  EXPECT_TRUE(tree.ItemHasChildren(heron));
  std::vector<std::string> replies;
  for (const auto& item : tree.GetChildren(heron))
    replies.push_back(tree.GetItemText(item).utf8_string());
  // One reply that existed before and the new one. Their order is checked next, with the new reply
  // last.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_THAT(replies[0], HasSubstr("That did it"));
  EXPECT_THAT(replies[1], HasSubstr("Worked for me too."));
  // The selection stays on the comment answered instead of moving to the new reply.
  EXPECT_EQ(tree.GetSelection(), heron);

  // Cancel in the editor changes nothing.
  {
    harness::Dialogs d;
    d.dialog<comment_dlg>([](comment_dlg&) { return wxID_CANCEL; });
    press(w, wxACCEL_CTRL, 'n');
  }
  // One comment on the post and one reply; the cancelled editor adds no third.
  EXPECT_EQ(sent("api/comment").size(), 2u);
}

TEST_F(PostKeys, AReplyIsAChildRowToTheScreenReader) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  // Set before the post is opened, so that its comment tree comes up with the setting in place.
  g.virtual_comment_tree = false;
  open_orca();
  CommentTree& tree = *w->comments;
  wxDataViewItem heron = row_with(tree, "Try restarting");
  ASSERT_TRUE(heron.IsOk());
  tree.SelectItem(heron);
  {
    harness::Dialogs d;
    d.dialog<comment_dlg>([](comment_dlg& editor) {
       editor.SetValue("Worked for me too.");
       editor.dopost();
       return 1;
     }).message(wxOK, "Reply posted!");
    press(w, wxACCEL_CTRL, 'r');
  }
  tree.Expand(heron);
  harness::pump(200);
  const std::string dump = harness::accessibility_dump();
  // Prints the whole dump along with a failed check, as a bare offset would say little.
  SCOPED_TRACE(dump);
  // A tree's rows come one after the other, each under its parent once that is open.
  const size_t parent = dump.find("table cell \"quiet_heron - Try restarting Orca.\"");
  // Must hold before the dump is cut, because substr throws when it is given npos as its start.
  ASSERT_NE(parent, std::string::npos);
  EXPECT_THAT(dump.substr(parent, dump.find('\n', parent) - parent), HasSubstr("'expanded'"));
  const size_t earlier = dump.find("That did it, thanks!", parent);
  const size_t reply = dump.find("table cell \"olvo_tester - Worked for me too.\"", parent);
  const size_t next_thread = dump.find("Same here since Tuesday.", parent);
  EXPECT_LT(earlier, reply);
  // Needed beside the check above: npos is the largest value, so a missing reply would pass as
  // coming after the earlier one.
  EXPECT_NE(reply, std::string::npos);
  // The next thread may be absent from the dump, and its place is compared only when it was found.
  if (next_thread != std::string::npos) {
    EXPECT_LT(reply, next_thread);
  }
}

TEST_F(PostKeys, ReportAsksForAReasonAndCancelSendsNothing) {
  open_orca();
  ASSERT_TRUE(select("Try restarting").IsOk());
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm&) { return wxID_CANCEL; });
    press(w, wxACCEL_CTRL, 't');
  }
  // Checked before the second report, which sends a request of its own to the same path.
  EXPECT_THAT(sent("api/report"), IsEmpty());
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& m) {
       EXPECT_EQ(m.GetTitle(), "What is your reason for reporting?");
       m.SetValue("Spam.");
       return wxID_OK;
     }).message(wxOK, "Report sent!");
    press(w, wxACCEL_CTRL, 't');
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Okay!");
  ASSERT_EQ(sent("api/report").size(), 1u);
  EXPECT_EQ(sent("api/report")[0].form_value("reason"), "Spam.");
  EXPECT_EQ(sent("api/report")[0].form_value("thing_id"), "t1_c1");
}

TEST_F(PostKeys, DeleteTakesOnlyTheUsersOwnComment) {
  open_orca();
  CommentTree& tree = *w->comments;
  // This is c3, a comment of the user's own, so the delete key leads to the question first.
  wxDataViewItem own = select("Same here");
  ASSERT_TRUE(own.IsOk());
  {
    harness::Dialogs d;
    d.message(wxNO, "Are you sure you wish to delete this comment?");
    press(w, wxACCEL_NORMAL, WXK_DELETE);
  }
  EXPECT_THAT(sent("api/del"), IsEmpty());
  {
    harness::Dialogs d;
    d.message(wxYES, "Are you sure you wish to delete this comment?")
        .message(wxOK, "Comment deleted.");
    press(w, wxACCEL_NORMAL, WXK_DELETE);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Okay!");
  ASSERT_EQ(sent("api/del").size(), 1u);
  EXPECT_EQ(sent("api/del")[0].form_value("id"), "t1_c3");
  // The row stays in the tree with its text replaced, so the item found earlier can still be read.
  EXPECT_EQ(tree.GetItemText(own), "Deleted.");

  // Another's comment: the service would take the delete and do nothing.
  ASSERT_TRUE(select("Try restarting").IsOk());
  {
    // No question is scripted here: another's comment is refused before the user is asked to
    // confirm.
    harness::Dialogs d;
    d.message(wxOK, "Comment could not be deleted.");
    press(w, wxACCEL_NORMAL, WXK_DELETE);
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
  // Still the single request from the user's own comment, so the refusal came without asking the
  // service.
  EXPECT_EQ(sent("api/del").size(), 1u);
}

TEST_F(PostKeys, SaveSavesTheOpenPost) {
  open_orca();
  {
    harness::Dialogs d;
    d.message(wxOK, "Post saved successfully!");
    press(w, wxACCEL_CTRL, 's');
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "You got it!");
  ASSERT_EQ(sent("api/save").size(), 1u);
  EXPECT_EQ(sent("api/save")[0].form_value("id"), "t3_p2orca");
  // Set after the first save was checked, so the same key now meets an error and must say so.
  server->fail("POST", "api/save", {.status = 500});
  harness::Dialogs d;
  d.message(wxOK, "Something went wrong and I couldn't save the post.");
  press(w, wxACCEL_CTRL, 's');
}

}  // namespace

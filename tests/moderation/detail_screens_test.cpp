// The moderator screen's detail screens against the stand-in: a queue item, a log entry, a ban
// and a modmail conversation opened from the items list, their actions, and the way back.
#include "compose/screens/ask.h"
#include "compose/screens/message_dlg.h"
#include "core/ui/rendered_text.h"
#include "moderation/screens/ban_dialog.h"
#include "moderation/screens/conversation_screen.h"
#include "moderation/screens/note_dialog.h"
#include "moderation/screens/remove_dialog.h"
#include "moderation/screens/report_screen.h"
#include "moderation_fixture.h"
#include "text/format_corpus.h"

namespace {

using moderation::Category;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

// Drives the moderator screen from its items list into a detail screen. The detail screen lives in
// w->cpanel while it is open, and the tests take an empty w->cpanel as the sign that it has
// closed. Rows are counted from 0 within the category on show.
class DetailTest : public ModerationTest {
 protected:
  // Shows `category` and presses Enter on its row `row`.
  void open_row(const std::string& category, Category shown, long row) {
    // The rows must belong to the new category before Enter is pressed, or the old category's row
    // would open. A failed ASSERT here leaves this helper but not the calling test, so callers
    // check the screen again themselves.
    choose(category);
    ASSERT_TRUE(wait_for(shown));
    enter_on(w->moditems, row);
    ASSERT_TRUE(w->cpanel);
  }

  // Gives null when no detail screen is open and also when the open one is of the other kind, so
  // the result doubles as a check of which screen came up.
  ReportScreen* report() { return dynamic_cast<ReportScreen*>(w->cpanel.get()); }
  ConversationScreen* conversation() { return dynamic_cast<ConversationScreen*>(w->cpanel.get()); }

  // The lines of a detail text as its field shows them.
  static std::vector<std::string> lines(RenderedText* text) {
    std::vector<std::string> out;
    const std::string value = text->GetValue().utf8_string();
    std::size_t start = 0;
    // Each line break closes one line, and blank lines are kept: "a\n\nb" gives "a", "" and "b".
    for (std::size_t nl; (nl = value.find('\n', start)) != std::string::npos; start = nl + 1)
      out.push_back(value.substr(start, nl - start));
    // Text after the last line break is a line too, but a break at the very end adds none: "a\n"
    // gives just "a", while "a\n\n" gives "a" and "". An expected "" at the end of a list
    // therefore means that the text ends in a blank line.
    if (start < value.size()) out.push_back(value.substr(start));
    return out;
  }

  // Enter on the row of "Actions." that reads `text`.
  void act(const std::string& text) {
    ReportScreen* screen = report();
    ASSERT_TRUE(screen);
    // The row is found by its present text, so once "lock" has become "unlock" it must be asked
    // for by the new name. A text that is not in the list gives -1 and fails on the next line.
    const long row = screen->actions->FindItem(0, wxString::FromUTF8(text));
    ASSERT_GE(row, 0) << text;
    enter_on(screen->actions, row);
  }

  // Requests that the server was told to refuse are counted as well, so a count here says how
  // often something was tried, not how often it worked.
  std::vector<standin::Recorded> posted(const std::string& path) {
    return server->requests_to("POST", path);
  }
};

TEST_F(DetailTest, AQueuedPostTellsEverythingBesideItsActions) {
  // The reports and votes are set before the moderator screen opens, so the queue is read with
  // them already in place.
  server->with_world([](standin::World& world) {
    world.set_mod_field("t3_m1post", "mod_reports",
                        nlohmann::json::array({nlohmann::json::array({"spam", "alice"})}));
    world.set_mod_field("t3_m1post", "ups", 5);
    world.set_mod_field("t3_m1post", "downs", 0);
    return 0;
  });
  open_moderation();
  open_row("Queue.", Category::Queue, 2);
  ReportScreen* screen = report();
  ASSERT_TRUE(screen);
  // The items list lives on in the hidden panel. The test moves its current row further down while
  // the detail screen is still open, and Close brings the same list back.
  EXPECT_FALSE(w->modpanel->IsShown()) << "hidden";
  EXPECT_TRUE(w->modpanel) << "not destroyed";
  const std::vector<std::string> text = lines(screen->text);
  // Guards the begin() + 4 below from running past the end of a text that came out too short.
  ASSERT_GE(text.size(), 8u);
  EXPECT_THAT(
      std::vector<std::string>(text.begin(), text.begin() + 4),
      ElementsAre("Submission:", "Subject: Is the new release accessible?", "Author: friendly_fern",
                  "Note 1: Category: Helpful User, Moderator: quiet_heron: Answers "
                  "questions about Orca patiently."));
  // The stored report is the pair "spam", "alice" and is shown the other way round, the reporter
  // first. The creation time is matched by its label alone.
  EXPECT_THAT(std::vector<std::string>(text.begin() + 4, text.end()),
              ElementsAre("  Author Karma: 350", "  Verified: True", StartsWith("  Created: "),
                          "Upvotes: 5", "Downvotes: 0", "Reports:", "alice: spam", "------------",
                          "Submission text:", "I could not reach the settings with Tab."));
  EXPECT_EQ(ui::accessible_name(screen->text), "The report.");
  EXPECT_EQ(screen->text->GetInsertionPoint(), 0);
  EXPECT_TRUE(focused_in(w, screen->text));
  EXPECT_THAT(harness::list_rows(screen->actions),
              ElementsAre("Approve", "Remove", "Open submission", "ignore reports",
                          "unignore reports", "lock", "Ban author", "add user note"));
  EXPECT_EQ(ui::accessible_name(screen->actions), "Actions.");
  EXPECT_EQ(screen->actions->GetColumnTitle(), "Actions.");
  EXPECT_EQ(screen->actions->GetFocusedItem(), 0);
  EXPECT_TRUE(screen->actions->IsSelected(0));
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_EQ(harness::spoken().back(),
            "There are no special keystrokes for this screen, only the standard arrow keys and "
            "tab key.");

  // Success is spoken and opens no dialog, so the user can go on through the list; the refusal
  // further down does open a message.
  act("ignore reports");
  EXPECT_EQ(harness::spoken().back(), "Ignoring reports.");
  act("unignore reports");
  EXPECT_EQ(harness::spoken().back(), "No longer ignoring reports.");
  ASSERT_EQ(posted("api/ignore_reports").size(), 1u);
  EXPECT_EQ(posted("api/unignore_reports").at(0).form_value("id"), "t3_m1post");
  act("lock");
  EXPECT_EQ(harness::spoken().back(), "Locked successfully.");
  // Row 5 is a toggle whose text names what Enter will do next. After a lock it reads "unlock" and
  // goes to a different path, and after that it is back to "lock".
  EXPECT_EQ(screen->actions->GetItemText(5), "unlock");
  act("unlock");
  EXPECT_EQ(harness::spoken().back(), "No longer locked.");
  EXPECT_EQ(screen->actions->GetItemText(5), "lock");
  EXPECT_EQ(posted("api/lock").at(0).form_value("id"), "t3_m1post");
  EXPECT_EQ(posted("api/unlock").size(), 1u);
  EXPECT_TRUE(focused_in(w, screen->actions)) << "the focus stays on the actions";

  // Reddit's refusal is explained; the row keeps its text.
  server->fail("POST", "api/lock", {.status = 403});
  {
    harness::Dialogs d;
    d.message(wxOK, "An error occurred while locking the item.");
    act("lock");
  }
  // The text changes after a success alone. If it switched on a refusal, the row would offer to
  // unlock an item that was never locked.
  EXPECT_EQ(screen->actions->GetItemText(5), "lock");

  // The list is hidden at this point but can still be moved. Row 2 is the one this screen was
  // opened from, and it must be the focused one after Close.
  w->moditems->SetCurrent(2);
  click(w->cpanel, "Close.");
  // The screen need not be gone by the time the click returns, so its end is waited for.
  EXPECT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
  EXPECT_TRUE(w->modpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->moditems));
  EXPECT_EQ(w->moditems->GetFocusedItem(), 2);
}

// Row 1 of the queue is a comment. Actions must go to the comment itself, while "Open submission"
// goes to the post it belongs to.
TEST_F(DetailTest, ACommentIsApprovedItselfAndOpensItsPostWhichLeadsBackToTheItems) {
  open_moderation();
  open_row("Queue.", Category::Queue, 1);
  ASSERT_TRUE(report());
  const std::vector<std::string> text = lines(report()->text);
  EXPECT_EQ(text.front(), "Comment:");
  EXPECT_THAT(text, Contains("Comment: Click my link!"));
  EXPECT_THAT(text, Contains("Responding to friendly_fern's submission titled Is the new "
                             "release accessible?"));
  // This comment has no reports, so the heading is the last line with nothing under it.
  EXPECT_EQ(text.back(), "Reports:");

  act("Approve");
  ASSERT_EQ(posted("api/approve").size(), 1u);
  // The t1_ prefix marks a comment; approving the post by mistake would send t3_m1post.
  EXPECT_EQ(posted("api/approve")[0].form_value("id"), "t1_mc1");
  EXPECT_EQ(harness::spoken().back(), "Approved successfully.");
  act("Approve");
  EXPECT_EQ(posted("api/approve").size(), 2u) << "nothing stops a second approval";

  act("Open submission");
  EXPECT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
  ASSERT_TRUE(w->postpanel);
  EXPECT_EQ(w->post.id(), "m1post");
  // The post screen is told to lead back to the moderator. The detail screen was closed when the
  // post opened, so endpost() below has to end on the items list.
  EXPECT_EQ(w->actual, PostScreens::kToModerator);
  w->endpost();
  harness::pump();
  EXPECT_TRUE(w->modpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->moditems));
  EXPECT_FALSE(w->cpanel) << "not the detail screen";
}

TEST_F(DetailTest, TheDialogRowsActOnTheScreensOwnItem) {
  // The author is replaced before the queue is read, so the screen opens on a post whose author is
  // already gone.
  server->with_world([](standin::World& world) {
    world.set_mod_field("t3_m2post", "author", "[deleted]");
    return 0;
  });
  open_moderation();
  open_row("Queue.", Category::Queue, 0);
  ASSERT_TRUE(report());
  const std::vector<std::string> text = lines(report()->text);
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text[2], "Author: Deleted.");
  // For the post with a living author this position holds a moderator note, followed by karma and
  // verification. Without an author there is nobody to look up, and the votes come straight after
  // the name.
  EXPECT_EQ(text[3], "Upvotes: 1") << "no note or profile lines";
  {
    harness::Dialogs d;
    d.dialog<banscreen>([](banscreen& dlg) {
      EXPECT_EQ(dlg.t1->GetValue(), "") << "a deleted author names nobody";
      return wxID_CANCEL;
    });
    act("Ban author");
  }
  {
    harness::Dialogs d;
    d.dialog<removeit>([](removeit& dlg) { return wxID_CANCEL; });
    act("Remove");
  }
  click(w->cpanel, "Close.");
  ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));

  // A comment's note may attach the comment or its post.
  enter_on(w->moditems, 1);
  ASSERT_TRUE(report());
  {
    harness::Dialogs d;
    d.dialog<banscreen>([](banscreen& dlg) {
      // The dialog must name the author of the screen now open, not the empty name from the post
      // that was open before.
      EXPECT_EQ(dlg.t1->GetValue(), "spam_bot_42");
      return wxID_CANCEL;
    });
    act("Ban author");
  }
  {
    harness::Dialogs d;
    d.dialog<moddialog>([](moddialog& dlg) {
      // The dialog gets both the comment and its post, so that a note can be tied to either. The
      // two must not be swapped: t1_ is the comment, t3_ the post.
      EXPECT_EQ(dlg.info.item.fullname(), "t1_mc1");
      EXPECT_EQ(dlg.info.post.fullname(), "t3_m1post");
      EXPECT_EQ(dlg.info.subreddit, "olvo4reddit");
      EXPECT_TRUE(dlg.mod1) << "the comment may be attached";
      return wxID_CANCEL;
    });
    act("add user note");
  }
  // Every dialog in this test was cancelled and the record was never cleared, so an empty list
  // covers both items.
  EXPECT_THAT(posted("api/mod/notes"), IsEmpty());
  EXPECT_THAT(posted("r/olvo4reddit/api/friend"), IsEmpty());
}

TEST_F(DetailTest, ALogEntryHasNoTargetAndItsUnknownCodeOnlyFails) {
  formattest::TimeZone utc("UTC");
  open_moderation();
  open_row("Log.", Category::Log, 0);
  ASSERT_TRUE(report());
  EXPECT_THAT(
      lines(report()->text),
      ElementsAre("Mod action: banned user", "Moderator: olvo_tester", StartsWith("Action taken: "),
                  "Target Author: spam_bot_42", "Details: 3 days"));
  // Clears what opening the entry has sent, so the check for no requests covers just the five
  // tries that follow.
  server->clear_requests();
  // The list of actions is the same as for a queue item, but a log entry has nothing behind it.
  // These five are tried in turn, and each must answer in speech without asking the server.
  for (const char* row : {"Approve", "lock", "Ban author", "add user note", "Open submission"}) {
    act(row);
    EXPECT_EQ(harness::spoken().back(), "There is no item to act on for a log entry.") << row;
  }
  EXPECT_TRUE(report()) << "still shown";
  // The toggle must not change its text either, as nothing was locked.
  EXPECT_EQ(report()->actions->GetItemText(5), "lock");
  EXPECT_THAT(server->requests(), IsEmpty());
  click(w->cpanel, "Close.");
  ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));

  // An action code without a known wording appears in the list as it is. Its detail screen still
  // opens, with one line of error text and the full eight actions.
  EXPECT_EQ(w->moditems->GetItemText(3), "reorderwidgets by release_bot")
      << "the row says the code";
  enter_on(w->moditems, 3);
  ASSERT_TRUE(report());
  EXPECT_THAT(lines(report()->text), ElementsAre("An error occurred while fetching the report."));
  EXPECT_EQ(report()->actions->GetItemCount(), 8);
}

TEST_F(DetailTest, APermanentBanIsLiftedAndTheBansAreReadAgain) {
  server->with_world([](standin::World& world) {
    // A ban without days_left counts as permanent, which is what troll_99 is here. The second ban
    // has 3 days left and is there to be the one row that remains.
    world.set_moderation("olvo4reddit",
                         {{"banned",
                           {{{"name", "troll_99"}, {"date", 1677000000}, {"note", "spammer"}},
                            {{"name", "spam_bot_42"}, {"date", 1677000000}, {"days_left", 3}}}}});
    return 0;
  });
  open_moderation();
  open_row("Bans", Category::Bans, 0);
  ReportScreen* screen = report();
  ASSERT_TRUE(screen);
  EXPECT_THAT(lines(screen->text), ElementsAre("User: troll_99", StartsWith("Date Banned: "),
                                               "Status: permanent.", "Note: spammer"));
  // This ban's note is plain text with no submission attached, so there is no submission to open
  // and "Unban" is the whole list.
  EXPECT_THAT(harness::list_rows(screen->actions), ElementsAre("Unban"));
  EXPECT_EQ(ui::accessible_name(screen->text), "The report.");

  act("Unban");
  const auto sent = posted("r/olvo4reddit/api/unfriend");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("name"), "troll_99");
  EXPECT_EQ(sent[0].form_value("type"), "banned");
  EXPECT_EQ(harness::spoken().back(), "Ban lifted successfully.");
  EXPECT_TRUE(report()) << "the screen stays";
  // The bans are read again behind the detail screen, which stays open. Waiting here lets that
  // finish before the second attempt.
  ASSERT_TRUE(wait_for(Category::Bans));

  // Lifting it again: Reddit refuses, and says why.
  {
    harness::Dialogs d;
    // No failure is prepared this time: the ban is already gone, so the server refuses by itself.
    d.message(wxOK, "An error cropped up while unbanning.");
    act("Unban");
  }
  click(w->cpanel, "Close.");
  ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
  EXPECT_THAT(harness::list_rows(w->moditems),
              ElementsAre(StartsWith("spam_bot_42 was banned on "), "Add"));
  EXPECT_TRUE(focused_in(w, w->moditems));
}

// A note that links to a text post is replaced by the post's title and body, and the screen gains
// actions for it. For a link post the title is shown, but the note stays as text and no action is
// added.
TEST_F(DetailTest, ABanNoteLinkingATextPostAttachesItAndALinkPostDoesNot) {
  open_moderation();
  open_row("Bans", Category::Bans, 2);
  ASSERT_TRUE(report());
  // The empty last line comes from a blank line after the body.
  EXPECT_THAT(lines(report()->text),
              ElementsAre("User: shortcut_copier", StartsWith("Date Banned: "),
                          "Status: 12 days remaining.", "Submission attached:",
                          "Title: Keyboard shortcuts for the moderator screen",
                          "body: Tab moves between the lists.", ""));
  EXPECT_THAT(harness::list_rows(report()->actions),
              ElementsAre("Unban", "Open submission", "add user note"));
  // The post is asked for by its id alone. The longer path, with subreddit and title, must not be
  // requested at all.
  EXPECT_EQ(server->requests_to("GET", "comments/m3post").at(0).query_value("limit"), "2048");
  EXPECT_THAT(
      server->requests_to(
          "GET", "r/olvo4reddit/comments/m3post/keyboard_shortcuts_for_the_moderator_screen"),
      IsEmpty());

  act("Open submission");
  ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
  EXPECT_EQ(w->post.id(), "m3post");
  w->endpost();
  harness::pump();
  EXPECT_TRUE(focused_in(w, w->moditems));

  enter_on(w->moditems, 3);
  ASSERT_TRUE(report());
  EXPECT_THAT(
      lines(report()->text),
      ElementsAre("User: follower_seller", StartsWith("Date Banned: "), "Status: permanent.",
                  "Submission attached:", "Title: Buy cheap followers here",
                  "Note: /r/olvo4reddit/comments/m2post/buy_cheap_followers_here/"));
  EXPECT_THAT(harness::list_rows(report()->actions), ElementsAre("Unban"));
}

TEST_F(DetailTest, AddAsksWhomToBanAndReadsTheBansAgain) {
  open_moderation();
  choose("Bans");
  ASSERT_TRUE(wait_for(Category::Bans));
  // "Add" is the last row, so its index equals the number of bans. With 4 bans it is row 4 of 5;
  // one more ban makes 6 rows, which is the add + 2 awaited below.
  const long add = w->moditems->GetItemCount() - 1;
  server->clear_requests();
  {
    harness::Dialogs d;
    d.dialog<banscreen>([](banscreen& dlg) {
      EXPECT_EQ(dlg.t1->GetValue(), "") << "nobody yet";
      // ChangeValue sets the text without sending a text event, unlike SetValue.
      dlg.t1->ChangeValue("quiet_heron");
      dlg.end1();
      return dlg.GetReturnCode();
    });
    d.message(wxOK, "has been banned!");
    enter_on(w->moditems, add);
  }
  EXPECT_EQ(posted("r/olvo4reddit/api/friend").at(0).form_value("name"), "quiet_heron");
  // The category alone would not do: it is Bans already, so the wait would end before the list has
  // been read again. The row count shows that the new ban has arrived.
  ASSERT_TRUE(harness::wait_until([&] {
    return w->modrows.category() == Category::Bans && w->moditems->GetItemCount() == add + 2;
  }));
  EXPECT_THAT(harness::list_rows(w->moditems), Contains(StartsWith("quiet_heron was banned")));
}

TEST_F(DetailTest, AConversationIsMarkedReadFirstAndShownAsTyped) {
  open_moderation();
  server->clear_requests();
  // No category is chosen first: the moderator screen opens on the conversations, and row 2 is
  // mm3.
  enter_on(w->moditems, 2);
  ConversationScreen* screen = conversation();
  ASSERT_TRUE(screen);
  const auto asked = server->requests();
  ASSERT_FALSE(asked.empty());
  // The very first request has to be the one that marks the conversation as read; fetching it
  // comes after.
  EXPECT_EQ(asked[0].method, "POST");
  EXPECT_EQ(asked[0].path, "api/mod/conversations/read");
  EXPECT_EQ(asked[0].form_value("conversationIds"), "mm3");
  // The title and messages contain characters that mean something in HTML and Markdown. They must
  // appear as they were typed, neither rendered nor stripped. Each message ends with a blank line
  // and a rule.
  EXPECT_THAT(
      lines(screen->text),
      ElementsAre("Is <b> allowed in titles & flairs?",
                  "Deleted.:", "My account is gone, but my question stays.", "", "------------",
                  "olvo_tester:", "Markup in **titles** shows as typed.", "", "------------"));
  EXPECT_EQ(ui::accessible_name(screen->text), "Conversation.");
  EXPECT_TRUE(focused_in(w, screen->text));
  EXPECT_FALSE(w->modpanel->IsShown());

  // Marking it read fails: nothing of it is shown, and the buttons still act on it.
  click(w->cpanel, "Close.");
  ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
  // Marking as read is the one step made to fail, yet the text of the conversation must be held
  // back too. Archiving still reaches mm1, so the screen knows its conversation without having
  // fetched it.
  server->fail("POST", "api/mod/conversations/read", {.status = 500});
  enter_on(w->moditems, 0);
  ASSERT_TRUE(conversation());
  EXPECT_THAT(lines(conversation()->text),
              ElementsAre("An error occurred while fetching the conversation."));
  {
    harness::Dialogs d;
    d.message(wxOK, "Conversation archived.");
    click(w->cpanel, "Archive.");
  }
  EXPECT_EQ(posted("api/mod/conversations/mm1/archive").size(), 1u);
}

TEST_F(DetailTest, AReplyIsSentAndLeadsBackAndAnEmptyOneIsNot) {
  open_moderation();
  enter_on(w->moditems, 0);
  ASSERT_TRUE(conversation());
  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& m) {
      EXPECT_EQ(m.GetTitle(), "Please enter your reply.");
      return wxID_CANCEL;
    });
    click(w->cpanel, "Reply.");
  }
  // Cancelling the prompt sends nothing and keeps the conversation open, in contrast to the sent
  // reply below, which closes it.
  EXPECT_THAT(posted("api/mod/conversations/mm1"), IsEmpty());
  EXPECT_TRUE(conversation()) << "still open";

  {
    harness::Dialogs d;
    d.dialog<mkm>([](mkm& m) {
      m.SetValue("x");
      return wxID_OK;
    });
    d.message(wxOK, "Reply sent!");
    click(w->cpanel, "Reply.");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Nice one.");
  const auto sent = posted("api/mod/conversations/mm1");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("body"), "x");
  // Both flags must be sent as "false": the reply carries the moderator's own name and goes to the
  // user, not into an internal note.
  EXPECT_EQ(sent[0].form_value("isAuthorHidden"), "false");
  EXPECT_EQ(sent[0].form_value("isInternal"), "false");
  ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
  EXPECT_TRUE(w->modpanel->IsShown());
  EXPECT_TRUE(focused_in(w, w->moditems));
  EXPECT_EQ(w->moditems->GetItemText(0), "Why was my post removed?") << "the row stays";

  // Archiving leads back just as a reply does. The archived conversation keeps its row, as the
  // list is not read again.
  enter_on(w->moditems, 1);
  {
    harness::Dialogs d;
    d.message(wxOK, "Conversation archived.");
    click(w->cpanel, "Archive.");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Okay!");
  EXPECT_EQ(posted("api/mod/conversations/mm2/archive").size(), 1u);
  ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
  EXPECT_EQ(w->moditems->GetItemText(1), "Moderator applications");
}

// A refused reply is explained and comes back in the prompt; the reader stays until a reply
// goes through, and also when the user then gives up.
TEST_F(DetailTest, ARefusedReplyComesBackHoldingItsText) {
  open_moderation();
  // Counts the messages stored on the server, so it tells what was accepted, while posted() also
  // counts the refused tries.
  const auto replies = [&] {
    return server->with_world(
        [](standin::World& world) { return world.mod_conversation("mm2")["messages"].size(); });
  };
  const std::size_t before = replies();
  // The round that gives up comes first and sends one refused request. The second round sends one
  // refused and one accepted, which makes three requests in total but a single new message.
  for (const bool sent_again : {false, true}) {
    SCOPED_TRACE(sent_again ? "sent again" : "given up");
    enter_on(w->moditems, 1);
    ASSERT_TRUE(conversation());
    // The failure is good for one request, so it has to be prepared anew in each round, and the
    // second send of a round can go through.
    server->fail("POST", "api/mod/conversations/mm2", {.status = 500, .times = 1});
    std::string held;
    {
      harness::Dialogs d;
      // The order of the chain is the behaviour under test: the prompt, then the error, then a
      // prompt again without the button being pressed a second time.
      d.dialog<mkm>([](mkm& m) {
         m.SetValue("Thanks, we will look.");
         return wxID_OK;
       })
          .message(wxOK, "An error occurred while sending your reply.")
          .dialog<mkm>([&](mkm& m) {
            EXPECT_EQ(m.GetTitle(), "Please enter your reply.");
            held = m.GetValue().utf8_string();
            return sent_again ? wxID_OK : wxID_CANCEL;
          });
      // This message is expected in the round that sends again and not in the other, where the
      // prompt is cancelled.
      if (sent_again) d.message(wxOK, "Reply sent!");
      click(w->cpanel, "Reply.");
    }
    EXPECT_EQ(held, "Thanks, we will look.");
    // After giving up the conversation is still open and must be closed by hand. After a
    // successful reply it closes by itself, so the wait below serves both rounds.
    if (!sent_again) {
      ASSERT_TRUE(conversation()) << "the reader stays";
      click(w->cpanel, "Close.");
    }
    ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));
  }
  EXPECT_EQ(replies(), before + 1) << "one reply went through";
  const auto sent = posted("api/mod/conversations/mm2");
  ASSERT_EQ(sent.size(), 3u) << "two refused, one taken";
  EXPECT_EQ(sent[2].form_value("body"), "Thanks, we will look.");
}

// The dialog gets the name of the subreddit to write for, while the recipient is left empty for
// the user to fill in.
TEST_F(DetailTest, NewConversationWritesInTheSubredditsName) {
  open_moderation();
  {
    harness::Dialogs d;
    d.dialog<message_dlg>([](message_dlg& m) {
      EXPECT_EQ(m.func, "olvo4reddit");
      EXPECT_EQ(m.recip->GetValue(), "");
      return wxID_CANCEL;
    });
    click(w->modpanel, "New Conversation.");
  }
  EXPECT_TRUE(w->modpanel->IsShown());
}

TEST_F(DetailTest, TheScreenReaderFindsTheDetailScreens) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open_moderation();
  open_row("Queue.", Category::Queue, 0);
  // The accessibility tree is read as the screen reader sees it, so the new screen gets a moment
  // to appear there before the dump is taken.
  harness::pump(300);
  std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("text \"The report.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table \"Actions.\""));
  // A sample of the eight actions. Each must be found as a table cell under its own text.
  for (const char* row : {"Approve", "Open submission", "unignore reports", "add user note"})
    EXPECT_THAT(dump, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(dump, HasSubstr("push button \"Close.\""));
  click(w->cpanel, "Close.");
  ASSERT_TRUE(harness::wait_until([&] { return !w->cpanel; }));

  // The queue was chosen above and is still the category after Close, so the conversations have to
  // be chosen again.
  choose("Conversations.");
  ASSERT_TRUE(wait_for(Category::Conversations));
  enter_on(w->moditems, 0);
  harness::pump(300);
  dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("text \"Conversation.\"")) << dump;
  for (const char* button : {"Reply.", "Archive.", "Close."})
    EXPECT_THAT(dump, HasSubstr("push button \"" + std::string(button) + "\"")) << button;
  // The dump is a new one, so this proves that the earlier screen's list of actions has left the
  // tree and is not read out beside the conversation.
  EXPECT_THAT(dump, Not(HasSubstr("table \"Actions.\"")));
}

}  // namespace

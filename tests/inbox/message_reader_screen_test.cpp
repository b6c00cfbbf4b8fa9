// The message reader against the stand-in: opening an item from the inbox, its text and
// options, the walks through a conversation, votes, replies, the actions and the ways back.
#include "core/globals.h"
#include "core/ui/tree_base.h"
#include "harness/running_worker.h"
#include "inbox/screens/inbox_screen.h"
#include "inbox_fixture.h"
#include "reddit/error.h"
#include "text/webhandler.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The options, in order, of a message with no conversation to walk, no post to view and no
// invitation to accept.
const std::vector<std::string> kPlainRows = {"Reply.", "View sender.", "Block sender.",
                                             "Mark as unread."};

// Drives the reader through the main window: open() selects a tree row and shows its message,
// choose() activates an option by its text, and shown() and options() read back the result. Both
// actions pump events before returning, so a test can look at the window straight away, except for
// focus and destroyed panels, which are waited for.
class MessageReader : public harness::RunningWorker<InboxTest> {
 protected:
  ui::TreeBase* tree() const { return w->messagelist; }

  // The tree row (top level or child) whose text begins with `text`.
  wxDataViewItem row(const std::string& text) const {
    // Walks the tree in display order and returns the first match, a top row before its own
    // children. rfind with position 0 is a prefix test, so "Hello" does not match "re: Hello".
    for (const auto& top : tree()->GetChildren(wxDataViewItem())) {
      if (tree()->GetItemText(top).utf8_string().rfind(text, 0) == 0) return top;
      for (const auto& child : tree()->GetChildren(top))
        if (tree()->GetItemText(child).utf8_string().rfind(text, 0) == 0) return child;
    }
    // Records a failure without ending the test; the caller then goes on with an invalid item.
    ADD_FAILURE() << "no row " << text;
    return {};
  }

  // Counts each top row as one plus its children, so a conversation with three replies adds four.
  int row_count() const {
    int n = 0;
    for (const auto& top : tree()->GetChildren(wxDataViewItem()))
      n += 1 + tree()->GetChildrenCount(top);
    return n;
  }

  // Opens the inbox on category `category` and the message whose row begins with `text`.
  void open(long category, const std::string& text) {
    // The inbox is run only when it is not already up, so a test can call this again after
    // backmessages(). Category 0 switches nothing: it takes the view the inbox opens on, or
    // whatever view is already there.
    if (!w->panel) w->run_reddit("Inbox.");
    if (category != 0) w->read_unread(category);
    tree()->SelectItem(row(text));
    w->showunread();
    harness::pump();
  }

  // An absent field reads as an empty string, so a text expectation fails with a message instead
  // of following a null pointer.
  std::string shown() const { return w->mt1 ? w->mt1->GetValue().utf8_string() : ""; }
  std::vector<std::string> options() const { return harness::list_rows(w->messageoptions); }

  // Enter on the option `text`.
  void choose(const std::string& text) {
    const long at = w->messageoptions->FindItem(0, wxString::FromUTF8(text));
    // FindItem gives -1 when no row has this text. The fatal assertion leaves only this helper, so
    // the calling test carries on with the message unchanged.
    ASSERT_GE(at, 0) << text;
    w->messageopt(at);
    harness::pump();
  }

  // The list grows over the whole test: a count covers every opening so far, not just the latest.
  std::vector<standin::Recorded> marked_read() { return posted("api/read_message"); }
  // A rendering as its field shows it, each line break one "\n", from its first words on.
  static std::string unix_lines(std::string s) {
    // Erasing the carriage return leaves the line feed at the same position, where the search
    // resumes. For example "\r\n\r\nHi" becomes "\n\nHi" and then, with its leading breaks cut,
    // "Hi". A string of nothing but breaks ends up empty.
    for (auto at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at)) s.erase(at, 1);
    s.erase(0, s.find_first_not_of('\n'));
    return s;
  }
};

// The unread view starts with three rows, so two are left once "Moderation" is opened. The row
// goes while the reader is open, and closing the reader must not bring it back.
TEST_F(MessageReader, OpeningMarksTheItemReadAndOnlyItsRowLeavesTheUnreadView) {
  open(0, "Moderation");
  ASSERT_TRUE(w->messagepanel);
  EXPECT_TRUE(w->messagepanel->IsShown());
  EXPECT_FALSE(w->panel->IsShown());
  ASSERT_EQ(marked_read().size(), 1u);
  EXPECT_EQ(marked_read()[0].form_value("id"), "t4_m2");
  EXPECT_THAT(shown(), HasSubstr("From: quiet_heron"));
  EXPECT_THAT(shown(), HasSubstr("To: olvo_tester"));
  EXPECT_THAT(shown(), HasSubstr("Thanks for reporting the spam."));
  EXPECT_EQ(options(), kPlainRows);
  EXPECT_EQ(ui::accessible_name(w->mt1), "Message.");
  EXPECT_EQ(ui::accessible_name(w->messageoptions), "Message options.");
  EXPECT_EQ(w->actual, PostScreens::kToMessage);
  // The reader's keys work on w->web, so it has to be the very parser that filled the text field,
  // not merely an equal one.
  EXPECT_EQ(w->mt1->web_parser, w->web);
  // Focus may settle only after further events, so it is polled for instead of checked once.
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->mt1); }));
  EXPECT_EQ(row_count(), 2) << "only the opened row left the unread view";
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken().back(), StartsWith("This is a message from someone."));

  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  harness::pump(100);
  EXPECT_TRUE(w->panel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, tree()); }));
  // The panel is destroyed some time after it is hidden, so the test waits for the pointer to
  // clear.
  EXPECT_TRUE(harness::wait_until([&] { return !w->messagepanel; }));
  EXPECT_EQ(row_count(), 2);

  // Elsewhere the row stays.
  open(1, "Hello");
  // One mark from "Moderation" and one from "Hello".
  EXPECT_EQ(marked_read().size(), 2u);
  w->backmessages();
  EXPECT_EQ(row_count(), 9);
}

// The conversation holds four messages, so three steps forward reach its end and three steps back
// reach its start. The options show the place: the first message has no "Previous in thread.", the
// last has no "Next in thread.", and those between have both.
TEST_F(MessageReader, TheWalksFollowTheConversationAndStopAtItsEnds) {
  open(4, "Braille meetup");  // the first message, a child row
  EXPECT_EQ(options(), (std::vector<std::string>{"Reply.", "Next in thread.", "View sender.",
                                                 "Block sender.", "Mark as unread."}));
  choose("Next in thread.");
  EXPECT_THAT(shown(), HasSubstr("Yes, I will be there."));
  // A reply carries the message it answers below this heading, so both texts are in the field at
  // once.
  EXPECT_THAT(shown(), HasSubstr("--- Message that this was in response to begins below: ---"));
  EXPECT_THAT(shown(), HasSubstr("Are you coming on Saturday?"));
  EXPECT_EQ(options(), (std::vector<std::string>{"Previous in thread.", "Next in thread.",
                                                 "Reply.", "View sender.", "Block sender.",
                                                 "Mark as unread."}));
  choose("Next in thread.");
  choose("Next in thread.");
  EXPECT_THAT(shown(), HasSubstr("I will."));
  EXPECT_EQ(options(), (std::vector<std::string>{"Previous in thread.", "Reply.", "View sender.",
                                                 "Block sender.", "Mark as unread."}));
  choose("Previous in thread.");
  choose("Previous in thread.");
  choose("Previous in thread.");
  EXPECT_THAT(shown(), HasSubstr("Are you coming on Saturday?")) << "back to the first message";
  // One opening, three steps forward and three back make seven; a message visited twice is marked
  // twice.
  EXPECT_EQ(marked_read().size(), 7u) << "each message opened is marked read";

  // Escape after the walks: the inbox, its tree focused.
  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, tree()); }));
}

// Opening a row in the unread view removes it, but walking from it to other messages must leave
// the tree alone, even though each one is marked read.
TEST_F(MessageReader, AWalkInTheUnreadViewRemovesNoOtherRow) {
  server->with_world([](standin::World& world) {
    world.add_message({{"id", "m3r4"},
                       {"author", "quiet_heron"},
                       {"subject", "re: Braille meetup"},
                       {"body", "See you there."},
                       {"first_message_name", "t4_m3meet"},
                       {"parent_id", "t4_m3r3"},
                       {"created_utc", 1690000350}});
    return 0;
  });
  open(0, "re: Braille meetup");
  // Three rows, plus the added message, less the one just opened.
  EXPECT_EQ(row_count(), 3);
  EXPECT_EQ(options()[0], "Previous in thread.");
  choose("Previous in thread.");
  EXPECT_THAT(shown(), HasSubstr("I will."));
  choose("Next in thread.");
  EXPECT_THAT(shown(), HasSubstr("See you there."));
  EXPECT_EQ(row_count(), 3) << "the walks remove nothing";
}

TEST_F(MessageReader, APostReplyShowsThePostWithItsTitleAsWritten) {
  open(6, "post reply to A new braille display review");
  const std::string text = shown();
  EXPECT_THAT(text, HasSubstr("--- Original Post Begins below this line: ---"));
  EXPECT_THAT(text, HasSubstr("A new braille display review"));
  EXPECT_THAT(text, HasSubstr("Post Removed."));
  // The field holds the parser's "markdown" rendering while g.mode is false and its "modified" one
  // while it is true. unix_lines() evens out line breaks, so the two can be compared whole.
  EXPECT_EQ(text, unix_lines(w->mt1->web_parser->text("markdown"))) << "g.mode false: markdown";
  EXPECT_EQ(options().back(), "View Submission.");

  // The id given to the added post goes into both the parent and the context of the reply, which
  // ties the reply to that post.
  std::string id;
  server->with_world([&](standin::World& world) {
    // The title looks like markup on purpose: put into the HTML unescaped, its tags would be lost
    // and only "x" would be left to read.
    id = world.add_post({{"subreddit", "Blind"}, {"title", "<b>x</b>"}, {"author", "olvo_tester"},
                         {"selftext", "Mine."}});
    world.add_message({{"kind", "t1"},
                       {"id", "c9"},
                       {"subject", "post reply"},
                       {"type", "post_reply"},
                       {"link_title", "<b>x</b>"},
                       {"parent_id", "t3_" + id},
                       {"context", "/r/Blind/comments/" + id + "/_/c9/"},
                       {"new", false}});
    return 0;
  });
  w->backmessages();
  // Set before the message is opened, so that this opening is rendered under the other setting.
  g.mode = true;
  open(6, "post reply to <b>x</b>");
  EXPECT_THAT(shown(), HasSubstr("<b>x</b>"));
  EXPECT_THAT(shown(), HasSubstr("Mine."));
  EXPECT_EQ(shown(), unix_lines(w->mt1->web_parser->text("modified")));
}

// Ctrl with Up, Down and Backspace votes up, votes down and clears the vote. Asking again for the
// state already held is refused in speech and sends nothing. The worker must be running, because
// the votes are posted from there.
TEST_F(MessageReader, VotesGoToTheWorkerOnlyForRepliesToTheUser) {
  start_worker(w);
  open(2, "comment reply");
  EXPECT_THAT(shown(), HasSubstr("--- Your comment appears below: ---"));
  EXPECT_THAT(shown(), HasSubstr("wxWidgets uses native controls."));
  ASSERT_TRUE(press(w, wxACCEL_CTRL, WXK_UP));
  // Checked right after the key with no wait: the sound does not depend on the request having gone
  // out.
  EXPECT_THAT(harness::played(), ElementsAre("sounds/packs/default/upvote.ogg"));
  ASSERT_TRUE(harness::wait_until([&] { return !posted("api/vote").empty(); }, 2500));
  EXPECT_EQ(posted("api/vote")[0].form_value("dir"), "1");
  EXPECT_EQ(posted("api/vote")[0].form_value("id"), "t1_c6reply");
  ASSERT_TRUE(press(w, wxACCEL_CTRL, WXK_UP));
  EXPECT_EQ(harness::spoken().back(), "Uh oh!: You already upvoted this.");
  ASSERT_TRUE(press(w, wxACCEL_CTRL, WXK_BACK));
  ASSERT_TRUE(harness::wait_until([&] { return posted("api/vote").size() == 2; }, 2500));
  // Index 1 is the clearing vote, which also shows that the refused second upvote was never sent.
  EXPECT_EQ(posted("api/vote")[1].form_value("dir"), "0");
  ASSERT_TRUE(press(w, wxACCEL_CTRL, WXK_BACK));
  EXPECT_EQ(harness::spoken().back(), "Uh oh!: You already cleared your vote for this.");

  // The vote stays with the row's item: opening it again refuses a second one.
  ASSERT_TRUE(press(w, wxACCEL_CTRL, WXK_DOWN));
  // Waits for the downvote to reach the server before the reader is closed and the same row opened
  // again.
  ASSERT_TRUE(harness::wait_until([&] { return posted("api/vote").size() == 3; }, 2500));
  w->backmessages();
  open(2, "comment reply");
  ASSERT_TRUE(press(w, wxACCEL_CTRL, WXK_DOWN));
  EXPECT_EQ(harness::spoken().back(), "Uh oh!: You already downvoted this.");

  // A private message and a mention take no vote at all.
  for (auto [category, text] : {std::pair<long, const char*>{1, "Hello"}, {3, "username mention"}}) {
    w->backmessages();
    open(category, text);
    // Speech and sounds are counted before the keys, since earlier steps have already added to
    // both.
    const auto said = harness::spoken().size();
    const auto sounds = harness::played().size();
    for (int key : {WXK_UP, WXK_DOWN, WXK_BACK}) ASSERT_TRUE(press(w, wxACCEL_CTRL, key));
    // Gives the worker time to send a stray vote; without this pause the unchanged count of three
    // below would prove little.
    harness::pump(1500);
    EXPECT_EQ(harness::spoken().size(), said) << text;
    EXPECT_EQ(harness::played().size(), sounds) << text;
  }
  EXPECT_EQ(posted("api/vote").size(), 3u);
}

// The item takes the vote at once and gives it back when the request fails. If it kept the vote,
// the second Ctrl+Up would be refused as a repeat and no second request would go out.
TEST_F(MessageReader, AFailedVoteIsNoVote) {
  start_worker(w);
  server->fail("POST", "api/vote", {.status = 500, .times = 1});
  open(2, "comment reply");
  ASSERT_TRUE(press(w, wxACCEL_CTRL, WXK_UP));
  // Already true before any answer from the server.
  EXPECT_EQ(w->message->opt_bool("likes"), true);
  ASSERT_TRUE(harness::wait_until([&] { return posted("api/vote").size() == 1; }, 2500));
  // Waits on the item, not the request: the server records the request before the failure has been
  // handled on this side.
  ASSERT_TRUE(harness::wait_until([&] { return w->message->is_null("likes"); }, 3000));
  ASSERT_TRUE(press(w, wxACCEL_CTRL, WXK_UP));  // no refusal: the first vote was none
  ASSERT_TRUE(harness::wait_until([&] { return posted("api/vote").size() == 2; }, 2500));
}

// Ctrl+R and the "Reply." option lead to the same prompt: the key is tried with an empty answer,
// which sends nothing, and the option with a real one.
TEST_F(MessageReader, AReplyIsWrittenWithTheMessageShown) {
  open(1, "Hello");
  std::pair<std::string, std::string> seen;
  {
    harness::Dialogs expected;
    // The answer is set up before the key, because the prompt is already up while press() is still
    // running.
    answer_prompt(expected, "");
    ASSERT_TRUE(press(w, wxACCEL_CTRL, 'r'));
  }
  EXPECT_TRUE(posted("api/comment").empty());
  {
    harness::Dialogs expected;
    expected.dialog<mkm>([&](mkm& d) {
      // The original is found by its window name and must hold exactly the text of the reader's
      // own field.
      auto* original = dynamic_cast<wxTextCtrl*>(d.FindWindowByName("Original content."));
      EXPECT_TRUE(original && original->GetValue() == w->mt1->GetValue());
      EXPECT_EQ(d.GetTitle(), "Please enter your reply.");
      d.SetValue("Sure, send it over.");
      return wxID_OK;
    });
    choose("Reply.");
  }
  ASSERT_EQ(posted("api/comment").size(), 1u);
  // The reply is addressed to the full name of the message being read.
  EXPECT_EQ(posted("api/comment")[0].form_value("thing_id"), "t4_m1");
  EXPECT_EQ(posted("api/comment")[0].form_value("text"), "Sure, send it over.");
  EXPECT_EQ(harness::spoken().back(), "Great!: Reply sent!");
  EXPECT_TRUE(w->messagepanel->IsShown());
}

// After the server refuses a reply, the prompt comes back with the typed text, so nothing has to
// be written again. Accepting it unchanged sends the same text to the same message, and as the
// error is set for one request only, this one goes through.
TEST_F(MessageReader, ARefusedReplyComesBackHoldingItsText) {
  open(1, "Hello");
  server->fail(
      "POST", "api/comment",
      {.api_errors = {{"RATELIMIT", "take a break for 5 minutes", "ratelimit"}}, .times = 1});
  using Prompt = std::pair<std::string, std::string>;  // title, text it opened with
  // Sized before the dialogs run, so the address handed to answer_prompt stays valid and the
  // second handler can write to index 1.
  std::vector<Prompt> prompts(2);
  {
    harness::Dialogs expected;
    answer_prompt(expected, "Sure, send it over.", &prompts[0]);
    expected.dialog<mkm>([&](mkm& d) {
      prompts[1] = {d.GetTitle().utf8_string(), d.GetValue().utf8_string()};
      auto* original = dynamic_cast<wxTextCtrl*>(d.FindWindowByName("Original content."));
      EXPECT_TRUE(original && original->GetValue() == w->mt1->GetValue()) << "still beside it";
      return wxID_OK;
    });
    ASSERT_TRUE(press(w, wxACCEL_CTRL, 'r'));
  }
  EXPECT_THAT(prompts, ElementsAre(Prompt{"Please enter your reply.", ""},
                                   Prompt{"Please enter your reply.", "Sure, send it over."}));
  const auto spoken = harness::spoken();
  // Guards the size() - 2 below, which would wrap round to a huge index with fewer than two
  // entries.
  ASSERT_GE(spoken.size(), 2u);
  EXPECT_THAT(spoken[spoken.size() - 2], HasSubstr(": I could not reply. Extra information:"));
  EXPECT_EQ(spoken.back(), "Great!: Reply sent!");
  const auto sent = posted("api/comment");
  ASSERT_EQ(sent.size(), 2u) << "the refused one and the one Reddit took";
  EXPECT_EQ(sent[1].form_value("text"), "Sure, send it over.");
  EXPECT_EQ(sent[1].form_value("thing_id"), "t4_m1");
}

// The options follow what each action achieved: blocking the sender takes away its own row, and
// accepting an invitation takes away "Accept invite." only when the request succeeds.
TEST_F(MessageReader, TheOptionsActOnTheMessage) {
  open(1, "Hello");
  choose("Mark as unread.");
  ASSERT_EQ(posted("api/unread_message").size(), 1u);
  EXPECT_EQ(posted("api/unread_message")[0].form_value("id"), "t4_m1");
  EXPECT_EQ(harness::spoken().back(),
            "We're in business!: This will appear as unread until you next open it.");
  choose("Block sender.");
  ASSERT_EQ(posted("api/block").size(), 1u);
  EXPECT_EQ(options(), (std::vector<std::string>{"Reply.", "View sender.", "Mark as unread."}));

  w->backmessages();
  open(1, "invitation to moderate");
  EXPECT_EQ(options()[0], "Accept invite.");
  EXPECT_THAT(shown(), HasSubstr("From: screenreaders"));
  // Fails the first attempt alone, so choosing the same row again succeeds; both attempts are
  // counted below.
  server->fail("POST", "r/screenreaders/api/accept_moderator_invite", {.status = 500, .times = 1});
  choose("Accept invite.");
  EXPECT_THAT(harness::spoken().back(), HasSubstr(": Something went wrong. Isn't that helpful?"));
  EXPECT_EQ(options()[0], "Accept invite.") << "the row stays";
  choose("Accept invite.");
  EXPECT_EQ(posted("r/screenreaders/api/accept_moderator_invite").size(), 2u);
  EXPECT_EQ(harness::spoken().back(), "We're in business!: You have accepted the invite!");
  EXPECT_EQ(options(), kPlainRows);
}

// The opened message offers the invitation again even after it was accepted, so a second try
// reaches the server and is turned down there. That answer is read out as an error, and the row
// stays as it does after a failed request.
TEST_F(MessageReader, AnInvitationIsAcceptedOnceAndThenRedditSaysThereIsNone) {
  open(1, "invitation to moderate");
  choose("Accept invite.");
  EXPECT_EQ(harness::spoken().back(), "We're in business!: You have accepted the invite!");
  w->backmessages();
  open(1, "invitation to moderate");
  choose("Accept invite.");
  EXPECT_THAT(harness::spoken().back(),
              HasSubstr("Something went wrong. Isn't that helpful? Extra information: "
                        "Unknown(there is no pending invite for that subreddit)"));
  EXPECT_EQ(options()[0], "Accept invite.") << "the row stays";
  EXPECT_EQ(posted("r/screenreaders/api/accept_moderator_invite").size(), 2u);
}

// A profile or a post opened from the reader hides it and keeps it, and closing either must show
// the same panel again.
TEST_F(MessageReader, TheSenderAndThePostComeBackToTheMessage) {
  open(2, "comment reply");
  // Kept so that the checks after each return look at the panel that was hidden, not at a new one.
  const auto reader = w->messagepanel;
  choose("View sender.");
  ASSERT_TRUE(w->userpanel);
  // Tells end_user() to go back to the message.
  EXPECT_EQ(w->rnum, ProfileScreens::kProfileToMessage);
  EXPECT_FALSE(reader->IsShown());
  w->end_user();
  EXPECT_TRUE(reader->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->mt1); }));
  // The profile uses w->web for its own text, so closing it has to point the keys back at the
  // message's parser.
  EXPECT_EQ(w->web, w->mt1->web_parser) << "the keys read the message again";

  choose("View Submission.");
  ASSERT_TRUE(w->postpanel);
  EXPECT_EQ(w->actual, PostScreens::kToMessage);
  EXPECT_EQ(w->post.id(), "p4py");
  EXPECT_FALSE(reader->IsShown());
  w->endpost();
  harness::pump(100);
  EXPECT_TRUE(reader->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->mt1); }));
}

// The two cases are the two ways a conversation can be unreadable: the first is withdrawn and
// lists nothing, the second names a first message that is not in the user's mailbox. Either way
// the message opens by itself, without walks or the text it answered.
TEST_F(MessageReader, AConversationRedditNoLongerShowsLeavesTheMessageToReadAlone) {
  // message/messages/{id} answers an empty listing for a withdrawn conversation, and 403 for
  // one whose first message is not the user's.
  server->with_world([](standin::World& world) {
    world.withdraw_conversation("t4_m3meet");
    return world.add_message({{"author", "quiet_heron"}, {"subject", "re: Lost thread"},
                              {"body", "Did you get my last note?"},
                              {"first_message_name", "t4_gone1"}, {"parent_id", "t4_gone1"}});
  });
  struct Case {
    long category;
    std::string row;
    std::string body;
    std::string fullname;
  };
  for (const Case& c : {Case{1, "re: Braille meetup", "Great, bring your display.", "t4_m3r2"},
                        Case{0, "re: Lost thread", "Did you get my last note?", ""}}) {
    SCOPED_TRACE(c.row);
    // Marks add up over both cases, so each one is measured from its own starting count.
    const size_t marked_before = marked_read().size();
    open(c.category, c.row);
    ASSERT_TRUE(w->messagepanel);
    EXPECT_TRUE(w->messagepanel->IsShown());
    EXPECT_THAT(shown(), HasSubstr(c.body));
    EXPECT_THAT(shown(), Not(HasSubstr("--- Message that this was in response to")));
    EXPECT_EQ(options(), kPlainRows) << "no walk through a conversation that cannot be read";
    ASSERT_EQ(marked_read().size(), marked_before + 1);
    if (!c.fullname.empty()) {
      EXPECT_EQ(marked_read().back().form_value("id"), c.fullname);
    }
    // Failing to read the conversation is passed over in silence; no error text may have been
    // spoken.
    EXPECT_THAT(harness::spoken(), testing::Each(Not(HasSubstr("Extra information"))));
    w->backmessages();
  }
}

// If the item cannot be fetched, no reader appears, nothing is marked read and all three rows
// stay, so the user can try again.
TEST_F(MessageReader, AnItemThatCannotBeShownIsExplainedAndStaysUnread) {
  w->run_reddit("Inbox.");
  // Set after the inbox is up, so the failure meets the opening of the item and not the listing.
  server->fail("GET", "api/info", {.status = 500});
  tree()->SelectItem(row("comment reply"));
  w->showunread();
  harness::pump();
  EXPECT_THAT(harness::spoken().back(), HasSubstr(": I could not open this message. Extra"));
  EXPECT_TRUE(w->panel->IsShown());
  EXPECT_FALSE(w->messagepanel);
  EXPECT_TRUE(marked_read().empty());
  EXPECT_EQ(row_count(), 3);
}

// Here the text is already at hand and only the marking fails: the message is still shown, the
// error is spoken, and the row stays because Reddit still counts the item as unread.
TEST_F(MessageReader, AMessageThatCannotBeMarkedReadIsShownAndKeepsItsUnreadRow) {
  w->run_reddit("Inbox.");
  server->fail("POST", "api/read_message", {.status = 500});
  tree()->SelectItem(row("Moderation"));
  w->showunread();
  harness::pump();
  ASSERT_TRUE(w->messagepanel);
  EXPECT_TRUE(w->messagepanel->IsShown());
  EXPECT_THAT(shown(), HasSubstr("Thanks for reporting the spam."));
  EXPECT_THAT(harness::spoken().back(), HasSubstr(": I could not mark this message as read."));
  EXPECT_EQ(row_count(), 3);
}

TEST_F(MessageReader, TheScreenReaderSeesTheMessageAndItsOptions) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open(0, "Moderation");
  // Gives the accessibility tree time to catch up with the window before it is dumped.
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  // The [^\n]* keeps the match within one line of the dump, so the name and the text must belong
  // to the same element.
  EXPECT_THAT(dump, testing::ContainsRegex("text \"Message.\" [^\n]*Thanks for reporting")) << dump;
  // The text begins with its first words: the screen reader reads that line as the reader
  // opens, where an empty first line would leave it silent.
  EXPECT_THAT(dump, testing::ContainsRegex("text \"Message.\" [^\n]* text='From: quiet_heron"))
      << dump;
  EXPECT_THAT(dump, HasSubstr("table \"Message options.\"")) << dump;
  for (const auto& option : kPlainRows)
    EXPECT_THAT(dump, HasSubstr("table cell \"" + option + "\"")) << option;
}

}  // namespace

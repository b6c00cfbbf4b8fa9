// The inbox against the stand-in: its categories and tree of conversations, paging, deleting,
// the new-message cue, marking everything read and the ways home.
#include "core/ui/tree_base.h"
#include "errors/error_log.h"
#include "inbox/screens/inbox_screen.h"
#include "inbox_fixture.h"
#include "reddit/error.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The position in this list is the number that read_unread() and enter_on() take: 0 is "unread", 1
// "all", 2 "comment replies" and so on to 6, "submission replies". Reordering the rows means
// renumbering the calls in the tests below.
const std::vector<std::string> kCategoryRows = {"unread",   "all",  "comment replies",
                                                "mentions", "messages", "sent",
                                                "submission replies"};

class InboxScreenTest : public InboxTest {
 protected:
  // Read from the window at each call rather than kept, since the inbox can be opened and left
  // several times in one test. Tests that depend on its rows assert that it is not null first.
  ui::TreeBase* tree() const { return w->messagelist; }

  // The tree's rows in order, a child row indented by two blanks.
  std::vector<std::string> tree_rows() const {
    // An absent tree and a tree without rows both give an empty list, so a test that means the
    // second must know that the tree exists. Two levels are walked, which is as deep as a
    // conversation goes here: its last reply, then the earlier messages under it.
    std::vector<std::string> out;
    if (!tree()) return out;
    for (const auto& top : tree()->GetChildren(wxDataViewItem())) {
      out.push_back(tree()->GetItemText(top).utf8_string());
      for (const auto& child : tree()->GetChildren(top))
        out.push_back("  " + tree()->GetItemText(child).utf8_string());
    }
    return out;
  }

  // The top-level row `n` (from the end when negative).
  wxDataViewItem top_row(int n) const {
    // A negative `n` is converted to size_t and wraps around in the sum: with 3 rows, -1 gives 2,
    // the last row. A number out of range makes at() throw instead of reading past the end.
    auto rows = tree()->GetChildren(wxDataViewItem());
    return rows.at(n < 0 ? rows.size() + n : static_cast<size_t>(n));
  }

  // The tree's window name is the category key, with underscores for blanks: "comment_replies",
  // not "comment replies".
  std::string category() const { return tree()->GetName().utf8_string(); }

  // Selects `item` and presses Enter on it, as the keyboard does.
  void activate(const wxDataViewItem& item) {
    // showunread() takes no argument, so the row has to be selected before it is called. Pumping
    // afterwards lets the pending events run before the caller looks at the tree.
    tree()->SelectItem(item);
    w->showunread();
    harness::pump();
  }

  // Delete on `item`.
  void press_delete(const wxDataViewItem& item) {
    // The key event carries no row either, so the selection says which message Delete is meant
    // for. HandleWindowEvent() runs the handler before it returns, so an answer to a question it
    // asks must be set up before this call.
    tree()->SelectItem(item);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_DELETE;
    key.SetEventObject(tree());
    tree()->HandleWindowEvent(key);
  }

  void add_unread(int count) {
    server->with_world([count](standin::World& world) {
      for (int i = 0; i < count; ++i)
        world.add_message({{"author", "quiet_heron"}, {"subject", "Note " + std::to_string(i)}});
      return 0;
    });
  }
};

// Opening fetches the unread view once and puts the focus on the categories. Escape goes home
// without another request, unlike gohomefrominbox(), which counts again.
TEST_F(InboxScreenTest, InboxOpensOnTheUnreadMessagesAndEscapeLeavesTheHomeRowAlone) {
  w->run_reddit("Inbox.");
  ASSERT_TRUE(w->panel && tree());
  EXPECT_FALSE(w->homepanel->IsShown());
  EXPECT_EQ(harness::list_rows(w->unreadlist), kCategoryRows);
  EXPECT_EQ(w->unreadlist->GetColumnTitle(), "Message categories.");
  EXPECT_EQ(ui::accessible_name(w->unreadlist), "Message options.");
  EXPECT_EQ(w->unreadlist->GetFocusedItem(), 0);
  EXPECT_EQ(category(), "unread");
  EXPECT_EQ(ui::accessible_name(tree()), "unread");
  const auto asked = sent("message/unread");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("limit"), "25");
  EXPECT_THAT(tree_rows(), ElementsAre("Moderation, from quiet_heron",
                                       "comment reply to Accessible GUIs in Python?, from "
                                       "friendly_fern",
                                       "Load More."));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->unreadlist); }));
  EXPECT_TRUE(g.messages.empty());
  // The two items and "Load More." took the keys 0, 1 and 2, so 3 is the next free one.
  EXPECT_EQ(g.messagedata.id, 3);
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken().back(), StartsWith("This is your inbox. there are two lists"));

  // A text that no count would give for two unread items: if Escape counted again, the row would
  // change and the check below would fail.
  w->homelist->SetItemText(1, "Inbox, 7");
  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  // The longer pump gives a count started by mistake the time to reach the row before it is
  // checked.
  harness::pump(200);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_FALSE(w->panel);
  EXPECT_TRUE(focused_in(w, w->homelist));
  EXPECT_EQ(w->homelist->GetItemText(1), "Inbox, 7");
  EXPECT_EQ(sent("message/unread").size(), 1u) << "no count on the way out";
}

// Each category asks its own address, and its key becomes both the tree's name and its accessible
// name, so a screen reader announces which list it is in.
TEST_F(InboxScreenTest, ACategoryNamesTheTreeAndAConversationShowsItsLastReplyFirst) {
  w->run_reddit("Inbox.");
  enter_on(w->unreadlist, 2);
  const auto asked = sent("message/comments");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("limit"), "25");
  EXPECT_EQ(category(), "comment_replies");
  EXPECT_EQ(ui::accessible_name(tree()), "comment_replies");
  EXPECT_THAT(tree_rows(),
              ElementsAre("comment reply to Accessible GUIs in Python?, from friendly_fern",
                          "Load More."));
  EXPECT_TRUE(focused_in(w, w->unreadlist)) << "the focus stays on the categories";

  w->read_unread(3);
  EXPECT_THAT(tree_rows(),
              ElementsAre("username mention, from friendly_fern", "Load More."));
  w->read_unread(4);
  EXPECT_EQ(category(), "messages");
  EXPECT_THAT(tree_rows(), ElementsAre("Moderation, from quiet_heron", "Hello, from friendly_fern",
                                       "invitation to moderate /r/screenreaders, from "
                                       "screenreaders",
                                       "re: Braille meetup, from olvo_tester",
                                       "  re: Braille meetup, from quiet_heron",
                                       "  re: Braille meetup, from olvo_tester",
                                       "  Braille meetup, from quiet_heron", "Load More."));
  // Three single messages, four in the conversation and "Load More." make 8 keys, 0 to 7. Had the
  // numbering gone on from the three views loaded before, it would be 15.
  EXPECT_EQ(g.messagedata.id, 8) << "a new map with each category";
  // Row 3 is the Braille conversation, which starts collapsed: just its last reply shows until the
  // user expands it.
  EXPECT_FALSE(tree()->IsExpanded(top_row(3)));
}

// Paging has three cases: after a single item, after a conversation, and with nothing to page
// after. The request's `after` value tells them apart.
TEST_F(InboxScreenTest, LoadMorePagesAfterTheLastItemOrItsConversationsFirstMessage) {
  add_unread(30);
  w->run_reddit("Inbox.");
  ASSERT_EQ(tree_rows().size(), 26u);
  // The first page holds 25 single items under the keys 0 to 24, and its "Load More." has key 25.
  // The item stored just before that row is where the next page must start.
  const std::string last = g.messagedata.rows.at(24)->fullname();
  activate(top_row(-1));
  auto asked = sent("message/unread");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].query_value("after"), last);
  EXPECT_EQ(asked[1].query_value("limit"), "25");
  const auto rows = tree_rows();
  // The second page brings the remaining 7 items: 25 + 7, plus a new "Load More." in place of the
  // activated one.
  ASSERT_EQ(rows.size(), 33u) << "32 unread items and one Load More.";
  EXPECT_EQ(rows.back(), "Load More.");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Load More."), 1);
  // The first page used 26 keys and the second 8 more, which makes 34. The removed row's key 25 is
  // not given out again, so the keys of the rows that stay still lead to their items.
  EXPECT_EQ(g.messagedata.id, 34) << "the numbering goes on";

  // The last item sent is a reply: the page goes on after its conversation's first message.
  w->read_unread(5);
  EXPECT_THAT(tree_rows(), ElementsAre("re: Braille meetup, from olvo_tester",
                                       "re: Braille meetup, from olvo_tester", "Load More."));
  activate(top_row(-1));
  // The reply names its first message, which is fetched before the page is asked for, since the
  // listing goes on after that message and not after the reply.
  EXPECT_EQ(server->requests_to("GET", "message/messages/m3meet").size(), 1u);
  asked = sent("message/sent");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].query_value("after"), "t4_m3meet");

  // An empty page: its "Load More." has nothing to page after, asks nothing and stays.
  server->with_world([](standin::World& world) {
    world.delete_message("t1_c8postreply");
    return 0;
  });
  w->read_unread(6);
  ASSERT_THAT(tree_rows(), ElementsAre("Load More."));
  activate(top_row(0));
  // The one request is the one that opened the category; activating the row added none.
  EXPECT_EQ(sent("message/selfreply").size(), 1u);
  EXPECT_THAT(tree_rows(), ElementsAre("Load More."));
}

// Three failures are tried: the first load, a change of category and a further page. In each the
// user keeps a "Load More." to try again with.
TEST_F(InboxScreenTest, AFailedLoadKeepsTheTreeAndSaysWhy) {
  server->fail("GET", "message/unread", {.status = 500, .times = 1});
  // With spoken confirmations off, the error comes as a message box, which the Dialogs objects
  // below expect and answer.
  g.msp = false;
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching your message list. Extra information:");
    w->run_reddit("Inbox.");
  }
  ASSERT_TRUE(tree());
  EXPECT_THAT(tree_rows(), ElementsAre("Load More."));

  w->read_unread(1);
  const auto before = tree_rows();
  ASSERT_EQ(before.size(), 9u);
  server->fail("GET", "message/comments", {.status = 503});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching your message list. Extra information:");
    w->read_unread(2);
  }
  // The failed category has touched neither the rows nor the name, so the tree never shows the
  // messages of one category under the name of another.
  EXPECT_EQ(tree_rows(), before);
  EXPECT_EQ(category(), "all");

  // A page after that cannot be fetched leaves its "Load More." to try again.
  server->fail("GET", "message/inbox", {.status = 503});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching your message list.");
    activate(top_row(-1));
  }
  EXPECT_EQ(tree_rows(), before);
}

// The same message is deleted three times over: refused, failed at the server and done. The row
// changes just in the last case.
TEST_F(InboxScreenTest, DeleteAsksThenMarksTheRowAndLoadMoreIsNoMessage) {
  w->run_reddit("Inbox.");
  {
    harness::Dialogs expected;
    expected.message(wxNO, "Are you sure you wish to delete this message?");
    press_delete(top_row(0));
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Confirmation.");
  EXPECT_TRUE(posted("api/del_msg").empty());

  server->fail("POST", "api/del_msg", {.status = 500, .times = 1});
  {
    harness::Dialogs expected;
    expected.message(wxYES, "Are you sure");
    press_delete(top_row(0));
  }
  EXPECT_THAT(harness::spoken().back(), testing::HasSubstr(": Message could not be deleted. Extra"));
  // The row is relabelled after the server has agreed, so a failure leaves the message readable
  // and Delete can be tried again.
  EXPECT_EQ(tree()->GetItemText(top_row(0)), "Moderation, from quiet_heron");

  {
    harness::Dialogs expected;
    expected.message(wxYES, "Are you sure you wish to delete this message?");
    press_delete(top_row(0));
  }
  const auto deleted = posted("api/del_msg");
  // The failed try and the successful one; the refused question sent nothing.
  ASSERT_EQ(deleted.size(), 2u);
  EXPECT_EQ(deleted[1].form_value("id"), "t4_m2");
  EXPECT_EQ(tree()->GetItemText(top_row(0)), "Deleted.");
  EXPECT_EQ(harness::spoken().back(), "Okay!: Message deleted.");
  EXPECT_EQ(tree_rows().size(), 3u) << "the row stays";

  press_delete(top_row(-1));  // "Load More.": no question
  EXPECT_EQ(posted("api/del_msg").size(), 2u);
}

TEST_F(InboxScreenTest, DeleteOnAReplyOrMentionSaysOnlyPrivateMessagesGo) {
  // Reddit answers api/del_msg on a comment's full name as a success and deletes nothing.
  w->run_reddit("Inbox.");
  press_delete(top_row(1));  // a comment reply: no question
  EXPECT_EQ(harness::spoken().back(), "Uh oh!: Only private messages can be deleted.");
  EXPECT_TRUE(posted("api/del_msg").empty());
  EXPECT_EQ(tree()->GetItemText(top_row(1)),
            "comment reply to Accessible GUIs in Python?, from friendly_fern");
  // The mentions replace the unread rows, so row 0 is now the username mention.
  w->read_unread(3);
  press_delete(top_row(0));  // a mention
  EXPECT_EQ(harness::spoken().back(), "Uh oh!: Only private messages can be deleted.");
  EXPECT_TRUE(posted("api/del_msg").empty());
}

// Two conditions decide the cue: the item must be new, and the view must not be "unread", where it
// would sound on row after row.
TEST_F(InboxScreenTest, ANewItemPlaysItsCueOutsideTheUnreadView) {
  w->run_reddit("Inbox.");
  tree()->SetFocus();
  tree()->SelectItem(top_row(1));
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, tree()); }));
  // A real key press, so that the tree's own selection handling runs. It moves from row 1 to row
  // 0, a new item that would have its cue in another view.
  press_real_key(w, GDK_KEY_Up, GdkModifierType(0));
  harness::pump(100);
  EXPECT_THAT(harness::played(), IsEmpty()) << "never in the unread view";

  w->read_unread(1);  // all: a read post reply first, the new "Moderation" sixth
  tree()->SelectItem(top_row(0));
  w->playunread();
  EXPECT_THAT(harness::played(), IsEmpty()) << "a read item";
  tree()->SelectItem(top_row(5));
  w->playunread();
  EXPECT_THAT(harness::played(), ElementsAre("sounds/packs/default/new_message.ogg"));
  tree()->SelectItem(top_row(-1));
  w->playunread();
  // The list of played sounds grows over the test, so a size still at 1 means that this row added
  // nothing.
  EXPECT_EQ(harness::played().size(), 1u) << "Load More. has no cue";
}

TEST_F(InboxScreenTest, MarkAllAsReadEmptiesTheUnreadViewOnceRedditHasDoneIt) {
  w->run_reddit("Inbox.");
  server->fail("POST", "api/read_all_messages", {.status = 500, .times = 1});
  // markall() lets the API error through to its caller, and it does so before it clears the rows.
  EXPECT_THROW(w->markall(), reddit::ApiError);
  EXPECT_EQ(tree_rows().size(), 3u) << "the rows stay";

  w->markall();
  EXPECT_EQ(posted("api/read_all_messages").size(), 2u);
  // "Load More." goes too, so the tree is left with no rows at all.
  EXPECT_THAT(tree_rows(), IsEmpty());
  EXPECT_EQ(harness::spoken().back(), "Done.: All messages are now marked as read.");

  w->read_unread(1);
  const auto all = tree_rows();
  w->markall();
  EXPECT_EQ(tree_rows(), all) << "other views keep their rows";
}

// Going home by gohomefrominbox() asks for the unread items again and writes their number into the
// home row; with none left the row is plain "Inbox".
TEST_F(InboxScreenTest, HomeCountsTheUnreadItemsAgain) {
  add_unread(1);
  w->run_reddit("Inbox.");
  w->gohomefrominbox();
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_FALSE(w->panel);
  // Two unread items from the start and the one added make 3. The count arrives after the home
  // screen is shown, hence the wait.
  ASSERT_TRUE(harness::wait_until([&] { return w->homelist->GetItemText(1) == "Inbox, 3"; }));

  server->with_world([](standin::World& world) {
    world.read_all();
    return 0;
  });
  w->run_reddit("Inbox, 3");
  ASSERT_TRUE(tree());
  w->gohomefrominbox();
  ASSERT_TRUE(harness::wait_until([&] { return w->homelist->GetItemText(1) == "Inbox"; }));

  // A count that fails leaves the row as it was.
  w->run_reddit("Inbox");
  // Set after the inbox has opened, so that the failure meets the count and not the loading of the
  // list.
  server->fail("GET", "message/unread", {.status = 500});
  w->gohomefrominbox();
  // Three openings and three counts make six requests. Waiting for the sixth proves that the count
  // was asked for, and the pump after it lets the failure be handled before the row is checked.
  ASSERT_TRUE(harness::wait_until([&] { return sent("message/unread").size() == 6u; }));
  harness::pump(200);
  EXPECT_EQ(w->homelist->GetItemText(1), "Inbox");
}

TEST_F(InboxScreenTest, TheScreenReaderSeesTheCategoriesAndTheTree) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  w->run_reddit("Inbox.");
  w->read_unread(4);
  // Going to another category and back has the tree rebuilt and renamed, so the dump shows whether
  // the accessibility side followed the change.
  w->read_unread(0);
  tree()->Expand(top_row(0));
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, testing::HasSubstr("table \"Message options.\"")) << dump;
  for (const auto& row : kCategoryRows)
    EXPECT_THAT(dump, testing::HasSubstr("table cell \"" + row + "\"")) << row;
  EXPECT_THAT(dump, testing::HasSubstr("tree table \"unread\"")) << dump;
  EXPECT_THAT(dump, testing::HasSubstr("\"Moderation, from quiet_heron\"")) << dump;
  EXPECT_THAT(dump, testing::HasSubstr("\"Load More.\"")) << dump;
}

}  // namespace

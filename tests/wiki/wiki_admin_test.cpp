// A moderator's work on r/olvo4reddit's wiki against the stand-in: the page list's menu with
// its listing switch, a page's revisions with the revert, and the page's editors.
#include <wx/menu.h>

#include "compose/screens/ask.h"
#include "core/ui/popup_menu.h"
#include "harness/menus.h"
#include "text/format_corpus.h"
#include "wiki/screens/wiki_editor_screen.h"
#include "wiki/screens/wiki_editors_screen.h"
#include "wiki/screens/wiki_revision_screen.h"
#include "wiki/screens/wiki_revisions_screen.h"
#include "wiki_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

constexpr long kFaq = 2;  // index, keys, faq, "New Page.", "Back."

// The menu tests work through three members of the base: `choice` is the row to pick, `menus`
// collects the rows of each menu that opened, and `on_menu` runs while a menu is up. The revisions
// and the editors share the slot w->ewpanel, while a single revision and the page editor share
// w->rewpanel, so the accessors below have to check the type of what they find there.
class WikiAdminTest : public harness::AnsweredMenus<WikiTest> {
 protected:
  // The page list of r/`subreddit`'s wiki, reached from its index.
  void open_page_list(const std::string& subreddit = "olvo4reddit") {
    open_subreddit(subreddit);
    w->view_wiki2();
    click_on_page(&WikiPageScreen::page_list);
    ASSERT_TRUE(page_list_shown());
  }
  // The context-menu key on row `row` of the page list, choosing `chosen` (empty: closing it).
  void menu_on(long row, const std::string& chosen = "") {
    // Set before the key is sent, because the menu opens and is answered while the key is handled.
    // When menu_on returns, the chosen command has already run, and callers check its effects
    // straight away.
    choice = chosen;
    w->pages->SetCurrent(row);
    w->pages->SetFocus();
    // The key goes to whatever has the focus, so the list must have it first. If it never arrives,
    // ASSERT_TRUE leaves this helper before the key is sent.
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
    key(GDK_KEY_Menu);
  }

  std::vector<standin::Recorded> settings_reads() {
    return server->requests_to("GET", "r/olvo4reddit/wiki/settings/faq");
  }
  std::vector<standin::Recorded> settings_changes() {
    return server->requests_to("POST", "r/olvo4reddit/wiki/settings/faq");
  }
  template <class S>
  S* shown(wxWindow* panel) const {
    // Null comes back for an empty slot, for a screen of another type and for one that is hidden.
    // The last case matters because a list can stay in its slot, hidden, while a revision opened
    // from it is shown.
    auto* screen = dynamic_cast<S*>(panel);
    return screen && screen->IsShown() ? screen : nullptr;
  }
  WikiRevisionsScreen* revisions() const { return shown<WikiRevisionsScreen>(w->ewpanel.get()); }
  WikiEditorsScreen* editors() const { return shown<WikiEditorsScreen>(w->ewpanel.get()); }
  WikiRevisionScreen* revision() const { return shown<WikiRevisionScreen>(w->rewpanel.get()); }
  std::string last_title() const {
    // back() on an empty vector is undefined, so a test that has shown no dialog yet gets an empty
    // string.
    return harness::shown_dialogs().empty() ? ""
                                            : harness::shown_dialogs().back().title.utf8_string();
  }
  std::string last_message() const {
    return harness::shown_dialogs().empty()
               ? ""
               : harness::shown_dialogs().back().message.utf8_string();
  }
};

TEST_F(WikiAdminTest, TheMenuSwitchesThePagesListingAndKeepsWhoMayEdit) {
  open_page_list();
  EXPECT_THAT(page_rows(), ElementsAre("index", "keys", "faq", "New Page.", "Back."));
  {
    // Expectations have to be in place before the action, because the dialog is answered inside
    // the call that opens it. The button comes first, then the text to match, for which the start
    // of the message is enough.
    harness::Dialogs expected;
    expected.message(wxOK, "Setting updated!");
    menu_on(kFaq, "Remove from public listing.");
  }
  // Stops here when no menu opened, since menus[0] would read past the end of an empty vector.
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_THAT(menus[0], ElementsAre("Edit page.", "Revisions.", "Contributors.",
                                    "Remove from public listing."));
  EXPECT_EQ(w->cur_page->name(), "faq");
  // Read once for the menu and once more for the switch itself.
  EXPECT_EQ(settings_reads().size(), 2u);
  auto sent = settings_changes();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form_value("listed"), "false");
  // The permission level travels in the same request as the new flag. Switching the listing must
  // send it along unchanged, so that who may edit the page stays the same.
  EXPECT_EQ(sent[0].form_value("permlevel"), "1");
  EXPECT_EQ(last_title(), "Right Oh.");
  // The list stays as it was; the menu reads the new value.
  EXPECT_TRUE(page_list_shown());
  // Closed without choosing, so this menu adds a read but no change: the count of changes below
  // stays at 1.
  menu_on(kFaq);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[1].back(), "Add to public listing.");
  EXPECT_EQ(settings_changes().size(), 1u);
}

TEST_F(WikiAdminTest, CommandRowsAndOtherUsersGetNoMenu) {
  open_page_list();
  // Rows 3 and 4 are "New Page." and "Back.", which are commands and not pages. A choice is given
  // all the same, so that a menu opening by mistake would start the editor and leave the page
  // list, which the checks below would notice.
  for (long row : {3L, 4L}) menu_on(row, "Edit page.");
  // An index that is no row at all has to be turned away like the command rows.
  w->wikiadmin(-1);
  harness::pump();
  EXPECT_THAT(menus, IsEmpty());
  EXPECT_TRUE(settings_reads().empty());
  EXPECT_TRUE(page_list_shown());

  // r/Blind's wiki is not the user's to moderate.
  open_page_list("Blind");
  // Row 1 is "faq" in this wiki, not "keys" as in r/olvo4reddit's, which is why the next check
  // names faq's settings. Not even the read that builds the menu may be sent.
  menu_on(1, "Edit page.");
  EXPECT_THAT(menus, IsEmpty());
  EXPECT_TRUE(server->requests_to("GET", "r/Blind/wiki/settings/faq").empty());
  EXPECT_TRUE(page_list_shown());
}

TEST_F(WikiAdminTest, FailedSettingsAreExplainedAndChangeNothing) {
  open_page_list();
  // While the menu is built: no menu.
  server->fail("GET", "r/olvo4reddit/wiki/settings/faq", {.status = 500, .times = 1});
  {
    // The choice handed to menu_on is never used here: the read fails before there is a menu to
    // choose from.
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching the wiki.");
    menu_on(kFaq, "Remove from public listing.");
  }
  EXPECT_THAT(last_message(), StartsWith("An error occurred while fetching the wiki."));
  EXPECT_THAT(menus, IsEmpty());

  // In the switch's own read, then in the change itself.
  struct Case {
    const char* method;
    // A running total over the whole test, refused reads included. The failed menu above made 1.
    // The GET round adds the menu's read and the switch's refused one, making 3. The POST round
    // adds two reads that succeed, making 5, and then its change is refused.
    size_t reads;
  } cases[] = {{"GET", 3}, {"POST", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Runs after the menu has been built, so the failure meets the switch and not the menu. With
    // .times = 1, a GET failure set up before the key would be used up by the menu's own read.
    on_menu = [&] {
      server->fail(c.method, "r/olvo4reddit/wiki/settings/faq", {.status = 500, .times = 1});
    };
    {
      harness::Dialogs expected;
      expected.message(wxOK, "An error cropped up while updating the settings of this page.");
      menu_on(kFaq, "Remove from public listing.");
    }
    EXPECT_THAT(last_message(),
                StartsWith("An error cropped up while updating the settings of this page."));
    EXPECT_EQ(settings_reads().size(), c.reads);
  }
  // The one change asked for failed: still listed.
  EXPECT_EQ(settings_changes().size(), 1u);
  // Left in place, the hook would set up another failure during the next menu.
  on_menu = nullptr;
  menu_on(kFaq);
  EXPECT_EQ(menus.back().back(), "Remove from public listing.");
}

TEST_F(WikiAdminTest, EditPageOpensTheFocusedRowsPage) {
  open_page_list();
  // Makes sure the menu has something to change: the editor must open on the focused row's page
  // and not on the one viewed last.
  ASSERT_EQ(w->cur_page->name(), "index");  // the page shown before
  menu_on(kFaq, "Edit page.");
  auto* editor = shown<WikiEditorScreen>(w->rewpanel.get());
  ASSERT_TRUE(editor);
  // Records that the editor was opened from the page list. "Cancel." below accordingly returns to
  // the list and not to a page.
  EXPECT_EQ(w->num, WikiScreens::kEditFromPageList);
  EXPECT_EQ(editor->text->GetValue().utf8_string(),
            "Questions and answers.\n\nAsk in the subreddit.");
  click(editor->cancel);
  EXPECT_TRUE(page_list_shown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
}

TEST_F(WikiAdminTest, RevisionsListReadAndRevert) {
  // The revision rows show local time, so the zone is fixed for the expected texts.
  formattest::TimeZone zone("UTC");
  open_page_list();
  menu_on(kFaq, "Revisions.");
  ASSERT_TRUE(revisions());
  EXPECT_FALSE(page_list_shown());
  auto asked = server->requests_to("GET", "r/olvo4reddit/wiki/revisions/faq");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("limit"), "100");
  // Kept for the comparison after "Close.", when the list must come back with the same rows.
  const std::vector<std::string> rows = harness::list_rows(w->editors);
  EXPECT_THAT(rows, ElementsAre("tidy Created on July 24, 2023 at 04:26:40 by Deleted.",
                                "fix Created on July 23, 2023 at 04:26:40 by friendly_fern",
                                "Original. Created on July 22, 2023 at 04:26:40 by quiet_heron",
                                "Back."));
  EXPECT_EQ(w->editors->GetColumnTitle(), "revisions.");
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->editors); }));
  // One id for each revision and none for "Back.", in the order of the rows, so row 1 belongs to
  // ids[1]. The checks on the request and on the revert below rely on this pairing.
  ASSERT_EQ(w->ids.size(), 3u);

  // The revision saved with "fix".
  enter_on(w->editors, 1);
  ASSERT_TRUE(revision());
  // The list of revisions is hidden but stays in its slot, which lets "Close." bring it back
  // without asking the server again.
  EXPECT_FALSE(w->ewpanel->IsShown());
  asked = server->requests_to("GET", "r/olvo4reddit/wiki/faq");
  ASSERT_EQ(asked.size(), 1u);
  // The revision is chosen by the `v` parameter of an ordinary page request.
  EXPECT_EQ(asked[0].query_value("v"), w->ids[1]);
  EXPECT_EQ(ui::accessible_name(revision()->text), "Revision text.");
  EXPECT_EQ(revision()->text->GetValue().utf8_string(), "Questions and answers.\n");
  EXPECT_EQ(revision()->text->GetDocumentCaret(), 0);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, revision()->text); }));
  // Its keys read the main window's document, as a generic text's.
  EXPECT_FALSE(revision()->text->web_parser);
  EXPECT_EQ(revision()->text->document(), w->web);
  EXPECT_TRUE(revision()->text->web_source.empty());
  // Clears what was spoken while the screens opened, so that only the help text is compared.
  harness::reset_recorders();
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken(), ElementsAre("This is one revision of a wiki page. Tab reaches "
                                             "the Revert. and Close. buttons."));

  // Asks the server afresh at each call, refused requests included. The count goes from 0 after
  // "No" to 1 after the refused revert and 2 after the one that works.
  auto reverts = [&] { return server->requests_to("POST", "r/olvo4reddit/api/wiki/revert"); };
  {
    harness::Dialogs expected;
    expected.message(wxNO, "Are you sure you wish to revert the page to this version?");
    click(revision()->revert);
  }
  EXPECT_EQ(last_title(), "Confirmation");
  EXPECT_TRUE(reverts().empty());
  // .times = 1 refuses the first confirmed revert and lets the second through, with the same
  // screen still open.
  server->fail("POST", "r/olvo4reddit/api/wiki/revert", {.status = 500, .times = 1});
  {
    harness::Dialogs expected;
    expected.message(wxYES, "Are you sure");
    expected.message(wxOK, "an error occurred while reverting the selected wiki page.");
    click(revision()->revert);
  }
  EXPECT_THAT(last_message(), StartsWith("an error occurred while reverting the selected wiki page."));
  // Neither viewing an old revision nor a failed revert may tie the current page to that revision:
  // its own stays empty, meaning the page as it stands.
  EXPECT_EQ(w->cur_page->revision(), "");
  {
    harness::Dialogs expected;
    expected.message(wxYES, "Are you sure");
    expected.message(wxOK, "I have successfully reverted the page.");
    click(revision()->revert);
  }
  EXPECT_EQ(last_title(), "Awesome");
  ASSERT_EQ(reverts().size(), 2u);
  // Index 0 is the refused attempt and index 1 the one that went through.
  EXPECT_EQ(reverts()[1].form_value("page"), "faq");
  EXPECT_EQ(reverts()[1].form_value("revision"), w->ids[1]);
  // A new LazyWikiPage reads from the server, so this checks the stored page and not an object
  // fetched earlier. Before the revert the source also had "Ask in the subreddit.", as the page
  // editor's test shows.
  EXPECT_EQ(reddit::LazyWikiPage(g.reddit, "olvo4reddit", "faq").content_md(),
            "Questions and answers.");
  ASSERT_TRUE(revision());

  // "Close.": the revisions as they were, unread again.
  click(revision()->close);
  // "Close." empties the slot. Following a link out of a revision, as the next test does, only
  // hides the screen, because it has to come back.
  EXPECT_FALSE(w->rewpanel);
  ASSERT_TRUE(revisions());
  EXPECT_EQ(harness::list_rows(w->editors), rows);
  // Still the single request from opening the list: closing a revision reuses the rows already
  // there.
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/wiki/revisions/faq").size(), 1u);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->editors); }));

  enter_on(w->editors, 3);  // "Back."
  EXPECT_FALSE(revisions());
  ASSERT_TRUE(page_list_shown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
}

TEST_F(WikiAdminTest, ARevisionsLinksAreFollowedAndCloseComesBackToIt) {
  // The revision is added before the menu asks for the list, so the first fetch already contains
  // it.
  server->with_world([](standin::World& world) {
    // In the HTML a heading stands before the link. The link therefore does not begin at position
    // 0, and the caret check below can tell a jump from no movement.
    world.add_wiki_revision(
        "olvo4reddit", "faq",
        {{"reason", "links"},
         {"content_md", "See [the keys](/r/olvo4reddit/wiki/keys)."},
         {"content_html", "<div class=\"md wiki\"><h1>Keys</h1><p>See <a "
                          "href=\"/r/olvo4reddit/wiki/keys\">the keys</a>.</p></div>"}});
    return 0;
  });
  open_page_list();
  menu_on(kFaq, "Revisions.");
  // The newest revision is listed first, which puts the added one at row 0, above "tidy".
  ASSERT_THAT(w->editors->GetItemText(0).utf8_string(), StartsWith("links Created on "));
  enter_on(w->editors, 0);
  ASSERT_TRUE(revision());
  RenderedText* text = revision()->text;
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, text); }));
  // The keys work on the main window's document, the revision's own while it is shown.
  harness::reset_recorders();
  // "k" jumps to the next link and speaks it, and Return then follows the link under the caret.
  key(GDK_KEY_k);
  EXPECT_GT(text->GetDocumentCaret(), 0);
  EXPECT_THAT(harness::spoken(), ElementsAre(HasSubstr("the keys")));
  key(GDK_KEY_Return);
  ASSERT_EQ(shown_page(), "keys");
  // Hidden and not released: the slot must still hold the revision for "Close." on the linked page
  // to return to it.
  EXPECT_FALSE(w->rewpanel->IsShown());
  // "Close." on that page: the revision again, as a text the link left.
  click_on_page(&WikiPageScreen::close);
  ASSERT_TRUE(revision());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, revision()->text); }));
}

TEST_F(WikiAdminTest, AFailingRevisionListingKeepsBack) {
  open_page_list();
  server->fail("GET", "r/olvo4reddit/wiki/revisions/faq", {.status = 500});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching the revisions.");
    menu_on(kFaq, "Revisions.");
  }
  EXPECT_THAT(last_message(), StartsWith("An error occurred while fetching the revisions."));
  // The screen opens even though its listing failed, with "Back." as its single row, so there is
  // still a way out to the page list.
  ASSERT_TRUE(revisions());
  EXPECT_THAT(harness::list_rows(w->editors), ElementsAre("Back."));
  EXPECT_TRUE(w->ids.empty());
  // An unreadable revision still opens, with a text that says so.
  server->fail("GET", "r/olvo4reddit/wiki/faq", {.status = 500});
  // Called directly with an invented revision id, because the failed listing left no row to open
  // one from.
  w->view_revision(std::make_shared<reddit::LazyWikiPage>(g.reddit, "olvo4reddit", "faq", "x"));
  ASSERT_TRUE(revision());
  // A revision is read-only, so the failure's words can stand in its text. The page editor must
  // not do this, since saving would write them over the page.
  EXPECT_EQ(revision()->text->GetValue(), "Unable to retrieve page.");
}

TEST_F(WikiAdminTest, EditorsAreAddedAndRemoved) {
  open_page_list();
  menu_on(kFaq, "Contributors.");
  ASSERT_TRUE(editors());
  EXPECT_FALSE(page_list_shown());
  // The commands follow the names, so their rows move with the number of editors: with one editor
  // "Add." is row 1 and "Back." row 2, with two they are rows 2 and 3. The row numbers used below
  // depend on this.
  EXPECT_THAT(harness::list_rows(w->editors), ElementsAre("quiet_heron", "Add.", "Back."));
  EXPECT_EQ(w->editors->GetFocusedItem(), 0);
  EXPECT_TRUE(w->editors->IsSelected(0));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->editors); }));

  auto adds = [&] { return server->requests_to("POST", "r/olvo4reddit/api/wiki/alloweditor/add"); };
  auto removals = [&] {
    return server->requests_to("POST", "r/olvo4reddit/api/wiki/alloweditor/del");
  };
  // Sets up an expected prompt that checks its title, fills in the name and presses OK, or Cancel
  // for an empty answer. The answer is captured by value because the handler runs later, when the
  // prompt opens, and the argument is gone by then.
  auto name_prompt = [](harness::Dialogs& dialogs, const std::string& answer) {
    dialogs.dialog<mkm>([answer](mkm& d) {
      EXPECT_EQ(d.GetTitle(), "Please enter the name of a redditor you wish to add.");
      d.SetValue(wxString::FromUTF8(answer));
      return answer.empty() ? wxID_CANCEL : wxID_OK;
    });
  };
  {
    // Only the prompt is expected: cancelling it must send nothing and show no message.
    harness::Dialogs expected;
    name_prompt(expected, "");
    enter_on(w->editors, 1);
  }
  EXPECT_TRUE(adds().empty());
  {
    // Two dialogs come from one Enter: the prompt for the name first, then the message with the
    // result.
    harness::Dialogs expected;
    name_prompt(expected, "bob");
    expected.message(wxOK, "I have successfully added the entered redditor as an editor of this "
                           "wiki page!");
    enter_on(w->editors, 1);
  }
  EXPECT_EQ(last_title(), "Awesome");
  ASSERT_EQ(adds().size(), 1u);
  EXPECT_EQ(adds()[0].form_value("page"), "faq");
  EXPECT_EQ(adds()[0].form_value("username"), "bob");
  // The new name goes below the existing ones and above "Add.", and the focus is back on the first
  // row, not on the command that was chosen.
  EXPECT_THAT(harness::list_rows(w->editors), ElementsAre("quiet_heron", "bob", "Add.", "Back."));
  EXPECT_EQ(w->editors->GetFocusedItem(), 0);

  {
    // Row 1 is now "bob", where it was "Add." before, so the same Enter asks about a removal.
    harness::Dialogs expected;
    expected.message(wxNO, "Are you sure you wish to remove bob as an editor of this page?");
    enter_on(w->editors, 1);
  }
  EXPECT_EQ(last_title(), "Question.");
  EXPECT_TRUE(removals().empty());
  {
    harness::Dialogs expected;
    expected.message(wxYES, "Are you sure you wish to remove bob as an editor of this page?");
    expected.message(wxOK, "I have successfully removed the selected redditor as an editor of "
                           "this wiki page!");
    enter_on(w->editors, 1);
  }
  ASSERT_EQ(removals().size(), 1u);
  EXPECT_EQ(removals()[0].form_value("page"), "faq");
  EXPECT_EQ(removals()[0].form_value("username"), "bob");
  EXPECT_THAT(harness::list_rows(w->editors), ElementsAre("quiet_heron", "Add.", "Back."));

  // A refused addition keeps the list as it was.
  server->fail("POST", "r/olvo4reddit/api/wiki/alloweditor/add", {.status = 500, .times = 1});
  {
    harness::Dialogs expected;
    // With bob removed, row 1 is "Add." again and opens the prompt.
    name_prompt(expected, "carol");
    expected.message(wxOK, "An error cropped up while adding an editor.");
    enter_on(w->editors, 1);
  }
  EXPECT_THAT(harness::list_rows(w->editors), ElementsAre("quiet_heron", "Add.", "Back."));

  enter_on(w->editors, 2);  // "Back."
  EXPECT_FALSE(editors());
  ASSERT_TRUE(page_list_shown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
}

TEST_F(WikiAdminTest, TheScreenReaderSeesTheEditorsAndARevisionsText) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open_page_list();
  menu_on(kFaq, "Contributors.");
  // Events are pumped before the dump so that the new screen has time to reach the accessibility
  // tree.
  harness::pump(300);
  std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Editors.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table cell \"quiet_heron\"")) << dump;
  // Back to the page list, since menu_on below needs the list shown to give it the focus.
  enter_on(w->editors, 2);  // "Back."
  menu_on(kFaq, "Revisions.");
  enter_on(w->editors, 0);
  harness::pump(300);
  dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("label \"Revision.\"")) << dump;
  // Read-only: shown, but not editable.
  EXPECT_THAT(dump, HasSubstr("text \"Revision text.\"")) << dump;
  // The pattern looks for "editable" only inside the brackets that follow this name, so an
  // editable field elsewhere in the dump does not count.
  EXPECT_THAT(dump, testing::Not(testing::ContainsRegex("text \"Revision text.\" \\[[^]]*editable")))
      << dump;
  EXPECT_THAT(dump, HasSubstr("push button \"Revert.\"")) << dump;
}

}  // namespace

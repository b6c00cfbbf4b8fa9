// The wiki against the stand-in: the page screen in both renderings with its buttons and keys,
// its own way back, the page list, and every way out leading to where the wiki was entered.
#include "text/webhandler.h"
#include "wiki_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// F1 speech is compared with this whole string, so the space closing each literal matters: the
// pieces join with nothing between them.
constexpr const char* kHelp =
    "This is a wiki page of a subreddit. You can use your web navigation keystrokes: h for "
    "heading, k for link, l for list and q for block quote to quickly jump through the page. Use "
    "tab to find the back button.";

// Each pass runs the full round trip for one value of g.mode: open the index from the subreddit
// list, check the screen, close it again. The fixture's TearDown puts g.mode back to true, so the
// false of the second pass doesn't reach later tests.
TEST_F(WikiTest, ViewWikiShowsTheIndexInTheChosenRenderingWithItsButtonsAndHelp) {
  for (bool spoken : {true, false}) {
    SCOPED_TRACE(spoken ? "spoken style" : "markdown style");
    g.mode = spoken;
    // The second pass asks for the same index page, so without this the count of one request below
    // would include the first pass's.
    server->clear_requests();
    view_wiki_of(1);
    auto asked = sent("r/Blind/wiki/index");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query_value("raw_json"), "1");
    ASSERT_TRUE(page());
    EXPECT_THAT(controls(), ElementsAre("index", "(text)", "Page list.", "Close."));
    // The expected text comes from the page's own HTML through the parser, so the test checks that
    // the screen picked the rendering and doesn't depend on the page's full wording.
    const std::string html = reddit::LazyWikiPage(g.reddit, "Blind", "index").content_html();
    // The control shows every break as one "\n" and begins with the first words (see
    // ui::TextView).
    std::string expected = webhandler::parser(html).text(spoken ? "modified" : "markdown");
    // For example "\r\n\r\nWelcome\r\nMore" becomes "\n\nWelcome\nMore" here and "Welcome\nMore"
    // after the next line. Only leading breaks go; those inside the text must still match.
    std::erase(expected, '\r');
    expected.erase(0, expected.find_first_not_of('\n'));
    EXPECT_EQ(page()->text->GetValue().utf8_string(), expected);
    EXPECT_THAT(expected, HasSubstr(spoken ? "Heading Level 1" : "# Welcome"));
    EXPECT_EQ(ui::accessible_name(page()->text), "index");
    EXPECT_EQ(page()->text->GetInsertionPoint(), 0);
    EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, page()->text); }));
    EXPECT_FALSE(w->subpanel->IsShown());
    harness::reset_recorders();
    ASSERT_TRUE(press(w, 0, WXK_F1));
    EXPECT_THAT(harness::spoken(), ElementsAre(kHelp));
    EXPECT_EQ(command_for(w, 0, WXK_ESCAPE), -1);
    EXPECT_EQ(command_for(w, wxACCEL_CTRL, 'h'), -1);

    // "Close." leads back to the subreddit list, its list focused.
    click_on_page(&WikiPageScreen::close);
    EXPECT_FALSE(page());
    ASSERT_TRUE(w->subpanel->IsShown());
    EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->subreddits); }));
    // The next pass opens its own subreddit list, so this one goes first.
    w->subpanel->Destroy();
    harness::pump();
  }
}

// Both halves open the same subreddit's wiki; only the failed request differs. The failure costs
// the "Edit." button, but the page still opens and no dialog appears.
TEST_F(WikiTest, AModeratorGetsEditAndAFailedLookUpCountsAsNone) {
  open_subreddit("olvo4reddit");
  EXPECT_THAT(buttons(), testing::Contains("Wiki."));
  w->view_wiki2();
  EXPECT_THAT(controls(), ElementsAre("index", "(text)", "Edit.", "Page list.", "Close."));
  // wikiactual holds the code of the place "Close." returns to, here the listing the wiki was
  // opened from.
  EXPECT_EQ(w->wikiactual, WikiScreens::kWikiToListing);
  click_on_page(&WikiPageScreen::close);
  ASSERT_TRUE(w->subredditpanel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));

  server->fail("GET", "r/olvo4reddit/about", {.status = 500});
  w->view_wiki2();
  EXPECT_THAT(controls(), ElementsAre("index", "(text)", "Page list.", "Close."));
  EXPECT_TRUE(harness::shown_dialogs().empty());
}

// The history grows from empty to one entry on index to faq, stays at one for the link to faq
// itself, and is empty again after Alt+Left.
TEST_F(WikiTest, LinksAndAltLeftWalkThePagesRead) {
  view_wiki_of(1);
  focus_text();
  key(GDK_KEY_k);  // the FAQ
  key(GDK_KEY_Return);
  ASSERT_EQ(shown_page(), "faq");
  EXPECT_EQ(w->wikiactual, WikiScreens::kWikiToSubredditList);
  ASSERT_EQ(w->wiki_history.size(), 1u);
  // A link to the page on show records nothing more.
  w->activate_content_link("/r/Blind/wiki/faq", "wiki");
  EXPECT_EQ(shown_page(), "faq");
  EXPECT_EQ(w->wiki_history.size(), 1u);

  // Real key presses go to the focused control, so the text must hold the focus before Alt+Left is
  // sent.
  focus_text();
  key(GDK_KEY_Left, GDK_MOD1_MASK);
  ASSERT_EQ(shown_page(), "index");
  EXPECT_EQ(w->wikiactual, WikiScreens::kWikiToSubredditList);
  EXPECT_EQ(page()->text->GetInsertionPoint(), 0);
  EXPECT_TRUE(w->wiki_history.empty());
  harness::reset_recorders();
  focus_text();
  key(GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_THAT(harness::spoken(), ElementsAre("No previous wiki page."));
  EXPECT_EQ(shown_page(), "index");
  // Only one page screen is left alive.
  harness::pump(50);
  // page() sees only the screen held in wppanel. Counting the window's children also finds hidden
  // screens left behind by the moves between pages.
  int screens = 0;
  for (wxWindow* child : w->GetChildren()) screens += dynamic_cast<WikiPageScreen*>(child) ? 1 : 0;
  EXPECT_EQ(screens, 1);
}

// Two routes end in a list with just the command rows: a missing index leads there without a
// dialog, while a failed listing reports the error first.
TEST_F(WikiTest, AWikiWithoutTheIndexOrWhoseListingFailsOpensThePageListWithItsCommandRows) {
  view_wiki_of(2);  // r/python has no wiki
  EXPECT_FALSE(page());
  ASSERT_TRUE(page_list_shown());
  EXPECT_THAT(page_rows(), ElementsAre("New Page.", "Back."));
  EXPECT_EQ(ui::accessible_name(w->pages), "Pages.");
  EXPECT_TRUE(harness::shown_dialogs().empty());
  // "Back." leads to the subreddit list.
  w->swp(1);
  harness::pump();
  EXPECT_FALSE(w->pagespanel);
  ASSERT_TRUE(w->subpanel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->subreddits); }));

  // Only the listing request fails, so Blind's index still opens and the error waits for "Page
  // list."
  server->fail("GET", "r/Blind/wiki/pages", {.status = 500});
  // The subreddit list is still open after "Back.", so its row is chosen directly. As in
  // view_wiki_of, sevent is set along with the control's own row.
  w->subreddits->SetCurrent(1);
  w->sevent = 1;
  w->view_wiki();
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while fetching the wiki.");
    click_on_page(&WikiPageScreen::page_list);
  }
  EXPECT_THAT(harness::shown_dialogs().back().message.utf8_string(),
              StartsWith("An error occurred while fetching the wiki."));
  ASSERT_TRUE(page_list_shown());
  EXPECT_THAT(page_rows(), ElementsAre("New Page.", "Back."));
  EXPECT_EQ(w->pages->GetFocusedItem(), 0);
  EXPECT_TRUE(w->pages->IsSelected(0));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
}

// The ways back nest: the page returns to the page list, and the list still returns to the listing
// it was first reached from.
TEST_F(WikiTest, APageOpenedFromThePageListClosesBackToIt) {
  open_subreddit("Blind");
  w->view_wiki2();
  ASSERT_TRUE(page());
  click_on_page(&WikiPageScreen::page_list);
  ASSERT_TRUE(page_list_shown());
  // Rows 0 to 2 are pages, row 3 is "New Page." and row 4 is "Back."; the enter_on calls below
  // rely on this order.
  EXPECT_THAT(page_rows(),
              ElementsAre("index", "faq", "tools/screen_readers", "New Page.", "Back."));
  EXPECT_FALSE(w->wppanel);
  enter_on(w->pages, 2);
  ASSERT_EQ(shown_page(), "tools/screen_readers");
  EXPECT_FALSE(page_list_shown());
  EXPECT_EQ(w->wikiactual, WikiScreens::kWikiToPageList);
  EXPECT_EQ(sent("r/Blind/wiki/tools/screen_readers").size(), 1u);

  click_on_page(&WikiPageScreen::close);
  ASSERT_TRUE(page_list_shown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->pages); }));
  // The code of the page list's page leads to the listing.
  enter_on(w->pages, 4);
  EXPECT_FALSE(w->pagespanel);
  ASSERT_TRUE(w->subredditpanel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));
}

TEST_F(WikiTest, AWidgetButtonOpensItsPageAndClosingLeadsToTheListing) {
  open_subreddit("Blind");
  w->topside();
  w->activate_widget(1);  // the FAQ button
  harness::pump();
  ASSERT_EQ(shown_page(), "faq");
  // The way back is the listing, not the widget screen the button was on, which is already gone.
  EXPECT_EQ(w->wikiactual, WikiScreens::kWikiToListing);
  EXPECT_FALSE(w->wpanel);
  click_on_page(&WikiPageScreen::close);
  ASSERT_TRUE(w->subredditpanel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->creddit); }));
}

TEST_F(WikiTest, WhenTheScreenToGoBackToIsGoneTheHomeScreenComes) {
  open_subreddit("Blind");
  w->view_wiki2();
  ASSERT_TRUE(page());
  // The way back was chosen when the wiki opened, so removing the listing now leaves "Close." with
  // a target that no longer exists.
  w->subredditpanel->Destroy();
  harness::pump();
  click_on_page(&WikiPageScreen::close);
  ASSERT_TRUE(w->homepanel->IsShown());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->homelist); }));
}

TEST_F(WikiTest, TheScreenReaderSeesThePageListAsATableOfPages) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open_subreddit("Blind");
  w->view_wiki2();
  click_on_page(&WikiPageScreen::page_list);
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Pages.\"")) << dump;
  // Rows are looked up one by one, so their order isn't checked here. A failure prints the whole
  // dump.
  for (const char* row : {"index", "faq", "tools/screen_readers", "New Page.", "Back."})
    EXPECT_THAT(dump, HasSubstr(std::string("table cell \"") + row + "\"")) << dump;
}

// The page's text begins with its first words: the screen reader reads that line as the page
// opens, where an empty first line would leave it silent.
TEST_F(WikiTest, TheScreenReaderReadsAPageFromItsFirstWords) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  for (bool spoken : {true, false}) {
    g.mode = spoken;
    view_wiki_of(1);
    ASSERT_TRUE(page());
    harness::pump(300);
    const std::string dump = harness::accessibility_dump();
    // [^\n]* keeps the match within one line of the dump. The text must then start with a letter,
    // as in "Heading Level 1", or with the # of a markdown heading; a leading line break would not
    // match.
    EXPECT_THAT(dump, testing::ContainsRegex("text \"index\" [^\n]* text=['\"][A-Za-z#]")) << dump;
    // The caret stands on those words, and the keys read on from there.
    EXPECT_EQ(page()->text->GetInsertionPoint(), 0);
    click_on_page(&WikiPageScreen::close);
    harness::pump();
  }
}

}  // namespace

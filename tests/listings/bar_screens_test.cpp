// A subreddit's rules and its top and side bar widgets, opened from its listing against the
// stand-in.
#include <wx/menu.h>

#include "core/ui/popup_menu.h"
#include "core/ui/rendered_text.h"
#include "listing_fixture.h"
#include "listings/screens/widget_viewer.h"
#include "reddit/api.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Seeds "Blind" with two rules and a set of widgets before a listing is opened, since the listing
// fetches the widgets itself. The tests open the subreddit, press one of its buttons and check
// that closing the screen brings the same listing back.
class BarScreensTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    server->with_world([](standin::World& world) {
      // The first rule has an HTML description, the second only a plain one. The second name also
      // contains characters that HTML treats specially, to show that names are not parsed as
      // markup.
      world.set_rules("Blind",
                      {{{"short_name", "Be nice"}, {"description_html", "<p>Rule one.</p>"}},
                       {{"short_name", "Q&A <now>"}, {"description", "Ask away."}}});
      // Gives five rows, whose indexes the tests pass to activate_widget: 0 is the text area, 1 to
      // 3 are the text buttons A, B and C, and 4 is the rules widget. The button widget has no row
      // of its own, and its image button "Banner" is left out.
      world.set_widgets(
          "Blind",
          {{"topbar",
            {{{"kind", "textarea"},
              {"shortName", "Welcome"},
              {"text", "# Hi\n\n**Bold** [FAQ](/r/Blind/wiki/faq)"}}}},
           {"sidebar",
            {{{"kind", "button"},
              {"shortName", "Links"},
              {"buttons",
               {{{"kind", "text"},
                 {"text", "A"},
                 {"url", "https://www.reddit.com/r/Blind/wiki/faq"}},
                {{"kind", "text"}, {"text", "B"}, {"url", "https://example.org/x"}},
                {{"kind", "text"}, {"text", "C"}, {"url", "javascript:x"}},
                {{"kind", "image"}, {"text", "Banner"}, {"url", "https://example.org/b.png"}}}}},
             {{"kind", "subreddit-rules"}, {"shortName", "Rules"}}}}});
      return 0;
    });
  }

  void press_button(const std::string& label) {
    harness::click_button(w->subredditpanel, wxString::FromUTF8(label));
    harness::pump();
  }

  // Gives an empty string when t1 is missing or of another kind, so a text expectation fails with
  // a message and the test does not crash.
  std::string shown_text() const {
    auto* text = dynamic_cast<RenderedText*>(w->t1.get());
    return text ? text->GetValue().utf8_string() : "";
  }

  // Being visible is not enough: the window must also record the listing as its shown panel, and
  // the focus must be on the list of posts.
  bool listing_back() const {
    return w->subredditpanel->IsShown() && w->shown_panel.get() == w->subredditpanel.get() &&
           focused_in(w, w->creddit);
  }

  std::vector<std::string> widget_rows() const { return harness::list_rows(w->widgets); }
};

TEST_F(BarScreensTest, TheRulesReadAsHeadingsAndTheirDescriptions) {
  open_subreddit("Blind");
  // Set before the screen opens. On, headings are spelled out as "Heading Level 2"; off, as tried
  // below, the same rule begins with "## ".
  g.mode = true;
  press_button("Rules.");
  ASSERT_TRUE(w->rpanel);
  EXPECT_FALSE(w->subredditpanel->IsShown());
  const std::string text = shown_text();
  EXPECT_THAT(text, HasSubstr("Heading Level 2 Be nice"));
  EXPECT_LT(text.find("Be nice"), text.find("Rule one."));
  EXPECT_THAT(text, HasSubstr("Q&A <now>")) << "a name reads as written";
  auto* view = dynamic_cast<RenderedText*>(w->t1.get());
  ASSERT_TRUE(view);
  EXPECT_EQ(ui::accessible_name(view), "Rules.");
  EXPECT_TRUE(view->web_parser);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, view); }));

  // F1 and Escape only: no Ctrl+H here.
  EXPECT_EQ(command_for(w, wxACCEL_CTRL, 'h'), -1);
  ASSERT_TRUE(press(w, 0, WXK_F1));
  EXPECT_THAT(harness::spoken().back(), StartsWith("There are no special keystrokes"));
  ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
  harness::pump();
  EXPECT_TRUE(listing_back());
  EXPECT_TRUE(harness::wait_until([&] { return !w->rpanel; }));

  g.mode = false;
  press_button("Rules.");
  EXPECT_THAT(shown_text(), StartsWith("## Be nice"));
  // Calls the close directly, which must end in the same state as Escape did above.
  w->closerules();
  harness::pump();
  EXPECT_TRUE(listing_back());
}

TEST_F(BarScreensTest, ALinkInTheRulesOpensFromItsKeysAndFromTheTextMenu) {
  // Replaces the rules from SetUp; the screen fetches them when it opens, so this has to come
  // first.
  server->with_world([](standin::World& world) {
    world.set_rules("Blind",
                    {{{"short_name", "Links"},
                      {"description_html",
                       "<p>Read <a href=\"https://example.org/guide\">the guide</a>.</p>"}}});
    return 0;
  });
  open_subreddit("Blind");
  g.mode = true;
  press_button("Rules.");
  auto* view = dynamic_cast<RenderedText*>(w->t1.get());
  ASSERT_TRUE(view);
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, view); }));
  // K looks for the next link from the caret, so the caret is put before the link.
  view->SetInsertionPoint(0);
  press_real_key(w, GDK_KEY_k, GdkModifierType(0));
  harness::pump();
  ASSERT_THAT(harness::spoken(), testing::Contains(HasSubstr("the guide")));

  std::vector<std::string> rows;
  // Answers the popup menu in the user's place: it notes the labels and chooses nothing. It is
  // removed straight after the key because it refers to the local rows.
  ui::set_menu_chooser([&](wxMenu& menu) {
    for (wxMenuItem* item : menu.GetMenuItems())
      rows.push_back(item->GetItemLabelText().utf8_string());
    return static_cast<int>(wxID_NONE);
  });
  press_real_key(w, GDK_KEY_F10, GDK_SHIFT_MASK);
  harness::pump();
  ui::set_menu_chooser({});
  EXPECT_THAT(rows, ElementsAre("Open.", "Copy.", "Open in browser."));

  press_real_key(w, GDK_KEY_Return, GdkModifierType(0));
  harness::pump();
  // Exactly one address: Return opened the link under the caret, and the dismissed menu opened
  // nothing.
  EXPECT_THAT(harness::opened(), ElementsAre("https://example.org/guide"));
}

TEST_F(BarScreensTest, RulesThatCannotBeFetchedSaySoOnTheScreen) {
  open_subreddit("Blind");
  g.mode = true;
  // Two ways to fail: an error status, and a successful answer whose "rules" is a number and not a
  // list. Both must end in the same line on the screen and no dialog.
  for (const standin::Failure& failure :
       {standin::Failure{.status = 500},
        standin::Failure{.status = 200, .body = R"({"rules": 5})"}}) {
    server->fail("GET", "r/Blind/about/rules", failure);
    press_button("Rules.");
    EXPECT_THAT(shown_text(), HasSubstr("Unable to retrieve rules."));
    EXPECT_TRUE(harness::shown_dialogs().empty());
    // Leads back to the listing, where the next round presses "Rules." again.
    w->closerules();
    harness::pump();
  }
}

TEST_F(BarScreensTest, TheWidgetsAreListedFromWhatTheListingFetched) {
  open_subreddit("Blind");
  ASSERT_THAT(buttons(), testing::Contains("Top and side bar items."));
  const size_t asked = sent("r/Blind/api/widgets").size();
  // The second round shows that opening the screen does not use up the widgets the listing keeps.
  for (int i = 0; i < 2; ++i) {
    press_button("Top and side bar items.");
    ASSERT_TRUE(w->wpanel);
    EXPECT_THAT(widget_rows(), ElementsAre("text, Welcome", "button, A", "button, B", "button, C",
                                           "subreddit-rules, Rules"));
    EXPECT_EQ(w->widgets->GetFocusedItem(), 0);
    EXPECT_TRUE(focused_in(w, w->widgets));
    EXPECT_EQ(ui::accessible_name(w->widgets), "Widgets.");
    EXPECT_FALSE(w->subredditpanel->IsShown());
    ASSERT_TRUE(press(w, 0, WXK_F1));
    EXPECT_THAT(harness::spoken().back(), StartsWith("This is the top and side bar."));
    ASSERT_TRUE(press(w, 0, WXK_ESCAPE));
    harness::pump();
    EXPECT_TRUE(listing_back());
  }
  EXPECT_EQ(sent("r/Blind/api/widgets").size(), asked) << "the screen sends no request";
}

TEST_F(BarScreensTest, ButtonsFollowTheirLinksOnlyToTheWikiOrTheWeb) {
  open_subreddit("Blind");
  press_button("Top and side bar items.");
  w->activate_widget(1);
  harness::pump();
  ASSERT_TRUE(w->cur_page);
  // Joined into one string so that a failure shows the three values together; an unset wikiactual
  // would read as 0.
  EXPECT_EQ(w->cur_page->subreddit() + " " + std::to_string(w->wikiactual.value_or(0)) + " " +
                w->cur_page->name(),
            "Blind 3 faq");
  EXPECT_TRUE(harness::wait_until([&] { return !w->wpanel; }));
  // Following a wiki link has discarded the widget screen, so the way back from the wiki is the
  // listing.
  w->backwiki();
  harness::pump();
  EXPECT_TRUE(listing_back());

  press_button("Top and side bar items.");
  w->activate_widget(2);
  // Row 2 is an https address and goes to the browser. Row 3 uses the javascript scheme and is
  // refused aloud, so the list of opened addresses still holds a single entry.
  w->activate_widget(3);
  EXPECT_THAT(harness::opened(), ElementsAre("https://example.org/x"));
  EXPECT_THAT(harness::spoken().back(), "Sorry, this link can not be opened here.");
  EXPECT_TRUE(w->wpanel && w->wpanel->IsShown()) << "the screen stays";
}

TEST_F(BarScreensTest, ATextAreaOpensItsSourceInTheViewer) {
  open_subreddit("Blind");
  press_button("Top and side bar items.");
  std::string shown, name;
  {
    harness::Dialogs expected;
    // The handler is registered first because the viewer is modal. Its controls exist only while
    // it is open, so their text and name are copied out for the checks that follow.
    expected.dialog<datapro2>([&](datapro2& d) {
      shown = d.t1->GetValue().utf8_string();
      name = ui::accessible_name(d.t1).utf8_string();
      EXPECT_EQ(d.GetTitle(), "");
      EXPECT_NE(command_for(&d, 0, WXK_ESCAPE), -1) << "Escape closes it";
      return wxID_CANCEL;
    });
    // Uses Enter on the row, where the other tests call activate_widget, so the key's path is
    // covered as well.
    enter_on(w->widgets, 0);
  }
  EXPECT_EQ(shown, "# Hi\n\n**Bold** [FAQ](/r/Blind/wiki/faq)");
  EXPECT_EQ(name, "Widget information.");
  EXPECT_TRUE(w->wpanel && w->wpanel->IsShown());
}

TEST_F(BarScreensTest, TheRulesRowOpensTheRulesWhoseCloseReturnsToTheListing) {
  open_subreddit("Blind");
  g.mode = true;
  press_button("Top and side bar items.");
  w->activate_widget(4);
  harness::pump();
  ASSERT_TRUE(w->rpanel);
  EXPECT_THAT(shown_text(), HasSubstr("Heading Level 2 Be nice"));
  EXPECT_TRUE(harness::wait_until([&] { return !w->wpanel; }));
  // The rules were opened from the widgets, but that screen is gone by now, so closing them must
  // lead to the listing.
  w->closerules();
  harness::pump();
  EXPECT_TRUE(listing_back());
}

TEST_F(BarScreensTest, TheScreenReaderSeesTheWidgetsAndTheRules) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open_subreddit("Blind");
  press_button("Top and side bar items.");
  harness::pump(300);
  std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table \"Widgets.\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table cell \"text, Welcome\"")) << dump;
  EXPECT_THAT(dump, HasSubstr("table cell \"subreddit-rules, Rules\"")) << dump;
}

}  // namespace

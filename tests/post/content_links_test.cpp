// Following links of rendered texts: wiki pages and posts open inside the program and their
// Close comes back to the text; everything else reaches the desktop, and only as a web link.
#include <wx/menu.h>
#include <wx/sizer.h>

#include "core/ui/discard.h"
#include "core/ui/popup_menu.h"
#include "harness/menus.h"
#include "platform/config.h"
#include "post_fixture.h"
#include "reddit/api.h"
#include "text/webhandler.h"
#include "wiki/screens/wiki_page_screen.h"

namespace {

using testing::ElementsAre;

class ContentLinks : public PostTest {
 protected:
  void TearDown() override {
    g.mode = false;
    ui::set_menu_chooser({});
    PostTest::TearDown();
  }
  // p2orca with a text of three links and a heading, its comments loaded.
  void open_linked(const std::string& hint = "") {
    nlohmann::json data = fetch("p2orca").data();
    data["selftext_html"] =
        "<div class=\"md\"><h1>Links</h1><p>See <a href=\"/r/example/wiki/rules/posting\">the "
        "posting rules</a>, <a href=\"/r/example\">the subreddit</a> and <a "
        "href=\"https://en.wikipedia.org/wiki/Screen_reader\">an article</a>.</p></div>";
    if (!hint.empty()) data["post_hint"] = hint;
    open(reddit::Post(reddit::Thing(nlohmann::json{{"kind", "t3"}, {"data", data}})));
    ASSERT_TRUE(comments_loaded());
    ASSERT_TRUE(w->tt1);
  }
  void key(guint keyval, GdkModifierType state = GdkModifierType(0)) {
    press_real_key(w, keyval, state);
    harness::pump();
  }
  bool shows(wxWindow* panel) { return panel && panel->IsShown(); }
  // The wiki page on show: its subreddit, name and return code.
  std::string wiki_shown() {
    if (!shows(w->wppanel) || !w->cur_page) return "";
    return w->cur_page->subreddit() + " " + w->cur_page->name() + " " +
           std::to_string(w->wikiactual.value_or(0));
  }
  RenderedText* page_text(wxWindow* panel) {
    auto* screen = dynamic_cast<WikiPageScreen*>(panel);
    return screen ? screen->text : nullptr;
  }
  std::string shown_post() { return w->postpanel && w->postpanel->IsShown() ? w->post.id() : ""; }
  // The rows of the next menu the text opens (none when it opens none), choosing `choose`.
  std::vector<std::string> menu_rows(wxWindow* view, const std::string& choose = "") {
    std::vector<std::string> rows;
    ui::set_menu_chooser([&](wxMenu& menu) { return harness::read_menu(menu, choose, rows); });
    view->SetFocus();
    harness::wait_until([&] { return focused_in(w, view); });
    key(GDK_KEY_F10, GDK_SHIFT_MASK);
    ui::set_menu_chooser({});
    return rows;
  }
};

TEST_F(ContentLinks, EachLinkGoesToItsPlace) {
  open_linked();
  const std::string site = platform::config().reddit_web_root;
  struct Case {
    const char* link;
    std::string wiki;    // the page asked of the wiki, if any
    std::string post;    // the post shown after, if any
    std::string opened;  // what the desktop got, if anything
  };
  const std::vector<Case> cases = {
      {"/r/Blind/wiki/tools/screen_readers", "Blind tools/screen_readers 1", "", ""},
      {"https://www.reddit.com/r/Blind/wiki", "Blind index 1", "", ""},
      {"https://en.wikipedia.org/wiki/Screen_reader", "", "p2orca",
       "https://en.wikipedia.org/wiki/Screen_reader"},
      {"/u/someone", "", "p2orca", site + "/u/someone"},
      {"mailto:mods@example.com", "", "p2orca", "mailto:mods@example.com"},
      {"/r/Blind/comments/p1rule/x", "", "p1rule", ""},
      {"/r/Blind/s/Code", "", "p2orca", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    harness::shell().clear();
    wxWeakRef<wxWindow> before = w->postpanel.get();
    w->activate_content_link(c.link, "post");
    harness::pump();
    EXPECT_EQ(wiki_shown(), c.wiki);
    EXPECT_EQ(harness::opened().empty() ? "" : harness::opened().front(), c.opened);
    if (!c.wiki.empty()) {
      // The post screen waits hidden underneath and comes back on the page's Close.
      ASSERT_TRUE(before);
      EXPECT_FALSE(before->IsShown());
      EXPECT_TRUE(shows(w->wppanel));
      w->backwiki();
      harness::pump();
      // The way back of a page opened from a post is the post screen, not the wiki's own.
      EXPECT_TRUE(w->wiki_history.empty());
    }
    EXPECT_EQ(shown_post(), c.post.empty() ? "p2orca" : c.post);
    if (shown_post() != "p2orca") w->endpost();  // back to the post that held the link
    harness::pump();
    ASSERT_EQ(shown_post(), "p2orca");
  }
  EXPECT_TRUE(harness::shown_dialogs().empty());
}

TEST_F(ContentLinks, PostLinksAskForTheIdFirstAndShareLinksFollowTheirRedirect) {
  open_linked();
  server->clear_requests();
  w->activate_content_link("/r/Blind/comments/p1rule/x", "post");
  auto asked = server->requests_to("GET", "api/info");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("id"), "t3_p1rule");
  EXPECT_EQ(w->post.id(), "p1rule");
  EXPECT_EQ(w->actual, PostScreens::kToHome);  // the first post's way back is kept

  // The share code names no post itself; the site's redirect does.
  server->clear_requests();
  w->activate_content_link("https://www.reddit.com/r/Blind/s/Code", "post");
  ASSERT_TRUE(harness::wait_until([&] { return w->post.str("title").find("Orca") == 0; }));
  EXPECT_EQ(w->post.id(), "p2orca");
  EXPECT_EQ(server->requests_to("GET", "api/info").size(), 1u);

  // A link that names no post anywhere is explained, and the post stays.
  {
    harness::Dialogs expected;
    expected.message(wxOK, "I could not open that Reddit post.");
    w->activate_content_link("/r/Blind/s/Unknown", "post");
  }
  EXPECT_EQ(shown_post(), "p2orca");
}

TEST_F(ContentLinks, OnlyWebAndMailAddressesReachTheDesktop) {
  open_linked();
  for (const char* refused : {"javascript:x", "file:///etc/passwd", "#top"}) {
    SCOPED_TRACE(refused);
    harness::reset_recorders();
    w->activate_content_link(refused, "post");
    EXPECT_TRUE(harness::opened().empty());
    EXPECT_THAT(harness::spoken(), ElementsAre("Sorry, this link can not be opened here."));
  }
  // Enter on a link of the text, through the real keys.
  harness::reset_recorders();
  w->tt1->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->tt1); }));
  w->tt1->SetInsertionPoint(0);
  key(GDK_KEY_k);
  key(GDK_KEY_k);
  key(GDK_KEY_Return);
  EXPECT_THAT(harness::opened(), ElementsAre(platform::config().reddit_web_root + "/r/example"));
}

TEST_F(ContentLinks, ClosingWalksBackThroughWikiPagesAndPostsOneStepAtATime) {
  w->show_wiki_page("Blind", WikiScreens::kWikiToSubredditList);
  wxWeakRef<wxWindow> first_page = w->wppanel.get();
  // Wiki page, post, wiki page, post.
  w->activate_content_link("/r/Blind/comments/p2orca/x", "wiki");
  EXPECT_FALSE(first_page->IsShown());
  EXPECT_EQ(w->actual, PostScreens::kToContentOrigin);
  ASSERT_TRUE(comments_loaded());
  wxWeakRef<wxWindow> first_post = w->postpanel.get();
  w->activate_content_link("/r/Blind/wiki/faq", "post");
  EXPECT_EQ(wiki_shown(), "Blind faq 13");
  wxWeakRef<wxWindow> second_page = w->wppanel.get();
  w->activate_content_link("/r/Blind/comments/p1rule/y", "wiki");
  EXPECT_EQ(w->post.id(), "p1rule");
  ASSERT_TRUE(
      harness::wait_until([&] { return !server->requests_to("GET", "comments/p1rule").empty(); }));

  w->endpost();
  harness::pump();
  EXPECT_TRUE(shows(second_page));
  w->backwiki();
  harness::pump();
  ASSERT_TRUE(shows(first_post));
  EXPECT_EQ(w->post.id(), "p2orca");
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->tt1); }));
  EXPECT_EQ(w->comments->GetChildrenCount(w->root) > 0, true);
  w->endpost();
  harness::pump();
  ASSERT_TRUE(shows(first_page));
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, page_text(first_page)); }));
  EXPECT_FALSE(second_page);  // closed for good

  // A wiki page destroyed while its post is open is passed over.
  w->activate_content_link("/r/Blind/comments/p2orca/x", "wiki");
  ASSERT_TRUE(comments_loaded());
  first_page->Destroy();
  w->endpost();
  harness::pump();
  EXPECT_TRUE(w->content_history.empty());
  EXPECT_TRUE(shows(w->homepanel));
}

TEST_F(ContentLinks, APostLeftBeforeItsCommentsCameGetsThemOnReturn) {
  server->fail("GET", "comments/p2orca", {.delay_ms = 400, .times = 1});
  open(fetch("p2orca"));
  w->activate_content_link("/r/Blind/wiki/faq", "post");
  // The held load ends while the wiki page is shown; it fills nothing there.
  ASSERT_TRUE(harness::wait_until(
      [&] { return server->requests_to("GET", "comments/p2orca").size() == 1; }));
  ASSERT_TRUE(harness::settle());
  EXPECT_FALSE(w->comments);
  w->backwiki();
  ASSERT_TRUE(comments_loaded());
  EXPECT_EQ(server->requests_to("GET", "comments/p2orca").size(), 2u);
  EXPECT_EQ(w->post.id(), "p2orca");
}

TEST_F(ContentLinks, TheMenuOffersTheLinkRowsOnALinkAndTheRefreshRowsElsewhere) {
  open_linked("image");
  w->tt1->SetInsertionPoint(0);
  EXPECT_THAT(menu_rows(w->tt1), ElementsAre("Refresh.", "Refresh in other view.", "Run OCR."));
  // Without the image library the row only says so; the post stays with its focus.
  ocr_enabled = false;
  w->tt1->SetFocus();
  menu_rows(w->tt1, "Run OCR.");
  EXPECT_THAT(harness::spoken(),
              testing::Contains("sorry, OCR is not available on your current system."));
  EXPECT_TRUE(shows(w->postpanel));
  EXPECT_FALSE(w->ocrpanel);
  EXPECT_TRUE(focused_in(w, w->tt1));

  key(GDK_KEY_k);
  key(GDK_KEY_k);
  EXPECT_THAT(menu_rows(w->tt1, "Copy."), ElementsAre("Open.", "Copy.", "Open in browser."));
  EXPECT_EQ(harness::shell().clipboard(), "/r/example");
  menu_rows(w->tt1, "Open in browser.");
  EXPECT_THAT(harness::opened(), ElementsAre(platform::config().reddit_web_root + "/r/example"));

  // The markdown source replaces the text, which then has no document and no link rows.
  w->tt1->SetInsertionPoint(0);
  menu_rows(w->tt1, "Refresh in other view.");
  EXPECT_EQ(w->tt1->GetValue().utf8_string(), w->post.str("selftext"));
  EXPECT_FALSE(w->tt1->web_parser);
  EXPECT_THAT(menu_rows(w->tt1), ElementsAre("Refresh.", "Refresh in other view.", "Run OCR."));
}

TEST_F(ContentLinks, AwayFromThePostATextOffersOnlyItsLinks) {
  w->show_wiki_page("Blind", WikiScreens::kWikiToListing);
  RenderedText* text = page_text(w->wppanel);
  ASSERT_TRUE(text);
  text->SetInsertionPoint(0);
  EXPECT_TRUE(menu_rows(text).empty());
  key(GDK_KEY_k);  // the FAQ
  key(GDK_KEY_k);  // the post
  EXPECT_THAT(menu_rows(text, "Open."), ElementsAre("Open.", "Copy.", "Open in browser."));
  EXPECT_EQ(w->post.id(), "p2orca");
  EXPECT_EQ(w->actual, PostScreens::kToContentOrigin);
  // From the open post's own text the refresh rows are offered again.
  EXPECT_THAT(menu_rows(w->tt1), ElementsAre("Refresh.", "Refresh in other view."));
}

}  // namespace

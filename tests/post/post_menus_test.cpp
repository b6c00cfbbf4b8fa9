// The post screen's menus against the stand-in: "Post Information." offers the post's and its
// author's actions by who wrote it and where it was listed, and each leads where it should;
// the media list's menu opens or copies an entry.
#include <wx/dataview.h>
#include <wx/menu.h>

#include "core/logic/sources.h"
#include "core/ui/accessible.h"
#include "core/ui/popup_menu.h"
#include "core/ui/report_list.h"
#include "harness/menus.h"
#include "listings/logic/loader.h"
#include "platform/config.h"
#include "post_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Opens the menus of the post screen and checks their rows and where those lead. A test puts a
// listing source into g.subr with list, opens a post and calls enter_on_information, which
// activates a row and answers the popup menu through a chooser instead of the screen. The menu's
// rows depend on the post's author and on the source, so the source is set before the menu opens.
// What follows is read from the clipboard, the opened links, the requests or the panels shown.
class PostMenus : public PostTest {
 protected:
  // The chooser stays installed after the function that set it returns, and may refer to that
  // function's locals. It is removed before the base class takes the window down.
  void TearDown() override {
    ui::set_menu_chooser({});
    PostTest::TearDown();
  }

  // Enter on "Post Information." row `row`: the menu's labels, and `choose` chosen (none: the
  // menu is closed unchosen).
  std::vector<std::string> enter_on_information(long row = 0, const std::string& choose = "") {
    std::vector<std::string> labels;
    // The references are valid here because the menu opens during the activation and pumping
    // below, before this function returns.
    ui::set_menu_chooser([&](wxMenu& menu) { return harness::read_menu(menu, choose, labels); });
    harness::activate_row(w->postinfo.get(), row);
    harness::pump();
    return labels;
  }

  // A null source is allowed and stands for a post opened before there was a listing.
  void list(std::shared_ptr<listings::Source> source) { g.subr = std::move(source); }
  std::shared_ptr<listings::SubredditSource> subreddit(const std::string& name) {
    return std::make_shared<listings::SubredditSource>(g.reddit, name);
  }
  // Returns the new post's id without the t3_ prefix, which fetch adds itself.
  std::string add_post(const nlohmann::json& data) {
    return server->with_world([&](standin::World& world) { return world.add_post(data); });
  }
};

// The rows for a post whose author still exists, without the flair row that some sources add at
// the end.
const std::vector<std::string> kAuthorRows = {
    "Copy.",           "View Author Profile.", "Message author.",   "View author submissions.",
    "View subreddit.", "Copy post link.",      "Launch in browser."};

// Takes the rows by value, so that adding one leaves the shared kAuthorRows as it is.
std::vector<std::string> with(std::vector<std::string> rows, const std::string& last) {
  rows.push_back(last);
  return rows;
}

TEST_F(PostMenus, TheRowsFollowTheAuthorAndWhoMayFlairThem) {
  const std::string deleted = add_post({{"subreddit", "Blind"},
                                        {"author", "[deleted]"},
                                        {"title", "Gone"},
                                        {"created_utc", 1700000600}});
  // Has an empty flair text where the next post has none at all. The field's presence decides
  // between deleting and assigning, not whether it holds text.
  const std::string flaired = add_post({{"subreddit", "olvo4reddit"},
                                        {"author", "friendly_fern"},
                                        {"title", "Flaired"},
                                        {"author_flair_text", ""},
                                        {"created_utc", 1700000700}});
  const std::string plain = add_post({{"subreddit", "olvo4reddit"},
                                      {"author", "friendly_fern"},
                                      {"title", "Plain"},
                                      {"created_utc", 1700000800}});
  struct Case {
    const char* name;
    std::string post;
    // A function, so that the source is created when its case is run and shares nothing remembered
    // with the others.
    std::function<std::shared_ptr<listings::Source>()> source;
    std::vector<std::string> rows;
  } cases[] = {
      {"a deleted account",
       deleted,
       [&] { return subreddit("olvo4reddit"); },
       {"Copy.", "View subreddit.", "Copy post link.", "Launch in browser."}},
      {"another's post where the user does not moderate", "p2orca",
       [&] { return subreddit("Blind"); }, kAuthorRows},
      {"the user's own post from the front page", "p3link",
       [&] { return std::make_shared<listings::FrontPage>(g.reddit); },
       with(kAuthorRows, "Assign user flair.")},
      {"another's post, no listing yet", "p2orca", [] { return nullptr; }, kAuthorRows},
      {"a flair text, empty, where the user moderates", flaired,
       [&] { return subreddit("olvo4reddit"); }, with(kAuthorRows, "Delete user flair.")},
      {"no flair text where the user moderates", plain, [&] { return subreddit("olvo4reddit"); },
       with(kAuthorRows, "Assign user flair.")},
      {"the user's own post among a redditor's posts", "p3link",
       [&] { return std::make_shared<listings::RedditorSubmissions>(g.reddit, "olvo_tester"); },
       kAuthorRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list(c.source());
    open(fetch(c.post));
    EXPECT_EQ(enter_on_information(), c.rows);
    // Closes the post, so that the next case opens its own on a fresh screen.
    w->endpost();
  }
  // The moderator's flag is asked once per listing source, not once per menu.
  list(subreddit("olvo4reddit"));
  open(fetch(plain));
  // Drops the requests made while opening, leaving only those of the two menus. Two menus with one
  // request show that the answer was kept.
  server->clear_requests();
  enter_on_information();
  enter_on_information();
  EXPECT_EQ(server->requests_to("GET", "r/olvo4reddit/about").size(), 1u);
}

TEST_F(PostMenus, CopyTakesTheActivatedRowAndTheLinkRowsThePostsPage) {
  list(subreddit("Blind"));
  open(fetch("p2orca"));
  // Reads row 2, the third, before the menu opens. Activating another row than the first shows
  // that the copy follows the row.
  const std::string third = w->postinfo->GetItemText(2).utf8_string();
  enter_on_information(2, "Copy.");
  EXPECT_EQ(harness::shell().clipboard(), third);

  const std::string page = platform::config().reddit_web_root + fetch("p2orca").str("permalink");
  enter_on_information(0, "Copy post link.");
  EXPECT_EQ(harness::shell().clipboard(), page);
  // Copying the link must not open it as well; only the next command may add an entry here.
  EXPECT_THAT(harness::opened(), IsEmpty());
  enter_on_information(0, "Launch in browser.");
  EXPECT_THAT(harness::opened(), ElementsAre(page));
}

TEST_F(PostMenus, TheAuthorsPostsReplaceThePostAndItsListAndBackGoesHome) {
  // Hidden by hand, so that finding it shown at the end proves that Back brought it up.
  w->homepanel->Hide();
  list(subreddit("Blind"));
  w->browse_sub(ListingScreens::kBackToHome);
  // The row for loading more marks a list that has been filled, so the test waits for it before
  // going on.
  ASSERT_TRUE(harness::wait_until(
      [&] { return w->creddit && w->creddit->FindItem(0, listings::kLoadMore) >= 0; }));
  // A weak reference turns null when its window is destroyed, so the old list can be checked after
  // it is gone.
  wxWeakRef<Screen> old_list = w->subredditpanel.get();
  open(fetch("p2orca"), PostScreens::kToPostList);
  enter_on_information(0, "View author submissions.");
  // Both the post and the list under it must be gone, unlike with the subreddit row, which keeps
  // the post.
  EXPECT_FALSE(w->postpanel);
  EXPECT_FALSE(old_list);
  ASSERT_TRUE(harness::wait_until(
      [&] { return w->creddit && w->creddit->FindItem(0, listings::kLoadMore) >= 0; }));
  EXPECT_EQ(ui::accessible_name(w->creddit), "Posts by friendly_fern.");
  EXPECT_EQ(server->requests_to("GET", "user/friendly_fern/submitted").size(), 1u);
  for (const auto& post : g.subrc) EXPECT_EQ(post.author(), "friendly_fern");
  w->pre_thread(w->creddit->FindItem(0, listings::kBack));
  EXPECT_TRUE(w->homepanel->IsShown());
}

TEST_F(PostMenus, TheSubredditComesOverTheHiddenPostWhichBackShowsAgain) {
  list(std::make_shared<listings::FrontPage>(g.reddit));
  open(fetch("p2orca"));
  // Kept to tell a screen that was hidden and shown again from one that was built anew.
  wxWeakRef<Screen> post_screen = w->postpanel.get();
  enter_on_information(0, "View subreddit.");
  ASSERT_TRUE(harness::wait_until(
      [&] { return w->creddit && w->creddit->FindItem(0, listings::kLoadMore) >= 0; }));
  ASSERT_TRUE(post_screen);
  EXPECT_FALSE(post_screen->IsShown());
  // Guards the next line, which would otherwise go through a null pointer if the source were no
  // subreddit.
  ASSERT_NE(g.subr->as_subreddit(), nullptr);
  EXPECT_EQ(g.subr->as_subreddit()->name(), "Blind");
  w->pre_thread(w->creddit->FindItem(0, listings::kBack));
  EXPECT_EQ(w->postpanel.get(), post_screen.get());
  EXPECT_TRUE(post_screen->IsShown());
  // Back returns the focus to the information list, where the menu was opened. Closing a profile
  // puts it on the post's text instead.
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->postinfo); }));
}

TEST_F(PostMenus, TheAuthorsProfileOpensOverThePostWhichCloseShowsAgain) {
  open(fetch("p2orca"));
  enter_on_information(0, "View Author Profile.");
  ASSERT_TRUE(w->userpanel);
  EXPECT_FALSE(w->postpanel->IsShown());
  // Records where closing the profile leads; end_user below must return to the post.
  EXPECT_EQ(w->rnum, ProfileScreens::kProfileToPost);
  w->end_user();
  EXPECT_TRUE(w->postpanel->IsShown());
  ASSERT_TRUE(w->tt1);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->tt1); }));
}

TEST_F(PostMenus, TheMediaMenuOpensOrCopiesTheFocusedEntry) {
  open(fetch("p5clip"));  // a hosted video
  ASSERT_TRUE(w->media_list);
  ASSERT_FALSE(w->post_media.empty());
  const std::string url = w->post_media[0].url;
  std::vector<std::string> labels;
  ui::set_menu_chooser([&](wxMenu& menu) {
    for (const wxMenuItem* item : menu.GetMenuItems())
      labels.push_back(item->GetItemLabelText().utf8_string());
    return menu.FindItem("Copy media URL");
  });
  // A context menu asked for by keyboard carries the default position instead of the mouse's, so
  // this stands for the menu key on the focused entry.
  wxContextMenuEvent key(wxEVT_CONTEXT_MENU, w->media_list->GetId(), wxDefaultPosition);
  // The event's constructor takes just an id, so the object it comes from has to be set by hand.
  key.SetEventObject(w->media_list.get());
  w->media_list->HandleWindowEvent(key);
  EXPECT_THAT(labels, ElementsAre("Open media", "Copy media URL"));
  EXPECT_EQ(harness::shell().clipboard(), url);
  EXPECT_THAT(harness::spoken(), testing::Contains("Media URL copied."));

  // Replaces the first chooser, whose choice would copy the URL again.
  ui::set_menu_chooser([](wxMenu& menu) { return menu.FindItem("Open media"); });
  w->media_context();
  EXPECT_EQ(url, "https://v.redd.it/p5clip/DASH_720.mp4");
  EXPECT_THAT(harness::opened(), ElementsAre(url)) << "no player is installed";
}

}  // namespace

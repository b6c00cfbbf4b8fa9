// Reading the open post again: F5 and "Refresh." refill the post screen in place; a refresh
// overtaken by another, or by Close, changes nothing.
#include <wx/button.h>

#include "core/ui/report_list.h"
#include "post_fixture.h"

namespace {

class PostRefresh : public PostTest {
 protected:
  void open_loaded(const std::string& id = "p2orca") {
    open(fetch(id));
    ASSERT_TRUE(comments_loaded());
    server->clear_requests();
  }
  size_t fetches(const std::string& id = "p2orca") {
    return server->requests_to("GET", "comments/" + id).size();
  }
  void f5() {
    w->tt1->SetFocus();
    press_real_key(w, GDK_KEY_F5, GdkModifierType(0));
  }
};

TEST_F(PostRefresh, TwoQuickRefreshesFillTheScreenOnceWithTheNewerOne) {
  open_loaded();
  // The first fetch is held; the second answers at once and refills.
  server->fail("GET", "comments/p2orca", {.delay_ms = 600, .times = 1});
  f5();
  f5();
  ASSERT_TRUE(harness::wait_until([&] { return info_rows().size() == 8; }));
  EXPECT_EQ(info_rows().front().rfind("Author: ", 0), 0u);
  EXPECT_EQ(info_rows().back(), "Subreddit: Blind");
  w->postinfo->Append("stays");
  // The held fetch and the comments' own fetch have ended: nothing refilled again.
  ASSERT_TRUE(harness::wait_until([&] { return fetches() == 3; }));
  ASSERT_TRUE(comments_loaded());
  ASSERT_TRUE(harness::settle());
  EXPECT_EQ(info_rows().back(), "stays");
  EXPECT_TRUE(harness::shown_dialogs().empty());
  EXPECT_FALSE(top_rows().empty());
}

// The facts of Ctrl+1 to Ctrl+7 are the refreshed post's, not those it was opened with.
TEST_F(PostRefresh, TheQuickFactsSpeakTheRefreshedPost) {
  open_loaded();
  server->with_world([](standin::World& world) {
    world.set_mod_field("t3_p2orca", "ups", 4321);
    world.set_mod_field("t3_p2orca", "locked", true);
    return 0;
  });
  f5();
  ASSERT_TRUE(harness::wait_until([&] { return w->post.integer("ups") == 4321; }));
  ASSERT_TRUE(harness::wait_until([&] { return fetches() == 2; }));
  ASSERT_TRUE(harness::settle());
  w->postinfo->SetFocus();
  double now = 1000;
  w->quick_info_clock = [&now] { return now += 10; };
  harness::reset_recorders();
  press(w, wxACCEL_CTRL, '3');
  press(w, wxACCEL_CTRL, '5');
  const auto said = harness::spoken();
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0].rfind("4321 upvotes and ", 0), 0u) << said[0];
  EXPECT_EQ(said[1], "Locked.");
}

TEST_F(PostRefresh, TheButtonRefillsALinkPostsTextWithItsAddress) {
  g.mode = true;
  open_loaded();
  // The post has become a link post meanwhile.
  nlohmann::json data = fetch("p2orca").data();
  data["is_self"] = false;
  data["selftext"] = "";
  data["url"] = "https://example.com/orca";
  auto listing = [](nlohmann::json children) {
    return nlohmann::json{{"kind", "Listing"}, {"data", {{"children", children}}}};
  };
  serve("p2orca", nlohmann::json::array(
                      {listing(nlohmann::json::array({{{"kind", "t3"}, {"data", data}}})),
                       listing(nlohmann::json::array())}));
  wxButton* refresh = harness::button_labelled(w->closebutton->GetParent(), "Refresh.");
  ASSERT_TRUE(refresh);
  harness::click(refresh);
  ASSERT_TRUE(harness::wait_until([&] { return info_rows().size() == 8; }));
  const std::string shown = w->tt1->GetValue().utf8_string();
  EXPECT_THAT(shown, testing::HasSubstr(" There is no text in this post. The link for this post "
                                        "is: "));
  EXPECT_THAT(shown, testing::EndsWith("https://example.com/orca)"));
  EXPECT_EQ(w->tt1->GetInsertionPoint(), 0);
  EXPECT_TRUE(focused_in(w, w->tt1));
  EXPECT_TRUE(w->closebutton->IsEnabled());
  // The new text has no document: the keys no longer jump by the old one's places.
  EXPECT_FALSE(w->tt1->web_parser);
  // The refresh, then the comments.
  EXPECT_TRUE(harness::wait_until([&] { return fetches() == 2; }));
  g.mode = false;
}

// A refresh is heard: where the focus goes to the text the screen reader reads it; where it
// stays (F5 in the text itself, or a post without a text field) the program says it.
TEST_F(PostRefresh, EveryRefreshIsHeard) {
  const std::string said = "Post refreshed.";
  auto refreshed_saying = [&](const std::function<void()>& press, bool spoken) {
    w->postinfo->Append("old");
    harness::reset_recorders();
    press();
    ASSERT_TRUE(harness::wait_until([&] { return info_rows().size() == 8; }));
    EXPECT_EQ(testing::Matches(testing::Contains(said))(harness::spoken()), spoken)
        << testing::PrintToString(harness::spoken());
  };
  open_loaded();
  {
    SCOPED_TRACE("F5 in the text");
    refreshed_saying([&] { f5(); }, true);
  }
  {
    SCOPED_TRACE("F5 in the information list: the focus moves to the text");
    w->postinfo->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->postinfo); }));
    refreshed_saying([&] { press_real_key(w, GDK_KEY_F5, GdkModifierType(0)); }, false);
    EXPECT_TRUE(focused_in(w, w->tt1));
  }
  ASSERT_TRUE(comments_loaded());
  open(fetch("p3link"));
  ASSERT_FALSE(w->tt1) << "a link post has no text field";
  ASSERT_TRUE(harness::settle());
  {
    SCOPED_TRACE("F5 on a post without a text field");
    w->postinfo->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->postinfo); }));
    refreshed_saying([&] { press_real_key(w, GDK_KEY_F5, GdkModifierType(0)); }, true);
  }
}

TEST_F(PostRefresh, AFailureIsExplainedAndCloseDuringTheFetchShowsNothing) {
  open_loaded();
  server->fail("GET", "comments/p2orca", {.status = 500, .body = "", .times = 1});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "I could not refresh the post.");
    f5();
    ASSERT_TRUE(harness::wait_until([] { return !harness::shown_dialogs().empty(); }));
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Uh oh!");
  EXPECT_GT(info_rows().size(), 8u);  // the screen keeps what it showed
  // Closed while the failing fetch is held: no message, no refill.
  server->fail("GET", "comments/p2orca", {.status = 500, .body = "", .delay_ms = 300});
  f5();
  w->endpost();
  ASSERT_TRUE(harness::wait_until([&] { return fetches() == 2; }));
  ASSERT_TRUE(harness::settle());
  EXPECT_EQ(harness::shown_dialogs().size(), 1u);
}

}  // namespace

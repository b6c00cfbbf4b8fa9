// The program settings screen: what it opens on, the home-list layout and the feed's
// subreddits, which act at once.
#include <wx/checkbox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "settings_fixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

std::string name_of(wxWindow* w) { return ui::accessible_name(w).utf8_string(); }

TEST_F(SettingsTest, OpensOnThePackListWithEveryValueOnItsRow) {
  g.volume = 0.5;
  g.sort_preference = SortPreference::pair("top", "week");
  g.limit = 50;
  g.speaksome = 2;
  g.dict = "ru";
  g.comment_sort = "q&a";
  g.hasmore1 = true;
  g.postformat = "%title (%votes)";
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(w->homepanel->IsShown());
  EXPECT_EQ(w->panel.get(), s);

  EXPECT_THAT(harness::list_rows(s->pack), ElementsAre("default", "No sounds."));
  EXPECT_TRUE(focused_in(w, s->pack));
  EXPECT_EQ(s->pack->GetFocusedItem(), 0);
  EXPECT_EQ(s->sld->GetValue(), 50);
  EXPECT_EQ(s->sorter->GetItemText(s->sorter->GetFocusedItem()), "top weekly");
  EXPECT_EQ(s->limits->GetItemText(s->limits->GetFocusedItem()), "50");
  EXPECT_EQ(s->sstream->GetFocusedItem(), 2);
  EXPECT_EQ(s->dicts->GetItemText(s->dicts->GetFocusedItem()), "Russian");
  EXPECT_EQ(s->commentsort->GetItemText(s->commentsort->GetFocusedItem()), "q&a");
  EXPECT_EQ(s->rorder->GetItemText(s->rorder->GetFocusedItem()), "Newest on the bottom.");
  EXPECT_TRUE(s->hasmore1->GetValue());
  EXPECT_FALSE(s->hasmore2->GetValue());
  EXPECT_EQ(s->pf->GetValue(), "%title (%votes)");

  // The heading keeps the program's spelling; the screen reader hears the name.
  EXPECT_EQ(s->sstream->GetColumnTitle(), "Stream speech optionns.");
  EXPECT_EQ(name_of(s->sstream), "Stream speech options.");
  EXPECT_EQ(s->autologin->GetName(), "Automatic login.");
  EXPECT_EQ(s->autologin->GetLabel(), "Log in automatically to this account.");

  // The 29 controls in the tab order.
  std::vector<std::string> order;
  for (wxWindow* child : s->GetChildren()) {
    if (auto* box = dynamic_cast<wxCheckBox*>(child))
      order.push_back("box " + box->GetName().utf8_string());
    else if (dynamic_cast<ui::ReportList*>(child) || dynamic_cast<wxSlider*>(child) ||
             dynamic_cast<wxTextCtrl*>(child))
      order.push_back(name_of(child));
    else
      order.push_back(child->GetLabel().utf8_string());
  }
  EXPECT_THAT(
      order,
      ElementsAre(
          "Soundpack.", "Soundpack.", "box Play a sound if there are replies to this comment?",
          "box Play a sound if there are comments on this post?", "box Scrolling Mode",
          "box Format screen reader read comments in the treeview in the same way as if they "
          "were opened?",
          "box Use virtual comments tree",
          "box Require Control to be pressed when pressing the number keys to get information "
          "about a post",
          "In app volume.", "box Accessible document view.",
          "box Show member count in subreddit list.", "Stream order.", "Subreddits on stream.",
          "Stream speech options.", "Home list layout.", "Spellcheck dictionary.",
          "box Enable spell checking as you type.", "Post Name Format.", "Comment Name Format.",
          "Comment sort order.",
          "box Always show sticky posts at the top, regardless of reddit's sort style?",
          "box Automatic login.", "box Greet me when I log in?",
          "box Allow Olvo For Reddit to send errors to the Zorvane server?",
          "Default sort mode for submissions.", "Number of posts that should be fetched.",
          "box Enable desktop notifications.", "box Pipe okay dialogs through the screen reader.",
          "Save and close."));

  EXPECT_TRUE(press(w, wxACCEL_NORMAL, WXK_F1));
  ASSERT_FALSE(harness::spoken().empty());
  EXPECT_THAT(harness::spoken().back(), testing::EndsWith("until you hear ssave."));
}

// The labels speak of this desktop and of whatever screen reader the user runs, not of another
// platform's notifications or of one screen reader of another platform.
TEST_F(SettingsTest, LabelsNameThisPlatformsEquivalents) {
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->shw->GetLabel(), "Enable desktop notifications.");
  EXPECT_EQ(s->virtual_comment_tree->GetLabel(),
            "Use virtual comments tree (recommended if your screen reader crashes on long "
            "comments).");
  for (wxWindow* child : s->GetChildren()) {
    const std::string label = child->GetLabel().Lower().utf8_string();
    for (const char* other : {"windows", "jaws", "nvda"})
      EXPECT_THAT(label, Not(HasSubstr(other))) << label;
  }
}

TEST_F(SettingsTest, ValuesThatMatchNoRowLeaveTheListWithoutOne) {
  g.pack = "gone";
  g.limit = 33;
  g.sort_preference = SortPreference::pair("top", "decade");
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pack->FindItem(0, "gone"), -1);
  // (The pack list has the focus, on which GTK makes its first row current.)
  for (const ui::ReportList* list : {s->limits, s->sorter})
    EXPECT_EQ(list->GetSelectedItemCount(), 0) << name_of(const_cast<ui::ReportList*>(list));
  // Saved untouched, each keeps its setting.
  EXPECT_TRUE(press(w, wxACCEL_NORMAL, WXK_ESCAPE));
  harness::pump();
  EXPECT_EQ(w->settingspanel.get(), nullptr);
  EXPECT_EQ(g.limit, 33);
  EXPECT_EQ(g.sort_preference, SortPreference::pair("top", "decade"));
}

TEST_F(SettingsTest, AListTabbedThroughKeepsAValueThatMatchesNoRowUntilTheUserMovesInIt) {
  // GTK makes the first row of a list without a current row current and selected when the
  // list takes the focus; the help tells the user to go through the screen with Tab.
  g.limit = 33;
  g.sort_preference = SortPreference::pair("top", "decade");
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  auto tab_to_limits = [&] {
    s->sorter->SetFocus();
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, s->sorter); }));
    press_real_key(w, GDK_KEY_Tab, GdkModifierType(0));
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, s->limits); }));
    harness::pump(50);
  };
  tab_to_limits();
  press_real_key(w, GDK_KEY_Tab, GdkModifierType(0));
  ASSERT_TRUE(harness::wait_until([&] { return !focused_in(w, s->limits); }));
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  ASSERT_TRUE(harness::wait_until([&] { return !w->settingspanel; }));
  EXPECT_EQ(g.limit, 33);
  EXPECT_EQ(g.sort_preference, SortPreference::pair("top", "decade"));

  // Moving in the list chooses the row it lands on.
  s = open();
  ASSERT_NE(s, nullptr);
  tab_to_limits();
  press_real_key(w, GDK_KEY_Down, GdkModifierType(0));
  harness::pump(50);
  const long row = s->limits->GetFocusedItem();
  ASSERT_GE(row, 0);
  const int chosen = std::stoi(s->limits->GetItemText(row).utf8_string());
  press_real_key(w, GDK_KEY_Escape, GdkModifierType(0));
  ASSERT_TRUE(harness::wait_until([&] { return !w->settingspanel; }));
  EXPECT_EQ(g.limit, chosen);
  EXPECT_EQ(g.sort_preference, SortPreference::pair("top", "decade")) << "left without a move";
}

TEST_F(SettingsTest, TheSliderSetsTheVolumeAtOnce) {
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sld->GetValue(), 100);
  s->sld->SetValue(57);
  wxCommandEvent moved(wxEVT_SLIDER, s->sld->GetId());
  moved.SetInt(57);
  moved.SetEventObject(s->sld);
  s->sld->HandleWindowEvent(moved);
  EXPECT_DOUBLE_EQ(g.volume, 0.57);
}

TEST_F(SettingsTest, TheLayoutShowsHidesAndMovesHomeEntries) {
  g.msp = true;
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  std::vector<std::string> expected;
  for (const auto& e : Settings::default_homelist()) expected.push_back("Selected - " + e);
  for (const char* e :
       {"Front Page.", "Global Search.", "r/all", "My Saved Posts.", "My Upvoted posts.",
        "My Submissions.", "New Post.", "Learn Sounds.", "My history.", "My Hidden Posts."})
    expected.push_back(std::string("Deselected - ") + e);
  ASSERT_THAT(harness::list_rows(s->hl), ElementsAreArray(expected));

  // The two entries that can never be hidden.
  enter_on(s->hl, 10);  // "Selected - Logout."
  EXPECT_THAT(harness::spoken(),
              testing::Contains("Uh oh!: Sorry, you can not hide the following items: Program "
                                "Settings and Logout."));
  EXPECT_EQ(g.homelist, Settings::default_homelist());

  // Ctrl+Down on the first entry swaps it with the second, in g.homelist and in the rows; the
  // focus follows it and only that row is selected.
  s->hl->SetCurrent(0);
  key_in(s->hl, GDK_KEY_Down, GDK_CONTROL_MASK);
  EXPECT_EQ(g.homelist[0], "Inbox.");
  EXPECT_EQ(g.homelist[1], "My Profile.");
  EXPECT_EQ(s->hl->GetItemText(0), "Selected - Inbox.");
  EXPECT_EQ(s->hl->GetItemText(1), "Selected - My Profile.");
  EXPECT_EQ(s->hl->GetFocusedItem(), 1);
  EXPECT_EQ(s->hl->GetSelectedItemCount(), 1);
  EXPECT_TRUE(s->hl->IsSelected(1));

  // Ctrl+Up on the first row moves nothing; the key goes on to the list.
  s->hl->SetCurrent(0);
  const auto before = g.homelist;
  key_in(s->hl, GDK_KEY_Up, GDK_CONTROL_MASK);
  EXPECT_EQ(g.homelist, before);
  EXPECT_EQ(s->hl->GetItemText(0), "Selected - Inbox.");
  // Down without Ctrl moves the list's focus as usual.
  s->hl->SetCurrent(0);
  key_in(s->hl, GDK_KEY_Down, GdkModifierType(0));
  EXPECT_EQ(s->hl->GetFocusedItem(), 1);
  EXPECT_EQ(g.homelist, before);

  // Hiding "Inbox." keeps rows and entries aligned: the shown entries in order, then the
  // hidden ones; the focus stays on "Inbox.".
  enter_on(s->hl, 0);
  EXPECT_EQ(std::count(g.homelist.begin(), g.homelist.end(), "Inbox."), 0);
  EXPECT_EQ(s->hl->GetItemText(s->hl->GetFocusedItem()), "Deselected - Inbox.");
  EXPECT_EQ(s->hl->GetItemText(1), "Selected - Friends.");
  // Ctrl+Down on "Friends." now swaps it with the entry below it in both.
  s->hl->SetCurrent(1);
  key_in(s->hl, GDK_KEY_Down, GDK_CONTROL_MASK);
  EXPECT_EQ(g.homelist[1], "Drafts.");
  EXPECT_EQ(g.homelist[2], "Friends.");
  EXPECT_EQ(s->hl->GetItemText(1), "Selected - Drafts.");
  EXPECT_EQ(s->hl->GetItemText(2), "Selected - Friends.");
  EXPECT_EQ(s->hl->GetFocusedItem(), 2);

  // Shown again, "Inbox." goes last in g.homelist and last among the shown rows.
  const long inbox = s->hl->FindItem(0, "Deselected - Inbox.");
  enter_on(s->hl, inbox);
  EXPECT_EQ(g.homelist.back(), "Inbox.");
  EXPECT_EQ(s->hl->GetItemText(static_cast<long>(g.homelist.size()) - 1), "Selected - Inbox.");
  EXPECT_EQ(s->hl->GetFocusedItem(), static_cast<long>(g.homelist.size()) - 1);
}

TEST_F(SettingsTest, TheStreamListAddsAndRemovesFeedSubredditsOnReddit) {
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  ASSERT_THAT(harness::list_rows(s->rstream),
              ElementsAre("Selected - Blind", "Deselected - python", "Selected - screenreaders"));
  EXPECT_EQ(s->rstream->GetFocusedItem(), 0);

  const std::string path = "api/multi/user/olvo_tester/m/ZuvoRuzUvevavFeed/r/python";
  enter_on(s->rstream, 1);
  auto put = server->requests_to("PUT", path);
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(put[0].form_value("model")),
            nlohmann::json({{"name", "python"}}));
  EXPECT_EQ(s->rstream->GetItemText(1), "Selected python");

  enter_on(s->rstream, 1);
  EXPECT_EQ(server->requests_to("DELETE", path).size(), 1u);
  EXPECT_EQ(s->rstream->GetItemText(1), "Deselected python");
  EXPECT_EQ(reddit::multi(*g.reddit, "olvo_tester", "ZuvoRuzUvevavFeed").subreddit_names(),
            (std::vector<std::string>{"Blind", "screenreaders"}));

  // A failed add is explained and leaves the row as it was.
  server->fail("PUT", path, {.status = 500});
  {
    harness::Dialogs answers;
    answers.message(wxOK,
                    "Something went wrong while adding this item to the stream. Please try "
                    "again. Extra information:");
    enter_on(s->rstream, 1);
  }
  EXPECT_EQ(s->rstream->GetItemText(1), "Deselected python");
}

// Without a feed, the first subreddit chosen binds it, seeded as log-in seeds it.
TEST_F(SettingsTest, TheFirstSubredditChosenWithoutAFeedMakesIt) {
  g.stream.reset();
  SettingsScreen* s = open();
  ASSERT_NE(s, nullptr);
  ASSERT_THAT(
      harness::list_rows(s->rstream),
      ElementsAre("Deselected - Blind", "Deselected - python", "Deselected - screenreaders"));
  enter_on(s->rstream, 0);
  std::vector<std::string> added;
  for (const auto& r : server->requests())
    if (r.method == "PUT") added.push_back(r.path);
  EXPECT_THAT(added, ElementsAre("api/multi/user/olvo_tester/m/ZuvoRuzUvevavFeed/r/olvo4reddit",
                                 "api/multi/user/olvo_tester/m/ZuvoRuzUvevavFeed/r/Blind"));
  EXPECT_EQ(s->rstream->GetItemText(0), "Selected Blind");
  ASSERT_TRUE(g.stream.has_value());
  EXPECT_EQ(g.stream->name(), "ZuvoRuzUvevavFeed");
}

TEST_F(SettingsTest, AFailedSubscriptionFetchIsExplainedAndTheScreenOpens) {
  server->fail("GET", "subreddits/mine/subscriber", {.status = 503});
  SettingsScreen* s = nullptr;
  {
    harness::Dialogs answers;
    answers.message(wxOK, "An error occurred while fetching your subscriptions.");
    s = open();
  }
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsShown());
  EXPECT_EQ(s->rstream->GetItemCount(), 0);
  EXPECT_TRUE(focused_in(w, s->pack));
}

TEST_F(SettingsTest, AScreenThatCannotBeBuiltLeavesTheHomeScreen) {
  SettingsScreens::packs_folder = root_ / "no such folder";
  {
    harness::Dialogs answers;
    answers.message(wxOK, "I could not access your settings.");
    w->run_reddit("Program Settings.");
  }
  harness::pump();
  EXPECT_EQ(w->panel.get(), nullptr);
  EXPECT_EQ(w->settingspanel.get(), nullptr);
  EXPECT_TRUE(w->homepanel->IsShown());
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
  EXPECT_TRUE(focused_in(w, w->homelist));
}

}  // namespace

// The program itself against the stand-in: automatic log-in reaches the home screen, and the
// account's settings screens are reached, filled and saved over the accessibility bus.
#include "harness/driven.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

TEST_F(EndToEnd, AutomaticLogInReachesTheHomeScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  std::string dump;
  const bool home = start_to_home(dump);
  end_with(SIGTERM, 5000);
  ASSERT_TRUE(home) << dump << "\n--- program output ---\n" << output();
  EXPECT_THAT(dump, HasSubstr("table \"Home.\""));
  for (const auto& entry : homelist) EXPECT_THAT(dump, HasSubstr("\"" + entry + "\"")) << entry;
  EXPECT_THAT(dump, HasSubstr("table \"Stream.\""));
  EXPECT_FALSE(server->requests_to("GET", "api/v1/me/prefs").empty());
}

// The settings screen, reached and left as a screen reader user does: the home row's own
// "activate", the fields and lists by their names, the button's "click".
TEST_F(Driven, TheSettingsScreenOpensFromHomeAndSavesBackHome) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  write_ready_account("carol", {"Front Page.", "Program Settings.", "Logout."});
  // The run command's working folder holds the sound packs the screen lists.
  fs::copy(fs::path(OLVO_SOURCE_DIR) / "data" / "sounds", work_ / "sounds",
           fs::copy_options::recursive);
  ASSERT_TRUE(spawn());
  act({"activate", "carol"});
  act({"wait", "Home.", "focused"});

  act({"do", "table cell", "Program Settings.", "activate"});
  EXPECT_THAT(act({"wait", "Soundpack.", "focused"}), HasSubstr("\"Soundpack.\""));
  expect_on_screen("the settings screen");
  expect_focus_named("the settings screen");
  const std::string tree = dump();
  for (const char* list : {"Soundpack.", "Home list layout.", "Subreddits on stream.",
                           "Stream speech options."})
    EXPECT_THAT(tree, HasSubstr("table \"" + std::string(list) + "\"")) << list;
  EXPECT_THAT(tree, HasSubstr("\"Post Name Format.\""));
  EXPECT_THAT(tree, HasSubstr("\"Comment Name Format.\""));
  EXPECT_THAT(tree, HasSubstr("slider \"In app volume.\""));
  EXPECT_THAT(tree, HasSubstr("check box \"Log in automatically to this account.\""));
  EXPECT_THAT(tree, HasSubstr("check box \"Greet me when I log in?\""));
  EXPECT_THAT(tree, HasSubstr("table cell \"Selected - Program Settings.\""));

  act({"settext", "Post Name Format.", "%votes %title"});
  act({"do", "push button", "Save and close.", "click"});
  EXPECT_THAT(act({"wait", "Home.", "focused"}), HasSubstr("table \"Home.\""));
  EXPECT_THAT(dump(), Not(HasSubstr("\"Soundpack.\"")));
  EXPECT_EQ(saved_settings("carol").postformat, "%votes %title");
}

// The web preferences, reached from the home list over the bus: the table's labels, the first
// preference's options, and Enter on one of them sent to Reddit.
TEST_F(Driven, WebPreferencesSendTheChosenOption) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  // The confirmation is spoken, not a box.
  ASSERT_TRUE(sign_in_with_home({"Web Preferences.", "Logout."}, "dave",
                                [](Settings& s) { s.msp = true; }));

  act({"do", "table cell", "Web Preferences.", "activate"});
  EXPECT_THAT(act({"wait", "List of preferences.", "focused"}),
              HasSubstr("table \"List of preferences.\""));
  act({"wait", "False"});
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Preference options.\""));
  nlohmann::json table;
  std::ifstream(fs::path(OLVO_SOURCE_DIR) / "data" / "prefs.json") >> table;
  for (const auto& row : table)
    EXPECT_THAT(tree, HasSubstr("table cell \"" + row[1].get<std::string>() + "\""));
  EXPECT_THAT(tree, HasSubstr("table cell \"True\""));

  act({"do", "table cell", "False", "activate"});
  ASSERT_TRUE(harness::wait_until(
      [&] { return !server->requests_to("PATCH", "api/v1/me/prefs").empty(); }, 10000))
      << output();
  const auto sent = server->requests_to("PATCH", "api/v1/me/prefs");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(sent[0].form_value("json")),
            (nlohmann::json{{"over_18", false}}));
}

// A subreddit's options screen, reached from the subscriptions over the bus: the row's context
// menu, its last entry, and a save that writes the subreddit's own post format.
TEST_F(Driven, SubredditOptionsFromTheSubredditMenu) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}, "erin"));
  open_subscriptions();
  act({"keys", "Down", "Down"});
  EXPECT_TRUE(wait_focus_on("table cell \"python\""));
  act({"keys", "shift+F10"});
  act({"do", "menu item", "Subreddit specific format options.", "click"});
  EXPECT_THAT(act({"wait", "Post Name Format.", "focused"}), HasSubstr("\"Post Name Format.\""));
  const std::string tree = dump();
  for (const char* list : {"Comment sort order.", "Default sort mode for submissions.",
                           "Number of posts that should be fetched."})
    EXPECT_THAT(tree, HasSubstr("table \"" + std::string(list) + "\"")) << list;

  act({"settext", "Post Name Format.", "%votes %title"});
  act({"do", "push button", "Save and close.", "click"});
  EXPECT_THAT(act({"wait", "Subreddits.", "focused"}), HasSubstr("table \"Subreddits.\""));
  const Settings saved = saved_settings("erin");
  ASSERT_EQ(saved.redditdict.count("python"), 1u);
  EXPECT_EQ(saved.redditdict.at("python").pf, "%votes %title");
  EXPECT_EQ(saved.redditdict.at("python").sp, SortPreference::pair("new", std::nullopt));
}

}  // namespace

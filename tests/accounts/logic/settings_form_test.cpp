// The settings screen's rules without its window: the rows that show the current values, what a
// save takes, the template checks, the layout and the automatic-login file.
#include "accounts/logic/settings_form.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "accounts/logic/account_files.h"

namespace {

namespace fs = std::filesystem;
using namespace accounts;
using testing::ElementsAre;

// Runs the plain functions behind the settings screen on hand-made values. Current values are
// mapped to list rows, with -1 for no match, and the save cases go the other way, from a
// SettingsForm through the take functions into a Settings. The layout case works on one home list
// in place, so its steps depend on the order left by the steps before. The cases that touch the
// disk use folders named with the process id, which keeps parallel runs apart, and remove them
// again.
TEST(SettingsRows, EachValueFindsItsRowOrNone) {
  EXPECT_EQ(sort_preference_row(SortPreference::pair("top", "week")), 6);
  EXPECT_EQ(sort_preference_row(SortPreference::pair("new", std::nullopt)), 0);
  // A sort held as plain text finds its row just as a pair without a time does.
  EXPECT_EQ(sort_preference_row(SortPreference::text("hot")), 1);
  EXPECT_EQ(sort_preference_row(SortPreference::pair("controversial", std::nullopt)), 9);
  EXPECT_EQ(sort_preference_row(SortPreference::pair("top", "decade")), -1);
  EXPECT_EQ(limit_row(50), 5);
  EXPECT_EQ(limit_row(33), -1);
  EXPECT_EQ(dictionary_row("ru"), 5);
  EXPECT_EQ(dictionary_row("xx"), -1);
  // The second argument is the number of rows, so 3 allows 0 to 2; the count itself and negative
  // values find no row.
  EXPECT_EQ(number_row(2, 3), 2);
  EXPECT_EQ(number_row(3, 3), -1);
  EXPECT_EQ(number_row(-1, 3), -1);
  // The slider shows the truncated product: 0.57 shows as 56.
  for (auto [volume, position] : std::vector<std::pair<double, int>>{
           {1.0, 100}, {0.5, 50}, {0.29, 28}, {0.57, 56}, {0.58, 57}, {-1, 0}, {7, 100}})
    EXPECT_EQ(volume_position(volume), position) << volume;
}

TEST(SettingsRows, PacksComeAsTheFolderListsThemThenNoSounds) {
  const fs::path folder = fs::temp_directory_path() / ("olvo-packs-" + std::to_string(getpid()));
  fs::create_directories(folder / "calm");
  fs::create_directories(folder / "loud");
  auto rows = pack_rows(folder);
  // Directory iteration has no fixed order, so the fixed last row is checked and taken off before
  // the rest is sorted for the comparison.
  EXPECT_EQ(rows.back(), "No sounds.");
  rows.pop_back();
  std::sort(rows.begin(), rows.end());
  EXPECT_THAT(rows, ElementsAre("calm", "loud"));
  fs::remove_all(folder);
  // A missing folder throws; it does not give a list with just "No sounds.".
  EXPECT_THROW(pack_rows(folder), fs::filesystem_error);
}

TEST(SettingsSave, ListsWithoutAFocusedRowKeepTheirSetting) {
  Settings s;
  s.limit = 33;
  s.speaksome = 2;
  s.dict = "de";
  s.sort_preference = SortPreference::pair("top", "day");
  // The list fields stay at their defaults, which stand for no focused row. A limit of 33 has no
  // row, as limit_row shows, so a save that fell back to some row would silently change it.
  SettingsForm form;
  form.pf = "%title";
  form.cf = "%comment";
  take_first_group(form, s);
  take_second_group(form, s);
  take_last_group(form, s);
  EXPECT_EQ(s.limit, 33);
  EXPECT_EQ(s.speaksome, 2);
  EXPECT_EQ(s.dict, "de");
  EXPECT_EQ(s.pack, "default");
  EXPECT_EQ(s.sort_preference, SortPreference::pair("top", "day"));

  // Limits and the sort arrive as row texts, the dictionary and sstream as row numbers. Row 5 is
  // "ru", and row 0 must count as a choice, so speaksome goes from 2 to 0.
  form.limits = "75";
  form.sstream = 0;
  form.dicts = 5;
  form.sorter = "top daily";
  take_first_group(form, s);
  take_second_group(form, s);
  take_last_group(form, s);
  EXPECT_EQ(s.limit, 75);
  EXPECT_EQ(s.speaksome, 0);
  EXPECT_EQ(s.dict, "ru");
  EXPECT_EQ(s.sort_preference, SortPreference::pair("top", "day"));
}

// Both templates are checked for blankness before either is checked for a token: "no token" with a
// blank comment format reports the blank one. Spaces alone count as blank, but two tabs do not and
// fail later, at the token check. A bare percent sign is enough to pass that check, as "%" and
// "100%" show.
TEST(SettingsSave, TemplateChecksComeInTheirOrder) {
  struct Case {
    const char* pf;
    const char* cf;
    const char* starts;  // empty: accepted
  } const cases[] = {
      {"", "%comment", "Something for post format"},
      {"   ", "%comment", "Something for post format"},
      {"no token", "  ", "Something for comment format"},
      {"\t\t", "%comment", "If you don't use any of the substitions in post format"},
      {"%title", "x", "If you don't use any of the substitions in comment format"},
      {"%", "100%", ""},
      {" %title ", "%author - %comment", ""},
  };
  for (const Case& c : cases) {
    const auto refused = check_formats(c.pf, c.cf);
    if (*c.starts) {
      // This has to stop the test on failure, because the next line dereferences the optional.
      ASSERT_TRUE(refused.has_value()) << c.pf;
      EXPECT_THAT(*refused, testing::StartsWith(c.starts));
    } else {
      EXPECT_FALSE(refused.has_value()) << c.pf << ": " << refused.value_or("");
    }
  }
}

TEST(SettingsSave, TheAutomaticLogInFileIsRemovedOnlyForItsOwnAccount) {
  const fs::path folder = fs::temp_directory_path() / ("olvo-auto-" + std::to_string(getpid()));
  fs::create_directories(folder);
  save_autologin(folder, "bob", true);
  EXPECT_EQ(read_autologin(folder), "bob");
  // The file names bob, so switching the option off for alice must leave it alone.
  save_autologin(folder, "alice", false);
  EXPECT_EQ(read_autologin(folder), "bob");
  save_autologin(folder, "bob", false);
  EXPECT_FALSE(fs::exists(folder / "autologin.dat"));
  // With the file already gone, switching off again must pass quietly.
  EXPECT_NO_THROW(save_autologin(folder, "bob", false));
  fs::remove_all(folder);
}

TEST(HomeLayout, RowsFollowTheHomeListAndOnlyShownEntriesMove) {
  std::vector<std::string> home = {"Inbox.", "Program Settings.", "Logout."};
  // Shown entries come first, in home order, then the hidden ones. With three shown, row 3 is the
  // first hidden entry.
  auto rows = layout_rows(home);
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[0], "Selected - Inbox.");
  EXPECT_EQ(rows[3], "Deselected - My Profile.");
  EXPECT_EQ(layout_entry(rows[3]), "My Profile.");

  EXPECT_EQ(toggle_layout(home, "Logout."), Toggle::refused);
  EXPECT_EQ(toggle_layout(home, "Program Settings."), Toggle::refused);
  // Showing a hidden entry appends it, so hiding and showing "Inbox." moves it from the front to
  // the end.
  EXPECT_EQ(toggle_layout(home, "Inbox."), Toggle::hidden);
  EXPECT_EQ(toggle_layout(home, "Inbox."), Toggle::shown);
  EXPECT_THAT(home, ElementsAre("Program Settings.", "Logout.", "Inbox."));

  // The flag is true for up. A move past either end, or from a row beyond the shown entries, gives
  // no value; a successful one swaps neighbours and returns the new index, so 2 moved up gives 1.
  EXPECT_EQ(move_layout(home, 0, true), std::nullopt);
  EXPECT_EQ(move_layout(home, 2, false), std::nullopt);
  EXPECT_EQ(move_layout(home, 5, true), std::nullopt) << "a hidden entry's row";
  EXPECT_EQ(move_layout(home, 2, true), 1u);
  EXPECT_THAT(home, ElementsAre("Program Settings.", "Inbox.", "Logout."));
  EXPECT_EQ(move_layout(home, 0, false), 1u);
  EXPECT_THAT(home, ElementsAre("Inbox.", "Program Settings.", "Logout."));
}

TEST(StreamChoices, SubscriptionsThenFeedSubredditsWithoutRegardToCase) {
  const std::vector<std::string> feed = {"blind", "Talkback"};
  // "blind" from the feed is dropped because "Blind" is already there, and the subscription's
  // spelling is the one kept.
  const auto choices = stream_choices({"Blind", "python"}, feed);
  EXPECT_THAT(choices, ElementsAre("Blind", "python", "Talkback"));
  EXPECT_TRUE(feed_holds(feed, "BLIND"));
  EXPECT_FALSE(feed_holds(feed, "python"));
  EXPECT_EQ(stream_row("Blind", true), "Selected - Blind");
  EXPECT_EQ(toggled_stream_row("python", false), "Deselected python");
}

}  // namespace

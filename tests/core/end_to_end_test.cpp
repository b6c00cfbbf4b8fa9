// The program itself against the stand-in: it reaches the home screen and fills its stream, ends
// on the desktop's signals, and is walked by rows, buttons and keys over the accessibility bus.
#include <chrono>
#include <cstring>
#include <sstream>

#include "harness/driven.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// Right after automatic log-in the streams fill "Stream.": the feed, the unread inbox and the
// friends' posts, each source polled once, and the inbox row shows the unread count.
TEST_F(EndToEnd, TheStreamFillsWithinSecondsOfLogIn) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.load({{"multis",
             {{{"name", "ZuvoRuzUvevavFeed"},
               {"owner", "bo:b"},
               {"subreddits", {"Blind", "screenreaders"}}}}}});
    return 0;
  });
  std::string tree;
  ASSERT_TRUE(start_to_home(tree)) << tree << "\n--- program output ---\n" << output();
  const std::vector<std::string> expected = {
      "table cell \"Blind, ",
      "table cell \"screenreaders, ",
      "table cell \"Comment on Accessible GUIs in Python?, - ",
      "table cell \"Message from quiet_heron, - ",
      "table cell \"python, ",  // friendly_fern's post outside the feed
      "table cell \"Inbox, 2\"",
  };
  const bool filled = harness::wait_until(
      [&] {
        tree = dump();
        for (const auto& part : expected)
          if (tree.find(part) == std::string::npos) return false;
        return true;
      },
      15000);
  end_with(SIGTERM, 5000);
  EXPECT_TRUE(filled) << tree << "\n--- program output ---\n" << output();
  EXPECT_THAT(tree, HasSubstr("table \"Stream.\""));
  EXPECT_THAT(tree, HasSubstr("Accessible GUIs in Python? by friendly_fern"));
}

// The desktop session ending (SIGTERM) and Ctrl+C in a terminal (SIGINT) end the signed-in
// program as closing its window does: the account saved, status 1.
TEST_F(EndToEnd, EndSignalsCloseTheProgramAndSaveTheAccount) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    // Older than any save of this run: only the close writes the account file.
    fs::last_write_time(account_file(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto before = fs::last_write_time(account_file());
    std::string dump;
    ASSERT_TRUE(start_to_home(dump)) << dump << "\n--- program output ---\n" << output();
    const std::optional<int> status = end_with(signal, 2000);
    ASSERT_TRUE(status.has_value()) << "still running 2 s after the signal\n" << output();
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_GT(fs::last_write_time(account_file()), before) << "the account was not saved";
    EXPECT_NO_THROW(accounts::read_account_file(account_file())) << "a whole record";
  }
}

// The signals end the program while the start-up's configuration warning waits for its OK too,
// before any account is signed in (nothing to save).
TEST_F(EndToEnd, EndSignalsEndTheProgramDuringTheConfigurationWarning) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  set_env("OLVO_CONFIG", (work_ / "missing.json").string());
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    ASSERT_TRUE(spawn());
    std::string tree;
    const bool warned = harness::wait_until(
        [&] {
          tree = dump();
          return tree.find("does not exist; using the defaults.") != std::string::npos;
        },
        30000);
    ASSERT_TRUE(warned) << tree << "\n--- program output ---\n" << output();
    const std::optional<int> status = end_with(signal, 3000);
    ASSERT_TRUE(status.has_value()) << "still running 3 s after the signal\n" << output();
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(*status), 1);
  }
}

// From the account screen to a post and back home, by rows and buttons alone.
TEST_F(Driven, RowsAndButtonsLeadToAPostAndBack) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(spawn());

  EXPECT_THAT(act({"wait", "Accounts.", "focused"}), HasSubstr("table \"Accounts.\""));
  act({"activate", "alice"});
  EXPECT_THAT(act({"wait", "Home.", "focused"}), HasSubstr("table \"Home.\""));
  // Back from the list: the control before it, never the list's column header.
  act({"keys", "shift+Tab"});
  std::string focus = act({"focused"});
  EXPECT_THAT(focus, Not(HasSubstr("header"))) << focus;
  EXPECT_THAT(act({"wait", "Stream.", "focused"}), HasSubstr("table \"Stream.\""));
  act({"keys", "Tab"});
  act({"wait", "Home.", "focused"});

  expect_on_screen("the home screen");

  act({"activate", "Front Page."});
  EXPECT_THAT(act({"wait", "Load More."}), HasSubstr("table cell \"Load More.\""));
  expect_on_screen("the front page");
  // The program's Ctrl+Down (a vote) leaves the row where it was, selected and current.
  const std::string before = act({"focused"});
  EXPECT_THAT(before, testing::ContainsRegex("table cell .*'focused', 'selected'"));
  // Down then Up come back to that row only if Ctrl+Down moved nothing, not even GTK's cursor.
  act({"keys", "ctrl+Down", "Down"});
  EXPECT_TRUE(harness::wait_until([&] { return act({"focused"}) != before; }, 10000));
  act({"keys", "Up"});
  std::string after;
  EXPECT_TRUE(harness::wait_until([&] { return (after = act({"focused"})) == before; }, 10000))
      << before << "\n---\n"
      << after;

  EXPECT_THAT(open_post("Orca keeps reading the wrong line"), HasSubstr("\"Post Information.\""));
  EXPECT_TRUE(harness::wait_until(
      [&] { return !server->requests_to("GET", "comments/p2orca").empty(); }, 10000))
      << dump() << output();
  // The window shows the post screen whole, within the screen, its text a large part of it.
  std::istringstream extents(act({"extents", "role:frame"}));
  int x = 0, y = 0, width = 0, height = 0;
  extents >> x >> y >> width >> height;
  EXPECT_GE(width, 700);
  EXPECT_GE(height, 500);
  expect_on_screen("the post screen");

  act({"press", "Close."});
  act({"activate", "Back."});
  EXPECT_THAT(act({"wait", "Home.", "focused"}), HasSubstr("table \"Home.\""));
  EXPECT_THAT(dump(), Not(HasSubstr("\"Post Information.\"")));
}

// GTK calls every message box "Information"; the screen reader hears the program's title.
TEST_F(Driven, AMessageBoxIsHeardByItsTitle) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(spawn());

  act({"press", "Add Account."});
  EXPECT_THAT(act({"wait", "Hello!", "role:alert"}), HasSubstr("alert \"Hello!\""));
  EXPECT_THAT(dump(), Not(HasSubstr("alert \"Information\"")));
}

}  // namespace

// The program itself, started on a prepared data folder against the stand-in: it reaches the
// home screen, ends on the desktop's signals, and is driven over the accessibility bus as a
// screen reader user drives it.
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>

#include "accounts_fixture.h"
#include "olvo_paths.h"
#include "services/logic/test_deb.h"
#include "services/logic/test_keys.h"
#include "standin/webservice_standin.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

fs::path program() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "../src/olvo").lexically_normal();
}

// The real program, signed in automatically as "bob" on a prepared working folder.
class EndToEnd : public AccountsTest {
 protected:
  const std::vector<std::string> homelist = {"Front Page.", "Inbox.", "My history.", "Logout."};

  // An account past the first-run questions, with `entries` as its home list.
  void write_ready_account(const std::string& name, std::vector<std::string> entries,
                           const std::function<void(Settings&)>& more = {}) {
    write_account(name, [&](Settings& s) {
      s.known_help = true;
      s.log_asked = true;
      s.greeting = false;
      s.homelist = std::move(entries);
      if (more) more(s);
    });
  }

  void SetUp() override {
    AccountsTest::SetUp();
    // A working folder as the run command makes it, with a portable data folder inside.
    work_ = root_ / "work";
    fs::create_directories(work_ / "accounts");
    for (const char* name : {"table.json", "prefs.json"})
      fs::copy_file(fs::path(OLVO_SOURCE_DIR) / "data" / name, work_ / name);
    g.path = (work_ / "accounts").string();
    write_ready_account("bob", homelist);
    accounts::write_autologin(work_ / "accounts", "bob");
    const nlohmann::json config = {{"reddit_web_root", server->web_root()},
                                   {"reddit_api_root", server->api_root()},
                                   {"client_id", standin::Server::kClientId},
                                   {"client_secret", standin::Server::kClientSecret},
                                   {"redirect_uri", standin::Server::kRedirectUri}};
    std::ofstream(work_ / "olvo.json") << config.dump();
    set_env("OLVO_CONFIG", (work_ / "olvo.json").string());
  }

  fs::path account_file() const { return accounts::account_file(g.path, "bob"); }

  // Starts the program and waits for its home screen on the accessibility bus; false (with
  // what was seen in `dump`) when it does not come.
  // Starts the program under a name of its own on the accessibility bus, which other tests
  // share; false when it cannot start.
  bool spawn() {
    name_ = "olvo-e2e-" + std::to_string(getpid()) + "-" + std::to_string(runs_++);
    fs::create_symlink(program(), work_ / name_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work_.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, (root_ / "olvo.log").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string path = (work_ / name_).string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
  }

  // The program's accessibility tree as the bus shows it now.
  std::string dump() {
    return harness::run_pumping(
               {"/usr/bin/python3", std::string(OLVO_SOURCE_DIR) + "/tests/harness/a11y_tree.py",
                name_},
               20000)
        .output;
  }

  // Starts the program and waits for its home screen on the accessibility bus; false (with
  // what was seen in `dump`) when it does not come.
  bool start_to_home(std::string& dump) {
    if (!spawn()) return false;
    return harness::wait_until(
        [&] {
          dump = this->dump();
          return dump.find("\"Home.\"") != std::string::npos &&
                 dump.find("\"Logout.\"") != std::string::npos;
        },
        30000);
  }

  // Sends `signal` and waits up to `ms` for the end; the wait status, or nullopt when the
  // program is still running (it is then killed).
  std::optional<int> end_with(int signal, int ms) {
    kill(pid_, signal);
    int status = 0;
    const bool ended =
        harness::wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, ms);
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = 0;
    return ended ? std::optional<int>(status) : std::nullopt;
  }

  std::string output() const {
    std::ifstream log(root_ / "olvo.log");
    return std::string((std::istreambuf_iterator<char>(log)), {});
  }

  void TearDown() override {
    if (pid_ > 0) end_with(SIGKILL, 5000);
    AccountsTest::TearDown();
  }

  fs::path work_;
  std::string name_;
  pid_t pid_ = 0;
  int runs_ = 0;
};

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

// "Update now." in the real program: the signed package is downloaded and verified, the box
// announces it, and the program ends as closing it does (the
// account saved) with status 15.
TEST_F(EndToEnd, UpdateNowHandsTheVerifiedPackageToTheDesktopAndEnds) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  const test_keys::KeyPair key = test_keys::make_key_pair();
  const std::string name = "Olvo For Reddit v2.0 setup.deb";
  const std::string package = test_deb::package("2.0", std::string(300000, 'p'));
  standin::WebService service;
  service.answer("/files/update files/Olvo For Reddit Version.txt", "2.0/Fixes");
  service.answer("/download.php?file=" + name, package);
  service.answer("/download.php?file=" + name + ".sig", key.sign(package));
  nlohmann::json config;
  std::ifstream(work_ / "olvo.json") >> config;
  config["service_root"] = service.root();
  config["update_public_key"] = key.public_base64;
  std::ofstream(work_ / "olvo.json") << config.dump();
  fs::last_write_time(account_file(), fs::file_time_type::clock::now() - std::chrono::hours(1));
  const auto before = fs::last_write_time(account_file());

  std::string tree;
  ASSERT_TRUE(start_to_home(tree)) << tree << "\n--- program output ---\n" << output();
  auto act = [&](const std::vector<std::string>& command) {
    const harness::RunResult r = harness::a11y_act(name_, command);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(command) << ": " << r.output
                           << "\n--- program output ---\n" << output();
  };
  act({"press", "Update now."});
  act({"press", "OK"});  // "Success!"
  int status = 0;
  ASSERT_TRUE(harness::wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 20000))
      << output();
  pid_ = 0;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 15);
  // The desktop's handler is the recording one here (the GUI tests read what it was given).
  const fs::path installer = root_ / "home/Downloads" / name;
  EXPECT_TRUE(harness::read_file(installer.string()) == package);
  EXPECT_GT(fs::last_write_time(account_file()), before) << "the account was not saved";
}

// The program on its account screen with the account "alice", driven by rows, buttons and keys.
class Driven : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    fs::remove_all(work_ / "accounts");
    fs::create_directories(work_ / "accounts");
    write_ready_account("alice", homelist);
  }

  // Starts the program with `entries` as the home list of `name`, a ready account, and signs
  // in: "Home." has the focus when it returns true.
  bool sign_in_with_home(std::vector<std::string> entries, const std::string& name = "alice",
                         const std::function<void(Settings&)>& more = {}) {
    write_ready_account(name, std::move(entries), more);
    if (!spawn()) return false;
    act({"activate", name});
    return act({"wait", "Home.", "focused"}).find("Home.") != std::string::npos;
  }

  // Every control shown lies whole inside the test's screen (the harness's X server is
  // 1280 x 1024): no list column, text field or row of controls runs past its edge.
  void expect_on_screen(const std::string& what) {
    const harness::RunResult r = harness::a11y_act(name_, {"outside", "1280", "1024"});
    EXPECT_EQ(r.status, 0) << what << " runs past the screen:\n" << r.output;
  }

  // The control with the keyboard focus has a name the screen reader can say.
  void expect_focus_named(const std::string& what) {
    const std::string focus = act({"focused"});
    EXPECT_THAT(focus, testing::ContainsRegex("^[a-z ]+ \"[^\"]+\"")) << what << ": " << focus;
  }

  // One action over the bus; its output names the object it acted on.
  std::string act(const std::vector<std::string>& command) {
    harness::RunResult r = harness::a11y_act(name_, command);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(command) << ": " << r.output
                           << "\n--- program output ---\n"
                           << output();
    return r.output;
  }
};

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

  act({"activate", "--containing", "Orca keeps reading the wrong line"});
  EXPECT_THAT(act({"wait", "Post Information.", "focusable"}), HasSubstr("\"Post Information.\""));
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

// A listing's search dialog: "Search." under "r/all" opens it, and its search lists what the
// whole site holds.
TEST_F(Driven, SearchingAllThroughTheSearchDialog) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"r/all", "Logout."}));
  act({"activate", "r/all"});
  act({"wait", "All.", "focusable"});
  act({"press", "Search."});

  const std::string field = "What would you like to search for?";
  act({"wait", field, "editable"});
  act({"wait", "Cancel.", "showing", "role:push button"});
  expect_on_screen("the search dialog");
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("\"" + field + "\""));
  for (const char* list : {"Options.", "Additional Filters.", "Sort.", "Time filter."})
    EXPECT_THAT(tree, HasSubstr("table \"" + std::string(list) + "\"")) << list;

  act({"settext", field, "orca"});
  act({"press", "--last", "Search."});
  act({"wait", "Question Orca keeps reading the wrong line by friendly_fern"});
  const auto asked = server->requests_to("GET", "r/all/search");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("q"), "orca");
  EXPECT_EQ(asked[0].query_value("restrict_sr"), "false");
  EXPECT_THAT(dump(), Not(HasSubstr("\"" + field + "\""))) << "the dialog is gone";
}

// The subscriptions list and the lookup menu, reached from the home list by rows alone.
TEST_F(Driven, SubscriptionsThenTheLookupMenu) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Subreddits.", "Logout."}));

  act({"activate", "My Subscriptions."});
  EXPECT_THAT(act({"wait", "Subreddits.", "focused"}), HasSubstr("table \"Subreddits.\""));
  std::string tree = dump();
  for (const char* row : {"Front Page.", "Blind", "python", "screenreaders", "Back."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, HasSubstr("push button \"Unsubscribe from all.\""));

  act({"activate", "Back."});
  act({"wait", "Home.", "focused"});
  act({"activate", "Subreddits."});
  EXPECT_THAT(act({"wait", "Subreddit lookup options.", "focused"}),
              HasSubstr("table \"Subreddit lookup options.\""));
  tree = dump();
  for (const char* row : {"Default", "Popular", "Premium", "Recommended", "Search", "Random.",
                          "Moderated by you.", "New subreddit.", "a specific subreddit.", "Back."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, Not(HasSubstr("table \"Subreddits.\""))) << "the list is gone";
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
  Settings saved;
  accounts::restore_record(accounts::read_account_file(accounts::account_file(g.path, "carol")),
                           saved);
  EXPECT_EQ(saved.postformat, "%votes %title");
}

// The free-text prompt: "Global Search." asks what to search for, and its answer, typed and
// confirmed over the bus, is what r/all is searched for.
TEST_F(Driven, GlobalSearchAsksThroughTheTextPrompt) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Global Search.", "Logout."}));
  act({"activate", "Global Search."});

  const std::string field = "Please enter something to search for.";
  EXPECT_THAT(act({"wait", field, "editable"}), HasSubstr("text \"" + field + "\""));
  EXPECT_THAT(dump(), testing::ContainsRegex("text \"" + field + "\" [^\n]*editable"));

  act({"settext", field, "orca"});
  act({"do", "push button", "OK", "click"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return !server->requests_to("GET", "r/all/search").empty(); }, 10000))
      << output();
  const auto asked = server->requests_to("GET", "r/all/search");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("q"), "orca");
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

}  // namespace

namespace {

// A subreddit's rules, reached from "My Subscriptions." through its listing, and back.
TEST_F(Driven, ASubredditsRulesFromItsListing) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"activate", "Blind"});
  act({"wait", "Load More."});
  act({"press", "Rules."});
  EXPECT_THAT(act({"wait", "Rules.", "focused"}), HasSubstr("text \"Rules.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Rules.\" .*text='.*Heading Level 2 Be nice"))
      << tree;
  act({"press", "Close."});
  EXPECT_THAT(act({"wait", "Blind and visually impaired", "focused"}), HasSubstr("table"));
  EXPECT_THAT(dump(), Not(HasSubstr("text \"Rules.\"")));
}

// A subreddit's options screen, reached from the subscriptions over the bus: the row's context
// menu, its last entry, and a save that writes the subreddit's own post format.
TEST_F(Driven, SubredditOptionsFromTheSubredditMenu) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}, "erin"));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"keys", "Down", "Down"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return act({"focused"}).find("table cell \"python\"") != std::string::npos; },
      10000));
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
  Settings saved;
  accounts::restore_record(accounts::read_account_file(accounts::account_file(g.path, "erin")),
                           saved);
  ASSERT_EQ(saved.redditdict.count("python"), 1u);
  EXPECT_EQ(saved.redditdict.at("python").pf, "%votes %title");
  EXPECT_EQ(saved.redditdict.at("python").sp, SortPreference::pair("new", std::nullopt));
}

// The friends list from the home list, a friend's profile from it and back, then the own
// profile, as a screen reader user reaches them.
TEST_F(Driven, FriendsAndProfilesFromTheHomeList) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Profile.", "Friends.", "Logout."}));

  act({"activate", "Friends."});
  EXPECT_THAT(act({"wait", "Friends.", "focused"}), HasSubstr("table \"Friends.\""));
  std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table cell \"friendly_fern\""));
  EXPECT_THAT(tree, HasSubstr("table cell \"Back.\""));

  act({"activate", "friendly_fern"});
  act({"wait", "Profile.", "focused"});
  tree = dump();
  EXPECT_THAT(tree, HasSubstr("Name: friendly_fern."));
  EXPECT_THAT(tree, HasSubstr("push button \"Unfriend.\""));
  act({"press", "Close."});
  act({"wait", "Friends.", "focused"});
  EXPECT_THAT(dump(), HasSubstr("table cell \"friendly_fern\""));

  act({"activate", "Back."});
  act({"wait", "Home.", "focused"});
  act({"activate", "My Profile."});
  act({"wait", "Your profile.", "focused"});
  tree = dump();
  EXPECT_THAT(tree, HasSubstr("text \"Your profile.\""));
  EXPECT_THAT(tree, HasSubstr("Title: Not set."));
  EXPECT_THAT(tree, HasSubstr("push button \"My saved posts.\""));
}

}  // namespace

// The post screen's keys as the keyboard sends them: Right opens a comment of the toolkit's
// tree, Ctrl+S saves the post.
TEST_F(Driven, ThePostScreensKeysOpenACommentAndSaveThePost) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(spawn());

  act({"wait", "Accounts.", "focused"});
  act({"activate", "alice"});
  act({"wait", "Home.", "focused"});
  act({"activate", "Front Page."});
  act({"wait", "Load More."});
  act({"activate", "--containing", "Orca keeps reading the wrong line"});
  act({"wait", "quiet_heron - Try restarting Orca.", "selected"});
  // The post's text has the focus; the tree comes next.
  act({"keys", "Tab"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return act({"focused"}).find("tree table \"Comments.\"") != std::string::npos; },
      10000));
  act({"keys", "Right"});
  EXPECT_THAT(act({"wait", "friendly_fern - That did it, thanks!"}),
              HasSubstr("That did it, thanks!"));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex(
                        "\"quiet_heron - Try restarting Orca.\" \\[[^]]*'expanded'"))
      << tree;

  act({"keys", "ctrl+s"});
  EXPECT_THAT(act({"wait", "You got it!", "role:alert"}), HasSubstr("You got it!"));
  const auto saved = server->requests_to("POST", "api/save");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].form_value("id"), "t3_p2orca");
}

// A moderator's post: "Moderator Actions." on the post screen pops up the menu of the post's
// moderator actions, read by the screen reader row by row.
TEST_F(Driven, AModeratedPostOffersItsModeratorActions) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    return w.add_post({{"subreddit", "olvo4reddit"}, {"title", "Moderating with Orca"},
                       {"author", "friendly_fern"}});
  });
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));
  act({"activate", "Front Page."});
  act({"wait", "Load More."});
  // The stream shows the post too: Enter on the list's current row, the newest post, opens it.
  EXPECT_TRUE(harness::wait_until(
      [&] { return act({"focused"}).find("Moderating with Orca") != std::string::npos; },
      10000));
  act({"keys", "Return"});
  act({"wait", "Moderator Actions."});
  act({"press", "Moderator Actions."});
  EXPECT_THAT(act({"wait", "Mark as being original."}), HasSubstr("Mark as being original."));
  const std::string menu = dump();
  for (const char* row : {"Remove.", "Ban author.", "Create note.", "Suggest sort mode.",
                          "Add moderator distinction.", "Mark as Not Safe for Work.",
                          "Mark as containing spoilers.", "Mark as being original."})
    EXPECT_THAT(menu, HasSubstr(std::string("menu item \"") + row + "\"")) << menu;
  act({"keys", "Escape"});
  EXPECT_TRUE(server->requests_to("POST", "api/set_original_content").empty());
}

// Another version on the program's web service: the new-version dialog comes up over the
// account screen, its changes focused, and "Skip." leaves the program as it was.
TEST_F(Driven, AnotherVersionOnTheWebServiceIsOfferedOverTheAccountScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  standin::WebService service;
  service.answer("/files/update files/Olvo For Reddit Version.txt", "2.0/Fixes");
  nlohmann::json config;
  std::ifstream(work_ / "olvo.json") >> config;
  config["service_root"] = service.root();
  std::ofstream(work_ / "olvo.json") << config.dump();
  ASSERT_TRUE(spawn());

  // Without a window manager the dialog is not made the active window, so its focus is not
  // asked for here.
  EXPECT_THAT(act({"wait", "Changes.", "role:text"}), HasSubstr("text \"Changes.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Changes.\" [^\n]*text='Fixes'")) << tree;
  EXPECT_THAT(tree, Not(testing::ContainsRegex("text \"Changes.\" \\[[^]]*editable")));
  for (const char* button :
       {"Update now.", "Skip.", "Subscribe to the updates and new releases newsletter."})
    EXPECT_THAT(tree, HasSubstr("push button \"" + std::string(button) + "\"")) << tree;

  act({"press", "Skip."});
  EXPECT_TRUE(harness::wait_until(
      [&] { return dump().find("\"Update now.\"") == std::string::npos; }, 10000));
  EXPECT_THAT(dump(), HasSubstr("table \"Accounts.\""));
}

// A post's picture: its media row opens the viewer, whose text, picture and button the screen
// reader finds.
TEST_F(Driven, APostsPictureOpensInTheViewer) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  standin::WebService pictures;
  pictures.answer("/i/display.png",
                  harness::read_file(OLVO_FIXTURES_DIR "/images/gradient-20x10.png"));
  server->with_world([&](standin::World& w) {
    w.add_post({{"subreddit", "Blind"},
                {"title", "A photo of my new braille display"},
                {"url", pictures.root() + "/i/display.png"},
                {"score", 40},
                {"created_utc", 1700000500}});
    return 0;
  });
  ASSERT_TRUE(spawn());

  act({"wait", "Accounts.", "focused"});
  act({"activate", "alice"});
  act({"wait", "Home.", "focused"});
  act({"activate", "Front Page."});
  act({"wait", "Load More."});
  act({"activate", "--containing", "A photo of my new braille display"});
  act({"wait", "Post Information.", "focusable"});
  act({"activate", "--containing", "Direct image"});
  EXPECT_THAT(act({"wait", "Image information."}), HasSubstr("Image information."));
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("text \"Image information.\" ['focusable']")) << tree;
  // Read-only: the toolkit leaves the text's "editable" state off.
  EXPECT_THAT(tree, Not(testing::ContainsRegex("\"Image information.\" \\[[^]]*'editable'")))
      << tree;
  EXPECT_THAT(tree, testing::ContainsRegex("\"Image.\" \\[[^]]*'focusable'")) << tree;
  EXPECT_THAT(tree, HasSubstr("push button \"OK\"")) << tree;
  EXPECT_EQ(pictures.requests().size(), 1u);
  act({"press", "OK"});
  act({"wait", "Post Information."});
  EXPECT_THAT(dump(), Not(HasSubstr("\"Image information.\"")));
}

namespace {

// The post screen's "Refresh." over the bus: the post is read again and its screen refilled in
// place, with the shorter information list and the same text field.
TEST_F(Driven, ThePostScreensRefreshButtonReadsThePostAgain) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));
  act({"activate", "Front Page."});
  act({"wait", "Load More."});
  act({"activate", "--containing", "Welcome to r/Blind: read the rules"});
  act({"wait", "Post Information.", "focusable"});
  auto fetches = [&] { return server->requests_to("GET", "comments/p1rule").size(); };
  ASSERT_TRUE(harness::wait_until([&] { return fetches() == 1; }, 10000)) << output();
  EXPECT_THAT(dump(), HasSubstr("Short link: "));

  act({"press", "Refresh."});
  ASSERT_TRUE(harness::wait_until([&] { return fetches() >= 2; }, 10000)) << output();
  std::string tree;
  ASSERT_TRUE(harness::wait_until(
      [&] { return (tree = dump()).find("Short link: ") == std::string::npos; }, 10000))
      << tree;
  EXPECT_THAT(tree, HasSubstr("\"Post Information.\""));
  for (const char* row : {"Author: ", "Posted on: ", "Comments: ", "Permanent link: /r/Blind/",
                          "Upvotes: ", "Downvotes: ", "Title: Welcome to r/Blind",
                          "Subreddit: Blind"})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row))) << row;
  EXPECT_THAT(tree, HasSubstr("text \"Welcome to r/Blind: read the rules\""));

  // The text's own menu shows the post's markdown source in its place.
  EXPECT_TRUE(harness::wait_until(
      [&] { return act({"focused"}).find("text \"Welcome to r/Blind") != std::string::npos; },
      10000));
  act({"keys", "shift+F10"});
  act({"do", "menu item", "Refresh in other view.", "click"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return dump().find("text='Be kind.\\n\\nNo spam.'") != std::string::npos; }, 10000))
      << dump();
}

// Enter on the first comment of a post opens it on a screen of its own; Escape goes back to
// the tree.
TEST_F(Driven, EnterOnACommentOpensItsScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(spawn());

  act({"wait", "Accounts.", "focused"});
  act({"activate", "alice"});
  act({"wait", "Home.", "focused"});
  act({"activate", "Front Page."});
  act({"wait", "Load More."});
  act({"activate", "--containing", "Orca keeps reading the wrong line"});
  act({"wait", "quiet_heron - Try restarting Orca.", "selected"});
  act({"keys", "Tab"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return act({"focused"}).find("tree table \"Comments.\"") != std::string::npos; },
      10000));
  act({"keys", "Return"});
  act({"wait", "Comment Information."});
  const std::string screen = dump();
  EXPECT_THAT(screen, HasSubstr("table \"Comment Information.\"")) << screen;
  EXPECT_THAT(screen, HasSubstr("table cell \"Author: quiet_heron\"")) << screen;
  EXPECT_THAT(screen, testing::ContainsRegex("text \"Comment.\" \\[[^]]*'focused'")) << screen;
  EXPECT_THAT(screen, HasSubstr("push button \"Unsave.\"")) << screen;
  act({"keys", "Escape"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return act({"focused"}).find("tree table \"Comments.\"") != std::string::npos; },
      10000));
  EXPECT_THAT(dump(), Not(HasSubstr("\"Comment Information.\"")));
}

}  // namespace

// The drafts kept on Reddit from the home list, one of them opened in the post editor and left.
TEST_F(Driven, DraftsFromTheHomeListOpenInThePostEditor) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Drafts.", "Logout."}));

  act({"activate", "Drafts."});
  act({"wait", "Orca and Firefox tips"});
  std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Drafts.\"")) << tree;
  for (const char* row : {"Braille displays worth buying", "Orca and Firefox tips", "Back."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << tree;

  act({"activate", "Orca and Firefox tips"});
  EXPECT_THAT(act({"wait", "Subject.", "role:text"}), HasSubstr("Subject."));
  tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Subject.\" [^\n]*text='Orca and Firefox tips'"))
      << tree;
  EXPECT_THAT(tree, HasSubstr("table cell \"screenreaders\"")) << tree;
  EXPECT_THAT(tree, HasSubstr("push button \"Delete Draft.\"")) << tree;
  act({"press", "Cancel."});
  EXPECT_TRUE(harness::wait_until(
      [&] { return dump().find("\"Delete Draft.\"") == std::string::npos; }, 10000));
  EXPECT_THAT(dump(), HasSubstr("table cell \"Orca and Firefox tips\""));
}

// Enter on a post's "Post Information." opens the menu of the post's and its author's actions.
TEST_F(Driven, ThePostInformationMenuFromAFrontPagePost) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));

  act({"activate", "Front Page."});
  act({"wait", "Load More."});
  act({"activate", "--containing", "Orca keeps reading the wrong line"});
  act({"wait", "Post Information.", "focusable"});
  act({"activate", "--containing", "Author: "});
  EXPECT_THAT(act({"wait", "Launch in browser.", "role:menu item"}),
              HasSubstr("Launch in browser."));
  const std::string tree = dump();
  size_t at = 0;
  for (const char* row : {"Copy.", "View Author Profile.", "Message author.",
                          "View author submissions.", "View subreddit.", "Copy post link.",
                          "Launch in browser."}) {
    at = tree.find("menu item \"" + std::string(row) + "\"", at);
    ASSERT_NE(at, std::string::npos) << row << " in order\n" << tree;
  }
  act({"keys", "Escape"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return dump().find("\"Launch in browser.\"") == std::string::npos; }, 10000));
}

namespace {

// The inbox from the home list over the bus: its categories, and the tree of the unread items.
TEST_F(Driven, TheInboxOpensOnItsUnreadItems) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Inbox.", "Logout."}));
  act({"activate", "--containing", "Inbox"});
  EXPECT_THAT(act({"wait", "Message options.", "focused"}),
              HasSubstr("table \"Message options.\""));
  act({"wait", "Load More."});
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("tree table \"unread\"")) << tree;
  for (const char* row : {"Moderation, from quiet_heron",
                          "comment reply to Accessible GUIs in Python?, from friendly_fern",
                          "Load More."})
    EXPECT_THAT(tree, HasSubstr("\"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, HasSubstr("table cell \"submission replies\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Mark all as read.\""));
}

// A message from the inbox over the bus: the reader's text and its options.
TEST_F(Driven, AMessageOpensFromTheInbox) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"Inbox.", "Logout."}));
  act({"activate", "--containing", "Inbox"});
  act({"wait", "Load More."});
  act({"activate", "Moderation, from quiet_heron"});
  EXPECT_THAT(act({"wait", "Message.", "focused"}), HasSubstr("\"Message.\""));
  expect_on_screen("the message reader");
  expect_focus_named("the message reader");
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Message.\" [^\n]*Thanks for reporting the spam"))
      << tree;
  EXPECT_THAT(tree, HasSubstr("table \"Message options.\""));
  for (const char* row : {"Reply.", "View sender.", "Block sender.", "Mark as unread."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_EQ(server->requests_to("POST", "api/read_message").size(), 1u);
}

}  // namespace

// The moderator screen of a subscribed subreddit the user moderates, reached from
// "My Subscriptions." through its listing's "Moderation.", and left with "Close.".
TEST_F(Driven, TheModeratorScreenFromASubredditsListing) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"activate", "olvo4reddit"});
  act({"wait", "Load More."});
  act({"press", "Moderation."});
  EXPECT_THAT(act({"wait", "Categories.", "focused"}), HasSubstr("table \"Categories.\""));
  EXPECT_THAT(act({"wait", "Why was my post removed?"}), HasSubstr("Why was my post removed?"));
  expect_on_screen("the moderator screen");
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Categories.\"")) << tree;
  for (const char* row : {"Conversations.", "Bans", "Moderators, including invites.", "Settings."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, HasSubstr("table \"Items.\"")) << tree;
  act({"press", "Close."});
  EXPECT_THAT(act({"wait", "Olvo For Reddit", "focused"}), HasSubstr("table"));
  EXPECT_THAT(dump(), Not(HasSubstr("table \"Categories.\"")));
}

namespace {

// A subreddit's wiki, reached from "My Subscriptions." through its listing's "Wiki.", and back.
TEST_F(Driven, ASubredditsWikiFromItsListing) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"activate", "Blind"});
  act({"wait", "Load More."});
  act({"press", "Wiki."});
  EXPECT_THAT(act({"wait", "index", "focused"}), HasSubstr("text \"index\""));
  expect_on_screen("the wiki page");
  expect_focus_named("the wiki page");
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"index\" [^\n]*text='[^']*Heading Level 1 "
                                           "Welcome to the r/Blind wiki"))
      << tree;
  EXPECT_THAT(tree, Not(testing::ContainsRegex("text \"index\" \\[[^]]*editable")));
  EXPECT_THAT(tree, HasSubstr("push button \"Page list.\""));
  act({"press", "Close."});
  EXPECT_THAT(act({"wait", "Blind and visually impaired", "focused"}), HasSubstr("table"));
  EXPECT_THAT(dump(), Not(HasSubstr("text \"index\"")));
}

}  // namespace

namespace {

// A moderator's wiki page editor, reached through the subscriptions, the listing's "Wiki." and
// "Edit.", and left by "Cancel.".
TEST_F(Driven, AModeratorsWikiPageEditor) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"activate", "olvo4reddit"});
  act({"wait", "Load More."});
  act({"press", "Wiki."});
  act({"wait", "index", "focused"});
  act({"press", "Edit."});
  EXPECT_THAT(act({"wait", "Page Editor.", "focused"}), HasSubstr("text \"Page Editor.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Page Editor.\" \\[[^]]*editable[^]]*\\] "
                                           "text='# Olvo For Reddit\\\\n\\\\nSee \\[the keys\\]"))
      << tree;
  // A multi-line field: GTK puts it in a scroll pane of its own.
  EXPECT_THAT(tree, HasSubstr("scroll pane \"Page Editor.\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Save.\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Cancel.\""));
  act({"press", "Cancel."});
  EXPECT_THAT(act({"wait", "index", "focused"}), HasSubstr("text \"index\""));
  EXPECT_TRUE(server->requests_to("POST", "r/olvo4reddit/api/wiki/edit").empty());
}

// "Run OCR." from the menu key in a picture post's text: the recognition screen's field holds
// the words the web service read, and its "Close." comes on once they are there.
TEST_F(Driven, APicturesWordsThroughTextRecognition) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  standin::WebService service;
  service.answer("/i/sign.png",
                 harness::read_file(OLVO_FIXTURES_DIR "/images/gradient-20x10.png"));
  service.answer("/ocr/test.php", R"({"result":"hello"})");
  nlohmann::json config;
  std::ifstream(work_ / "olvo.json") >> config;
  config["service_root"] = service.root();
  std::ofstream(work_ / "olvo.json") << config.dump();
  server->with_world([&](standin::World& w) {
    w.add_post({{"subreddit", "Blind"},
                {"title", "A sign by the road"},
                {"url", service.root() + "/i/sign.png"},
                {"post_hint", "image"},
                {"selftext", "What does it say?"},
                {"selftext_html", "<div class=\"md\"><p>What does it say?</p></div>"},
                {"created_utc", 1700000600}});
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));
  act({"activate", "Front Page."});
  act({"wait", "Load More."});
  act({"activate", "--containing", "A sign by the road"});
  act({"wait", "A sign by the road", "focused", "role:text"});
  act({"keys", "Menu"});
  act({"do", "menu item", "Run OCR.", "click"});
  // The post screen's own "Close." is hidden; the recognition screen's is the one showing.
  act({"wait", "Close.", "enabled", "showing", "role:push button"});
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex(
                        "text \"Image information.\" \\[[^]]*'focused'[^]]*\\] text='hello'"))
      << tree;
  EXPECT_THAT(tree, Not(testing::ContainsRegex("\"Image information.\" \\[[^]]*'editable'")))
      << tree;
  EXPECT_THAT(tree, HasSubstr("push button \"Close.\"")) << tree;
  int uploads = 0;
  for (const auto& r : service.requests()) uploads += r.path == "/ocr/test.php";
  EXPECT_EQ(uploads, 1);
  act({"keys", "Escape"});
  EXPECT_THAT(act({"wait", "A sign by the road", "focused", "role:text"}),
              HasSubstr("What does it say?"));
  EXPECT_THAT(dump(), Not(HasSubstr("\"Image information.\"")));
}

// A subreddit's removal reasons on the moderator screen, reached through the subscriptions and
// the listing's "Moderation.", and a new reason made from "Add.".
TEST_F(Driven, TheRemovalReasonsOfAModeratedSubreddit) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"activate", "olvo4reddit"});
  act({"wait", "Load More."});
  act({"press", "Moderation."});
  act({"wait", "Categories.", "focused"});
  act({"wait", "Why was my post removed?"});
  // "Removal Reasons" is the row above the last one.
  act({"keys", "End", "Up"});
  EXPECT_THAT(act({"wait", "Removal Reasons", "role:table"}),
              HasSubstr("table \"Removal Reasons\""));
  act({"wait", "Off topic"});
  std::string tree = dump();
  for (const char* row : {"Spam", "Off topic", "Add."})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row << tree;

  act({"activate", "Add."});
  act({"wait", "Title", "editable"});
  act({"settext", "Title", "Duplicate"});
  act({"settext", "MEssage", "Already posted."});
  act({"press", "Save."});
  act({"wait", "Duplicate"});
  tree = dump();
  EXPECT_THAT(tree, HasSubstr("table cell \"Duplicate\"")) << tree;
  const auto made = server->requests_to("POST", "api/v1/olvo4reddit/removal_reasons");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].form_value("message"), "Already posted.");
}

}  // namespace

namespace {

// A moderator's revisions of a wiki page, reached through the subscriptions, the listing's
// "Wiki.", the page list and the context-menu key on the page's row.
TEST_F(Driven, AModeratorsWikiPageRevisions) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"activate", "olvo4reddit"});
  act({"wait", "Load More."});
  act({"press", "Wiki."});
  act({"wait", "index", "focused"});
  act({"press", "Page list."});
  act({"wait", "Pages.", "focused"});
  act({"keys", "Down", "Down"});
  EXPECT_TRUE(harness::wait_until(
      [&] { return act({"focused"}).find("table cell \"faq\"") != std::string::npos; }, 10000));
  act({"keys", "Menu"});
  act({"do", "menu item", "Revisions.", "click"});
  EXPECT_THAT(act({"wait", "Revisions.", "focused"}), HasSubstr("table \"Revisions.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Revisions.\"")) << tree;
  EXPECT_THAT(tree, testing::ContainsRegex("table cell \"fix Created on [^\"]* by friendly_fern\""))
      << tree;
  EXPECT_THAT(tree, testing::ContainsRegex("table cell \"Original. Created on [^\"]* by "
                                           "quiet_heron\""))
      << tree;
  EXPECT_THAT(tree, testing::ContainsRegex("table cell \"tidy Created on [^\"]* by Deleted.\""))
      << tree;
  EXPECT_THAT(tree, HasSubstr("table cell \"Back.\"")) << tree;
  EXPECT_TRUE(server->requests_to("POST", "r/olvo4reddit/wiki/settings/faq").empty());
}

}  // namespace

namespace {

// The user flair dialog for the signed-in user's own post, reached from "Front Page." through
// "Post Information." and its "Assign user flair.".
TEST_F(Driven, TheUserFlairDialogFromTheUsersOwnPost) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    w.add_post({{"subreddit", "screenreaders"},
                {"author", w.user()},
                {"title", "My notes on braille tables"},
                {"created_utc", 1700000600}});
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"Front Page.", "Logout."}));
  act({"activate", "Front Page."});
  act({"wait", "Load More."});
  act({"activate", "--containing", "My notes on braille tables"});
  act({"wait", "Post Information.", "focusable"});
  act({"activate", "--containing", "Author: "});
  act({"wait", "Assign user flair.", "role:menu item"});
  act({"do", "menu item", "Assign user flair.", "click"});
  // r/screenreaders keeps its user flairs from a user who does not moderate it: that is told
  // first, and the dialog comes all the same.
  act({"wait", "OK", "role:push button"});
  act({"press", "OK"});
  // Without a window manager the dialog is not made the active window: its focus is not asked.
  EXPECT_THAT(act({"wait", "Subreddits.", "role:table"}), HasSubstr("table \"Subreddits.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, HasSubstr("table \"Flairs.\"")) << tree;
  for (const char* row : {"olvo4reddit", "screenreaders"})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_THAT(tree, HasSubstr("push button \"Assign.\"")) << tree;
  act({"press", "Cancel."});
  EXPECT_TRUE(harness::wait_until(
      [&] { return dump().find("\"Flairs.\"") == std::string::npos; }, 10000));
  EXPECT_TRUE(server->requests_to("POST", "r/screenreaders/api/selectflair").empty());
}

// A modmail conversation, reached through the subscriptions, the listing's "Moderation." and
// the conversation's row, and left by "Close.".
TEST_F(Driven, AModmailConversationFromTheModeratorScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"activate", "olvo4reddit"});
  act({"wait", "Load More."});
  act({"press", "Moderation."});
  act({"wait", "Categories.", "focused"});
  act({"activate", "Why was my post removed?"});
  EXPECT_THAT(act({"wait", "Conversation.", "focused"}), HasSubstr("text \"Conversation.\""));
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Conversation.\" [^\n]*text='Why was my post "
                                           "removed\\?\\\\nspam_bot_42:"))
      << tree;
  for (const char* button : {"Reply.", "Archive.", "Close."})
    EXPECT_THAT(tree, HasSubstr("push button \"" + std::string(button) + "\"")) << button;
  EXPECT_EQ(server->requests_to("POST", "api/mod/conversations/read").size(), 1u);
  // The moderator screen's own "Close." is still there, hidden underneath.
  act({"press", "--last", "Close."});
  EXPECT_THAT(act({"wait", "Items.", "focused"}), HasSubstr("table \"Items.\""));
  EXPECT_THAT(dump(), Not(HasSubstr("text \"Conversation.\"")));
}

// The rule editor of a moderated subreddit, reached through the subscriptions, the listing's
// "Moderation.", the category "Rules" and its "Add." row, and left by "Cancel.".
TEST_F(Driven, TheRuleEditorFromTheModeratorScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  server->with_world([](standin::World& w) {
    w.subscribe("olvo4reddit", true);
    return 0;
  });
  ASSERT_TRUE(sign_in_with_home({"My Subscriptions.", "Logout."}));
  act({"activate", "My Subscriptions."});
  act({"wait", "Subreddits.", "focused"});
  act({"activate", "olvo4reddit"});
  act({"wait", "Load More."});
  act({"press", "Moderation."});
  act({"wait", "Categories.", "focused"});
  act({"wait", "Why was my post removed?"});
  // "Rules" is the sixth category from the end; each row passed over is shown on the way.
  act({"keys", "End", "Up", "Up", "Up", "Up", "Up"});
  EXPECT_THAT(act({"wait", "Be kind"}), HasSubstr("table cell \"Be kind\""));
  act({"activate", "Add."});
  EXPECT_THAT(act({"wait", "Short Name.", "editable"}), HasSubstr("\"Short Name.\""));
  act({"wait", "Cancel.", "showing", "role:push button"});
  expect_on_screen("the rule editor");
  const std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"Short Name.\" [^\n]*editable")) << tree;
  EXPECT_THAT(tree, HasSubstr("\"Rule Description.\""));
  EXPECT_THAT(tree, HasSubstr("table \"rule Type.\""));
  EXPECT_THAT(tree, HasSubstr("table cell \"all\""));
  EXPECT_THAT(tree, HasSubstr("table cell \"comment\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Create.\""));
  act({"press", "Cancel."});
  EXPECT_TRUE(harness::wait_until([&] {
    return dump().find("\"Short Name.\"") == std::string::npos;
  })) << "the editor is gone";
  EXPECT_THAT(dump(), HasSubstr("table \"Rules\""));
  EXPECT_TRUE(server->requests_to("POST", "api/add_subreddit_rule").empty());
}

}  // namespace

// The program itself, started on a prepared working folder against the stand-in, and driven over
// the accessibility bus as a screen reader user drives it: the fixtures and the walks to the
// screens that every end-to-end test takes.
#pragma once

#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounts/accounts_fixture.h"
#include "olvo_paths.h"

extern char** environ;

// The real program, signed in automatically as "bob" on a prepared working folder.
class EndToEnd : public AccountsTest {
 protected:
  const std::vector<std::string> homelist = {"Front Page.", "Inbox.", "My history.", "Logout."};

  void SetUp() override {
    AccountsTest::SetUp();
    // A working folder as the run command makes it, with a portable data folder inside.
    work_ = root_ / "work";
    std::filesystem::create_directories(work_ / "accounts");
    for (const char* name : {"table.json", "prefs.json"})
      std::filesystem::copy_file(std::filesystem::path(OLVO_SOURCE_DIR) / "data" / name,
                                 work_ / name);
    g.path = (work_ / "accounts").string();
    write_ready_account("bob", homelist);
    accounts::write_autologin(work_ / "accounts", "bob");
    const nlohmann::json config = {{"reddit_web_root", server->web_root()},
                                   {"reddit_api_root", server->api_root()},
                                   {"client_id", standin::Server::kClientId},
                                   {"client_secret", standin::Server::kClientSecret},
                                   {"redirect_uri", standin::Server::kRedirectUri}};
    std::ofstream(config_file()) << config.dump();
    set_env("OLVO_CONFIG", config_file().string());
  }

  void TearDown() override {
    if (pid_ > 0) end_with(SIGKILL, 5000);
    AccountsTest::TearDown();
  }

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

  std::filesystem::path config_file() const { return work_ / "olvo.json"; }
  // Sets `key` in the program's configuration file, for its next start.
  void configure(const std::string& key, const nlohmann::json& value) {
    nlohmann::json config;
    std::ifstream(config_file()) >> config;
    config[key] = value;
    std::ofstream(config_file()) << config.dump();
  }

  std::filesystem::path account_file(const std::string& name = "bob") const {
    return accounts::account_file(g.path, name);
  }
  // The settings that the account file of `name` holds now.
  Settings saved_settings(const std::string& name) const {
    Settings saved;
    accounts::restore_record(accounts::read_account_file(account_file(name)), saved);
    return saved;
  }

  // Starts the program under a name of its own on the accessibility bus, which other tests
  // share; false when it cannot start.
  bool spawn() {
    const std::filesystem::path program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../src/olvo")
            .lexically_normal();
    name_ = "olvo-e2e-" + std::to_string(getpid()) + "-" + std::to_string(runs_++);
    std::filesystem::create_symlink(program, work_ / name_);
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

  // One action over the bus; its output names the object it acted on.
  std::string act(const std::vector<std::string>& command) {
    harness::RunResult r = harness::a11y_act(name_, command);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(command) << ": " << r.output
                           << "\n--- program output ---\n"
                           << output();
    return r.output;
  }

  // Waits up to ten seconds for the focused object's line to hold `part`.
  bool wait_focus_on(const std::string& part) {
    return harness::wait_until([&] { return act({"focused"}).find(part) != std::string::npos; },
                               10000);
  }
  // Waits up to ten seconds for the tree to hold `part` no more.
  bool wait_gone(const std::string& part) {
    return harness::wait_until([&] { return dump().find(part) == std::string::npos; }, 10000);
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

  // What the program wrote to its standard output and error.
  std::string output() const {
    std::ifstream log(root_ / "olvo.log");
    return std::string((std::istreambuf_iterator<char>(log)), {});
  }

  std::filesystem::path work_;
  std::string name_;
  pid_t pid_ = 0;
  int runs_ = 0;
};

// The program on its account screen with the account "alice", driven by rows, buttons and keys.
class Driven : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    std::filesystem::remove_all(work_ / "accounts");
    std::filesystem::create_directories(work_ / "accounts");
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

  // Starts the program and signs in as "alice" from the account screen, as its list comes up
  // focused: "Home." has the focus after.
  bool sign_in() {
    if (!spawn()) return false;
    act({"wait", "Accounts.", "focused"});
    act({"activate", "alice"});
    act({"wait", "Home.", "focused"});
    return true;
  }

  // Makes the signed-in user a subscriber of `subreddit`.
  void subscribe(const std::string& subreddit) {
    server->with_world([&](standin::World& w) {
      w.subscribe(subreddit, true);
      return 0;
    });
  }

  // The front page from the home list, its posts loaded.
  void open_front_page() {
    act({"activate", "Front Page."});
    act({"wait", "Load More."});
  }

  // The post whose row holds `title`, from the listing shown; the wait's output.
  std::string open_post(const std::string& title) {
    act({"activate", "--containing", title});
    return act({"wait", "Post Information.", "focusable"});
  }

  // From the front page, the comment tree of the post `title` focused, its first comment
  // `first_comment` selected.
  void open_comment_tree(const std::string& title, const std::string& first_comment) {
    open_front_page();
    act({"activate", "--containing", title});
    act({"wait", first_comment, "selected"});
    // The post's text has the focus; the tree comes next.
    act({"keys", "Tab"});
    EXPECT_TRUE(wait_focus_on("tree table \"Comments.\""));
  }

  // "My Subscriptions." from the home list, its list focused.
  void open_subscriptions() {
    act({"activate", "My Subscriptions."});
    act({"wait", "Subreddits.", "focused"});
  }

  // The listing of `subreddit`, reached through the subscriptions.
  void open_listing(const std::string& subreddit) {
    open_subscriptions();
    act({"activate", subreddit});
    act({"wait", "Load More."});
  }

  // The moderator screen of `subreddit`, from its listing's "Moderation."; the wait's output.
  std::string open_moderator_screen(const std::string& subreddit) {
    open_listing(subreddit);
    act({"press", "Moderation."});
    return act({"wait", "Categories.", "focused"});
  }

  // The wiki's index page of `subreddit`, from its listing's "Wiki."; the wait's output.
  std::string open_wiki(const std::string& subreddit) {
    open_listing(subreddit);
    act({"press", "Wiki."});
    return act({"wait", "index", "focused"});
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
};

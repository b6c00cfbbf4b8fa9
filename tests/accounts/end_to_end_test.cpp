// The program itself, started on a prepared data folder with automatic log-in, reaches the home
// screen, and the screen reader finds the account's home list there.
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "accounts_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

fs::path program() {
  return (fs::read_symlink("/proc/self/exe").parent_path() / "../src/olvo").lexically_normal();
}

using EndToEnd = AccountsTest;

TEST_F(EndToEnd, AutomaticLogInReachesTheHomeScreen) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  // A working folder as the run command makes it, with a portable data folder inside.
  const fs::path work = root_ / "work";
  fs::create_directories(work / "accounts");
  for (const char* name : {"table.json", "prefs.json"})
    fs::copy_file(fs::path(OLVO_SOURCE_DIR) / "data" / name, work / name);
  g.path = (work / "accounts").string();
  const std::vector<std::string> homelist = {"Front Page.", "Inbox.", "My history.", "Logout."};
  write_account("bob", [&](G& s) {
    s.known_help = true;
    s.log_asked = true;
    s.greeting = false;
    s.homelist = homelist;
  });
  accounts::write_autologin(work / "accounts", "bob");
  const nlohmann::json config = {{"reddit_web_root", server->web_root()},
                                 {"reddit_api_root", server->api_root()},
                                 {"client_id", standin::Server::kClientId},
                                 {"client_secret", standin::Server::kClientSecret},
                                 {"redirect_uri", standin::Server::kRedirectUri}};
  std::ofstream(work / "olvo.json") << config.dump();

  // A name of its own on the accessibility bus, which other tests share.
  const std::string name = "olvo-e2e-" + std::to_string(getpid());
  fs::create_symlink(program(), work / name);
  set_env("OLVO_CONFIG", (work / "olvo.json").string());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, (root_ / "olvo.log").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string path = (work / name).string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  std::string dump;
  const bool home = harness::wait_until(
      [&] {
        dump = harness::run_pumping(
                   {"/usr/bin/python3",
                    std::string(OLVO_SOURCE_DIR) + "/tests/harness/a11y_tree.py", name},
                   20000)
                   .output;
        return dump.find("\"Home.\"") != std::string::npos &&
               dump.find("\"Logout.\"") != std::string::npos;
      },
      30000);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);

  std::ifstream log(root_ / "olvo.log");
  const std::string output((std::istreambuf_iterator<char>(log)), {});
  ASSERT_TRUE(home) << dump << "\n--- program output ---\n" << output;
  EXPECT_THAT(dump, HasSubstr("table \"Home.\""));
  for (const auto& entry : homelist) EXPECT_THAT(dump, HasSubstr("\"" + entry + "\"")) << entry;
  EXPECT_THAT(dump, HasSubstr("table \"Stream.\""));
  EXPECT_FALSE(server->requests_to("GET", "api/v1/me/prefs").empty());
}

}  // namespace

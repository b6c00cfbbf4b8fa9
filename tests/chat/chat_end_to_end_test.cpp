// The real program, signed in automatically against the stand-in Reddit with the stand-in chat
// service as its chat_url, reaching the chat through OLVO_CHAT_ENTRY over the accessibility bus.
#include <gmock/gmock.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "accounts/accounts_fixture.h"
#include "olvo_paths.h"
#include "standin/chat/chat_peer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

class ChatEndToEnd : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    work_ = root_ / "work";
    fs::create_directories(work_ / "accounts");
    for (const char* name : {"table.json", "prefs.json"})
      fs::copy_file(fs::path(OLVO_SOURCE_DIR) / "data" / name, work_ / name);
    g.path = (work_ / "accounts").string();
    write_account("bob", [](Settings& s) {
      s.known_help = true;
      s.log_asked = true;
      s.greeting = false;
      s.homelist = {"Front Page.", "Logout."};
    });
    accounts::write_autologin(work_ / "accounts", "bob");
    const nlohmann::json config = {{"reddit_web_root", server->web_root()},
                                   {"reddit_api_root", server->api_root()},
                                   {"client_id", standin::Server::kClientId},
                                   {"client_secret", standin::Server::kClientSecret},
                                   {"redirect_uri", standin::Server::kRedirectUri},
                                   {"chat_url", peer.chat_url()}};
    std::ofstream(work_ / "olvo.json") << config.dump();
    set_env("OLVO_CONFIG", (work_ / "olvo.json").string());
    set_env("OLVO_CHAT_ENTRY", "1");
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    AccountsTest::TearDown();
  }

  bool spawn() {
    const fs::path program =
        (fs::read_symlink("/proc/self/exe").parent_path() / "../src/olvo").lexically_normal();
    name_ = "olvo-chat-e2e-" + std::to_string(getpid());
    fs::create_symlink(program, work_ / name_);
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

  std::string dump() {
    return harness::run_pumping(
               {"/usr/bin/python3", std::string(OLVO_SOURCE_DIR) + "/tests/harness/a11y_tree.py",
                name_},
               20000)
        .output;
  }

  std::string act(const std::vector<std::string>& command) {
    harness::RunResult r = harness::a11y_act(name_, command);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(command) << ": " << r.output
                           << "\n--- program output ---\n"
                           << output();
    return r.output;
  }

  std::string output() const {
    std::ifstream log(root_ / "olvo.log");
    return std::string((std::istreambuf_iterator<char>(log)), {});
  }

  // Ends the program as the desktop does; true when it ended.
  bool end() {
    kill(pid_, SIGTERM);
    int status = 0;
    const bool ended =
        harness::wait_until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 10000);
    if (ended) pid_ = 0;
    return ended;
  }

  standin::ChatPeer peer;
  fs::path work_;
  std::string name_;
  pid_t pid_ = 0;
};

TEST_F(ChatEndToEnd, TheChatLogInAfterLogInAndSigningIn) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  ASSERT_TRUE(spawn());
  const std::string user_field = "Please enter your username.";
  const std::string password_field = "Please enter your password to log in to Reddit Chat.";
  EXPECT_THAT(act({"wait", user_field, "focused"}), HasSubstr(user_field));
  std::string tree = dump();
  EXPECT_THAT(tree, testing::ContainsRegex("text \"" + user_field + "\" [^\n]*text='bo:b'"))
      << tree;
  EXPECT_THAT(tree, HasSubstr("\"" + password_field + "\"")) << tree;
  EXPECT_THAT(tree, HasSubstr("push button \"Login.\""));
  EXPECT_THAT(tree, HasSubstr("push button \"Close.\""));

  act({"settext", user_field, "olvo_tester"});
  act({"focus", password_field});
  act({"keys", "d", "e", "m", "o"});
  act({"press", "Login."});
  EXPECT_THAT(act({"wait", "Channels.", "role:table"}), HasSubstr("table \"Channels.\""));
  EXPECT_TRUE(harness::wait_until([&] { return peer.open_streams() == 1; }, 10000));
  tree = dump();
  // The Reddit account here is "bo:b", so the chat's own olvo_tester counts among the people.
  for (const char* row :
       {"Conversation with bob, dee and 1 other", "Screen reader tips",
        "Conversation with olvo_tester and ann", "Conversation with olvo_tester, ann and 1 other",
        "Olvo testers"})
    EXPECT_THAT(tree, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  EXPECT_EQ(peer.requests_to("sign_in").at(0).form_value("password"), "demo");
  EXPECT_THAT(dump(), Not(HasSubstr("push button \"Login.\"")));
  peer.send_as("ann", "direct-ann", "a message never printed");
  peer.type("ann", "direct-ann");
  const std::string token = peer.requests_to("events").at(0).header("authorization").substr(7);

  ASSERT_TRUE(end()) << output();
  const std::string out = output();
  EXPECT_THAT(out, Not(HasSubstr("demo")));
  EXPECT_THAT(out, Not(HasSubstr(token)));
  EXPECT_THAT(out, Not(HasSubstr("never printed")));
}

}  // namespace

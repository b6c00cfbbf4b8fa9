// The real program, signed in automatically against the stand-in Reddit with the stand-in chat
// service as its chat_url, reaching the chat through OLVO_CHAT_ENTRY over the accessibility bus.
#include "harness/driven.h"
#include "standin/chat/chat_peer.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Runs the chat log-in in the spawned program and judges it from outside: by its accessibility
// tree, by the requests the peer recorded and by what the program printed. The peer is a member,
// so it exists before SetUp asks for its address. SetUp writes the account, the chat address and
// the environment variable first, and the test calls spawn() after that, because the new process
// can only take its environment from what is set by then.
class ChatEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    write_ready_account("bob", {"Front Page.", "Logout."});
    configure("chat_url", peer.chat_url());
    set_env("OLVO_CHAT_ENTRY", "1");
  }

  standin::ChatPeer peer;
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
  // The stream is opened on the program's own thread of control, so its count is polled for up to
  // 10 seconds.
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
  // The message and the typing event give the program private text to handle while it runs, which
  // the search of its output below then looks for.
  peer.send_as("ann", "direct-ann", "a message never printed");
  peer.type("ann", "direct-ann");
  // Seven characters, the length of "Bearer ", are cut off so that the bare token is searched for.
  const std::string token = peer.requests_to("events").at(0).header("authorization").substr(7);

  // The output is read after the program has ended, so that lines written during its shutdown are
  // searched too.
  ASSERT_TRUE(end_with(SIGTERM, 10000).has_value()) << output();
  const std::string out = output();
  EXPECT_THAT(out, Not(HasSubstr("demo")));
  EXPECT_THAT(out, Not(HasSubstr(token)));
  EXPECT_THAT(out, Not(HasSubstr("never printed")));
}

}  // namespace

// The chat client against the stand-in chat service: sign-in, the event stream with its
// reconnection, and the operations with their failures.
#include "chat/logic/chat_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "errors/logic/redact.h"
#include "reddit/error.h"
#include "standin/chat/chat_peer.h"

namespace {

using chat::ChatClient;
using chat::Event;
using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::chrono_literals;

// What the handlers saw, with a wait for more.
class Seen {
 public:
  // The lock is let go before the notification, so a woken waiter does not run straight into a
  // mutex that is still held.
  void add(std::string what) {
    {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(what));
    }
    cv_.notify_all();
  }
  // Checks what is already there before it sleeps, so an item added before the call counts, and
  // returns false if the timeout passes first. The condition runs with the mutex held and gets the
  // items as its argument: calling items() or count() from inside it would lock the same mutex
  // twice.
  bool wait_for(const std::function<bool(const std::vector<std::string>&)>& done,
                std::chrono::milliseconds timeout = 5s) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, timeout, [&] { return done(items_); });
  }
  // Returns a copy, so the caller can read it while the client's thread goes on adding items.
  std::vector<std::string> items() const {
    std::lock_guard lock(mutex_);
    return items_;
  }
  // Counts whole items that are equal to the text; one that merely contains it does not count.
  std::size_t count(const std::string& what) const {
    std::lock_guard lock(mutex_);
    return std::count(items_.begin(), items_.end(), what);
  }

 private:
  // Mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::string> items_;
};

// Polls a condition of the peer (its requests) until it holds.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s) {
  // The condition is tried before the clock is looked at, so one that already holds passes at
  // once, and it is tried once more after the last pause before the wait is given up.
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// The peer and the record of events belong to the fixture, while a client belongs to the test's
// body. The client is therefore destroyed first, and the handlers, which hold a pointer to the
// fixture, do not outlive what they write to.
class ChatClientTest : public testing::Test {
 protected:
  chat::ClientOptions options() const {
    chat::ClientOptions o;
    o.chat_url = peer.chat_url();
    o.user_agent = "test:olvo:1.0";
    // Short pauses keep the reconnection tests quick: doubling from 50 ms, the third pause already
    // reaches the 200 ms limit.
    o.first_retry = 50ms;
    o.max_retry = 200ms;
    return o;
  }

  std::unique_ptr<ChatClient> sign_in(const std::string& user = "olvo_tester",
                                      const std::string& password = "demo") {
    // The constructor does the signing in and throws when it fails, so a client returned from here
    // already has its token.
    return std::make_unique<ChatClient>(options(), user, password);
  }

  // A signed-in client whose events go to `seen`, its stream running.
  std::unique_ptr<ChatClient> connected() {
    auto client = sign_in();
    chat::Handlers h;
    h.ready = [this] { seen.add("ready"); };
    h.reconnected = [this] { seen.add("reconnected"); };
    h.signed_out = [this] { seen.add("signed out"); };
    // Makes a handler that turns an event into one line, so that tests can compare plain strings.
    // A text from ann in direct-ann becomes "message direct-ann ann: hi", an event without a user
    // has "(none)" in that place, and an empty text or emoji key adds nothing.
    auto note = [this](const char* kind) {
      return [this, kind](const Event& e) {
        seen.add(std::string(kind) + " " + e.channel_url + " " + e.user.value_or("(none)") +
                 (e.text.empty() ? "" : ": " + e.text) +
                 (e.emoji_key.empty() ? "" : " emoji " + e.emoji_key));
      };
    };
    h.message = note("message");
    h.invitation = note("invitation");
    h.user_joined = note("joined");
    h.user_left = note("left");
    h.user_typing = note("typing");
    // Handlers are set before the thread starts, otherwise the first ready could arrive with
    // nobody to note it.
    client->set_handlers(h);
    // The thread's function takes the plain pointer because the local unique_ptr is gone once this
    // function returns, while the client it owns stays at the same address.
    ChatClient* raw = client.get();
    client->start([raw] { raw->run_events(); });
    return client;
  }

  standin::ChatPeer peer;
  Seen seen;
};

TEST_F(ChatClientTest, SignInSendsTheFormAndKeepsTheTokenOutOfReports) {
  auto client = sign_in();
  const auto r = peer.requests_to("sign_in");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].method, "POST");
  EXPECT_EQ(r[0].form_value("username"), "olvo_tester");
  EXPECT_EQ(r[0].form_value("password"), "demo");

  // The client is not asked for its token; an operation is made so that it can be read from the
  // request's header.
  client->list_channels();
  const auto op = peer.requests_to("ops/list_channels");
  ASSERT_EQ(op.size(), 1u);
  const std::string auth = op[0].header("authorization");
  ASSERT_THAT(auth, testing::StartsWith("Bearer chat-"));
  const std::string token = auth.substr(7);
  // The text passed in has no "Bearer " before the token, so the removal cannot depend on that
  // word.
  EXPECT_EQ(services::redact("the token " + token), "the token [removed]");
}

TEST_F(ChatClientTest, SignInFailuresSayWhatWentWrong) {
  // A wrong password, an unknown user and empty fields all give the same type of error.
  EXPECT_THROW(sign_in("olvo_tester", "wrong"), chat::WrongCredentials);
  EXPECT_THROW(sign_in("nobody", "demo"), chat::WrongCredentials);
  EXPECT_THROW(sign_in("", ""), chat::WrongCredentials);
  // The password tried is the word "wrong" itself, so finding that word in the error's text would
  // mean the password had been repeated there. That an error is thrown at all is checked above.
  try {
    sign_in("olvo_tester", "wrong");
  } catch (const chat::WrongCredentials& e) {
    EXPECT_THAT(e.what(), testing::Not(HasSubstr("wrong")));
  }

  // Any other refusal is an error of its status's kind, never taken for wrong credentials.
  peer.fail("sign_in", {503, "busy", "Try later.", 1});
  try {
    sign_in();
    FAIL() << "signed in";
  } catch (const reddit::ApiError& e) {
    EXPECT_EQ(e.kind(), reddit::ErrorKind::ServerError);
    EXPECT_EQ(e.message(), "Try later.");
  }
  // The status alone does not make it a wrong password: this 401 has the code "expired" and is
  // expected as an ApiError.
  peer.fail("sign_in", {401, "expired", "Not now.", 1});
  EXPECT_THROW(sign_in(), reddit::ApiError);
}

TEST_F(ChatClientTest, ANoReplyOrAnUnsafeAddressIsRefused) {
  auto o = options();
  o.chat_url = "http://127.0.0.1:1";  // nothing listens there
  try {
    ChatClient c(o, "olvo_tester", "demo");
    FAIL() << "signed in";
  } catch (const reddit::ApiError& e) {
    EXPECT_EQ(e.kind(), reddit::ErrorKind::RequestException);
  }
  // An address that is not acceptable gives ClientException, which tells it apart from the
  // RequestException of an acceptable address where nothing answers. An empty address belongs to
  // the first kind.
  for (const char* url : {"", "http://chat.example.com", "ftp://127.0.0.1/chat"}) {
    o.chat_url = url;
    try {
      ChatClient c(o, "olvo_tester", "demo");
      FAIL() << url;
    } catch (const reddit::ApiError& e) {
      EXPECT_EQ(e.kind(), reddit::ErrorKind::ClientException) << url;
    }
  }
}

TEST(ChatUrl, OnlyHttpsOrLoopbackHttpCarriesAPassword) {
  const std::pair<const char*, bool> cases[] = {
      {"https://chat.example.com", true},
      {"HTTPS://chat.example.com/base", true},
      {"http://127.0.0.1:8080", true},
      {"http://127.3.4.5/chat", true},
      {"http://localhost:99", true},
      {"http://[::1]:5000", true},
      {"http://chat.example.com", false},
      {"http://127.0.0.1.evil.com", false},
      {"http://localhost.evil.com", false},
      {"http://128.0.0.1", false},
      {"http://[::1].evil.com", false},
      {"https://", false},
      {"ws://127.0.0.1", false},
      {"http://127.0.0.256", false},
      // User information makes the part before "@" look like the host: refused whatever it
      // names, so that the password never goes in the clear to another host.
      {"http://localhost:80@remote.example/", false},
      {"http://127.0.0.1@evil.example/", false},
      {"http://[::1]@evil.example/", false},
      {"http://user:pw@127.0.0.1/", false},
      {"https://user@chat.example.com/", false},
      {"http://127.0.0.1.evil.example/", false},
      {"HTTP://LOCALHOST/", true},
      {"https://chat.example.com:8443/olvo", true},
      {"http://[::1]/", true},
      {"http://[::2]/", false},
      {"not a url", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(chat::acceptable_chat_url(url), ok) << url;
}

TEST_F(ChatClientTest, TheStreamDeliversEventsAndReportsReadyOnce) {
  auto client = connected();
  // Ready shows that the stream is open; events sent before that could reach no one.
  ASSERT_TRUE(seen.wait_for([](auto& s) { return !s.empty(); }));
  EXPECT_EQ(seen.items()[0], "ready");
  const auto events = peer.requests_to("events");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].method, "GET");
  EXPECT_THAT(events[0].header("authorization"), testing::StartsWith("Bearer chat-"));

  peer.send_as("ann", "direct-ann", "hi");
  peer.send_as(std::nullopt, "direct-ann", "ann left a note");
  peer.emoji_as("ann", "direct-ann", "snoo_joy");
  peer.join("dee", "olvo-testers");
  peer.leave("dee", "olvo-testers");
  peer.type("ann", "direct-ann");
  peer.invite("bob", "olvo_tester", "olvo-testers");
  // Eight items: the ready and the seven events sent above.
  ASSERT_TRUE(seen.wait_for([](auto& s) { return s.size() >= 8; })) << seen.items().size();
  // The order is checked as well, so events have to be handed on in the order they were sent. The
  // invitation names no user, although bob sent it.
  EXPECT_THAT(seen.items(), ElementsAre("ready", "message direct-ann ann: hi",
                                        "message direct-ann (none): ann left a note",
                                        "message direct-ann ann emoji snoo_joy",
                                        "joined olvo-testers dee", "left olvo-testers dee",
                                        "typing direct-ann ann", "invitation olvo-testers (none)"));

  // A cut stream is opened again; its new ready line is not reported a second time.
  peer.cut_streams();
  // The message waits for the second request, as it would be lost while no stream is open.
  ASSERT_TRUE(eventually([&] { return peer.requests_to("events").size() == 2; }));
  peer.send_as("ann", "direct-ann", "still there?");
  // Looks at the last item and not at the number of items, because the new connection adds
  // "reconnected" to the record as well.
  ASSERT_TRUE(
      seen.wait_for([](auto& s) { return s.back() == "message direct-ann ann: still there?"; }));
  EXPECT_EQ(seen.count("ready"), 1u);

  // Stopping ends the stream at once and waits for the thread; the peer sees it gone at its
  // next keep-alive line.
  peer.set_keep_alive(50ms);
  // The time limit shows that stop() breaks off a stream that is waiting for data and does not sit
  // until something arrives.
  const auto before = std::chrono::steady_clock::now();
  client->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 2500ms);
  EXPECT_TRUE(eventually([&] { return peer.open_streams() == 0; }));
}

TEST_F(ChatClientTest, ASilentStreamIsOpenedAgain) {
  // The peer stays quiet for 10 s while the client puts up with 300 ms of silence. The wait below
  // ends after 6 s, before a keep-alive line is due, so a second request within it comes from the
  // silence.
  peer.set_keep_alive(10s);
  auto o = options();
  o.silence = 300ms;
  ChatClient client(o, "olvo_tester", "demo");
  // No handlers are set here, so the loop has to run without them. The client is a local that the
  // thread refers to, and it must stay in place until the thread has ended.
  client.start([&client] { client.run_events(); });
  EXPECT_TRUE(eventually([&] { return peer.requests_to("events").size() >= 2; }, 6s));
}

TEST_F(ChatClientTest, ARefusedStreamIsTriedAgainWithLongerPauses) {
  // The last number is how many requests are refused: three get the 500 and the fourth is
  // accepted, which makes the four requests counted below.
  peer.fail("events", {500, "down", "Down.", 3});
  auto client = connected();
  ASSERT_TRUE(seen.wait_for([](auto& s) { return !s.empty(); }, 5s));
  const auto events = peer.requests_to("events");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(seen.items(), std::vector<std::string>{"ready"});
  // 50 ms, then 100, then 200 (the longest): each pause at least as long as it should be.
  const std::chrono::milliseconds least[] = {50ms, 100ms, 200ms};
  std::vector<std::chrono::steady_clock::duration> gaps;
  for (std::size_t i = 1; i < events.size(); ++i) {
    gaps.push_back(events[i].at - events[i - 1].at);
    // Just the lower bound is checked, since a busy machine can lengthen a pause but not shorten
    // it. For i = 1 the gap between the first two requests is compared with least[0], 50 ms.
    EXPECT_GE(gaps.back(), least[i - 1]) << "pause " << i;
  }
}

// A token the service no longer accepts ends the connection: one refused stream, no retry, and
// the handler told.
TEST_F(ChatClientTest, AStreamRefusedWithUnauthorizedEndsTheConnection) {
  auto client = connected();
  ASSERT_TRUE(seen.wait_for([](auto& s) { return !s.empty(); }));
  // Clears away the request of the accepted stream, so that the count at the end holds only
  // attempts made after the tokens were revoked.
  peer.clear_requests();
  peer.revoke_tokens();
  // The loop returns by itself; stop() then only joins the thread.
  ASSERT_TRUE(seen.wait_for([](auto& s) {
    return std::count(s.begin(), s.end(), "signed out") == 1;
  }));
  // The thread is joined before the requests are counted, so a late retry cannot slip in after the
  // check.
  client->stop();
  EXPECT_EQ(peer.requests_to("events").size(), 1u) << "no attempt after the refusal";
  EXPECT_EQ(seen.count("ready"), 1u);
}

// After a cut stream, the next accepted connection is reported as a reconnection, not as a
// second ready.
TEST_F(ChatClientTest, ANewConnectionAfterACutIsReportedAsReconnected) {
  auto client = connected();
  ASSERT_TRUE(seen.wait_for([](auto& s) { return !s.empty(); }));
  peer.cut_streams();
  // The handler runs on the client's thread some time after the cut, so the test waits for its
  // line before it counts the readies.
  ASSERT_TRUE(seen.wait_for([](auto& s) {
    return std::count(s.begin(), s.end(), "reconnected") == 1;
  }));
  EXPECT_EQ(seen.count("ready"), 1u);
}

TEST_F(ChatClientTest, AWithheldReadyIsNeverReported) {
  peer.hold_ready(true);
  auto client = connected();
  ASSERT_TRUE(eventually([&] { return peer.open_streams() == 1; }));
  // The message serves as a marker: once it has been noted, a ready reported on opening the stream
  // would stand before it in the list. It also shows that events are delivered without waiting for
  // ready.
  peer.send_as("ann", "direct-ann", "hi");
  ASSERT_TRUE(seen.wait_for([](auto& s) { return !s.empty(); }));
  EXPECT_EQ(seen.items(), std::vector<std::string>{"message direct-ann ann: hi"});
}

// Each operation: its path, its arguments and what it answers.
TEST_F(ChatClientTest, OperationsSendTheirArgumentsAndReadTheirResults) {
  // The event loop is not started in this test: operations need the sign-in but no open stream.
  auto client = sign_in();
  const auto invitations = client->list_invitations();
  ASSERT_EQ(invitations.size(), 2u);
  EXPECT_EQ(invitations[0].channel_url, "invite-bob-dee");
  EXPECT_TRUE(invitations[0].invited());
  EXPECT_EQ(invitations[0].inviter, "bob");
  ASSERT_TRUE(invitations[0].last_message);
  EXPECT_EQ(invitations[0].last_message->sender, "bob");
  // The second invitation has no last message, which must come out as an empty optional and not as
  // a message without text.
  EXPECT_FALSE(invitations[1].last_message);
  EXPECT_EQ(invitations[1].name, "Screen reader tips");
  const auto channels = client->list_channels();
  ASSERT_EQ(channels.size(), 3u);
  EXPECT_THAT(channels[1].members, ElementsAre("olvo_tester", "ann", "bob"));

  const auto history = client->get_messages("group-ann-bob");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].sender, "bob");  // newest first
  // A message from the service itself has no sender, which is different from an empty name.
  EXPECT_EQ(history[1].sender, std::nullopt);

  const auto group = client->create_group_channel({"ann", "bob", "cy"}, "g");
  EXPECT_EQ(group.name, "g");
  // The whole body is compared, so an extra or renamed field fails as well. The signed-in user is
  // not among the names sent, yet appears in the members of the direct channel made below.
  EXPECT_EQ(peer.requests_to("ops/create_group_channel").back().json,
            (nlohmann::json{{"user_names", {"ann", "bob", "cy"}}, {"name", "g"}}));
  const auto direct = client->create_direct_channel("dee");
  EXPECT_THAT(direct.members, ElementsAre("olvo_tester", "dee"));

  // Accepting and declining use up the two invitations listed at the start, which is why the list
  // is empty at the end of the test.
  const auto accepted = client->accept_invitation("invite-bob-dee");
  EXPECT_EQ(accepted.member_state, "joined");
  client->decline_invitation("invite-tips");
  client->send_text("direct-ann", "hello");
  client->send_emoji("direct-ann", "cake");
  client->invite("direct-ann", {"bob", "cy"});
  client->typing_start("direct-ann");
  client->typing_stop("direct-ann");
  client->leave("group-ann-bob");
  // Pairs the calls above with the body each must have sent. They are looked up by path, so their
  // order is not checked, but a call sent twice fails on the count.
  const std::vector<std::pair<std::string, nlohmann::json>> sent = {
      {"ops/decline_invitation", {{"channel_url", "invite-tips"}}},
      {"ops/send_text", {{"channel_url", "direct-ann"}, {"text", "hello"}}},
      {"ops/send_emoji", {{"channel_url", "direct-ann"}, {"key", "cake"}}},
      {"ops/invite", {{"channel_url", "direct-ann"}, {"nicknames", {"bob", "cy"}}}},
      {"ops/typing_start", {{"channel_url", "direct-ann"}}},
      {"ops/typing_stop", {{"channel_url", "direct-ann"}}},
      {"ops/leave", {{"channel_url", "group-ann-bob"}}},
  };
  for (const auto& [path, json] : sent) {
    const auto r = peer.requests_to(path);
    ASSERT_EQ(r.size(), 1u) << path;
    EXPECT_EQ(r[0].json, json) << path;
  }
  EXPECT_EQ(client->list_invitations().size(), 0u);
  // The emoji was sent after "hello", so it is at index 0, and as an emoji it has no text.
  EXPECT_EQ(client->get_messages("direct-ann")[0].text, "");  // the emoji, newest
}

TEST_F(ChatClientTest, AHistoryHoldsAtMostFortyOfTheNewest) {
  // The peer makes 45 numbered messages from this one entry. The newest 40 run from 45 down to 6,
  // as 45 - 40 + 1 = 6, and numbers 1 to 5 are left out.
  peer.load({{"channels",
              {{{"channel_url", "long"},
                {"members", {{{"nickname", "olvo_tester"}}, {{"nickname", "ann"}}}},
                {"repeat", {{"user", "ann"}, {"message", "number"}, {"count", 45}}}}}}});
  auto client = sign_in();
  const auto history = client->get_messages("long");
  ASSERT_EQ(history.size(), 40u);
  EXPECT_EQ(history.front().text, "number 45");
  EXPECT_EQ(history.back().text, "number 6");
}

TEST_F(ChatClientTest, AFailedOperationRaisesTheKindOfItsStatus) {
  auto client = sign_in();
  // Four statuses have a kind of their own; 418 stands for a status without one, which falls back
  // to ResponseException.
  const std::pair<int, reddit::ErrorKind> cases[] = {
      {400, reddit::ErrorKind::BadRequest},        {403, reddit::ErrorKind::Forbidden},
      {404, reddit::ErrorKind::NotFound},          {500, reddit::ErrorKind::ServerError},
      {418, reddit::ErrorKind::ResponseException},
  };
  for (const auto& [status, kind] : cases) {
    // Set again for each status, because a failure with the count 1 is used up by a single
    // request.
    peer.fail("ops/send_text", {status, "refused", "Refused here.", 1});
    try {
      client->send_text("direct-ann", "x");
      // Records the failure without leaving the test, so the remaining statuses are still tried.
      ADD_FAILURE() << status;
    } catch (const reddit::ApiError& e) {
      EXPECT_EQ(e.kind(), kind) << status;
      EXPECT_EQ(e.status(), status);
      EXPECT_EQ(e.message(), "Refused here.");
    }
  }
  // The service's own refusals come the same way.
  EXPECT_THROW(client->create_direct_channel("ann, bob"), reddit::ApiError);
  // Here no failure was set up: the peer itself refuses a channel it does not know, and the client
  // must raise that as an error and not return an empty history.
  EXPECT_THROW(client->get_messages("no-such-channel"), reddit::ApiError);
}

}  // namespace

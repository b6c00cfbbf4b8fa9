// The client keeps its connection to Reddit open between requests, whichever thread makes them,
// and gets past a kept connection that the server closed without the user noticing, except where
// sending a request twice could do twice what the user asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "reddit/client.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;
using reddit::ApiError;
using reddit::ErrorKind;

// The requests of the table below, as the program sends them.
struct Call {
  const char* name;
  const char* method;
  const char* path;  // as the stand-in records it
  std::function<void(reddit::Client&)> send;
};

const std::vector<Call>& calls() {
  static const std::vector<Call> table = {
      {"GET", "GET", "api/v1/me", [](reddit::Client& c) { c.get("api/v1/me"); }},
      {"POST", "POST", "api/read_all_messages",
       [](reddit::Client& c) { c.post("api/read_all_messages"); }},
      {"PATCH", "PATCH", "api/v1/me/prefs",
       [](reddit::Client& c) {
         c.patch("api/v1/me/prefs", {{"json", R"({"over_18": false})"}});
       }},
  };
  return table;
}

// Runs `work` on a thread of its own that ends with it, as the program's loaders run.
void on_own_thread(const std::function<void()>& work) { std::thread(work).join(); }

TEST_F(StandinTest, RequestsFromManyShortLivedThreadsShareOneConnection) {
  on_own_thread([&] { client->get("api/v1/me"); });  // the token request comes first
  const int before = server->connections_accepted();
  for (int round = 0; round < 2; ++round)
    for (const Call& call : calls()) on_own_thread([&] { call.send(*client); });
  EXPECT_EQ(server->connections_accepted(), before);
  EXPECT_EQ(before, 1);
}

TEST_F(StandinTest, AConnectionTheServerClosedWhileIdleIsReopenedUnnoticed) {
  for (const Call& call : calls()) {
    SCOPED_TRACE(call.name);
    client->get("api/v1/me");
    server->drop_connections();
    server->clear_requests();
    const int before = server->connections_accepted();
    EXPECT_NO_THROW(call.send(*client));
    EXPECT_EQ(server->requests_to(call.method, call.path).size(), 1u);
    EXPECT_EQ(server->connections_accepted(), before + 1);
  }
}

// The server reads a request on a kept connection and closes it without answering: for all the
// client knows, the connection had been closed before the request reached the server. A request
// that may be repeated goes again on a new connection; a POST or PATCH that may have been acted
// on is not sent twice, and fails as it fails on a connection of its own.
TEST_F(StandinTest, ARequestLostWithItsKeptConnectionIsResentOnlyWhenRepeatingIsHarmless) {
  struct Case {
    const Call& call;
    bool kept;  // sent on a connection kept from the request before
    size_t received;
  };
  const Call &get = calls()[0], &post = calls()[1], &patch = calls()[2];
  const std::vector<Case> cases = {
      {get, true, 2}, {post, true, 1}, {patch, true, 1}, {get, false, 1}, {post, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call.name) + (c.kept ? " on a kept connection" : " on a new one"));
    client->get("api/v1/me");
    if (!c.kept) server->drop_connections();
    server->clear_requests();
    server->fail(c.call.method, c.call.path, {.drop = true, .times = 1});
    std::string failure;
    try {
      c.call.send(*client);
    } catch (const ApiError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::RequestException);
      failure = e.message();
    }
    EXPECT_EQ(server->requests_to(c.call.method, c.call.path).size(), c.received);
    if (c.received == 2)
      EXPECT_EQ(failure, "");
    else
      EXPECT_EQ(failure, "Empty reply from server");
    server->clear_failures();
  }
}

}  // namespace

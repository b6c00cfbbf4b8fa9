// A stand-in Reddit with one subreddit "x" of numbered posts, and a client signed in to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reddit/client.h"
#include "standin/client_config.h"
#include "standin/server.h"

namespace listings_test {

using standin::standin_config;

// Posts "x1" … "xN" of r/x, newest last, so that "new" lists xN first and "controversial" x1.
inline void seed_posts(standin::Server& server, int count, const std::string& subreddit = "x") {
  server.with_world([&](standin::World& w) {
    w.add_subreddit({{"display_name", subreddit}});
    for (int i = 1; i <= count; ++i) {
      w.add_post({{"id", subreddit + std::to_string(i)},
                  {"subreddit", subreddit},
                  {"title", "Post " + std::to_string(i)},
                  {"score", i},
                  {"created_utc", 1800000000 + i}});
    }
    return 0;
  });
}

inline void make_sticky(standin::Server& server, const std::string& subreddit,
                        const std::string& id, const std::string& title) {
  server.with_world([&](standin::World& w) {
    return w.add_post({{"id", id},
                       {"subreddit", subreddit},
                       {"title", title},
                       {"stickied", true},
                       {"score", 1000},
                       {"created_utc", 1700000000}});
  });
}

class StandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<standin::Server>();
    client =
        std::make_shared<reddit::Client>(standin_config(*server), server->issue_refresh_token());
  }

  std::unique_ptr<standin::Server> server;
  std::shared_ptr<reddit::Client> client;
};

}  // namespace listings_test

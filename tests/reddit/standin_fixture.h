// A stand-in Reddit and a client signed in to it, shared by the client tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "reddit/client.h"
#include "standin/server.h"

namespace olvo_test {

inline reddit::Config standin_config(const standin::Server& server) {
  reddit::Config c;
  c.web_root = server.web_root();
  c.api_root = server.api_root();
  c.client_id = standin::Server::kClientId;
  c.client_secret = standin::Server::kClientSecret;
  c.redirect_uri = standin::Server::kRedirectUri;
  c.user_agent = "test:olvo:1.0 (by u/olvo_tester)";
  c.connect_timeout_ms = 2000;
  c.timeout_ms = 5000;
  return c;
}

class StandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<standin::Server>();
    refresh = server->issue_refresh_token();
    client = std::make_unique<reddit::Client>(standin_config(*server), refresh);
  }

  std::unique_ptr<standin::Server> server;
  std::string refresh;
  std::unique_ptr<reddit::Client> client;
};

}  // namespace olvo_test

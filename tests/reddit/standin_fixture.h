// A stand-in Reddit and a client signed in to it, shared by the client tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "reddit/client.h"
#include "standin/client_config.h"
#include "standin/server.h"

namespace olvo_test {

using standin::standin_config;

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

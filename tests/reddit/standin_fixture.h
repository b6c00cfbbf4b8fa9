// A stand-in Reddit and a client signed in to it, shared by the client tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

  // From now on `path` answers what the stand-in answers for it now, with each pair's first text
  // (as the reply writes it: "\"title\":\"Hello\"") replaced by its second, taken as raw bytes.
  void answer_altered(const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& changes) {
    reddit::Request request;
    request.path = reddit::Path::raw(path);
    std::string body = client->send_raw(request).body;
    for (const auto& [from, to] : changes) {
      const auto at = body.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      body.replace(at, from.size(), to);
    }
    server->fail("GET", path, {.status = 200, .body = body});
  }

  std::unique_ptr<standin::Server> server;
  std::string refresh;
  std::unique_ptr<reddit::Client> client;
};

}  // namespace olvo_test

// The client configuration that signs a reddit::Client in to a running stand-in server.
#pragma once

#include <memory>

#include "reddit/client.h"
#include "standin/server.h"

namespace standin {

inline reddit::Config standin_config(const Server& server) {
  reddit::Config c;
  c.web_root = server.web_root();
  c.api_root = server.api_root();
  c.client_id = Server::kClientId;
  c.client_secret = Server::kClientSecret;
  c.redirect_uri = Server::kRedirectUri;
  c.user_agent = "test:olvo:1.0 (by u/olvo_tester)";
  c.connect_timeout_ms = 2000;
  c.timeout_ms = 5000;
  return c;
}

// A client signed in to `server` as its user, as the program holds one after log-in.
inline std::shared_ptr<reddit::Client> signed_in_client(Server& server) {
  return std::make_shared<reddit::Client>(standin_config(server), server.issue_refresh_token());
}

// The same giving up on a request after `timeout_ms` instead of the program's 30 s, for a test
// of an answer that comes too late.
inline std::shared_ptr<reddit::Client> impatient_client(Server& server, long timeout_ms) {
  reddit::Config config = standin_config(server);
  config.timeout_ms = timeout_ms;
  return std::make_shared<reddit::Client>(config, server.issue_refresh_token());
}

}  // namespace standin

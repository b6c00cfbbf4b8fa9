// The HTTP transport of the Reddit client: libcurl, one easy handle per thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reddit/client.h"

namespace reddit::http {

struct Transfer {
  std::string method = "GET";
  std::string url;  // absolute http or https address, already encoded
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  std::string basic_user, basic_password;  // HTTP Basic when basic_user is not empty
  std::string user_agent;
  long connect_timeout_ms = 10000;
  long timeout_ms = 30000;
  bool follow_redirects = false;
};

// Performs one transfer on the calling thread's handle. Throws ApiError(RequestException) when
// no reply came (with tls_failure() for certificate trouble) and ApiError(ClientException) for
// an address that is not http or https. Never puts credentials into a message.
Reply perform(const Transfer& transfer);

}  // namespace reddit::http

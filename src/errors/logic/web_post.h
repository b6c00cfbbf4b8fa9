// Posting to the program's own web service (error log, crash reports, text recognition): one
// request, no retry.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

struct PostResult {
  bool completed = false;  // a reply came back (whatever its status)
  long status = 0;
  std::string body;   // the reply's body
  std::string error;  // why the request did not complete
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Only http and https addresses are requested; anything else fails without a request. Redirects
// are not followed and TLS peers are verified.
PostResult post_form(const std::string& url, const FormFields& fields, double timeout_seconds);
PostResult post_json(const std::string& url, const std::string& body, double timeout_seconds);

// The address of `path` on the service at `root`; empty when no service is configured.
std::string service_url(std::string_view root, std::string_view path);

bool is_http_url(std::string_view url);

}  // namespace services

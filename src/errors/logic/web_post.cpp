/*
 * Sends one POST, as a form or as JSON, and reports the outcome in a PostResult. Both public
 * functions go through perform, which checks the scheme before anything is sent and turns a thrown
 * std::exception into the result's error text.
 */
#include "errors/logic/web_post.h"

#include <algorithm>
#include <cctype>

#include "reddit/error.h"
#include "reddit/http.h"
#include "reddit/url.h"

namespace services {

namespace {

PostResult perform(const std::string& url, std::string body, const char* content_type,
                   double timeout_seconds) {
  PostResult result;
  if (!is_http_url(url)) {
    result.error = "refused an address that is not http or https";
    return result;
  }
  reddit::http::Transfer t;
  t.method = "POST";
  t.url = url;
  t.headers = {std::string("Content-Type: ") + content_type};
  t.body = std::move(body);
  t.user_agent = "Olvo For Reddit";
  // 1.5 seconds becomes 1500 ms; connecting alone may use up the whole limit.
  t.timeout_ms = static_cast<long>(timeout_seconds * 1000);
  t.connect_timeout_ms = t.timeout_ms;
  try {
    auto reply = reddit::http::perform(t);
    // Set for a 500 as well as a 200, so callers must look at status too.
    result.completed = true;
    result.status = reply.status;
    result.body = std::move(reply.body);
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace

bool is_http_url(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    return url.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return starts("http://") || starts("https://");
}

PostResult post_form(const std::string& url, const FormFields& fields, double timeout_seconds) {
  return perform(url, reddit::encode_form(fields), "application/x-www-form-urlencoded",
                 timeout_seconds);
}

PostResult post_json(const std::string& url, const std::string& body, double timeout_seconds) {
  return perform(url, body, "application/json", timeout_seconds);
}

std::string service_url(std::string_view root, std::string_view path) {
  while (!root.empty() && root.back() == '/') root.remove_suffix(1);
  if (root.empty()) return {};
  return std::string(root) + std::string(path);
}

}  // namespace services

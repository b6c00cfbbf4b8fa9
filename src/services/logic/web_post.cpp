/*
 * Sends one blocking POST through libcurl, as a form or as JSON, and reports whether an answer
 * came and with which status. post_form and post_json only choose the body and its content type;
 * perform does the rest, and the reply's body is dropped. is_http_url guards the entry, so the
 * empty address service_url gives for an empty root is refused before libcurl is touched.
 */
#include "services/logic/web_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace services {

namespace {

struct CurlDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Claims every byte as handled: a smaller count would make libcurl abort the transfer, and with no
// callback it would write the body to standard output.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

PostResult perform(const std::string& url, const std::string& body, const char* content_type,
                   double timeout_seconds) {
  PostResult result;
  if (!is_http_url(url)) {
    result.error = "refused an address that is not http or https";
    return result;
  }
  static std::once_flag init;
  // Run once, before the first handle is made here, even when several threads post at the same
  // time.
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, CurlDeleter> h(curl_easy_init());
  if (!h) {
    result.error = "could not start a request";
    return result;
  }
  // libcurl keeps only the pointer to this list, so it has to live until the transfer is over.
  std::unique_ptr<curl_slist, ListDeleter> headers(
      curl_slist_append(nullptr, (std::string("Content-Type: ") + content_type).c_str()));
  char curl_error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed; its 3xx status is what the caller gets.
  curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // threads.
  curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_seconds * 1000));
  curl_easy_setopt(h.get(), CURLOPT_USERAGENT, "Olvo For Reddit");
  curl_easy_setopt(h.get(), CURLOPT_HTTPHEADER, headers.get());
  // Not copied by libcurl: `body` must outlive the transfer. The explicit size below lets it hold
  // zero bytes.
  curl_easy_setopt(h.get(), CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(h.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, curl_error);
  CURLcode rc = curl_easy_perform(h.get());
  if (rc != CURLE_OK) {
    // The buffer can stay empty on some errors; the general text for the code is used then.
    result.error = curl_error[0] ? curl_error : curl_easy_strerror(rc);
    return result;
  }
  // Set for every HTTP status: a 404 is completed too, so callers who care must look at `status`.
  result.completed = true;
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}

// Names and values are escaped, the separators are not: a = "x y" and b = "1&2" give
// "a=x%20y&b=1%262".
std::string form_encode(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    char* n = curl_easy_escape(nullptr, name.c_str(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
    if (n) body += n;
    body += '=';
    if (v) body += v;
    curl_free(n);
    curl_free(v);
  }
  return body;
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
  return perform(url, form_encode(fields), "application/x-www-form-urlencoded", timeout_seconds);
}

PostResult post_json(const std::string& url, const std::string& body, double timeout_seconds) {
  return perform(url, body, "application/json", timeout_seconds);
}

// Slashes ending the root are cut so that they don't double the one that starts the path: "host//"
// and "/a.php" give "host/a.php".
std::string service_url(std::string_view root, std::string_view path) {
  while (!root.empty() && root.back() == '/') root.remove_suffix(1);
  if (root.empty()) return {};
  return std::string(root) + std::string(path);
}

}  // namespace services

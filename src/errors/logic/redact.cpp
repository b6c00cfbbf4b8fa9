#include "errors/logic/redact.h"

#include <algorithm>
#include <mutex>
#include <regex>
#include <set>

namespace services {

namespace {

std::mutex secrets_lock;
std::set<std::string>& secrets() {
  static std::set<std::string> values;
  return values;
}

// Every pattern leaves an already removed value alone, so that cleaning twice changes nothing.

// A header line or a key in a dump of headers: the whole value goes, whatever its scheme.
const std::regex& header_value() {
  static const std::regex re(
      R"(((?:proxy-)?authorization|set-cookie|cookie)(["']?\s*[:=]\s*["']?)[^"'\r\n]*)",
      std::regex::icase);
  return re;
}

// key=value, "key": "value", key: value for the keys that hold credentials.
const std::regex& credential_value() {
  static const std::regex re(
      R"(((?:access_token|refresh_token|id_token|client_secret|password|passwd|api_key|token)["']?\s*[:=]\s*["']?)(?!\[removed\])[^"'&\s,;}\])]+)",
      std::regex::icase);
  return re;
}

const std::regex& bearer_value() {
  static const std::regex re(R"((bearer\s+)(?!\[removed\])[A-Za-z0-9._~+/=-]+)", std::regex::icase);
  return re;
}

}  // namespace

void register_secret(std::string value) {
  if (value.size() < 4) return;
  std::lock_guard lock(secrets_lock);
  secrets().insert(std::move(value));
}

void forget_secret(const std::string& value) {
  std::lock_guard lock(secrets_lock);
  secrets().erase(value);
}

std::string redact(std::string_view text) {
  std::string out(text);
  {
    std::lock_guard lock(secrets_lock);
    // Longest first, so that a secret containing another is removed whole.
    std::vector<std::string> values(secrets().begin(), secrets().end());
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& v : values) {
      for (auto at = out.find(v); at != std::string::npos; at = out.find(v, at + kRedacted.size()))
        out.replace(at, v.size(), kRedacted);
    }
  }
  const std::string replacement = "$1$2" + std::string(kRedacted);
  out = std::regex_replace(out, header_value(), replacement);
  out = std::regex_replace(out, credential_value(), "$1" + std::string(kRedacted));
  out = std::regex_replace(out, bearer_value(), "$1" + std::string(kRedacted));
  return out;
}

void redact_json(nlohmann::ordered_json& doc) {
  if (doc.is_string()) {
    doc = redact(doc.get_ref<const std::string&>());
  } else if (doc.is_structured()) {
    for (auto& item : doc) redact_json(item);
  }
}

}  // namespace services

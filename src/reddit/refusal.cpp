/*
 * Reads a failed request's body into a reason code and a readable sentence, without throwing on
 * malformed JSON.
 */
#include "reddit/refusal.h"

#include <nlohmann/json.hpp>

namespace reddit {

Refusal refusal_of(const ApiError& error) {
  Refusal out;
  const std::string& body = error.body();
  const size_t first = body.find_first_not_of(" \t\r\n");
  if (!error.has_reply() || first == std::string::npos || body[first] != '{') return out;
  // With exceptions off, a body cut short after its '{' parses to a discarded value, which the
  // next check rejects.
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object()) return out;
  auto text = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  out.reason = text("reason");
  out.explanation = text("explanation");
  if (out.explanation.empty()) out.explanation = text("quarantine_message");
  return out;
}

}  // namespace reddit

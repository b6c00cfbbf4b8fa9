// Keeps credentials out of everything the program reports or logs about a failure.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace services {

inline constexpr std::string_view kRedacted = "[removed]";

// Remembers a secret value (a token, the client secret) so that redact() removes it wherever it
// shows up. Values shorter than four characters are ignored: they would blank ordinary text.
void register_secret(std::string value);
void forget_secret(const std::string& value);

// The text with every registered secret, Authorization and Cookie header value, bearer token and
// value of a credential key (access_token, refresh_token, password, client_secret, ...) replaced
// by kRedacted.
std::string redact(std::string_view text);

// redact() applied to every string of a JSON document, keys excepted.
void redact_json(nlohmann::ordered_json& doc);

}  // namespace services

// What a person can read of a reply body that is not the JSON the client expects: Reddit's HTML
// error pages and JSON error objects reduced to their words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reddit/error.h"

namespace reddit {

// The words of `body`: an HTML page's text without its head, styles, scripts, comments or tags,
// its entities decoded; a JSON object's "message" (nothing when it has none); a JSON string
// itself; any other text as it is. Runs of white space become one blank, and none is left at
// either end; empty when nothing readable is left.
std::string readable_words(std::string_view body);

// The seconds the retry-after of a refusal asks a caller to wait before trying again (Reddit
// sends it with 429); nullopt when the reply names no such wait.
std::optional<double> retry_after(const ApiError& error);

}  // namespace reddit

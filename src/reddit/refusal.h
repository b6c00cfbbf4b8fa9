// Why Reddit refused a request, as its error body says it: the reason's code and the sentence
// meant for people.
#pragma once

#include <string>

#include "reddit/error.h"

namespace reddit {

struct Refusal {
  std::string reason;       // "GOLD_REQUIRED", "private", "EDIT_CONFLICT"; empty when none
  std::string explanation;  // its "explanation", or a quarantined subreddit's notice
};

// Read from the reply the error carries; empty for a reply that is no JSON object (an HTML
// page, plain text) and for errors without a reply.
Refusal refusal_of(const ApiError& error);

}  // namespace reddit

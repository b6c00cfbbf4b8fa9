// Turning a caught failure into the plain-language text the user reads, and whether it is reported.
#pragma once

#include <array>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "errors/logic/failure.h"
#include "reddit/error.h"

namespace services {

struct ErrorRow {
  reddit::ErrorKind kind;
  std::string_view explanation;
  bool report;  // the developer wants to hear about failures of this kind
};

// Matched on the exact kind only: a kind missing here is "Unknown" and reported.
extern const std::array<ErrorRow, 15> kErrorTable;

extern const std::array<std::string_view, 11> kErrorTitles;

inline constexpr std::string_view kUnknownExplanation = "Unknown";
inline constexpr std::string_view kExtraInformation = " Extra information: ";

// What happened to the report; each outcome closes the explanation with its own sentence.
enum class ReportOutcome { Sent, SendFailed, NotAllowed, NotWorthReporting };
std::string_view closing_sentence(ReportOutcome outcome);

struct Explanation {
  std::string text;  // the kind's explanation, then the reply and the message it carries
  bool report = true;
};

Explanation explain(const Failure& failure);

// One of the eleven titles, uniformly.
template <class Rng>
std::string_view pick_title(Rng& rng) {
  std::uniform_int_distribution<std::size_t> pick(0, kErrorTitles.size() - 1);
  return kErrorTitles[pick(rng)];
}

struct ExplainedFailure {
  std::string message;  // what the box shows: the caller's sentence, then the explanation
  ReportOutcome outcome;
};

// Explains `failure` after the caller's sentence `msg`. When the kind is worth reporting and the
// user allows it, `report` is called with the traceback text; it throws when the report could
// not be made, which the text then says.
ExplainedFailure explain_and_report(const Failure& failure, std::string_view msg, bool log_ok,
                                    const std::function<void(const std::string&)>& report);

}  // namespace services

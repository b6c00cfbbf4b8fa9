/*
 * Words a failure for the user and decides whether the developer hears of it. explain looks the
 * kind up in kErrorTable and adds what the reply said; explain_and_report then calls the caller's
 * report function if both the table and the user's consent allow it, and ends the message with a
 * sentence that matches the outcome. Sending comes before the wording is finished, because the
 * last sentence depends on whether it worked.
 */
#include "errors/logic/explainer.h"

namespace services {

using reddit::ErrorKind;

// The flag tells whether the kind is worth reporting. Kinds without a row, such as SpecialError
// and APIException, keep the unknown explanation and are reported. The array size must match the
// number of rows, or the rest would be filled with default rows that explain still compares.
const std::array<ErrorRow, 15> kErrorTable = {{
    {ErrorKind::BadJSON, "Bad JSON response", true},
    {ErrorKind::BadRequest, "Bad request.", true},
    {ErrorKind::Forbidden, "forbidden.", false},
    {ErrorKind::InsufficientScope, "Insufficient Scopes.", true},
    {ErrorKind::InvalidToken, "Invalid token. Try logging out then in again.", false},
    {ErrorKind::NotFound, "Not found. Has this been deleted?", false},
    {ErrorKind::OAuthException, "OAuth Exception. try reauthorising.", false},
    {ErrorKind::General, "something went wrong in the underlying medium.", true},
    {ErrorKind::RequestException,
     "Something went wrong with the request. Are you actually, you know, connected to the "
     "internet?",
     false},
    {ErrorKind::ResponseException,
     "I did not expect that response. Did you copy and paste everything correctly?", false},
    {ErrorKind::ServerError, "Server error. Probably not my fault. I hope.", false},
    {ErrorKind::TooLarge, "Something is too large!", false},
    {ErrorKind::TooManyRequests, "There are too many things going on. Try again later.", false},
    {ErrorKind::URITooLong, "The URL is too long. Somehow.", true},
    {ErrorKind::UnavailableForLegalReasons, "Unavailable for legal reasons.", false},
}};

const std::array<std::string_view, 11> kErrorTitles = {
    "Aw, Snap!",
    "Oops!",
    "Oh no!",
    "Uh oh.",
    "Curses, foiled again!",
    "Oh, what now!",
    "Another error?",
    "Check it out! an error!",
    "error!",
    "You broke it.",
    "Someone tell the developer to put down his tea.",
};

// Each sentence starts with a space because it is appended directly to the explanation.
std::string_view closing_sentence(ReportOutcome outcome) {
  switch (outcome) {
    case ReportOutcome::Sent:
      return " I have sent the error to the developer. He says thanks from behind his cup of tea.";
    case ReportOutcome::SendFailed:
      return " An additional error prevented me from letting the developer know about this.";
    case ReportOutcome::NotAllowed:
      return " This is usually an error the developer would like to know about, but as per your "
             "settings I have not told him. He probably appreciates not having to work.";
    case ReportOutcome::NotWorthReporting:
      return " The developer probably doesn't need to know about this, though feel free to let him "
             "know if it's troubling you!";
  }
  return {};
}

namespace {

// The user hears Reddit's own words and nothing more: a transfer error, an OAuth error code or a
// redirect's target belongs in the error log and the crash report, never in the box.
bool shows_message(const Failure& failure) {
  if (!failure.kind) return false;
  switch (*failure.kind) {
    case ErrorKind::TooManyRequests:
    case ErrorKind::SpecialError:
    case ErrorKind::APIException:
      return true;
    default:
      return false;
  }
}

}  // namespace

Explanation explain(const Failure& failure) {
  // Starts from the answer for an unknown failure, which a matching row replaces. A NotFound with
  // status 404 and reason "Not Found" becomes "Not found. Has this been deleted? Not Found(404)",
  // and a refusal text would follow in its own brackets.
  Explanation out{std::string(kUnknownExplanation), true};
  if (failure.kind) {
    for (const auto& row : kErrorTable) {
      if (row.kind == *failure.kind) {
        out.text = std::string(row.explanation);
        out.report = row.report;
      }
    }
  }
  // The reply is added whole or not at all.
  if (failure.has_reply && failure.status > 0 && !failure.reason.empty())
    out.text += " " + failure.reason + "(" + std::to_string(failure.status) + ")";
  // Reddit's own reason stands where the message would, so a refusal is never a bare status.
  std::string said = shows_message(failure) ? failure.message : std::string();
  // Used both when the kind hides its message and when a message that may be shown is empty.
  if (said.empty()) said = failure.refusal;
  if (!said.empty()) out.text += "(" + said + ")";
  return out;
}

// For a BadRequest, consent leads to Sent, or to SendFailed if `report` throws, as send_error does
// when no service is configured. Without consent `report` isn't called and the outcome is
// NotAllowed. A NotFound is NotWorthReporting whatever the consent.
ExplainedFailure explain_and_report(const Failure& failure, std::string_view msg, bool log_ok,
                                    const std::function<void(const std::string&)>& report) {
  Explanation e = explain(failure);
  ReportOutcome outcome = ReportOutcome::NotWorthReporting;
  if (e.report && log_ok) {
    try {
      report(failure.traceback);
      outcome = ReportOutcome::Sent;
    } catch (...) {
      // Reporting never keeps the user from learning what failed.
      outcome = ReportOutcome::SendFailed;
    }
  } else if (e.report) {
    outcome = ReportOutcome::NotAllowed;
  }
  std::string message(msg);
  message += kExtraInformation;
  message += e.text;
  message += closing_sentence(outcome);
  return {std::move(message), outcome};
}

}  // namespace services

/*
 * Checks the wording of failures and the decision to report them without a window, a network or
 * settings: consent is an argument and the sender is a function that the tests supply. An
 * exception is first turned into a Failure, which holds its description and traceback. explain()
 * then words it, and explain_and_report() adds the user's message in front and a closing sentence
 * behind that tells what became of the report. The later tests look at the traceback's text and at
 * the random choice of titles.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <random>
#include <set>
#include <stdexcept>

#include "errors/logic/explainer.h"
#include "errors/logic/failure.h"
#include "olvo_paths.h"
#include "reddit/error.h"

using reddit::ApiError;
using reddit::ErrorKind;
using services::ReportOutcome;

namespace {

const std::string kMsg = "An error occurred while fetching the revisions.";
// This closing sentence and the three below begin with a blank, because they are appended straight
// to the explanation with nothing in between.
const std::string kThanks =
    " I have sent the error to the developer. He says thanks from behind his cup of tea.";
const std::string kNoNeed =
    " The developer probably doesn't need to know about this, though feel free to let him know if "
    "it's troubling you!";
const std::string kNotAllowed =
    " This is usually an error the developer would like to know about, but as per your settings "
    "I have not told him. He probably appreciates not having to work.";
const std::string kFailed =
    " An additional error prevented me from letting the developer know about this.";

// The stack is taken here, so the traceback lists the calls that led to this helper, not the place
// of a throw. A null pointer is accepted and described as "Unknown".
services::Failure failure_of(std::exception_ptr e) {
  return services::describe_failure(e, services::capture_stack());
}

// Copies the exception by its static type, so pass the concrete type: through a reference to a
// base class the derived part would be cut off. An exception_ptr goes to the overload above, as a
// plain function wins over an equally good template.
template <class E>
services::Failure failure_of(const E& e) {
  return failure_of(std::make_exception_ptr(e));
}

// Runs the explainer with consent and a report that always gets through; records what it sent.
struct Explained {
  services::ExplainedFailure result;
  std::vector<std::string> sent;
};
// With report_fails the sender throws before it records anything, so `sent` stays empty even
// though the sender was called.
Explained explain_with(const services::Failure& f, bool log_ok, bool report_fails = false) {
  Explained run;
  run.result = services::explain_and_report(f, kMsg, log_ok, [&](const std::string& text) {
    if (report_fails) throw std::runtime_error("connection refused");
    run.sent.push_back(text);
  });
  return run;
}

// One row of the table. `reported` selects both the closing sentence and the number of reports
// expected, so the two cannot disagree.
struct KindCase {
  ApiError error;
  std::string explanation;  // what follows " Extra information: ", before the closing sentence
  bool reported;
};

}  // namespace

TEST(Explainer, EveryKindOfTheClientIsExplainedExactly) {
  // The kind decides, not the status: Forbidden and InsufficientScope are both 403, yet differ in
  // wording and in whether they are reported. An empty reason phrase is filled in from the status,
  // so 403 gives "Forbidden(403)". For 599 there is no known phrase, and then the number is left
  // out as well.
  const std::vector<KindCase> cases = {
      {ApiError(ErrorKind::BadJSON, 200, "OK", "<html>", ""), "Bad JSON response OK(200)", true},
      {ApiError(ErrorKind::BadRequest, 400, "", "{}", ""), "Bad request. Bad Request(400)", true},
      {ApiError(ErrorKind::Forbidden, 403, "", "", ""), "forbidden. Forbidden(403)", false},
      {ApiError(ErrorKind::InsufficientScope, 403, "", "", ""),
       "Insufficient Scopes. Forbidden(403)", true},
      {ApiError(ErrorKind::InvalidToken, 401, "", "", ""),
       "Invalid token. Try logging out then in again. Unauthorized(401)", false},
      {ApiError(ErrorKind::NotFound, 404, "Not Found", "", ""),
       "Not found. Has this been deleted? Not Found(404)", false},
      // Only Reddit's own words are read out: an OAuth error code, the client's own wording, a
      // transfer error and a redirect's target stay out of the box.
      {ApiError(ErrorKind::OAuthException, 400, "", "", "invalid_grant"),
       "OAuth Exception. try reauthorising. Bad Request(400)", false},
      {ApiError(ErrorKind::General, "stream ended"),
       "something went wrong in the underlying medium.", true},
      {ApiError(ErrorKind::RequestException, "Failed to connect to 127.0.0.1: Connection refused"),
       "Something went wrong with the request. Are you actually, you know, connected to the "
       "internet?",
       false},
      {ApiError(ErrorKind::ResponseException, 418, "", "", ""),
       "I did not expect that response. Did you copy and paste everything correctly? I'm a "
       "Teapot(418)",
       false},
      {ApiError(ErrorKind::ServerError, 503, "", "", ""),
       "Server error. Probably not my fault. I hope. Service Unavailable(503)", false},
      {ApiError(ErrorKind::TooLarge, 413, "", "", ""),
       "Something is too large! Payload Too Large(413)", false},
      {ApiError(ErrorKind::TooManyRequests, 429, "", "slow down", "slow down"),
       "There are too many things going on. Try again later. Too Many Requests(429)(slow down)",
       false},
      {ApiError(ErrorKind::URITooLong, 414, "", "", ""),
       "The URL is too long. Somehow. URI Too Long(414)", true},
      {ApiError(ErrorKind::UnavailableForLegalReasons, 451, "", "", ""),
       "Unavailable for legal reasons. Unavailable For Legal Reasons(451)", false},
      // Kinds without a row of their own are never matched through a more general row.
      {ApiError(ErrorKind::Conflict, 409, "", "", ""), "Unknown Conflict(409)", true},
      {ApiError(ErrorKind::Redirect, 302, "", "", "https://www.reddit.com/login/"),
       "Unknown Found(302)", true},
      {ApiError(ErrorKind::SpecialError, 415, "", "", "bad media"),
       "Unknown Unsupported Media Type(415)(bad media)", true},
      {ApiError(ErrorKind::APIException, "That subreddit doesn't exist"),
       "Unknown(That subreddit doesn't exist)", true},
      {ApiError(ErrorKind::ClientException, "a path needs a name"), "Unknown", true},
      // A reply whose reason phrase is unknown adds nothing of the reply.
      {ApiError(ErrorKind::ResponseException, 599, "", "", ""),
       "I did not expect that response. Did you copy and paste everything correctly?", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.error.kind_name()) + " " + std::to_string(c.error.status()));
    // Consent is given and the sender works, so whether a report goes out depends on the kind
    // alone.
    Explained run = explain_with(failure_of(c.error), /*log_ok=*/true);
    EXPECT_EQ(run.result.message,
              kMsg + " Extra information: " + c.explanation + (c.reported ? kThanks : kNoNeed));
    EXPECT_EQ(run.sent.size(), c.reported ? 1u : 0u);
  }
}

TEST(Explainer, RedditsReasonForARefusalIsSaidInParentheses) {
  struct Case {
    ErrorKind kind;
    long status;
    std::string file;  // Reddit's recorded reply body
    std::string explanation;
  };
  const std::vector<Case> cases = {
      {ErrorKind::BadRequest, 400, "http__400_gold_required.json",
       "Bad request. Bad Request(400)(you must have an active reddit gold subscription to do "
       "that)"},
      {ErrorKind::BadRequest, 400, "http__400_submit_validation.json",
       "Bad request. Bad Request(400)(You may not have \"rewtwert\" in your post body. )"},
      // Without an explanation the reason's code is all Reddit says.
      {ErrorKind::NotFound, 404, "http__404_wiki_page_not_created.json",
       "Not found. Has this been deleted? Not Found(404)(PAGE_NOT_CREATED)"},
      {ErrorKind::Conflict, 409, "http__409_wiki_edit_conflict.json",
       "Unknown Conflict(409)(EDIT_CONFLICT)"},
      // A bare refusal says nothing more.
      {ErrorKind::Forbidden, 403, "http__403_quarantined_subreddit.json",
       "forbidden. Forbidden(403)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A missing file would not throw here but give an empty body. The ASSERT below stops the test
    // then, before an explanation without a reason could mislead.
    std::ifstream in(std::string(OLVO_CORPUS_DIR) + "/" + c.file);
    std::stringstream body;
    body << in.rdbuf();
    ASSERT_FALSE(body.str().empty());
    // The last argument is left empty, so the words in parentheses can only have come from the
    // reply body.
    const services::Failure f = failure_of(ApiError(c.kind, c.status, "", body.str(), ""));
    // explain() gives the explanation alone, without the message in front or a closing sentence.
    EXPECT_EQ(services::explain(f).text, c.explanation);
  }
  // A private subreddit names only its reason; a quarantined one gives its notice.
  const ApiError private_sub(ErrorKind::Forbidden, 403, "",
                             R"({"reason": "private", "message": "Forbidden", "error": 403})", "");
  // The reason "private" is taken, while the body's "message" is passed over: it would only repeat
  // "Forbidden".
  EXPECT_EQ(services::explain(failure_of(private_sub)).text, "forbidden. Forbidden(403)(private)");
  const ApiError quarantined(
      ErrorKind::Forbidden, 403, "",
      R"({"reason": "quarantined", "quarantine_message": "This community is quarantined.",
          "message": "Forbidden", "error": 403})",
      "");
  // The notice is preferred to the bare reason: with both present, "quarantined" itself is not
  // said.
  EXPECT_EQ(services::explain(failure_of(quarantined)).text,
            "forbidden. Forbidden(403)(This community is quarantined.)");
  // Reddit's HTML error page is no reason.
  const ApiError html(ErrorKind::BadRequest, 400, "", "<html><body>reason</body></html>", "");
  // The page contains the word "reason" but is not JSON, so nothing is taken from it.
  EXPECT_EQ(services::explain(failure_of(html)).text, "Bad request. Bad Request(400)");
}

TEST(Explainer, NotFoundGivesTheWholeSentenceAndSendsNothing) {
  Explained run =
      explain_with(failure_of(ApiError(ErrorKind::NotFound, 404, "Not Found", "", "")), true);
  // Written out in full instead of joined from the constants above, so a blank missing between two
  // parts would show here.
  EXPECT_EQ(run.result.message,
            "An error occurred while fetching the revisions. Extra information: Not found. Has "
            "this been deleted? Not Found(404) The developer probably doesn't need to know about "
            "this, though feel free to let him know if it's troubling you!");
  EXPECT_EQ(run.result.outcome, ReportOutcome::NotWorthReporting);
  EXPECT_TRUE(run.sent.empty());
}

TEST(Explainer, ConsentAndReportFailureDecideTheClosingSentence) {
  // Made once and used for all four cases; explaining a failure takes it by const reference.
  const auto conflict = failure_of(ApiError(ErrorKind::Conflict, 409, "Conflict", "", ""));
  // The last row shows that consent is looked at first: although the sender would fail, the
  // outcome is NotAllowed, not SendFailed.
  struct Case {
    bool log_ok;
    bool report_fails;
    std::string closing;
    ReportOutcome outcome;
    size_t sent;
  } cases[] = {
      {true, false, kThanks, ReportOutcome::Sent, 1},
      {true, true, kFailed, ReportOutcome::SendFailed, 0},
      {false, false, kNotAllowed, ReportOutcome::NotAllowed, 0},
      {false, true, kNotAllowed, ReportOutcome::NotAllowed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "log_ok=" << c.log_ok << " fails=" << c.report_fails);
    Explained run = explain_with(conflict, c.log_ok, c.report_fails);
    EXPECT_EQ(run.result.message, kMsg + " Extra information: Unknown Conflict(409)" + c.closing);
    EXPECT_EQ(run.result.outcome, c.outcome);
    EXPECT_EQ(run.sent.size(), c.sent);
  }
}

TEST(Explainer, OwnCodeFailureSendsItsTracebackAndAddsNothing) {
  Explained run = explain_with(failure_of(std::out_of_range("row 7 of 3")), true);
  // No reply and no message: the closing sentence follows "Unknown" directly.
  EXPECT_EQ(run.result.message, kMsg + " Extra information: Unknown" + kThanks);
  ASSERT_EQ(run.sent.size(), 1u);
  const std::string& tb = run.sent[0];
  // rfind() with position 0 can match only at the very start, so this tests how the text begins.
  EXPECT_EQ(tb.rfind("Traceback (most recent call last):\n", 0), 0u);
  EXPECT_TRUE(tb.ends_with("\nstd::out_of_range: row 7 of 3")) << tb;
  // A header and a last line alone have one line break between them. More than two breaks
  // therefore mean at least two further lines in the middle.
  EXPECT_GT(std::count(tb.begin(), tb.end(), '\n'), 2) << "the calls that led here are listed";
}

TEST(Explainer, TracebackLastLineNamesTheKind) {
  // Also covers what is no std::exception: a thrown 42 is named by its type, "int", and a null
  // pointer gives "Unknown". For a redirect the target follows the status, as in "Redirect: Found
  // (302)" and then the address.
  struct Case {
    std::exception_ptr error;
    std::string last_line;
  } cases[] = {
      {std::make_exception_ptr(ApiError(ErrorKind::NotFound, 404, "", "", "")),
       "NotFound: Not Found (404)"},
      // What the box leaves out still reaches the error log.
      {std::make_exception_ptr(ApiError(ErrorKind::RequestException, "Connection refused")),
       "RequestException: Connection refused"},
      {std::make_exception_ptr(
           ApiError(ErrorKind::Redirect, 302, "", "", "https://www.reddit.com/login/")),
       "Redirect: Found (302) https://www.reddit.com/login/"},
      {std::make_exception_ptr(std::runtime_error("boom")), "std::runtime_error: boom"},
      {std::make_exception_ptr(42), "int"},
      {nullptr, "Unknown"},
  };
  for (const auto& c : cases) {
    auto f = failure_of(c.error);
    // Takes what follows the last line break. Without any break rfind() gives npos, and adding 1
    // wraps to 0, so the whole text is taken.
    auto last = f.traceback.substr(f.traceback.rfind('\n') + 1);
    EXPECT_EQ(last, c.last_line);
  }
}

TEST(Explainer, SeededTitlesAreExactlyTheElevenUniformly) {
  // The titles are spelled out here, not read from the program's own list, so that a title changed
  // there fails this test.
  const std::set<std::string> expected = {"Aw, Snap!",
                                          "Oops!",
                                          "Oh no!",
                                          "Uh oh.",
                                          "Curses, foiled again!",
                                          "Oh, what now!",
                                          "Another error?",
                                          "Check it out! an error!",
                                          "error!",
                                          "You broke it.",
                                          "Someone tell the developer to put down his tea."};
  // Fixed seeds keep the test repeatable, and three of them keep it from resting on one lucky
  // sequence.
  for (unsigned seed : {1u, 7u, 2024u}) {
    std::mt19937 rng(seed);
    std::map<std::string, int> seen;
    // 5500 draws over eleven titles give about 500 each. The spread is about 21, so the limit of
    // 350 lies some seven times that below the mean: chance does not reach it, while a clearly
    // uneven choice does.
    for (int i = 0; i < 5500; ++i) ++seen[std::string(services::pick_title(rng))];
    std::set<std::string> titles;
    for (const auto& [t, n] : seen) {
      titles.insert(t);
      EXPECT_GT(n, 350) << t << " is drawn far less often than the others";
    }
    // A title that was never drawn has no entry in `seen`, so the limit above cannot notice it.
    // Comparing the sets does, and it finds a title too many as well.
    EXPECT_EQ(titles, expected);
  }
}

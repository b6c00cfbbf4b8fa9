#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>

#include "core/g.h"
#include "errors/error_log.h"
#include "errors/logic/explainer.h"
#include "errors/logic/redact.h"
#include "harness/harness.h"
#include "platform/config.h"
#include "reddit/error.h"
#include "standin/webservice_standin.h"

using reddit::ApiError;
using reddit::ErrorKind;

namespace {

const std::string kMsg = "An error occurred while fetching the revisions.";

// Points the program at a web service (or at none) and restores the settings afterwards.
class ErrorLogTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_config_ = platform::config();
    use_service(service_.root());
  }
  void TearDown() override {
    platform::set_config(saved_config_);
    g.settings() = saved_settings_;
  }
  void use_service(const std::string& root) {
    // Starts from a copy of the present configuration, so only the service address changes and the
    // other fields keep their values.
    platform::Config c = platform::config();
    c.service_root = root;
    platform::set_config(c);
  }
  // Explains `error` with the box answered; returns the box's title and text.
  harness::ShownDialog explain(const std::exception& error) {
    // The answer is queued before the failure is explained, and the box has been shown by the time
    // send_error2() returns on this thread. With g.msp set the text is spoken and there is no box,
    // so back() would have nothing to return; tests that set it call send_error2() themselves.
    harness::Dialogs d;
    d.message(wxOK);
    send_error2(error, kMsg);
    return harness::shown_dialogs().back();
  }

  standin::WebService service_;
  platform::Config saved_config_;
  // Filled when the fixture is constructed, before a test body can change a setting.
  const Settings saved_settings_ = g.settings();
};

bool is_title(const wxString& title) {
  for (auto t : services::kErrorTitles)
    if (title.utf8_string() == t) return true;
  return false;
}

}  // namespace

TEST_F(ErrorLogTest, ConsentAndServiceDecideWhatIsSentAndSaid) {
  // A conflict has no explanation of its own but is worth reporting, so consent and the service
  // alone decide the closing sentence.
  const ApiError conflict(ErrorKind::Conflict, 409, "Conflict", "", "");
  enum Service { Up, Down, None };
  struct Case {
    bool log_ok;
    Service service;
    std::string closing;
    size_t requests;
  } cases[] = {
      {true, Up,
       " I have sent the error to the developer. He says thanks from behind his cup of tea.", 1},
      {true, Down, " An additional error prevented me from letting the developer know about this.",
       0},
      {true, None, " An additional error prevented me from letting the developer know about this.",
       0},
      {false, Up,
       " This is usually an error the developer would like to know about, but as per your "
       "settings I have not told him. He probably appreciates not having to work.",
       0},
  };
  standin::WebService down;
  const std::string unreachable = down.root();
  down.stop();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "log_ok=" << c.log_ok << " service=" << c.service);
    g.log_ok = c.log_ok;
    use_service(c.service == Up ? service_.root() : c.service == Down ? unreachable : "");
    size_t before = service_.requests().size();
    auto box = explain(conflict);
    EXPECT_EQ(box.message.utf8_string(),
              kMsg + " Extra information: Unknown Conflict(409)" + c.closing);
    EXPECT_TRUE(is_title(box.title)) << box.title;
    auto requests = service_.requests();
    // An ASSERT, because the lines below read back(), which needs at least one request.
    ASSERT_EQ(requests.size() - before, c.requests);
    if (c.requests) {
      EXPECT_EQ(requests.back().path, "/log_q4r.php");
      EXPECT_EQ(requests.back().form.size(), 1u);
      const std::string& sent = requests.back().form.at("error");
      EXPECT_TRUE(sent.starts_with("Traceback (most recent call last):\n")) << sent;
      // The last line of a traceback is the kind, then the reason phrase, then the status in
      // parentheses.
      EXPECT_TRUE(sent.ends_with("\nConflict: Conflict (409)")) << sent;
    }
  }
}

TEST_F(ErrorLogTest, KindsNotWorthReportingAreNeverSent) {
  g.log_ok = true;
  auto box = explain(ApiError(ErrorKind::NotFound, 404, "Not Found", "", ""));
  EXPECT_EQ(box.message,
            "An error occurred while fetching the revisions. Extra information: Not found. Has "
            "this been deleted? Not Found(404) The developer probably doesn't need to know about "
            "this, though feel free to let him know if it's troubling you!");
  // The reason phrase is left empty here, so the words "Too Many Requests" have to come from the
  // status 429.
  explain(ApiError(ErrorKind::TooManyRequests, 429, "", "{\"message\": \"slow\"}",
                   "{\"message\": \"slow\"}"));
  EXPECT_TRUE(harness::shown_dialogs().back().message.Contains(
      "Too Many Requests(429)({\"message\": \"slow\"})"));
  EXPECT_TRUE(service_.requests().empty());
}

TEST_F(ErrorLogTest, TheBoxHearsOnlyPlainWordsWhileTheConsoleAndLogGetTheDetailRedacted) {
  g.log_ok = true;
  const std::string token = "tok-Zq81xWm3Lp";
  // From here on the token is to be removed wherever it appears, until forget_secret() below. The
  // settings restored in TearDown() are no substitute for that call.
  services::register_secret(token);
  // A transfer error as curl words it, carrying a credential of the request it names.
  const std::string curl_text =
      "Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server (GET "
      "/api/v1/me?access_token=" +
      token + ")";
  struct Case {
    ApiError error;
    std::string explanation;
    std::string closing;
    std::string detail;  // the part of the failure's own text that the box leaves out
  } cases[] = {
      {ApiError(ErrorKind::RequestException, curl_text),
       "Something went wrong with the request. Are you actually, you know, connected to the "
       "internet?",
       " The developer probably doesn't need to know about this, though feel free to let him "
       "know if it's troubling you!",
       "Couldn't connect to server"},
      {ApiError(ErrorKind::Redirect, 302, "", "", "https://www.reddit.com/login/"),
       "Unknown Found(302)",
       " I have sent the error to the developer. He says thanks from behind his cup of tea.",
       "https://www.reddit.com/login/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.error.kind_name()));
    const size_t before = service_.requests().size();
    testing::internal::CaptureStderr();
    auto box = explain(c.error);
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(box.message.utf8_string(), kMsg + " Extra information: " + c.explanation + c.closing);
    // These two checks belong together: the console must keep the useful wording while the token
    // within the same sentence is gone.
    EXPECT_NE(console.find(c.detail), std::string::npos) << console;
    EXPECT_EQ(console.find(token), std::string::npos) << console;
    auto requests = service_.requests();
    // Looks only at requests that this case added. The transfer error adds none, so the loop is
    // empty for it, and the total after the loop makes sure that the redirect did send one.
    for (size_t i = before; i < requests.size(); ++i)
      EXPECT_NE(requests[i].form.at("error").find(c.detail), std::string::npos);
  }
  services::forget_secret(token);
  EXPECT_EQ(service_.requests().size(), 1u) << "only the redirect is worth reporting";
}

TEST_F(ErrorLogTest, SpokenBoxesAreSpokenWithTheirTitle) {
  g.log_ok = false;
  g.msp = true;
  send_error2(std::make_exception_ptr(ApiError(ErrorKind::RequestException, "")), kMsg);
  EXPECT_TRUE(harness::shown_dialogs().empty());
  auto spoken = harness::spoken();
  ASSERT_EQ(spoken.size(), 1u);
  // The first ": " ends the title. The message has another one in "Extra information: ", so
  // searching from the back would cut in the wrong place.
  auto colon = spoken[0].find(": ");
  ASSERT_NE(colon, std::string::npos);
  EXPECT_TRUE(is_title(wxString::FromUTF8(spoken[0].substr(0, colon)))) << spoken[0];
  EXPECT_EQ(spoken[0].substr(colon + 2),
            kMsg +
                " Extra information: Something went wrong with the request. Are you actually, you "
                "know, connected to the internet? The developer probably doesn't need to know "
                "about this, though feel free to let him know if it's troubling you!");
}

TEST_F(ErrorLogTest, SeededTitlesAreOnlyTheEleven) {
  g.log_ok = false;
  // Spoken instead of shown, so 300 failures need no 300 answered boxes.
  g.msp = true;
  seed_error_titles(42);
  std::set<std::string> titles;
  // With eleven titles, 300 draws give each about 27 turns, ample for all of them to appear. The
  // fixed seed makes the draws the same on each run.
  for (int i = 0; i < 300; ++i)
    send_error2(std::make_exception_ptr(ApiError(ErrorKind::NotFound, 404, "", "", "")), kMsg);
  for (const auto& s : harness::spoken()) titles.insert(s.substr(0, s.find(": ")));
  std::set<std::string> expected(services::kErrorTitles.begin(), services::kErrorTitles.end());
  EXPECT_EQ(titles, expected);
}

TEST_F(ErrorLogTest, ReportsCarryNoCredentials) {
  g.log_ok = true;
  const std::string token = "tok-8f2kQ1zZ9pLw";
  services::register_secret(token);  // as the account code does with the tokens it holds
  // A failing request whose description echoes what was sent.
  ApiError planted(ErrorKind::SpecialError, 415, "", "",
                   "POST /api/submit?access_token=" + token + " with Authorization: bearer " +
                       token + " and password=hunter2hunter2");
  // Holds the token in a query and in a header, and a password that was never registered, which
  // can be recognised only by the "password=" before it.
  explain(planted);
  // Here the token stands bare in the sentence with no key before it, so it can be found only
  // because it was registered.
  explain(std::runtime_error("refresh failed for " + token));
  services::forget_secret(token);
  auto requests = service_.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    // The token is made of letters, digits and a hyphen, which form encoding leaves as they are,
    // so a search of the encoded body would find it. The marker is looked for in the decoded field
    // instead, as its brackets may be encoded.
    EXPECT_EQ(r.body.find("tok-8f2kQ1zZ9pLw"), std::string::npos) << r.body;
    EXPECT_EQ(r.body.find("hunter2"), std::string::npos) << r.body;
    EXPECT_NE(r.form.at("error").find("[removed]"), std::string::npos);
  }
}

TEST_F(ErrorLogTest, ErrorLogSendsOnlyWithConsentAndReportsFailure) {
  // The text goes to standard output whether or not it is sent: "kept local" must be there
  // although no request was made.
  testing::internal::CaptureStdout();
  g.log_ok = false;
  send_error("kept local");
  EXPECT_TRUE(service_.requests().empty());

  g.log_ok = true;
  send_error(std::nullopt);
  ASSERT_EQ(service_.requests().size(), 1u);
  EXPECT_TRUE(service_.requests()[0].form.empty()) << "a null text sends the form without it";
  service_.answer("/log_q4r.php", 500);
  EXPECT_NO_THROW(send_error("answered 500")) << "a completed request counts as sent";
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("kept local\n"), std::string::npos);
  EXPECT_NE(out.find("answered 500\n"), std::string::npos);

  use_service("");
  EXPECT_THROW(send_error("nowhere to go"), ErrorLogFailure);
  use_service("ftp://127.0.0.1:1");
  EXPECT_THROW(send_error("wrong scheme"), ErrorLogFailure);
  // The null text and the one answered with 500 make two. The refused consent and the two bad
  // addresses add nothing.
  EXPECT_EQ(service_.requests().size(), 2u);
}

TEST_F(ErrorLogTest, FailureCaughtOnAWorkerIsExplainedOnTheGuiThread) {
  g.log_ok = false;
  harness::Dialogs d;
  d.message(wxOK, kMsg + " Extra information: Bad request. Bad Request(400)");
  // This thread is blocked in join() until the worker is done, so send_error2() must hand the box
  // over and return. If it waited for the answer, both threads would hang.
  std::thread([] {
    try {
      throw ApiError(ErrorKind::BadRequest, 400, "", "", "");
    } catch (...) {
      send_error2(std::current_exception(), kMsg);
    }
  }).join();
  // The box can come up only now, when this thread handles events again.
  EXPECT_TRUE(harness::wait_until([] { return !harness::shown_dialogs().empty(); }));
}

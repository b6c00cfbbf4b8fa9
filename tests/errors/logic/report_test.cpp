#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "errors/logic/crash_report.h"
#include "errors/logic/redact.h"
#include "errors/logic/web_post.h"
#include "standin/webservice_standin.h"

using namespace std::chrono;
using nlohmann::ordered_json;

TEST(Redact, CredentialsLeaveEveryShapeTheyComeIn) {
  const std::string secret = "Xq9-tok3n.S3cr3t";
  const std::string shapes[] = {
      "Authorization: bearer " + secret,
      "authorization: Basic " + secret + "\r\nUser-Agent: olvo",
      "{'Authorization': 'bearer " + secret + "', 'User-Agent': 'olvo'}",
      R"({"access_token": ")" + secret + R"(", "token_type": "bearer"})",
      "grant_type=refresh_token&refresh_token=" + secret + "&x=1",
      "GET /api/v1/me?access_token=" + secret + " failed",
      "password=" + secret,
      "client_secret: " + secret,
      "Cookie: reddit_session=" + secret,
      "sent Bearer " + secret + " to the server",
  };
  for (const auto& text : shapes) {
    std::string out = services::redact(text);
    // `tok3n` sits behind a hyphen in the secret, so a match that stopped at the hyphen would be
    // caught here.
    EXPECT_EQ(out.find("tok3n"), std::string::npos) << text << " -> " << out;
    EXPECT_NE(out.find("[removed]"), std::string::npos) << out;
    // The marker now stands where the credential stood, as in `password=[removed]`, and a second
    // pass must not wrap or alter it.
    EXPECT_EQ(services::redact(out), out) << "cleaning twice changes nothing";
  }
  // What is not a credential stays readable.
  EXPECT_EQ(services::redact("Invalid token. Try logging out then in again. User-Agent: olvo"),
            "Invalid token. Try logging out then in again. User-Agent: olvo");
  EXPECT_EQ(services::redact("{'User-Agent': 'olvo'}"), "{'User-Agent': 'olvo'}");
}

TEST(Redact, RegisteredSecretsGoWhereverTheyAppear) {
  services::register_secret("s3cr3t-client-v4lue");
  services::register_secret("ab");  // too short to remove safely
  EXPECT_EQ(services::redact("a body echoing s3cr3t-client-v4lue twice: s3cr3t-client-v4lue"),
            "a body echoing [removed] twice: [removed]");
  // `about` starts with the two-letter value, so had that been kept the result would be
  // `[removed]out`.
  EXPECT_EQ(services::redact("about"), "about");
  // The braces around the lone string make a one-element array, so cleaning has to go down into
  // nested values. The ordered type keeps `traceback` ahead of `list` in the dump.
  ordered_json doc = {{"traceback", "x s3cr3t-client-v4lue"}, {"list", {"s3cr3t-client-v4lue"}}};
  services::redact_json(doc);
  EXPECT_EQ(doc.dump(), R"({"traceback":"x [removed]","list":["[removed]"]})");
  services::forget_secret("s3cr3t-client-v4lue");
  // The bare value has no label such as `password=` to mark it, so once forgotten it passes
  // through unchanged.
  EXPECT_EQ(services::redact("s3cr3t-client-v4lue"), "s3cr3t-client-v4lue");
}

TEST(CrashReport, KeysComeInTheirOrderWithWhatTheExceptionCarries) {
  services::ExcInfo exc{"std::logic_error", "bad state", "Traceback (most recent call last):\n"};
  // A default time point is the Unix epoch, which gives the timestamp a known text.
  auto report =
      services::build_crash_report({"Olvo For Reddit", "1.2", "wxWidgets 3.2.2"}, exc,
                                   "Uncaught main-thread exception", system_clock::time_point{});
  std::vector<std::string> keys;
  for (const auto& [k, v] : report.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"application", "version", "timestamp_utc", "context",
                                            "exception_type", "exception_message", "traceback",
                                            "cpp_runtime", "platform", "machine", "wx_version"}));
  EXPECT_EQ(report["application"], "Olvo For Reddit");
  EXPECT_EQ(report["version"], "1.2");
  EXPECT_EQ(report["timestamp_utc"], "1970-01-01T00:00:00+00:00");
  EXPECT_EQ(report["exception_type"], "std::logic_error");
  EXPECT_EQ(report["exception_message"], "bad state");
  EXPECT_EQ(report["wx_version"], "wxWidgets 3.2.2");
  // The machine's name depends on the host, so the test can ask only that it is not empty.
  EXPECT_FALSE(report["machine"].get<std::string>().empty());

  services::add_user_fields(report, "  me@example.org\t", "\n clicked Send \n");
  EXPECT_EQ(report.back(), "clicked Send");
  EXPECT_EQ(report["email"], "me@example.org");
  EXPECT_EQ(std::prev(report.end()).key(), "user_description");
}

TEST(CrashReport, MissingPartsHaveTheirStandIns) {
  auto report =
      services::build_crash_report({"A", "1", ""}, services::ExcInfo{}, "", system_clock::now());
  EXPECT_EQ(report["exception_type"], "Unknown");
  EXPECT_EQ(report["exception_message"], "");
  EXPECT_EQ(report["wx_version"], "Unavailable");
  // Blank input still has to leave both keys in place: a missing key would read as null, which
  // does not equal an empty string.
  services::add_user_fields(report, "", "   ");
  EXPECT_EQ(report["email"], "");
  EXPECT_EQ(report["user_description"], "");
}

TEST(CrashReport, ExceptionTextIsTakenFromTheExceptionAndCleaned) {
  auto exc = services::exc_info_from(
      std::make_exception_ptr(std::runtime_error("refresh failed: refresh_token=abcdef123456")));
  // The readable name is required; a raw `typeid` name such as `St13runtime_error` would fail.
  EXPECT_EQ(exc.type, "std::runtime_error");
  auto report = services::build_crash_report({"A", "1", "x"}, exc, "ctx", system_clock::now());
  EXPECT_EQ(report["exception_message"], "refresh failed: refresh_token=[removed]");
  // Searching the whole dump also catches a copy of the token in another field, such as the
  // traceback.
  EXPECT_EQ(report.dump().find("abcdef123456"), std::string::npos);
  // A null pointer yields no type and no message, the state that a report shows as `Unknown` and
  // an empty message.
  EXPECT_FALSE(services::exc_info_from(nullptr).type.has_value());
  EXPECT_FALSE(services::exc_info_from(nullptr).message.has_value());
}

TEST(CrashReport, TimestampIsIsoUtcWithMicrosecondsOnlyWhenThereAreAny) {
  const auto base = sys_days{2024y / 3 / 9} + 13h + 5min + 7s;
  struct Case {
    system_clock::time_point t;
    std::string text;
  } cases[] = {
      {base, "2024-03-09T13:05:07+00:00"},
      {base + 1us, "2024-03-09T13:05:07.000001+00:00"},
      {base + 250ms, "2024-03-09T13:05:07.250000+00:00"},
      {sys_days{1999y / 12 / 31} + 23h + 59min + 59s + 999999us,
       "1999-12-31T23:59:59.999999+00:00"},
  };
  // A fraction is padded to six digits, so 250 ms reads `.250000` and 1 us reads `.000001`. The
  // last case must not round up into the year 2000.
  for (const auto& c : cases) EXPECT_EQ(services::iso_utc(c.t), c.text);
}

TEST(WebPost, FormAndJsonReachTheServiceAsSent) {
  standin::WebService service;
  service.answer("/gone", 500);
  // The value holds the form's own separators. Sent unescaped, it would split at `&` and arrive as
  // two fields.
  auto form =
      services::post_form(service.root() + "/log_q4r.php", {{"error", "a & b = c\nline two"}}, 10);
  EXPECT_TRUE(form.completed);
  EXPECT_EQ(form.status, 200);
  auto json = services::post_json(service.root() + "/gone", R"({"k":1})", 10);
  EXPECT_TRUE(json.completed) << "an error status is still a completed request";
  EXPECT_EQ(json.status, 500);

  auto requests = service.requests();
  // This has to stop the test on failure, because the lines below index both requests.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/log_q4r.php");
  EXPECT_EQ(requests[0].form.at("error"), "a & b = c\nline two");
  EXPECT_EQ(requests[1].content_type, "application/json");
  EXPECT_EQ(requests[1].body, R"({"k":1})");
}

TEST(WebPost, RefusedAddressesUnreachableServiceAndTimeOutFail) {
  standin::WebService service;
  service.answer("/slow", 200, 1s);
  for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", ""}) {
    auto r = services::post_form(url, {{"error", "x"}}, 10);
    EXPECT_FALSE(r.completed) << url;
  }
  // Has to come before the slow post, which does reach the service.
  EXPECT_TRUE(service.requests().empty());

  auto start = steady_clock::now();
  // The limit is in seconds: 0.3 runs out well before the one-second answer, and giving up counts
  // as not completed, unlike the 500 above.
  auto slow = services::post_json(service.root() + "/slow", "{}", 0.3);
  EXPECT_FALSE(slow.completed);
  EXPECT_LT(steady_clock::now() - start, 2s);

  std::string root = service.root();
  service.stop();
  EXPECT_FALSE(services::post_form(root + "/log_q4r.php", {}, 10).completed);
}

TEST(WebPost, ServiceAddressIsJoinedOrEmpty) {
  EXPECT_EQ(services::service_url("https://example.org/", "/logerrors.php"),
            "https://example.org/logerrors.php");
  EXPECT_EQ(services::service_url("https://example.org", "/log_q4r.php"),
            "https://example.org/log_q4r.php");
  // With no root the result is empty rather than a bare path, and `post_form` refuses an empty
  // address.
  EXPECT_EQ(services::service_url("", "/log_q4r.php"), "");
}

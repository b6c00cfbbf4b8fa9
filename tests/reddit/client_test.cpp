// The client against the stand-in Reddit: OAuth2, request shape, error kinds, thread safety.
#include "reddit/client.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "reddit/api.h"
#include "reddit/reply_text.h"
#include "standin_fixture.h"

namespace {

using olvo_test::StandinTest;
using reddit::ApiError;
using reddit::ErrorKind;

// Encodes the expected Basic credentials here in the test, so the header is not checked against
// the client's own encoder.
std::string base64(const std::string& in) {
  static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // `bits` is the number of bits waiting in `val`, less six, so zero or more means a whole output
  // character is ready. For "M" (77) it goes from -6 to 2, 77 >> 2 = 19 gives T, and it falls to
  // -4.
  int val = 0, bits = -6;
  for (unsigned char c : in) {
    val = (val << 8) + c;
    bits += 8;
    while (bits >= 0) {
      out += chars[(val >> bits) & 0x3F];
      bits -= 6;
    }
  }
  // Two or four bits are left over when the input is not a multiple of three bytes; they are
  // filled up with zeros on the right. For "M", (77 << 8) >> 4 = 1232, whose low six bits are 16,
  // giving Q, and the padding makes it "TQ==". After three whole bytes `bits` is back at -6 and
  // nothing is added.
  if (bits > -6) out += chars[((val << 8) >> (bits + 8)) & 0x3F];
  while (out.size() % 4) out += '=';
  return out;
}

// Runs the call and hands back the kind of the ApiError it throws. Other exceptions pass through
// to the test framework.
ErrorKind kind_of_call(const std::function<void()>& call) {
  try {
    call();
  } catch (const ApiError& e) {
    return e.kind();
  }
  // A call that does not throw fails the test here, so the General returned below can never pass
  // for a real result, even where General is expected.
  ADD_FAILURE() << "no error";
  return ErrorKind::General;
}

TEST_F(StandinTest, RedeemingACodeSendsExactlyTheCodeGrantWithBasicAuthentication) {
  // Built without a refresh token, unlike the second clients made in later tests, so the code is
  // its only way to a token.
  reddit::Client fresh(olvo_test::standin_config(*server));
  std::string url = fresh.authorization_url("12345");
  // Each part is looked for on its own, so the order of the query parameters is left open.
  for (const char* part : {"/api/v1/authorize?", "client_id=standin-client", "response_type=code",
                           "state=12345", "duration=permanent", "scope=%2A",
                           "redirect_uri=http%3A%2F%2F127.0.0.1%2Folvo-code"})
    EXPECT_NE(url.find(part), std::string::npos) << part << " in " << url;

  std::string code = server->issue_code();
  // Emptying the log just before the call makes the counts below cover the redeeming alone.
  server->clear_requests();
  std::string token = fresh.redeem_code(code);
  EXPECT_FALSE(token.empty());

  auto sent = server->requests_to("POST", "api/v1/access_token");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].api);
  // The whole form is compared, so an additional field would fail as surely as a missing one.
  EXPECT_EQ(sent[0].form, (standin::Pairs{{"grant_type", "authorization_code"},
                                          {"code", code},
                                          {"redirect_uri", standin::Server::kRedirectUri}}));
  EXPECT_EQ(sent[0].header("authorization"), "Basic " + base64("standin-client:standin-secret"));

  // The redeemed client works at once, without another token request.
  EXPECT_EQ(reddit::me(fresh).name(), "olvo_tester");
  // The log was not cleared since the code was redeemed, so the one request counted is that one; a
  // refresh before me() would make it two.
  EXPECT_EQ(server->requests_to("POST", "api/v1/access_token").size(), 1u);
}

TEST_F(StandinTest, AWrongCodeIsAnOAuthErrorEvenThoughRedditAnswers200) {
  reddit::Client fresh(olvo_test::standin_config(*server));
  try {
    fresh.redeem_code("not-a-code");
    FAIL() << "no error";
  } catch (const ApiError& e) {
    // With a status of 200 the failure can be told only from the content of the reply.
    EXPECT_EQ(e.kind(), ErrorKind::OAuthException);
    EXPECT_EQ(e.status(), 200);
    EXPECT_EQ(e.message(), "invalid_grant");
  }
}

TEST_F(StandinTest, FirstRequestFetchesTheTokenAndEveryRequestCarriesTheCommonParts) {
  reddit::me(*client);
  reddit::save(*client, "t3_p2orca");
  auto all = server->requests();
  // The three are the token request, me() and save(), in that order: the client starts with a
  // refresh token but no access token, so its first call has to fetch one.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].form.at(0), (std::pair<std::string, std::string>{"grant_type", "refresh_token"}));
  for (const auto& r : {all[1], all[2]}) {
    EXPECT_TRUE(r.api);
    EXPECT_EQ(r.query_value("raw_json"), "1") << r.path;
    EXPECT_EQ(r.header("user-agent"), "test:olvo:1.0 (by u/olvo_tester)");
    // rfind(text, 0) can match only at the start, so a result of 0 means the header begins with
    // this text.
    EXPECT_EQ(r.header("authorization").rfind("bearer access-", 0), 0u);
  }
  EXPECT_EQ(all[2].form_value("api_type"), "json");
  EXPECT_EQ(all[2].form_value("id"), "t3_p2orca");
}

TEST_F(StandinTest, AnInvalidTokenLeadsToOneRefreshAndOneRetry) {
  // This first call leaves the client holding an access token. Expiring it on the server alone and
  // then clearing the log leaves just the recovery to be counted: a refused call, a refresh and
  // the same call again.
  reddit::me(*client);
  server->expire_access_tokens();
  server->clear_requests();
  EXPECT_EQ(reddit::me(*client).name(), "olvo_tester");
  auto all = server->requests();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].path, "api/v1/me");
  EXPECT_EQ(all[1].path, "api/v1/access_token");
  EXPECT_EQ(all[2].path, "api/v1/me");

  // A second 401 in a row is not retried again: it is the caller's InvalidToken.
  server->fail("GET", "api/v1/me",
               {.status = 401,
                .body = R"({"error": 401})",
                .headers = {{"www-authenticate", "Bearer realm=\"reddit\", error=\"invalid_token\""}}});
  server->clear_requests();
  EXPECT_EQ(kind_of_call([&] { reddit::me(*client); }), ErrorKind::InvalidToken);
  // One first try and one retry. The set failure answers both, so a client that kept on retrying
  // would show more than two.
  EXPECT_EQ(server->requests_to("GET", "api/v1/me").size(), 2u);
}

TEST_F(StandinTest, ARevokedRefreshTokenIsAnOAuthErrorThatDoesNotShowTheToken) {
  // Revoked before any call, so the client has no access token to fall back on and fails at the
  // token request, which is where the 400 comes from.
  server->revoke(refresh);
  try {
    reddit::me(*client);
    FAIL() << "no error";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::OAuthException);
    EXPECT_EQ(e.status(), 400);
    EXPECT_EQ(std::string(e.what()).find(refresh), std::string::npos);
    EXPECT_EQ(e.body().find(refresh), std::string::npos);
  }
}

TEST_F(StandinTest, OutsideTextStaysInsideOnePathSegment) {
  // Each name would change the address if it went in raw: a slash adds a segment, a question mark
  // starts a query, and dots climb out of "user". The last one already holds %2F, so its percent
  // sign must be encoded as well or it would come back as a slash.
  for (std::string name : {"a/b", "who?x=1", "..", "../../api/v1/me", "sp ace%2F"}) {
    server->clear_requests();
    try {
      reddit::user_listing(*client, name, "saved").next();
    } catch (const ApiError&) {
      // Not the user's own saved items: Reddit refuses; what matters is what was asked.
    }
    auto sent = server->requests_to("GET", "user/" + name + "/saved");
    ASSERT_EQ(sent.size(), 1u) << name;
    // The joined path cannot prove the point, since "user/a/b/saved" reads the same with three
    // segments or four. Only the separate segments show that "a/b" stayed whole.
    EXPECT_EQ(sent[0].segments, (std::vector<std::string>{"user", name, "saved"}));
  }
}

TEST_F(StandinTest, RepliesMapToTheirErrorKinds) {
  const std::string auth = "www-authenticate";
  // An empty `reason` means the phrase is not compared, while an empty `message` is compared like
  // any other. A `status` of 0 marks an error raised without an HTTP reply to show, and
  // has_reply() is expected to be false for it.
  struct Case {
    standin::Failure failure;
    ErrorKind kind;
    long status;
    std::string reason;
    std::string message;
  } cases[] = {
      {{.status = 400, .body = R"({"message": "Bad Request", "error": 400})"},
       ErrorKind::BadRequest, 400, "Bad Request", ""},
      {{.status = 403, .body = R"({"error": 403})",
        .headers = {{auth, "Bearer realm=\"reddit\", error=\"insufficient_scope\""}}},
       ErrorKind::InsufficientScope, 403, "Forbidden", ""},
      {{.status = 403, .body = R"({"message": "Forbidden", "error": 403})"},
       ErrorKind::Forbidden, 403, "Forbidden", ""},
      {{.status = 404, .body = "{}"}, ErrorKind::NotFound, 404, "Not Found", ""},
      {{.status = 409, .body = "{}"}, ErrorKind::Conflict, 409, "Conflict", ""},
      {{.status = 413, .body = "<html></html>", .content_type = "text/html"},
       ErrorKind::TooLarge, 413, "Payload Too Large", ""},
      {{.status = 414, .body = "Error: URI Too Long", .content_type = "text/plain"},
       ErrorKind::URITooLong, 414, "URI Too Long", ""},
      {{.status = 415, .body = R"({"reason": "SPECIAL_ERRORS", "special_errors": ["bad rule"]})"},
       ErrorKind::SpecialError, 415, "Unsupported Media Type", "bad rule"},
      {{.status = 429, .body = "slow down"}, ErrorKind::TooManyRequests, 429,
       "Too Many Requests", "slow down"},
      {{.status = 451, .body = ""}, ErrorKind::UnavailableForLegalReasons, 451,
       "Unavailable For Legal Reasons", ""},
      {{.status = 503, .body = ""}, ErrorKind::ServerError, 503, "Service Unavailable", ""},
      {{.status = 522, .body = ""}, ErrorKind::ServerError, 522, "", ""},
      {{.status = 418, .body = ""}, ErrorKind::ResponseException, 418, "", ""},
      {{.bad_json = true}, ErrorKind::BadJSON, 200, "OK", ""},
      {{.api_errors = {{"RATELIMIT", "you are doing that too much", "ratelimit"}}},
       ErrorKind::APIException, 0, "", "you are doing that too much"},
      {{.status = 301, .body = "", .headers = {{"location", "https://oauth.reddit.com/r/x/"}}},
       ErrorKind::Redirect, 301, "Moved Permanently", "https://oauth.reddit.com/r/x/"},
  };
  reddit::me(*client);
  // The two 403 cases differ in the www-authenticate header, which alone turns Forbidden into
  // InsufficientScope. 522 and 418 have no kind of their own: the first falls to ServerError with
  // the other 5xx codes, the second to ResponseException.
  for (const auto& c : cases) {
    // All cases fail the same path, so the previous failure is removed before the next is set.
    server->clear_failures();
    server->fail("GET", "api/v1/me", c.failure);
    try {
      client->get("api/v1/me");
      ADD_FAILURE() << "no error for " << reddit::kind_name(c.kind);
    } catch (const ApiError& e) {
      SCOPED_TRACE(std::string(reddit::kind_name(c.kind)));
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(e.status(), c.status);
      EXPECT_EQ(e.has_reply(), c.status != 0);
      // The client keeps the reply's own phrase; "" where cpp-httplib has an odd one.
      if (!c.reason.empty()) {
        EXPECT_EQ(e.reason(), c.reason);
      }
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST_F(StandinTest, ARateLimitSaysItsWordsAndKeepsItsWait) {
  reddit::me(*client);
  server->rate_limit("GET", "api/v1/me");
  try {
    client->get("api/v1/me");
    FAIL() << "no error";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::TooManyRequests);
    EXPECT_EQ(e.status(), 429);
    EXPECT_EQ(e.message().rfind("whoa there, pardner! we're sorry", 0), 0u) << e.message();
    // No markup or style rules may be left in the message, while body() below still holds the page
    // as it was sent.
    EXPECT_EQ(e.message().find_first_of("<>{}"), std::string::npos) << e.message();
    EXPECT_NE(e.body().find("<style>"), std::string::npos) << "the reply itself is kept";
    EXPECT_EQ(reddit::retry_after(e), 4.0);
  }

  // The token endpoint says only what the status already says, and names no wait.
  reddit::Client signing_in(olvo_test::standin_config(*server), refresh);
  // A new client is needed to reach this endpoint, because `client` already holds an access token.
  // Its get() fails while fetching one, before the API is asked.
  server->rate_limit("POST", "api/v1/access_token", 1);
  try {
    signing_in.get("api/v1/me");
    FAIL() << "no error";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::TooManyRequests);
    EXPECT_EQ(e.reason(), "Too Many Requests");
    EXPECT_EQ(e.message(), "");
    // No value at all, which a caller can tell from a wait of zero seconds.
    EXPECT_EQ(reddit::retry_after(e), std::nullopt);
  }
}

TEST_F(StandinTest, ASubredditNobodyMadeIsNotFoundThoughRedditRedirects) {
  // The same missing place is read in three ways, the last with an empty sort. The listings need
  // next() to be called before a page is read.
  const std::function<void()> reads[] = {
      [&] { reddit::subreddit_about(*client, "nosuchplace"); },
      [&] { reddit::subreddit_listing(*client, "nosuchplace", "hot").next(); },
      [&] { reddit::subreddit_listing(*client, "nosuchplace", "").next(); },
  };
  for (const auto& read : reads) {
    try {
      read();
      ADD_FAILURE() << "no error";
    } catch (const ApiError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::NotFound);
      EXPECT_FALSE(e.has_reply()) << "its \"Found(302)\" is not shown";
      // Where the redirect led stays readable in the headers even though has_reply() is false.
      EXPECT_NE(e.header("location").find("/subreddits/search.json?q=nosuchplace"),
                std::string::npos);
    }
  }
  // Any other redirect stays one.
  server->fail("GET", "r/python/about",
               {.status = 302, .headers = {{"location", "https://oauth.reddit.com/r/Python/"}}});
  // This address is a subreddit and not the search page, so the error keeps the kind Redirect and
  // does not become NotFound.
  EXPECT_EQ(kind_of_call([&] { reddit::subreddit_about(*client, "python"); }), ErrorKind::Redirect);
}

TEST_F(StandinTest, NoReplyIsARequestException) {
  // Fetches the token first, so the cut connection strikes the API call and not a token request.
  reddit::me(*client);
  server->fail("GET", "api/v1/me", {.cut = true});
  EXPECT_EQ(kind_of_call([&] { client->get("api/v1/me"); }), ErrorKind::RequestException);

  server->clear_failures();
  reddit::Config c = olvo_test::standin_config(*server);
  // The reply is held back for 1500 ms, so a client that waits 300 ms gives up well before it
  // comes. The delay is set for api/v1/me only, so this client's own token request is not slowed.
  c.timeout_ms = 300;
  reddit::Client impatient(c, refresh);
  server->fail("GET", "api/v1/me", {.delay_ms = 1500});
  try {
    impatient.get("api/v1/me");
    FAIL() << "no error";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::RequestException);
    EXPECT_FALSE(e.has_reply());
    // A timeout must not be reported as a certificate or encryption problem.
    EXPECT_FALSE(e.tls_failure());
  }
}

TEST_F(StandinTest, OnlyHttpAddressesAreFetched) {
  reddit::Config c = olvo_test::standin_config(*server);
  // Joined with the path below this would name a local file. The client has to refuse the scheme
  // itself, and it does so with ClientException, not as a failed request.
  c.api_root = "file:///etc";
  reddit::Client odd(c, refresh);
  EXPECT_EQ(kind_of_call([&] { odd.get("passwd"); }), ErrorKind::ClientException);
}

TEST_F(StandinTest, ThreadsShareOneTokenRefresh) {
  std::vector<std::thread> threads;
  // Atomic because all six threads may add to it at once.
  std::atomic<int> failures{0};
  // No call has been made on `client` yet, so the threads start together without an access token
  // and compete to fetch the first.
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 4; ++i) {
        // An exception leaving a thread's function would end the whole program through
        // std::terminate, so it is counted here and checked after the joins.
        try {
          client->get("api/v1/me");
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  // Six threads with four calls each make 24 requests, all served by one token. A thread that
  // fetched its own would raise this count.
  EXPECT_EQ(server->tokens_issued(), 1);
  EXPECT_EQ(server->requests_to("GET", "api/v1/me").size(), 24u);
}

}  // namespace

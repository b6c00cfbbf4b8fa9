// Signing in, on the web root: the authorisation page, tokens, revoking.
#include <httplib.h>

#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

// Packs 6 bits per character and emits a byte once 8 are there. `bits` starts at -8, so for "TWFu"
// it reaches 4 after "TW", where 1238 >> 4 gives 77, 'M'.
std::string base64_decode(const std::string& in) {
  static const std::string chars =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int val = 0, bits = -8;
  for (char c : in) {
    size_t pos = chars.find(c);
    // Padding '=' is outside the alphabet, so it ends the loop, as does a stray character; what
    // was decoded up to there is returned.
    if (pos == std::string::npos) break;
    val = (val << 6) + static_cast<int>(pos);
    bits += 6;
    if (bits >= 0) {
      out += static_cast<char>((val >> bits) & 0xFF);
      bits -= 8;
    }
  }
  return out;
}

// The page Reddit shows after the user allows the app: here it shows the code to paste back.
void authorize(Call& c) {
  std::string code = c.w.issue_code();
  std::string html =
      "<!doctype html><html><head><title>Olvo For Reddit</title></head><body>"
      "<h1>Authorised</h1><p>The stand-in Reddit signed you in as " +
      c.w.user() + ". Paste this code back into Olvo For Reddit:</p><p id=\"code\">" + code +
      "</p><p>state: " + c.r.query_value("state") + "</p></body></html>";
  c.res.set_content(html, "text/html; charset=UTF-8");
}

void access_token(Call& c) {
  std::string auth = c.r.header("authorization");
  std::string credentials =
      auth.rfind("Basic ", 0) == 0 ? base64_decode(auth.substr(6)) : std::string();
  // A missing header or another scheme leaves `credentials` empty, which cannot match since the
  // expected string has at least the colon.
  if (credentials != std::string(Server::kClientId) + ":" + Server::kClientSecret)
    return c.send(401, {{"message", "Unauthorized"}, {"error", 401}});
  std::string grant = c.r.form_value("grant_type"), refresh;
  if (grant == "authorization_code") {
    // The redirect address is compared first, so a wrong one returns before redeem_code is called
    // and the code is not spent on it.
    if (c.r.form_value("redirect_uri") != Server::kRedirectUri ||
        !c.w.redeem_code(c.r.form_value("code")))
      return c.send(200, {{"error", "invalid_grant"}});  // Reddit's way: an error with 200
    refresh = c.w.issue_refresh_token();
  } else if (grant == "refresh_token") {
    // The client's own refresh token goes back in the reply; only the access token is new.
    refresh = c.r.form_value("refresh_token");
    if (!c.w.knows_refresh_token(refresh)) return c.send(400, {{"error", "invalid_grant"}});
  } else {
    return c.send(400, {{"error", "unsupported_grant_type"}});
  }
  c.send(200, {{"access_token", c.w.issue_access_token()},
               {"token_type", "bearer"},
               {"expires_in", 3600},
               {"refresh_token", refresh},
               {"scope", "*"}});
}

// Answers 204 whatever token was sent, since nothing about it is checked here.
void revoke_token(Call& c) {
  c.w.revoke(c.r.form_value("token"));
  c.res.status = 204;
}

}  // namespace

const Routes& oauth_routes() {
  static const Routes routes = {
      {Root::Web, "GET", "api/v1/authorize", authorize},
      {Root::Web, "POST", "api/v1/access_token", access_token},
      {Root::Web, "POST", "api/v1/revoke_token", revoke_token},
  };
  return routes;
}

}  // namespace standin

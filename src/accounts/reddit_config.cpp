/*
 * Fills a new reddit::Config on every call from the platform configuration and g, caching nothing
 * between calls.
 */
#include "accounts/reddit_config.h"

#include "core/g.h"
#include "platform/config.h"

reddit::Config accounts_reddit_config() {
  reddit::Config c;
  c.web_root = platform::config().reddit_web_root;
  c.api_root = platform::config().reddit_api_root;
  c.client_id = g.client_id;
  c.client_secret = g.secret;
  c.redirect_uri = g.redirect_uri;
  c.user_agent = g.user_agent;
  return c;
}

/*
 * Builds the multireddit object locally from hand-made JSON, then sends the one request that adds
 * the seed subreddit; if that request throws, the caller gets no object.
 */
#include "accounts/feed.h"

#include "accounts/logic/login_steps.h"
#include "reddit/api.h"

namespace accounts {

reddit::Multireddit create_feed(reddit::Client& client, const std::string& user) {
  const std::string name(kFeedName);
  reddit::Multireddit feed(reddit::Thing(
      nlohmann::json{{"kind", "LabeledMulti"},
                     {"data",
                      {{"name", name},
                       {"display_name", name},
                       {"path", "/user/" + user + "/m/" + name},
                       {"subreddits", nlohmann::json::array({{{"name", kFeedSeed}}})}}}}));
  reddit::multi_add(client, user, name, kFeedSeed);
  return feed;
}

}  // namespace accounts

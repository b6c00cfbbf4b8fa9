// The feed: the multireddit on the user's Reddit account whose new posts fill the stream.
#pragma once

#include <string>

#include "reddit/client.h"
#include "reddit/thing.h"

namespace accounts {

// Binds the user's feed without asking Reddit for it, and adds its first subreddit, which makes
// it on Reddit when it is not there. Throws what the request throws.
reddit::Multireddit create_feed(reddit::Client& client, const std::string& user);

}  // namespace accounts

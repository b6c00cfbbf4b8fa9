// Reading one moderator category of a subreddit: its records and their rows. Runs on a worker;
// it touches nothing but the client and what it is given.
#pragma once

#include <string>
#include <vector>

#include "moderation/logic/categories.h"
#include "moderation/logic/item_list.h"
#include "reddit/client.h"
#include "reddit/moderation.h"

namespace moderation {

// The subreddit moderated.
struct Subreddit {
  std::string name;          // in its address, r/{name}
  std::string display_name;  // the contributor lists' paths use it
  std::string fullname;      // "t5_..."; empty: asked of Reddit when the collections need it
};

struct Loaded {
  std::vector<Record> records;
  std::vector<std::string> texts;  // the row of each record
};

// Reads `category` and writes its rows; a comment of the queue family costs one more request,
// for its post's title. Throws whatever the reads throw: a failure anywhere, the rows
// included, leaves no row. `go_on` returning false stops the reading between requests (the
// answer is then incomplete and meant to be dropped).
Loaded load_category(reddit::Client& client, const Subreddit& sr, Category category,
                     const reddit::KeepGoing& go_on = {});

}  // namespace moderation

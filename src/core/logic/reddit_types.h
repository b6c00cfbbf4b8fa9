// The Reddit client's types that the core's shared state holds, named once for the whole core.
#pragma once

#include <map>
#include <memory>

#include "reddit/thing.h"

namespace reddit {
class Client;
class Stream;
}  // namespace reddit

// A post, comment, message or live update as the Reddit client hands it over.
using RedditItem = reddit::Thing;

// The inbox tree's row map: row key → the item its row shows, null for a "Load More." row. `id`
// is the next free key; keys are never reused within one map, and the entries of rows that
// leave the tree stay. The items are shared with the message reader, so what it changes on one
// (a vote) holds for the next opening of its row.
struct MessageData {
  long id = 0;
  std::map<long, std::shared_ptr<RedditItem>> rows;
};

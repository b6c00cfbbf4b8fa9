// Listing streams: poll a listing, deliver each item once, oldest first.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "reddit/client.h"
#include "reddit/thing.h"

namespace reddit {

struct StreamOptions {
  // -1: a null item after the new items of every poll. N >= 0: a null item once N+1 polls in a
  // row brought nothing new. nullopt: never a null item.
  std::optional<int> pause_after;
  // Deliver nothing from the first poll: only what appears later (live-thread updates).
  bool skip_existing = false;
};

// One request per poll (limit=100), no sleeping and no retry: the caller owns the timing. A new
// stream over the same listing replays the listing's current items, up to 100, on its first
// poll. Errors of the request pass to the caller; the stream stays usable.
class Stream {
 public:
  Stream(Client& client, Path path, Params extra = {}, StreamOptions options = {});

  // The new items of this poll, oldest first; std::nullopt entries are the pause markers.
  std::vector<std::optional<Thing>> poll();

  Client& client() const { return client_; }
  const Path& path() const { return path_; }  // the listing polled ("live/abc", ...)
  // How many items the last poll's reply held, new or not (0 before the first poll).
  std::size_t last_reply_size() const { return last_reply_size_; }

 private:
  bool remember(const std::string& key);

  Client& client_;
  Path path_;
  Params extra_;
  StreamOptions options_;
  bool first_ = true;
  int polls_without_new_ = 0;
  std::size_t last_reply_size_ = 0;
  // Fullnames delivered lately; an item seen again is refreshed, so what the listing still
  // shows is never forgotten.
  std::deque<std::string> order_;
  std::unordered_set<std::string> seen_;
};

}  // namespace reddit

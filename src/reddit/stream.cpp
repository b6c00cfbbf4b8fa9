#include "reddit/stream.h"

#include <algorithm>

#include "reddit/listing.h"

namespace reddit {
namespace {

// How many full names a stream remembers; far more than one reply of 100 items, so an item
// that the listing still shows is never delivered twice.
constexpr size_t kRemembered = 1000;

std::string key_of(const Thing& item) {
  std::string name = item.fullname();
  return name.empty() ? item.node().dump() : name;
}

}  // namespace

Stream::Stream(Client& client, Path path, Params extra, StreamOptions options)
    : client_(client), path_(std::move(path)), extra_(std::move(extra)), options_(options) {}

bool Stream::remember(const std::string& key) {
  bool is_new = seen_.insert(key).second;
  if (!is_new) {
    // Seen again: move it to the young end so it stays remembered.
    auto it = std::find(order_.begin(), order_.end(), key);
    if (it != order_.end()) order_.erase(it);
  }
  order_.push_back(key);
  while (order_.size() > kRemembered) {
    seen_.erase(order_.front());
    order_.pop_front();
  }
  return is_new;
}

std::vector<std::optional<Thing>> Stream::poll() {
  Params query = extra_;
  query.emplace_back("limit", "100");
  Page page = parse_listing(client_.get_doc(path_, query));
  last_reply_size_ = page.items.size();

  std::vector<std::optional<Thing>> out;
  // Listings come newest first; deliver oldest first.
  for (auto it = page.items.rbegin(); it != page.items.rend(); ++it) {
    if (remember(key_of(*it)) && !(first_ && options_.skip_existing)) out.emplace_back(*it);
  }
  first_ = false;

  if (options_.pause_after) {
    int pause = *options_.pause_after;
    if (pause < 0) {
      out.emplace_back(std::nullopt);
    } else if (out.empty()) {
      if (++polls_without_new_ > pause) {
        out.emplace_back(std::nullopt);
        polls_without_new_ = 0;
      }
    } else {
      polls_without_new_ = 0;
    }
  }
  return out;
}

}  // namespace reddit

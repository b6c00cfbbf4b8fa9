// Listings: one page per request, the next page by the full name of the last item.
#pragma once

#include <string>
#include <vector>

#include "reddit/client.h"
#include "reddit/thing.h"

namespace reddit {

struct Page {
  std::vector<Thing> items;
  std::string after;   // empty at the end of the listing
  std::string before;
};

// Reads a Listing reply ({kind: Listing, data: {children, after, before}}). A reply of another
// shape gives an empty page; an array of listings (duplicates) gives the first.
Page parse_listing(const DocPtr& doc);
Page parse_listing_node(const DocPtr& doc, const nlohmann::json& node);

class ListingSource {
 public:
  // `path` is the listing ("r/python/hot", reddit::path("user", name, "saved")); `extra` holds
  // further query pairs (t=week, sort=new, q=...).
  ListingSource(Client& client, Path path, Params extra = {}, int limit = 25);

  // Fetches the next page (one request), starting with the first.
  Page next();
  bool exhausted() const { return exhausted_; }
  const std::string& after() const { return after_; }
  void set_after(std::string after) { after_ = std::move(after); exhausted_ = false; }
  void set_limit(int limit) { limit_ = limit; }

 private:
  Client& client_;
  Path path_;
  Params extra_;
  int limit_;
  std::string after_;
  bool exhausted_ = false;
};

// Every item of every page (subreddits/mine/subscriber and the like), `limit` per request.
std::vector<Thing> fetch_all(Client& client, const Path& path, const Params& extra = {},
                             int limit = 100);

}  // namespace reddit

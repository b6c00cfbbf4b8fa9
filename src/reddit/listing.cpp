#include "reddit/listing.h"

#include <set>

namespace reddit {

using json = nlohmann::json;

Page parse_listing_node(const DocPtr& doc, const json& node) {
  Page page;
  const json* listing = &node;
  // An array of listings (duplicates/, comments/{id}) stands for its first listing.
  if (listing->is_array()) {
    if (listing->empty()) return page;
    listing = &(*listing)[0];
  }
  if (!listing->is_object()) return page;
  auto data = listing->find("data");
  if (data == listing->end() || !data->is_object()) return page;
  if (auto after = data->find("after"); after != data->end() && after->is_string())
    page.after = after->get<std::string>();
  if (auto before = data->find("before"); before != data->end() && before->is_string())
    page.before = before->get<std::string>();
  auto children = data->find("children");
  if (children == data->end() || !children->is_array()) return page;
  page.items.reserve(children->size());
  for (const auto& child : *children)
    if (child.is_object()) page.items.emplace_back(doc, &child);
  return page;
}

Page parse_listing(const DocPtr& doc) { return parse_listing_node(doc, doc->root); }

ListingSource::ListingSource(Client& client, Path path, Params extra, int limit)
    : client_(client), path_(std::move(path)), extra_(std::move(extra)), limit_(limit) {}

Page ListingSource::next() {
  Params query = extra_;
  query.emplace_back("limit", std::to_string(limit_));
  if (!after_.empty()) query.emplace_back("after", after_);
  Page page = parse_listing(client_.get_doc(path_, query));
  // The next page starts where the listing's own "after" says: the last item's full name, which
  // for a redditor is "t2_..." and not the "name" its record holds. A null "after" ends it, and
  // so does one that names the page just asked for again.
  exhausted_ = page.items.empty() || page.after.empty() || page.after == after_;
  after_ = exhausted_ ? std::string() : page.after;
  return page;
}

std::vector<Thing> fetch_all(Client& client, const Path& path, const Params& extra, int limit) {
  ListingSource source(client, path, extra, limit);
  std::vector<Thing> all;
  std::set<std::string> asked;
  // A listing that never ends or comes round again (a server bug) must not keep the caller.
  for (int pages = 0; pages < 1000 && !source.exhausted(); ++pages) {
    if (!source.after().empty() && !asked.insert(source.after()).second) break;
    Page page = source.next();
    for (auto& item : page.items) all.push_back(std::move(item));
  }
  return all;
}

}  // namespace reddit

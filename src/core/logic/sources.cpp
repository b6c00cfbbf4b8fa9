/*
 * Builds the paged requests behind the listing screens and runs them one page at a time. A source
 * checks the sort, composes path and query and hands back a Request; the network is reached only
 * when that is fetched. An unsuitable sort is therefore refused before anything is sent. Subreddit
 * sources also keep the record and widgets reply they fetched, so later reads can reuse them.
 */
#include "core/logic/sources.h"

#include <stdexcept>
#include <utility>

#include "core/logic/sorts.h"
#include "reddit/api.h"
#include "reddit/error.h"

namespace listings {
namespace {

bool is_listing_sort(std::string_view sort) {
  return sort == "new" || sort == "hot" || sort == "rising" || takes_time_filter(sort);
}

// Being noreturn lets a listing method end in this call without returning a Request.
[[noreturn]] void refuse(std::string message) {
  throw reddit::ApiError(reddit::ErrorKind::ClientException, std::move(message));
}

// The query of a sorted listing: the time filter for top and controversial (the chosen one,
// all time when none was chosen), then `extra`.
reddit::Params time_query(std::string_view sort, const std::optional<std::string>& time_filter,
                          const reddit::Params& extra) {
  reddit::Params query;
  if (takes_time_filter(sort)) {
    // An empty filter counts as none: "top" without a filter sends t=all, while "new" with "week"
    // sends no t.
    query.emplace_back("t", time_filter && !time_filter->empty() ? *time_filter : "all");
  }
  // The extra pairs are appended, not merged, so a key already present is not replaced.
  query.insert(query.end(), extra.begin(), extra.end());
  return query;
}

Request make_request(const std::shared_ptr<reddit::Client>& client, reddit::Path path,
                     reddit::Params query, std::optional<int> limit) {
  // The client is dereferenced here and must not be null; the Request keeps the shared pointer
  // next to the listing built from it.
  return Request(client, reddit::ListingSource(*client, std::move(path), std::move(query),
                                               limit.value_or(kDefaultPageSize)));
}

}  // namespace

// The listing moves into a shared constant object, so copying a Request copies two pointers and no
// query.
Request::Request(std::shared_ptr<reddit::Client> client, reddit::ListingSource listing)
    : client_(std::move(client)),
      listing_(std::make_shared<const reddit::ListingSource>(std::move(listing))) {}

Request Request::after(std::string fullname) const {
  // The shared listing cannot be changed, so the position is set on a copy; this request and its
  // copies still name their own page.
  reddit::ListingSource next = *listing_;
  next.set_after(std::move(fullname));
  return Request(client_, std::move(next));
}

reddit::Page Request::fetch() const {
  // Calling next() on a copy leaves the shared listing as it was, so a second fetch asks for the
  // same page again.
  reddit::ListingSource page = *listing_;
  return page.next();
}

ReadySource wrapper(Request result) {
  // The time filter is ignored because the request is already complete. Each call returns a copy,
  // so the source can be used repeatedly.
  return [result = std::move(result)](const std::optional<std::string>&) { return result; };
}

SubredditSource::SubredditSource(std::shared_ptr<reddit::Client> client, std::string name)
    : Source(std::move(client)), name_(std::move(name)) {
  display_name = name_;
}

// name_ is declared before record_, so it is read from the record before the record is moved away.
// Swapping the two members would read a moved-from object.
SubredditSource::SubredditSource(std::shared_ptr<reddit::Client> client, reddit::Subreddit record)
    : Source(std::move(client)), name_(record.display_name()), record_(std::move(record)) {
  display_name = name_;
}

Request SubredditSource::listing(std::string_view sort,
                                 const std::optional<std::string>& time_filter,
                                 std::optional<int> limit, const reddit::Params& extra) const {
  // The sort becomes a segment of the path (r/name/sort), so an unknown one must be stopped first.
  if (!is_listing_sort(sort)) refuse("A subreddit has no listing sorted by " + std::string(sort));
  return make_request(client_, reddit::path("r", name_, sort), time_query(sort, time_filter, extra),
                      limit);
}

std::optional<std::string> SubredditSource::title() { return fetch_record().title(); }

const reddit::Subreddit& SubredditSource::fetch_record(std::string_view field) {
  // A failed request throws before the assignment, so an earlier record survives. A successful one
  // replaces it, and references returned earlier then see the new content. A field that Reddit
  // still leaves out is asked for again on the next call.
  if (!record_ || (!field.empty() && record_->presence(field) == reddit::Presence::Absent))
    record_ = reddit::subreddit_about(*client_, name_);
  return *record_;
}

std::optional<bool> SubredditSource::flag(std::string_view field) const {
  // None means "not known yet", which callers must keep apart from a known false.
  if (!record_ || !record_->has(field)) return std::nullopt;
  return record_->boolean(field);
}

FrontPage::FrontPage(std::shared_ptr<reddit::Client> client) : Source(std::move(client)) {
  display_name = "Front Page.";
}

Request FrontPage::listing(std::string_view sort, const std::optional<std::string>& time_filter,
                           std::optional<int> limit, const reddit::Params& extra) const {
  if (!is_listing_sort(sort))
    refuse("The front page has no listing sorted by " + std::string(sort));
  // The path is the sort alone, with no subreddit segment before it.
  return make_request(client_, reddit::path(sort), time_query(sort, time_filter, extra), limit);
}

RedditorSubmissions::RedditorSubmissions(std::shared_ptr<reddit::Client> client, std::string user,
                                         std::string which)
    : Source(std::move(client)), user_(std::move(user)), which_(std::move(which)) {}

Request RedditorSubmissions::listing(std::string_view sort,
                                     const std::optional<std::string>& time_filter,
                                     std::optional<int> limit, const reddit::Params& extra) const {
  // Reddit sorts a redditor's posts by new, hot, top and controversial only.
  if (!is_listing_sort(sort) || sort == "rising") {
    refuse("A redditor's posts cannot be sorted by " + std::string(sort));
  }
  reddit::Params query{{"sort", std::string(sort)}};
  // Here the sort travels in the query, since the path ends in which_. For "top" with "week" the
  // order is t=week, sort=top, then the caller's extra pairs.
  query = time_query(sort, time_filter, query);
  query.insert(query.end(), extra.begin(), extra.end());
  return make_request(client_, reddit::path("user", user_, which_), std::move(query), limit);
}

Request UserSource::listing(std::string_view sort, const std::optional<std::string>&,
                            std::optional<int>, const reddit::Params&) const {
  refuse("This listing cannot be sorted by " + std::string(sort));
}

FakeReddit::FakeReddit(std::shared_ptr<reddit::Client> client, std::function<Request()> fu)
    : Source(std::move(client)), fun(std::move(fu)) {
  display_name.clear();
}

Request FakeReddit::listing(std::string_view sort, const std::optional<std::string>&,
                            std::optional<int> limit, const reddit::Params&) const {
  if (!is_listing_sort(sort)) refuse("This listing cannot be sorted by " + std::string(sort));
  // Even a limit equal to the default is refused; only an empty optional passes.
  if (limit) refuse("This listing takes no page size.");
  // The function runs anew on each call and must not be empty, or std::bad_function_call is
  // thrown.
  return fun();
}

std::shared_ptr<FakeReddit> fake_reddit(std::shared_ptr<reddit::Client> client,
                                        std::function<Request()> fu) {
  return std::make_shared<FakeReddit>(std::move(client), std::move(fu));
}

Request personal_listing(const std::shared_ptr<reddit::Client>& client, std::string_view user,
                         std::string_view which) {
  return Request(client, reddit::user_listing(*client, user, which, {}, kDefaultPageSize));
}

Request search_listing(const std::shared_ptr<reddit::Client>& client, std::string_view subreddit,
                       std::string_view query, int limit, std::string_view sort,
                       std::string_view time) {
  // Checked before the dereference below, and reported as a logic error, not as an ApiError.
  if (!client) throw std::logic_error("Nobody is signed in.");
  // reddit::search takes the limit last, unlike this function, where it precedes sort and time.
  return Request(client, reddit::search(*client, subreddit, query, sort, time, limit));
}

}  // namespace listings

namespace listings {

int count_bar_widgets(const nlohmann::json& widgets_reply) {
  if (!widgets_reply.is_object()) return 0;
  auto layout = widgets_reply.find("layout");
  if (layout == widgets_reply.end() || !layout->is_object()) return 0;
  int count = 0;
  for (const char* bar : {"topbar", "sidebar"}) {
    auto b = layout->find(bar);
    // A missing or odd bar is skipped, so the other still counts: orders of 2 and 3 entries give
    // 5, and without the second bar 2.
    if (b == layout->end() || !b->is_object()) continue;
    auto order = b->find("order");
    if (order != b->end() && order->is_array()) count += static_cast<int>(order->size());
  }
  return count;
}

int bar_widget_count(SubredditSource& subreddit) {
  // The reply is stored before it is counted, so one of unexpected shape is kept although it
  // counts as 0. If the request throws, the earlier reply stays.
  subreddit.widgets = reddit::subreddit_widgets(*subreddit.client(), subreddit.name());
  return count_bar_widgets(*subreddit.widgets);
}

}  // namespace listings

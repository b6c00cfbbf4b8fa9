/*
 * Turns a choice of sort, time filter and page size into a Request, whose fetch then reads one
 * page. The sources for a subreddit, the front page and a redditor's posts first check the sort,
 * throwing an ApiError for one they cannot serve, then reduce the time filter to what that sort
 * can carry. The listing inside a Request is constant, so paging forward means asking after() for
 * a new Request. A subreddit source may also hold a record, given at construction or fetched by
 * title(), and flag() reads it.
 */
#include "listings/logic/sources.h"

#include <utility>

#include "listings/logic/sorts.h"
#include "reddit/api.h"
#include "reddit/error.h"

namespace listings {
namespace {

// The sorts that take a time filter come from takes_time_filter, which time_for asks too, so a
// sort added there is accepted here and gets its filter without a second list to edit.
bool is_listing_sort(std::string_view sort) {
  return sort == "new" || sort == "hot" || sort == "rising" || takes_time_filter(sort);
}

// Marked noreturn because UserSource::listing ends with this call and has no return statement.
[[noreturn]] void refuse(std::string message) {
  throw reddit::ApiError(reddit::ErrorKind::ClientException, std::move(message));
}

// The time filter a request carries: the chosen one for top and controversial, all time when
// none was chosen, nothing for the other sorts.
std::string time_for(std::string_view sort, const std::optional<std::string>& time_filter) {
  // An empty result means that no time filter is sent: "hot" with "week" chosen gives "", while
  // "top" with nothing chosen gives "all".
  if (!takes_time_filter(sort)) return {};
  return time_filter && !time_filter->empty() ? *time_filter : "all";
}

}  // namespace

// Copies of a Request share this one listing through the pointer. It must stay const, or a change
// made through one copy would show in the others.
Request::Request(std::shared_ptr<reddit::Client> client, reddit::ListingSource listing)
    : client_(std::move(client)),
      listing_(std::make_shared<const reddit::ListingSource>(std::move(listing))) {}

// Works on a copy of the listing, so this Request keeps its own position and can still be fetched
// again.
Request Request::after(std::string fullname) const {
  reddit::ListingSource next = *listing_;
  next.set_after(std::move(fullname));
  return Request(client_, std::move(next));
}

// next() is called on a copy because this method is const. Fetching twice therefore asks for the
// same page twice; moving on takes after().
reddit::Page Request::fetch() const {
  reddit::ListingSource page = *listing_;
  return page.next();
}

// The returned function ignores its argument and hands out a copy of the stored Request at each
// call, so it can be called repeatedly.
ReadySource wrapper(Request result) {
  return [result = std::move(result)](const std::optional<std::string>&) { return result; };
}

SubredditSource::SubredditSource(std::shared_ptr<reddit::Client> client, std::string name)
    : Source(std::move(client)), name_(std::move(name)) {
  display_name = name_;
}

// The name is read from the record before the record is moved away. Members are initialised in the
// order of their declaration, so name_ has to be declared before record_.
SubredditSource::SubredditSource(std::shared_ptr<reddit::Client> client, reddit::Subreddit record)
    : Source(std::move(client)), name_(record.display_name()), record_(std::move(record)) {
  display_name = name_;
}

Request SubredditSource::listing(std::string_view sort,
                                 const std::optional<std::string>& time_filter,
                                 std::optional<int> limit) const {
  if (!is_listing_sort(sort)) refuse("A subreddit has no listing sorted by " + std::string(sort));
  return Request(client_,
                 reddit::subreddit_listing(*client_, name_, sort, time_for(sort, time_filter),
                                           limit.value_or(kDefaultPageSize)));
}

// Fetches the record on the first call if the source was made from a name alone, and keeps it for
// later calls. If the fetch throws, record_ stays empty and the next call tries again.
std::optional<std::string> SubredditSource::title() {
  if (!record_) record_ = reddit::subreddit_about(*client_, name_);
  return record_->title();
}

// Sends no request: nullopt means that the record or the field is not there, which callers must
// keep apart from a known false.
std::optional<bool> SubredditSource::flag(std::string_view field) const {
  if (!record_ || !record_->has(field)) return std::nullopt;
  return record_->boolean(field);
}

FrontPage::FrontPage(std::shared_ptr<reddit::Client> client) : Source(std::move(client)) {
  display_name = "Front Page.";
}

Request FrontPage::listing(std::string_view sort, const std::optional<std::string>& time_filter,
                           std::optional<int> limit) const {
  if (!is_listing_sort(sort)) refuse("The front page has no listing sorted by " + std::string(sort));
  return Request(client_, reddit::front_page(*client_, sort, time_for(sort, time_filter),
                                             limit.value_or(kDefaultPageSize)));
}

RedditorSubmissions::RedditorSubmissions(std::shared_ptr<reddit::Client> client, std::string user)
    : Source(std::move(client)), user_(std::move(user)) {}

Request RedditorSubmissions::listing(std::string_view sort,
                                     const std::optional<std::string>& time_filter,
                                     std::optional<int> limit) const {
  // Reddit sorts a redditor's posts by new, hot, top and controversial only.
  if (!is_listing_sort(sort) || sort == "rising") {
    refuse("A redditor's posts cannot be sorted by " + std::string(sort));
  }
  // The sort travels as a request parameter here. The time filter joins it only when time_for
  // gives one, so "top" without a choice sends sort=top and t=all, and "new" sends sort=new alone.
  reddit::Params extra{{"sort", std::string(sort)}};
  if (std::string t = time_for(sort, time_filter); !t.empty()) extra.emplace_back("t", t);
  return Request(client_, reddit::user_listing(*client_, user_, "submitted", std::move(extra),
                                               limit.value_or(kDefaultPageSize)));
}

Request UserSource::listing(std::string_view sort, const std::optional<std::string>&,
                            std::optional<int>) const {
  refuse("This listing cannot be sorted by " + std::string(sort));
}

FakeReddit::FakeReddit(std::shared_ptr<reddit::Client> client, std::function<Request()> fu)
    : Source(std::move(client)), fun(std::move(fu)) {
  display_name.clear();
}

// The sort is checked but not passed on, since fun takes no arguments. An empty fun throws
// std::bad_function_call here, not at construction.
Request FakeReddit::listing(std::string_view sort, const std::optional<std::string>&,
                            std::optional<int> limit) const {
  if (!is_listing_sort(sort)) refuse("This listing cannot be sorted by " + std::string(sort));
  if (limit) refuse("This listing takes no page size.");
  return fun();
}

std::shared_ptr<FakeReddit> fake_reddit(std::shared_ptr<reddit::Client> client,
                                        std::function<Request()> fu) {
  return std::make_shared<FakeReddit>(std::move(client), std::move(fu));
}

// Passes `which` on unchecked and adds no parameters. The client is dereferenced at once, so it
// must not be null.
Request personal_listing(const std::shared_ptr<reddit::Client>& client, std::string_view user,
                         std::string_view which) {
  return Request(client, reddit::user_listing(*client, user, which, {}, kDefaultPageSize));
}

Request search_listing(const std::shared_ptr<reddit::Client>& client, std::string_view subreddit,
                       std::string_view query, int limit) {
  return Request(client, reddit::search(*client, subreddit, query, "relevance", "all", limit));
}

}  // namespace listings

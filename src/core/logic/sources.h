// Listing sources (what a listing screen shows: a subreddit, the front page, a redditor's posts,
// a personal listing) and the paged requests they make.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reddit/client.h"
#include "reddit/listing.h"
#include "reddit/thing.h"

namespace listings {

// Posts per page when a source takes no page size of its own: the client's default.
inline constexpr int kDefaultPageSize = 100;

// One paged listing: the client, the path, the query and the page size. Copies are cheap, share
// nothing that changes, keep the client alive and may go to any thread.
class Request {
 public:
  Request(std::shared_ptr<reddit::Client> client, reddit::ListingSource listing);

  // The same listing, continuing after the item with the full name `fullname`.
  Request after(std::string fullname) const;
  // The page this request names: one GET. Throws reddit::ApiError.
  reddit::Page fetch() const;
  const std::shared_ptr<reddit::Client>& client() const { return client_; }

 private:
  std::shared_ptr<reddit::Client> client_;
  std::shared_ptr<const reddit::ListingSource> listing_;
};

// A listing that is already chosen (a search, the hidden posts): called with a time filter or
// none, it gives its request.
using ReadySource = std::function<Request(const std::optional<std::string>& time_filter)>;

// Holds a finished request as a ready source (global search hands one to the listing screen).
ReadySource wrapper(Request result);

class SubredditSource;

// What a listing screen shows. Lives on the GUI thread; a loader gets copies of what it needs.
class Source {
 public:
  explicit Source(std::shared_ptr<reddit::Client> client) : client_(std::move(client)) {}
  virtual ~Source() = default;

  // The name the listing is known by: a subreddit's name, "Front Page." or a caption the opener
  // sets. The per-subreddit options are looked up by it.
  std::string display_name;

  // The listing sorted by `sort` ("new", "hot", "rising", "top", "controversial"), `time_filter`
  // for top and controversial (none: all time), `limit` posts a page (none: the client's
  // default), with the query pairs `extra` added. Makes no request. Throws reddit::ApiError
  // (ClientException) when the source has no such sort or takes no page size.
  virtual Request listing(std::string_view sort, const std::optional<std::string>& time_filter,
                          std::optional<int> limit, const reddit::Params& extra = {}) const = 0;

  // The source's title, asking Reddit for a subreddit whose record has not come yet; none when
  // the source has no title. Throws reddit::ApiError when the record cannot be fetched.
  virtual std::optional<std::string> title() { return std::nullopt; }

  // Exactly a subreddit record (only those offer search, rules, sticky posts and flair).
  virtual SubredditSource* as_subreddit() { return nullptr; }

  const std::shared_ptr<reddit::Client>& client() const { return client_; }

 protected:
  std::shared_ptr<reddit::Client> client_;
};

// A subreddit: known by name until its record is fetched (or made from a record already read).
class SubredditSource : public Source {
 public:
  SubredditSource(std::shared_ptr<reddit::Client> client, std::string name);
  SubredditSource(std::shared_ptr<reddit::Client> client, reddit::Subreddit record);

  Request listing(std::string_view sort, const std::optional<std::string>& time_filter,
                  std::optional<int> limit, const reddit::Params& extra = {}) const override;
  std::optional<std::string> title() override;
  SubredditSource* as_subreddit() override { return this; }

  // The name in the subreddit's address (r/{name}); display_name may be a caption ("All.").
  const std::string& name() const { return name_; }
  // A true/false field of the record, only when the record already carries it (no request).
  std::optional<bool> flag(std::string_view field) const;
  const std::optional<reddit::Subreddit>& record() const { return record_; }
  // The record, asking Reddit for it (r/{name}/about) when it has not come yet or, with a
  // `field`, when the record it has leaves that field out. Throws reddit::ApiError.
  const reddit::Subreddit& fetch_record(std::string_view field = {});

  // The widgets reply (r/{name}/api/widgets) the listing screen fetched; none before that.
  std::optional<nlohmann::json> widgets;

 private:
  std::string name_;
  std::optional<reddit::Subreddit> record_;
};

// The front page: one object per client, whose display name and title the home list sets.
class FrontPage : public Source {
 public:
  explicit FrontPage(std::shared_ptr<reddit::Client> client);

  Request listing(std::string_view sort, const std::optional<std::string>& time_filter,
                  std::optional<int> limit, const reddit::Params& extra = {}) const override;
  std::optional<std::string> title() override { return title_; }
  void set_title(std::string title) { title_ = std::move(title); }

 private:
  std::optional<std::string> title_;
};

// A redditor's submissions (user/{name}/submitted), or another of the redditor's sortable
// listings (`which`: "comments"): sorts new, hot, top and controversial.
class RedditorSubmissions : public Source {
 public:
  RedditorSubmissions(std::shared_ptr<reddit::Client> client, std::string user,
                      std::string which = "submitted");

  Request listing(std::string_view sort, const std::optional<std::string>& time_filter,
                  std::optional<int> limit, const reddit::Params& extra = {}) const override;

 private:
  std::string user_;
  std::string which_;
};

// The signed-in user (the hidden posts screen): it has no sorted listings; the screen lists a
// ready source instead.
class UserSource : public Source {
 public:
  using Source::Source;
  Request listing(std::string_view sort, const std::optional<std::string>& time_filter,
                  std::optional<int> limit, const reddit::Params& extra = {}) const override;
};

// A source over one fixed listing (the user's saved or upvoted posts): every sort gives that
// listing in the service's order. It takes no page size: a call with one is refused, so that
// the caller's second attempt without it is the one that lists.
class FakeReddit : public Source {
 public:
  FakeReddit(std::shared_ptr<reddit::Client> client, std::function<Request()> fun);

  Request listing(std::string_view sort, const std::optional<std::string>& time_filter,
                  std::optional<int> limit, const reddit::Params& extra = {}) const override;

  std::function<Request()> fun;
};

std::shared_ptr<FakeReddit> fake_reddit(std::shared_ptr<reddit::Client> client,
                                        std::function<Request()> fu);

// The signed-in user's own listing user/{user}/{which} ("saved", "upvoted", "hidden", ...), with
// the client's default page size.
Request personal_listing(const std::shared_ptr<reddit::Client>& client, std::string_view user,
                         std::string_view which);

// A lucene search of subreddit `subreddit` ("all": the whole site) for `query`, sorted by
// `sort` within time filter `time`, `limit` a page.
Request search_listing(const std::shared_ptr<reddit::Client>& client, std::string_view subreddit,
                       std::string_view query, int limit, std::string_view sort = "relevance",
                       std::string_view time = "all");

}  // namespace listings

namespace listings {

// The widgets a subreddit shows in its top bar and side bar together, from its widgets reply
// (r/{subreddit}/api/widgets); 0 for a reply of another shape.
int count_bar_widgets(const nlohmann::json& widgets_reply);
// Asks Reddit for them and keeps the reply with the subreddit, where the Widgets screen reads
// it without another request. Throws reddit::ApiError.
int bar_widget_count(SubredditSource& subreddit);

}  // namespace listings

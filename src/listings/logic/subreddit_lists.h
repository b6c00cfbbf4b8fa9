// Lists of subreddits: the subscriptions with the front page first, the lookups of the lookup
// menu walked on a worker into sorted rows, and unsubscribing from everything.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/logic/sources.h"
#include "reddit/client.h"
#include "reddit/thing.h"

namespace listings {

// The lookup menu's rows, in their order.
enum class Lookup {
  default_subreddits,
  popular,
  premium,
  recommended,
  search,
  random,
  moderated,
  new_subreddit,
  specific,
  back,
};
inline constexpr std::array<const char*, 10> kLookupRows = {
    "Default", "Popular",           "Premium",        "Recommended",           "Search",
    "Random.", "Moderated by you.", "New subreddit.", "a specific subreddit.", "Back."};

// The subscriber count a source's record carries; none for the front page, a subreddit known
// by name only, or a record without a number there.
std::optional<long long> subscriber_count(Source& source);

// A row of the subscriptions list: the name, with `sml` followed by " - N subscribers." when
// the count can be read.
std::string subscription_row(Source& source, bool sml);
// A row of a lookup list: the name (the title when the name is empty), with `sml` followed by
// ", N subscribers" when the count can be read.
std::string lookup_row(Source& source, bool sml);

// The front page (its display name set to "Front Page.") followed by every subscription, all
// pages, sorted by name regardless of case, equal names in Reddit's order. Throws
// reddit::ApiError.
std::vector<std::shared_ptr<Source>> subscriptions(const std::shared_ptr<reddit::Client>& client,
                                                   std::shared_ptr<Source> front_page);

// What a lookup found, for the worker to walk: a listing of subreddits (fetched by the
// worker), subreddits known by name only, or one subreddit already fetched.
struct LookupResult {
  std::shared_ptr<reddit::Client> client;
  std::optional<Request> listing;
  std::vector<std::string> names;
  std::optional<reddit::Subreddit> record;

  static LookupResult of_listing(Request listing);
  static LookupResult of_names(std::shared_ptr<reddit::Client> client,
                               std::vector<std::string> names);
  static LookupResult of_record(std::shared_ptr<reddit::Client> client, reddit::Subreddit record);
};

// One subreddit of a lookup with its row text, made on the worker.
struct LookupRow {
  std::shared_ptr<SubredditSource> subreddit;
  std::string text;
};

// Receives a lookup's outcome on the worker. A receiver that hands rows to the GUI thread
// checks there once more that the lookup is still current.
class LookupSink {
 public:
  virtual ~LookupSink() = default;
  virtual bool current() = 0;  // no newer list load took over and the list was not left
  virtual void row(LookupRow row) = 0;
  virtual void failed(std::exception_ptr error) = 0;
};

// The worker: every subreddit of `result` with its row text (`sml`: with its count, which costs
// a subreddit known by name one request; a count that cannot be read leaves the name alone),
// sorted by the text regardless of case, then delivered in that order unless the lookup is no
// longer current by then. A failure delivers no row and goes to failed().
void load_lookup(const LookupResult& result, bool sml, LookupSink& sink);

// Unsubscribing from every subscription, one a pause, on a worker; the GUI thread reads the
// progress. The progress is 0 to 100 while it runs and kDone once it has ended.
struct UnsubscribeJob {
  static constexpr int kDone = 101;
  std::atomic<int> progress{0};

  void fail(std::exception_ptr error);
  std::exception_ptr failure() const;  // what stopped the job; null when nothing did

 private:
  mutable std::mutex mutex_;
  std::exception_ptr failure_;
};

// Fetches the subscriptions anew and drops them in Reddit's order, the progress after each
// being the whole part of k / n * 100, waiting `pause` after each. The first failure ends the
// job. Ends with the progress at kDone.
void unsubscribe_all(reddit::Client& client, UnsubscribeJob& job, std::chrono::milliseconds pause);

}  // namespace listings

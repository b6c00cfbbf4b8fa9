/*
 * Builds subreddit lists with their row texts and holds the two long jobs meant for a worker. A
 * lookup goes from a LookupResult through walk, which makes the sources, to lookup_row for the
 * texts, then through a sort, and its rows reach the sink only after all of that has succeeded.
 * Unsubscribing reports through a shared UnsubscribeJob, with an atomic progress number and a
 * failure guarded by a mutex. Both jobs catch what their requests throw and hand it over as an
 * exception_ptr.
 */
#include "listings/logic/subreddit_lists.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "reddit/api.h"
#include "text/strings.h"

namespace listings {

// Reads only a record already held and sends no request, so it can be called for each row of a
// long list.
std::optional<long long> subscriber_count(Source& source) {
  SubredditSource* subreddit = source.as_subreddit();
  if (!subreddit || !subreddit->record()) return std::nullopt;
  return subreddit->record()->opt_integer("subscribers");
}

std::string subscription_row(Source& source, bool sml) {
  std::string row = source.display_name;
  if (!sml) return row;
  if (std::optional<long long> count = subscriber_count(source))
    row += " - " + std::to_string(*count) + " subscribers.";
  return row;
}

std::string lookup_row(Source& source, bool sml) {
  std::string row = source.display_name;
  if (row.empty()) {
    if (SubredditSource* subreddit = source.as_subreddit(); subreddit && subreddit->record())
      row = subreddit->record()->title();
  }
  if (!sml) return row;
  if (std::optional<long long> count = subscriber_count(source))
    row += ", " + std::to_string(*count) + " subscribers";
  return row;
}

// The front page is inserted after the sort, which keeps it first whatever the other names are. It
// must not be null, since its display name is set here.
std::vector<std::shared_ptr<Source>> subscriptions(const std::shared_ptr<reddit::Client>& client,
                                                   std::shared_ptr<Source> front_page) {
  std::vector<std::shared_ptr<Source>> mine;
  for (reddit::Subreddit& record : reddit::subscribed(*client))
    mine.push_back(std::make_shared<SubredditSource>(client, std::move(record)));
  std::stable_sort(mine.begin(), mine.end(), [](const auto& a, const auto& b) {
    return text::lower(a->display_name) < text::lower(b->display_name);
  });
  front_page->display_name = "Front Page.";
  mine.insert(mine.begin(), std::move(front_page));
  return mine;
}

LookupResult LookupResult::of_listing(Request listing) {
  LookupResult result;
  // The client has to be read before the next line moves the listing away.
  result.client = listing.client();
  result.listing = std::move(listing);
  return result;
}

LookupResult LookupResult::of_names(std::shared_ptr<reddit::Client> client,
                                    std::vector<std::string> names) {
  LookupResult result;
  result.client = std::move(client);
  result.names = std::move(names);
  return result;
}

LookupResult LookupResult::of_record(std::shared_ptr<reddit::Client> client,
                                     reddit::Subreddit record) {
  LookupResult result;
  result.client = std::move(client);
  result.record = std::move(record);
  return result;
}

namespace {

// A subreddit known by name: with `sml` its record is fetched for the count, and a record that
// cannot be fetched leaves it known by name.
std::shared_ptr<SubredditSource> by_name(const std::shared_ptr<reddit::Client>& client,
                                         const std::string& name, bool sml) {
  // Costs one request per name, made one after the other. Without `sml` no request is made.
  if (sml) {
    try {
      return std::make_shared<SubredditSource>(client, reddit::subreddit_about(*client, name));
    } catch (const std::exception&) {
      // The row goes without its count.
    }
  }
  return std::make_shared<SubredditSource>(client, name);
}

// Takes the three kinds of content in turn, and those that are empty add nothing. The listing
// gives a single page, as fetch() is called once. Unlike by_name, a failing fetch here is not
// caught and ends the whole lookup.
std::vector<std::shared_ptr<SubredditSource>> walk(const LookupResult& result, bool sml) {
  std::vector<std::shared_ptr<SubredditSource>> found;
  if (result.listing) {
    for (reddit::Thing& thing : result.listing->fetch().items)
      found.push_back(
          std::make_shared<SubredditSource>(result.client, reddit::Subreddit(std::move(thing))));
  }
  for (const std::string& name : result.names) found.push_back(by_name(result.client, name, sml));
  // The result is const, so the record is copied and the same LookupResult can be walked again.
  if (result.record)
    found.push_back(std::make_shared<SubredditSource>(result.client, *result.record));
  return found;
}

}  // namespace

void load_lookup(const LookupResult& result, bool sml, LookupSink& sink) {
  std::vector<LookupRow> rows;
  try {
    for (auto& subreddit : walk(result, sml)) {
      std::string text = lookup_row(*subreddit, sml);
      rows.push_back({std::move(subreddit), std::move(text)});
    }
    // The count is part of the key, as the rows read.
    std::stable_sort(rows.begin(), rows.end(), [](const LookupRow& a, const LookupRow& b) {
      // Lower-casing affects the comparison only; the rows keep their own spelling, and texts that
      // compare equal stay in the order walk found them.
      return text::lower(a.text) < text::lower(b.text);
    });
  } catch (...) {
    sink.failed(std::current_exception());
    return;
  }
  // Asked once, after the slow requests and before the first row. A failure is reported above
  // without this question, so failed() can be called for a lookup that is no longer current.
  if (!sink.current()) return;
  for (LookupRow& row : rows) sink.row(std::move(row));
}

// Locked because the job's thread writes the pointer while another may be reading it through
// failure().
void UnsubscribeJob::fail(std::exception_ptr error) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(error);
}

std::exception_ptr UnsubscribeJob::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void unsubscribe_all(reddit::Client& client, UnsubscribeJob& job, std::chrono::milliseconds pause) {
  try {
    // The whole list is held before the first removal, so dropping subscriptions cannot shift the
    // entries still to come.
    const std::vector<reddit::Subreddit> mine = reddit::subscribed(client);
    const double n = static_cast<double>(mine.size());
    for (size_t k = 1; k <= mine.size(); ++k) {
      reddit::subscribe(client, mine[k - 1].display_name(), false);
      // Counting from 1 makes the last step reach 100: three subscriptions give 33, 66 and 100.
      // With none, the loop does not run and nothing is divided by zero.
      job.progress = static_cast<int>(static_cast<double>(k) / n * 100);
      std::this_thread::sleep_for(pause);
    }
  } catch (...) {
    job.fail(std::current_exception());
  }
  // Set after a failure has been stored, so a reader that sees kDone can ask failure() for the
  // final outcome. It is also reached when the job stopped early, so kDone alone does not mean
  // success.
  job.progress = UnsubscribeJob::kDone;
}

}  // namespace listings

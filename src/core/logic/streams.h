// The stream handlers' work apart from the window: what one poll of the feed, the followed live
// threads, the unread inbox or the friends' posts queues for the "Stream." list, the sound and
// notification it gives, and where a new row of that list goes.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/logic/guarded.h"
#include "core/logic/jobs.h"
#include "core/logic/reddit_types.h"
#include "core/logic/stream_queue.h"
#include "text/format.h"

struct FirstRun;

namespace streams {

// How a poll tells the user that something came. `play` takes an event name ("new_message")
// and returns once the sound has ended; `note` raises one desktop notification.
struct PollOutput {
  std::function<void(std::string_view event)> play;
  std::function<void(const std::string& title, const std::string& text)> note;
};

// A source's seen-id list keeps the newest this many full names.
inline constexpr std::size_t kSeenKept = 150;

// True when `fullname` is not in `ids`; it is then noted as the newest, and the oldest go so
// that kSeenKept remain.
bool note_seen(std::vector<std::string>& ids, const std::string& fullname);

// "Comment on <post title>, - 12:34:56" or "Message from <author>, - 12:34:56".
std::string inbox_row_text(const RedditItem& item);
// "Comment on thread <title>: <body>".
std::string live_row_text(std::string_view thread_title, const RedditItem& update);

// The id of the live thread a stream polls ("live/<id>"); nullopt for any other listing.
std::optional<std::string> live_thread_of(const reddit::Stream& stream);

// Live-thread titles, fetched once per thread with the stream's own client. Worker thread.
class LiveTitles {
 public:
  using Fetch = std::function<std::string(reddit::Client&, const std::string& thread)>;
  LiveTitles();  // fetches with reddit::live_about
  explicit LiveTitles(Fetch fetch) : fetch_(std::move(fetch)) {}
  std::string title(reddit::Client& client, const std::string& thread);

 private:
  Fetch fetch_;
  std::mutex mutex_;
  std::map<std::string, std::string> titles_;
};

// The unread inbox: one box per new comment reply or message, then "new_message" and
// "New Message" when a message came, then "new_comment" and "New comment" when a comment came,
// both notes with the row text of the poll's last item; `show_unread` after every poll with
// the number of unread items the poll's own reply held (the stream is message/unread at 100 a
// page, the very request the count would make again).
// Failures pass through: what was queued stays queued and the first-batch mark stays 0.
void poll_inbox(StreamArgs& args, StreamQueue& queue, std::atomic<int>& first_batch,
                const PollOutput& out, const std::function<void(int)>& show_unread);

// The friends' posts: one box per new post with its line in `format`, subreddit first.
void poll_friends(StreamArgs& args, StreamQueue& queue, std::atomic<int>& first_batch,
                  const text::FormatSettings& format, const PollOutput& out);

// What the live-thread pass reads and changes, shared with the GUI thread.
struct LiveThreads {
  Guarded<std::vector<std::shared_ptr<reddit::Stream>>>& streams;
  const Guarded<std::vector<std::string>>& followed;
  LiveTitles& titles;
};

// Each followed live thread's stream once, then the feed. An update of a thread no longer
// followed drops that thread's stream and the rest of its updates; the other streams are still
// polled.
void poll_feed(StreamArgs& args, StreamQueue& queue, FirstRun& first_run, LiveThreads live,
               const text::FormatSettings& format, const PollOutput& out);

// Where a row created at `created` goes among `rows` (their times read by `created_of`): past
// every row not newer (order 1, newest at the bottom) or not older (order 0, newest on top),
// stopping at the first other one. Of two rows of equal time the later one thus sits below in
// either order, and rows already there never move.
template <class Rows, class CreatedOf>
std::size_t insertion_index(const Rows& rows, CreatedOf created_of, double created,
                            int streamorder) {
  std::size_t i = 0;
  for (const auto& row : rows) {
    const double t = created_of(row);
    if (streamorder == 1 ? !(t <= created) : !(t >= created)) break;
    ++i;
  }
  return i;
}

// Whether a new row is spoken: under setting 1 while the program has the focus, under 2 unless
// it belongs to a source's first batch, under 0 never.
bool speaks(int speaksome, bool program_has_focus, int first_batch);

}  // namespace streams

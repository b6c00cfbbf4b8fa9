/*
 * Turns polls of the inbox, friends, feed and live-thread streams into queued boxes, then gives
 * one sound and one note per kind of news. Inbox, friends and feed items pass a list of seen names
 * first; live updates are checked against the followed threads instead. Each box carries the
 * first-batch mark as it stood when queued, and the mark becomes 1 only at the end of a poll.
 */
#include "core/logic/streams.h"

#include <algorithm>

#include "core/globals.h"
#include "reddit/api.h"
#include "reddit/stream.h"
#include "reddit/url.h"
#include "text/dates.h"

namespace streams {
namespace {

// The items of one poll of `stream`, up to its pause marker.
std::vector<RedditItem> poll_once(reddit::Stream& stream) {
  std::vector<RedditItem> items;
  for (auto& item : stream.poll()) {
    if (!item) break;
    items.push_back(std::move(*item));
  }
  return items;
}

void queue_box(StreamQueue& queue, std::string text, const RedditItem& item, int first_batch) {
  queue.append({std::move(text), item, first_batch, item.created_utc()});
}

void tell(const PollOutput& out, std::string_view event, const std::string& title,
          const std::string& text) {
  // An empty callback is skipped, so either signal can be left out. The note waits until play
  // returns.
  if (out.play) out.play(event);
  if (out.note) out.note(title, text);
}

}  // namespace

bool note_seen(std::vector<std::string>& ids, const std::string& fullname) {
  if (std::find(ids.begin(), ids.end(), fullname) != ids.end()) return false;
  ids.push_back(fullname);
  // The size test keeps the subtraction inside the vector: with 151 names only the first is
  // erased. A repeated name is not moved to the end, so age counts from when it was noted.
  if (ids.size() > kSeenKept) ids.erase(ids.begin(), ids.end() - kSeenKept);
  return true;
}

std::string inbox_row_text(const RedditItem& item) {
  const std::string when = ", - " + text::current_time(item.created_utc());
  if (item.boolean("was_comment")) return "Comment on " + item.str("link_title") + when;
  return "Message from " + text::format_author(item) + when;
}

std::string live_row_text(std::string_view thread_title, const RedditItem& update) {
  return "Comment on thread " + std::string(thread_title) + ": " + update.str("body");
}

std::optional<std::string> live_thread_of(const reddit::Stream& stream) {
  constexpr std::string_view kPrefix = "live/";
  const std::string& encoded = stream.path().encoded();
  // Searching backwards from position 0 tests the start of the path only.
  if (encoded.rfind(kPrefix, 0) != 0) return std::nullopt;
  const std::string segment = encoded.substr(kPrefix.size());
  // "live/abc" gives "abc", while "live/" and "live/abc/about" give nothing.
  if (segment.empty() || segment.find('/') != std::string::npos) return std::nullopt;
  // Decoded only after the slash test, so an encoded slash inside the id is not taken for a
  // separator.
  return reddit::decode_component(segment);
}

LiveTitles::LiveTitles()
    : fetch_([](reddit::Client& client, const std::string& thread) {
        return reddit::live_about(client, thread).title();
      }) {}

std::string LiveTitles::title(reddit::Client& client, const std::string& thread) {
  {
    // The inner block ends the lock before the fetch; a hit is copied out while it is still held.
    std::lock_guard lock(mutex_);
    if (auto it = titles_.find(thread); it != titles_.end()) return it->second;
  }
  // Fetched outside the lock: it waits on the network.
  std::string fetched = fetch_(client, thread);
  std::lock_guard lock(mutex_);
  // If two threads fetched the same title, emplace keeps the first and both return it. A fetch
  // that throws stores nothing, so the next call tries again.
  return titles_.emplace(thread, std::move(fetched)).first->second;
}

void poll_inbox(StreamArgs& args, StreamQueue& queue, std::atomic<int>& first_batch,
                const PollOutput& out, const std::function<void(int)>& show_unread) {
  bool message = false, comment = false;
  std::string last;
  // A reopened stream replays what is still unread: the seen list keeps it from coming twice.
  for (const auto& item : poll_once(*args.ist)) {
    if (!note_seen(args.ids, item.fullname())) continue;
    last = inbox_row_text(item);
    (item.boolean("was_comment") ? comment : message) = true;
    queue_box(queue, last, item, first_batch);
  }
  if (message) tell(out, "new_message", "New Message", last);
  if (comment) tell(out, "new_comment", "New comment", last);
  // The count comes from the reply itself, so it includes items that the seen list skipped above.
  if (show_unread) show_unread(static_cast<int>(args.ist->last_reply_size()));
  first_batch = 1;
}

void poll_friends(StreamArgs& args, StreamQueue& queue, std::atomic<int>& first_batch,
                  const text::FormatSettings& format, const PollOutput& out) {
  std::string last;
  bool queued = false;
  for (const auto& post : poll_once(*args.ist)) {
    if (!note_seen(args.ids, post.fullname())) continue;
    last = text::post_name(post, format, true);
    queue_box(queue, last, post, first_batch);
    queued = true;
  }
  if (queued) tell(out, "new_submission", "New Post by a friend", last);
  first_batch = 1;
}

namespace {

// One pass over the followed live threads; true when it queued an update. `last` gets the row
// text of the last one.
bool poll_live(StreamQueue& queue, std::atomic<int>& first_batch, LiveThreads& live,
               std::string& last) {
  bool queued = false;
  // The GUI thread may follow a thread meanwhile: the pass walks a copy.
  const auto streams = live.streams.get();
  for (const auto& stream : streams) {
    if (!stream) continue;
    const std::optional<std::string> thread = live_thread_of(*stream);
    for (const auto& update : poll_once(*stream)) {
      // Asked again for each update, because the user may unfollow a thread during the pass. A
      // stream whose path names no live thread counts as not followed. One that delivers nothing
      // is not checked and stays in the list.
      const bool followed = thread && live.followed.with([&](const auto& ids) {
        return std::find(ids.begin(), ids.end(), *thread) != ids.end();
      });
      if (!followed) {
        // Erasing from the shared list does not disturb the loop, whose own copy also keeps the
        // stream alive until the pass ends.
        live.streams.with([&](auto& list) { std::erase(list, stream); });
        break;
      }
      // The thread id surely has a value here, since an absent one was handled as not followed.
      last = live_row_text(live.titles.title(stream->client(), *thread), update);
      queue_box(queue, last, update, first_batch);
      queued = true;
    }
  }
  return queued;
}

}  // namespace

void poll_feed(StreamArgs& args, StreamQueue& queue, FirstRun& first_run, LiveThreads live,
               const text::FormatSettings& format, const PollOutput& out) {
  std::string last;
  // Live news is announced before the feed is polled, so a failing feed poll cannot hold it back.
  // A failure in the live pass, however, skips the feed for this round.
  if (poll_live(queue, first_run.other, live, last)) tell(out, "new_comment", "New comment", last);

  last.clear();
  bool queued = false;
  for (const auto& post : poll_once(*args.ist)) {
    if (!note_seen(args.ids, post.fullname())) continue;
    last = text::post_name(post, format, true);
    queue_box(queue, last, post, first_run.threads);
    queued = true;
  }
  if (queued) tell(out, "new_submission", "New Post", last);
  // Both marks wait for the feed, so if its poll throws, live boxes of the next round still count
  // as first batch.
  first_run.threads = 1;
  first_run.other = 1;
}

bool speaks(int speaksome, bool program_has_focus, int first_batch) {
  // Setting 1 ignores the batch, so a focused program speaks even first rows; setting 2 ignores
  // the focus and skips boxes marked 0.
  return (speaksome == 1 && program_has_focus) || (speaksome == 2 && first_batch == 1);
}

}  // namespace streams

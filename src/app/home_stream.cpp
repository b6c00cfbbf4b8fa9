// The "Stream." list: the stream jobs' handlers on the background worker, the rows they become
// on the GUI thread, opening a row's post, and the home list's unread count.
#include <wx/window.h>

#include "app/mywin.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/logic/post_info.h"
#include "core/logic/streams.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "inbox/logic/unread.h"
#include "reddit/stream.h"

std::function<bool()> Mywin::program_has_focus = [] { return wxWindow::FindFocus() != nullptr; };

namespace {

// The sounds wait until they have ended, so that a poll's sounds never cut each other off.
streams::PollOutput stream_output() {
  return {[](std::string_view event) { play(event_sound(event), true); },
          [](const std::string& title, const std::string& text) {
            show_note(ui::wx(title), ui::wx(text));
          }};
}

// Worker thread only; a thread's title outlives log-outs, as the thread itself does.
streams::LiveTitles& live_titles() {
  static auto& titles = *new streams::LiveTitles;
  return titles;
}

// GUI thread: the first home-list row that begins with "Inbox" shows the count. The count comes
// every poll and is mostly the same: an unchanged row is neither rewritten nor repainted.
void show_unread_count(Mywin& w, int count) {
  if (!w.homelist) return;
  std::vector<std::string> rows;
  for (long i = 0; i < w.homelist->GetItemCount(); ++i)
    rows.push_back(ui::utf8(w.homelist->GetItemText(i)));
  const auto row = inbox::inbox_row(rows);
  if (!row) return;
  const std::string label = inbox::inbox_label(count);
  if (rows[*row] == label) return;
  w.homelist->SetItemText(static_cast<long>(*row), ui::wx(label));
  w.Refresh();
}

// Any thread. The home list may be rebuilt or gone by then: the row is looked for when the
// count lands.
void post_unread_count(int count) {
  ui::post_to_gui("inbox count", [count] {
    if (g.cl) show_unread_count(*g.cl, count);
  });
}

}  // namespace

void Mywin::run_stream(StreamArgs& args) {
  streams::poll_feed(args, boxes, first_run, {g.streamthreads, g.livethreads, live_titles()},
                     *shared_format_settings(), stream_output());
}

void Mywin::run_inbox(StreamArgs& args) {
  streams::poll_inbox(args, boxes, first_run.inbox, stream_output(), post_unread_count);
}

void Mywin::run_friends_stream(StreamArgs& args) {
  streams::poll_friends(args, boxes, first_run.friends, *shared_format_settings(), stream_output());
}

void Mywin::refresh_inbox(reddit::Client& client) {
  post_unread_count(inbox::count_unread(client));
}

void Mywin::handle_stream() {
  std::vector<StreamBox> taken = boxes.take_all();
  // Posted before the worker stopped and run after log-out: the boxes belong to no list now.
  if (!stream) return;
  const bool focus = program_has_focus();
  for (auto& box : taken) {
    const std::size_t at = streams::insertion_index(
        g.savedsubs, [](const SavedSub& row) { return row.created; }, box.created, g.streamorder);
    g.savedsubs.insert(g.savedsubs.begin() + static_cast<long>(at),
                       SavedSub{g.uuid, box.item, box.created});
    const long row = stream->InsertItem(static_cast<long>(at), ui::wx(box.text));
    stream->SetItemData(row, static_cast<wxUIntPtr>(g.uuid));
    ++g.uuid;
    if (streams::speaks(g.speaksome, focus, box.first_batch)) speak(box.text);
  }
  // Repainting the whole window costs the idle program more than everything else it does.
  if (!taken.empty()) Refresh();
}

void Mywin::find_subf() {
  if (!stream) return;
  const long row = stream->GetFocusedItem();
  if (row < 0) return;
  const auto id = static_cast<long>(stream->GetItemData(row));
  auto it = std::find_if(g.savedsubs.begin(), g.savedsubs.end(),
                         [&](const SavedSub& entry) { return entry.id == id; });
  if (it == g.savedsubs.end()) return;
  const std::string kind = it->item.kind();
  // Messages and live updates belong to no post.
  if (kind != "t3" && kind != "t1") return;
  reddit::Thing target = post::post_of(it->item);
  if (target.id().empty()) return;
  if (homepanel) homepanel->Hide();
  post = std::move(target);
  view_thread(kToStream);
}

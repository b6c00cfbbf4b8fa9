// Stepping between the posts of the post list, closing post screens and the way back.
#include <algorithm>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/quick_info_keys.h"
#include "core/output.h"
#include "core/screen.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "post/post_screens.h"

namespace {

constexpr const char* kNoFurtherBack = "You can't go further back.";
constexpr const char* kNoFurtherForward = "You can't go further forward.";

// Where the post with `id` first stands in the post list, or -1.
long position_of(const std::string& id) {
  for (size_t i = 0; i < g.subrc.size(); ++i)
    if (g.subrc[i].id() == id) return static_cast<long>(i);
  return -1;
}

}  // namespace

void PostScreens::bind_comments(Screen* panel) {
  MainWindow* w = &window();
  ui::KeyTable keys = Screen::keys(*w, "post");
  keys.add(wxACCEL_CTRL, WXK_UP, "upvote",
           [w](wxCommandEvent&) { CommentScreens::of(*w).upvote_comment(); });
  keys.add(wxACCEL_CTRL, WXK_DOWN, "downvote",
           [w](wxCommandEvent&) { CommentScreens::of(*w).downvote_comment(); });
  keys.add(wxACCEL_CTRL, WXK_BACK, "clear vote",
           [w](wxCommandEvent&) { CommentScreens::of(*w).clear_vote_comment(); });
  keys.add(wxACCEL_CTRL, 114, "reply",
           [w](wxCommandEvent&) { CommentScreens::of(*w).reply_comment(); });
  keys.add(wxACCEL_CTRL, 110, "new comment",
           [w](wxCommandEvent&) { CommentScreens::of(*w).new_comment(); });
  keys.add(wxACCEL_CTRL, 116, "report",
           [w](wxCommandEvent&) { CommentScreens::of(*w).report_comment(); });
  keys.add(wxACCEL_NORMAL, WXK_DELETE, "delete",
           [w](wxCommandEvent&) { CommentScreens::of(*w).delete_comment(); });
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "close", [this](wxCommandEvent&) { endpost(); });
  keys.add(wxACCEL_SHIFT, WXK_ESCAPE, "close all", [this](wxCommandEvent&) { endpost2(); });
  keys.add(wxACCEL_CTRL, 115, "save", [this](wxCommandEvent&) { save_post(); });
  keys.add(wxACCEL_NORMAL, WXK_F5, "refresh", [this](wxCommandEvent&) { refresh_post(); });
  keys.add(wxACCEL_ALT, WXK_LEFT, "previous post", [this](wxCommandEvent&) { prevpost(); });
  keys.add(wxACCEL_ALT, WXK_RIGHT, "next post", [this](wxCommandEvent&) { nextpost(); });
  // Always with Ctrl here: the post list's digit setting is that list's alone.
  add_quick_info_keys(keys, *w, wxACCEL_CTRL);
  panel->accel_tbl = keys.install(w);
}

void PostScreens::c1() { window().quick_info_key(1); }
void PostScreens::c2() { window().quick_info_key(2); }
void PostScreens::c3() { window().quick_info_key(3); }
void PostScreens::c4() { window().quick_info_key(4); }
void PostScreens::c5() { window().quick_info_key(5); }
void PostScreens::c6() { window().quick_info_key(6); }
void PostScreens::c7() { window().quick_info_key(7); }

void PostScreens::prevpost() {
  const auto& posts = g.subrc;
  if (posts.empty() || posts.front().id() == window().post.id()) {
    speak(kNoFurtherBack);
    return;
  }
  const long at = position_of(window().post.id());
  step_to(at < 0 ? posts.back() : posts[static_cast<size_t>(at - 1)]);
}

void PostScreens::nextpost() {
  const auto& posts = g.subrc;
  if (posts.empty() || posts.back().id() == window().post.id()) {
    speak(kNoFurtherForward);
    return;
  }
  const long at = position_of(window().post.id());
  // A post that is not in the list steps to its last post either way.
  step_to(at < 0 ? posts.back() : posts[static_cast<size_t>(at + 1)]);
}

void PostScreens::step_to(const reddit::Thing& target) {
  drop_screen();
  window().post = target;
  view_thread(actual);
}

void PostScreens::endpost() {
  if (post_timer) post_timer->Stop();
  thread_pool.id2 = -1;  // a load or refresh still running delivers nothing
  drop_screen();
  auto& history = PostScreens::of(window()).posthistory;
  if (!history.empty()) history.pop_back();
  if (!history.empty()) {
    // The post opened before comes back; its new screen records it again.
    window().post = history.back();
    history.pop_back();
    view_thread(actual);
    return;
  }
  return_to(actual);
}

void PostScreens::endpost2() {
  auto& history = PostScreens::of(window()).posthistory;
  if (history.size() > 1) history.erase(history.begin(), history.end() - 1);
  endpost();
}

void PostScreens::return_to(int code) {
  MainWindow* w = &window();
  // A post opened from a link of a wiki page (or another text screen) goes back to it; with
  // that screen gone, to the post list.
  if (code == kToContentOrigin && w->restore_content_origin()) return;
  if (auto it = post_return_screens.find(code);
      it != post_return_screens.end() && it->second && it->second())
    return;
  if (code != kToHome && code != kToStream && w->subredditpanel) {
    w->return_to_listing();
    return;
  }
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  ui::ReportList* focus = code == kToStream ? w->stream.get() : w->homelist.get();
  if (focus) focus->SetFocus();
}

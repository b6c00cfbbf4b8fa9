// The quick comment preview: in scrolling mode the Alt+arrow keys walk the focused post's
// comments from the post list or "Stream." without opening the post.
#include <wx/timer.h>

#include "core/format_settings.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/gtk_state.h"
#include "core/ui/report_list.h"
#include "listings/listing_screens.h"
#include "reddit/api.h"
#include "text/format.h"

namespace {

// A post record made anew asks for its comments this way.
constexpr const char* kFreshSort = "confidence";
constexpr int kFreshLimit = 2048;

std::optional<listings::PreviewKey> preview_key(int code) {
  switch (code) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
      return listings::PreviewKey::up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      return listings::PreviewKey::down;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
      return listings::PreviewKey::left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
      return listings::PreviewKey::right;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<reddit::Post> ListingScreens::_get_sub(bool refresh) {
  MainWindow* w = &window();
  // Where the record lives, so that a fresh one can take its place.
  reddit::Thing* record = nullptr;
  if (w->stream && ui::has_focus(w->stream)) {
    const long row = w->stream->GetFocusedItem();
    if (row < 0) return std::nullopt;
    const auto key = static_cast<long>(w->stream->GetItemData(row));
    for (SavedSub& entry : g.savedsubs) {
      if (entry.id == key && entry.item.kind() == "t3") {
        record = &entry.item;
        break;
      }
    }
  } else if (w->creddit && ui::has_focus(w->creddit)) {
    const long row = w->creddit->GetFocusedItem();
    if (row < 0 || row >= static_cast<long>(g.subrc.size())) return std::nullopt;
    record = &g.subrc[static_cast<size_t>(row)];
  }
  if (!record) return std::nullopt;
  if (refresh) {
    if (!g.reddit) return std::nullopt;
    auto fresh = std::make_shared<reddit::CommentForest>(
        reddit::comments(*g.reddit, record->id(), kFreshSort, kFreshLimit));
    if (fresh->post().id() != record->id()) throw std::runtime_error("The post did not come back.");
    *record = fresh->post();
    preview_post_ = record->fullname();
    preview_forest_ = std::move(fresh);
  }
  return reddit::Post(*record);
}

reddit::NodePtr ListingScreens::get_v_comment() {
  const std::optional<reddit::Post> post = _get_sub();
  if (!post || !preview_forest_ || preview_post_ != post->fullname()) return nullptr;
  return listings::get_v_comment2(preview_forest_->roots(), commentview);
}

void ListingScreens::speak_comment(const reddit::NodePtr& current) {
  if (!current) return;
  if (scroll_timer) scroll_timer->Stop();
  const std::string text = current->is_more
                               ? listings::placeholder_text(*current)
                               : text::format_comment(*current, format_settings_from_g());
  speak(text, false);
  MainWindow* w = &window();
  if (!current->is_more && !current->children.empty() && g.hasmore2 && w->playmore)
    w->playmore->play();
}

void ListingScreens::commentviews(wxListEvent& event) {
  if (!g.doomscroll || !ui::alt_held()) return;
  const std::optional<listings::PreviewKey> key = preview_key(event.GetKeyCode());
  if (!key) return;
  const std::optional<reddit::Post> post = _get_sub();
  // The walk stays on the row it started at: a walk of another post starts at this one.
  if (!post || preview_post_ != post->fullname()) commentview.clear();
  static const std::vector<reddit::NodePtr> kNone;
  const auto& roots = preview_forest_ && post && preview_post_ == post->fullname()
                          ? preview_forest_->roots()
                          : kNone;
  const listings::PreviewStep step = listings::preview_step(roots, commentview, *key);
  // The list never moves for these keys: a move would select another row and end the walk.
  event.Veto();
  if (!post) return;
  switch (step.kind) {
    case listings::PreviewStep::nothing:
      return;
    case listings::PreviewStep::speak:
      commentview = step.path;
      speak_comment(get_v_comment());
      return;
    case listings::PreviewStep::post_text:
      commentview.clear();
      doomscroll(nullptr, true);
      return;
    case listings::PreviewStep::no_replies:
      speak("No replies.");
      return;
    case listings::PreviewStep::enter_post: {
      _get_sub(true);
      if (!preview_forest_ || preview_forest_->roots().empty()) {
        speak("There are no comments.");
        return;
      }
      commentview = {0};
      speak_comment(get_v_comment());
      return;
    }
    case listings::PreviewStep::expand: {
      reddit::NodePtr placeholder = get_v_comment();
      if (!placeholder || !g.reddit) return;
      // Keep the forest alive through the request, whatever the GUI does meanwhile.
      std::shared_ptr<reddit::CommentForest> forest = preview_forest_;
      forest->expand(*g.reddit, placeholder, kFreshSort);
      speak_comment(get_v_comment());
      return;
    }
  }
}

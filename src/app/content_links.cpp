// Following the links of rendered texts, and their context menu. A link opens a post or a wiki
// page inside the program and anything else on the desktop, and the menu offers the open post's
// refresh and its picture's recognition: the post, the wiki and the services each keep their own
// side, and only the window that holds them all joins them up.
#include <wx/menu.h>

#include <stdexcept>

#include "app/mywin.h"
#include "core/g.h"
#include "core/logic/post_info.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/rendered_text.h"
#include "errors/error_log.h"
#include "platform/shell.h"
#include "text/webhandler.h"

namespace {

constexpr int kNoCodeYet = 3;  // the code of a screen that was never given one

// The screen the focused window belongs to, among the main window's screens.
wxWindow* screen_of(wxWindow* window, wxWindow* frame) {
  while (window && window->GetParent() && window->GetParent() != frame)
    window = window->GetParent();
  return window && window->GetParent() == frame ? window : nullptr;
}

}  // namespace

void Mywin::link_text(RenderedText& view) {
  view.on_link = [this](const std::string& target, const std::string& source) {
    activate_content_link(target, source);
  };
  view.set_menu([this](RenderedText& shown) { webcontext(shown); });
}

void Mywin::activate_content_link(const std::string& target, const std::string& source) {
  if (auto wiki = parse_wiki_link(target)) {
    follow_wiki_link(target, source, wiki->first, wiki->second);
  } else if (is_reddit_post_link(target)) {
    follow_post_link(target, source);
  } else {
    open_external_link(target);
  }
}

void Mywin::follow_wiki_link(const std::string& target, const std::string& source,
                             const std::string& subreddit, const std::string& page) {
  std::string wiki = subreddit;
  if (wiki.empty() && source == "wiki") wiki = wiki_subreddit;
  if (wiki.empty() && post.valid()) wiki = post::subreddit_of(post);
  if (wiki.empty()) {
    open_external_link(target);
    return;
  }
  try {
    if (source == "wiki") {
      show_wiki_page(wiki, wikiactual.value_or(kNoCodeYet), page);
      return;
    }
    // The text's own screen is kept for the way back, so the page neither replaces an earlier
    // wiki page nor records one.
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* left = source == "post" ? postpanel.get() : screen_of(focus, this);
    const int code = source == "post" ? actual : wikiactual.value_or(kNoCodeYet);
    push_content_origin(source, left, focus);
    show_wiki_page(wiki, code, page, false, false);
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while opening the wiki link.");
  }
}

void Mywin::follow_post_link(const std::string& target, const std::string& source) {
  if (source == "post") {
    // The linked post takes this screen's place; Close comes back through the row of posts.
    open_post_link(target, actual);
    return;
  }
  // Any other text comes back on the post's Close.
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* left = source == "wiki" ? wppanel.get() : screen_of(focus, this);
  push_content_origin(source, left, focus);
  if (!open_post_link(target, kToContentOrigin) && left) restore_content_origin();
}

void Mywin::push_content_origin(const std::string& kind, wxWindow* panel, wxWindow* focus) {
  if (!panel) return;
  // The wiki page's handles come back as they were when the screen was left, and so do the
  // post screen's, open or hidden underneath.
  std::function<void()> wiki = set_wiki_aside();
  std::function<void()> post_screen = set_post_screen_aside();
  content_history.push_back(ContentOrigin{kind, panel, focus, [wiki, post_screen] {
                                            wiki();
                                            if (post_screen) post_screen();
                                          }});
  panel->Hide();
}

void Mywin::webcontext(RenderedText& view) {
  link.clear();
  link_source.clear();
  wxMenu menu;
  auto add = [&menu](const char* label, const char* command, std::function<void()> run) {
    const int id = ui::command_id("text menu", command);
    menu.Append(id, label);
    menu.Bind(
        wxEVT_MENU, [run = std::move(run)](wxCommandEvent&) { run(); }, id);
  };
  if (const webhandler::hlink* here = view.link_at_caret()) {
    link = here->target;
    link_source = view.web_source.empty() ? "generic" : view.web_source;
    add("Open.", "open", [this] { openlink(); });
    add("Copy.", "copy", [this] { copylink(); });
    add("Open in browser.", "open in browser", [this] { openlink2(); });
  } else if (postpanel && (&view == tt1.get() || view.offers_post_refresh)) {
    // Only the open post's own texts refresh it; elsewhere there would be nothing to refill.
    add("Refresh.", "refresh", [this] { refresh_post(); });
    add("Refresh in other view.", "other view", [this] { refresh_post2(); });
    if (post.str("post_hint") == "image") add("Run OCR.", "ocr", [this] { run_ocr(); });
  }
  if (menu.GetMenuItemCount() == 0) return;
  ui::popup_menu(&view, menu);
}

void Mywin::openlink() {
  if (!link.empty()) activate_content_link(link, link_source.empty() ? "generic" : link_source);
}

void Mywin::copylink() {
  if (!link.empty()) platform::shell()->set_clipboard(link);
}

void Mywin::openlink2() {
  if (!link.empty()) open_external_link(link);
}

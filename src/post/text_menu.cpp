// The context menu of rendered texts: the link at the caret, or the open post's refresh rows.
#include <wx/menu.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/rendered_text.h"
#include "post/post_screens.h"
#include "text/webhandler.h"

void PostScreens::webcontext(RenderedText& view) {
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
    if (post.str("post_hint") == "image")
      add("Run OCR.", "ocr", [this] { window().read_post_picture(); });
  }
  if (menu.GetMenuItemCount() == 0) return;
  ui::popup_menu(&view, menu);
}

void PostScreens::link_text(RenderedText& view) {
  view.on_link = [this](const std::string& target, const std::string& source) {
    activate_content_link(target, source);
  };
  view.set_menu([this](RenderedText& shown) { webcontext(shown); });
}

void PostScreens::refresh_post2() {
  if (!postpanel || !tt1) return;
  // The markdown source has no document: the keys must not jump by the rendered one's places.
  tt1->web_parser.reset();
  tt1->SetDocument(std::string_view(post.str("selftext")));
  tt1->SetInsertionPoint(0);
  window().Refresh();
}

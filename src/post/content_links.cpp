// Following the links of rendered texts: wiki pages and posts inside the program, everything
// else on the desktop, and the way back to the screen a link was followed from.
#include "core/logic/content_links.h"

#include <wx/button.h>
#include <wx/timer.h>

#include <stdexcept>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/logic/post_info.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "errors/error_log.h"
#include "platform/config.h"
#include "platform/shell.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "wiki/wiki_screens.h"

namespace {

constexpr int kNoCodeYet = 3;  // the code of a screen that was never given one

std::string site_root() { return platform::config().reddit_web_root; }

// The screen the focused window belongs to, among the main window's screens.
wxWindow* screen_of(wxWindow* window, wxWindow* frame) {
  while (window && window->GetParent() && window->GetParent() != frame)
    window = window->GetParent();
  return window && window->GetParent() == frame ? window : nullptr;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> PostScreens::parse_wiki_link(
    const std::string& target) const {
  return post::parse_wiki_link(target, site_root());
}

bool PostScreens::is_reddit_post_link(const std::string& target) const {
  return post::is_reddit_post_link(target, site_root());
}

void PostScreens::activate_content_link(const std::string& target, const std::string& source) {
  if (auto wiki = parse_wiki_link(target)) {
    follow_wiki_link(target, source, wiki->first, wiki->second);
  } else if (is_reddit_post_link(target)) {
    follow_post_link(target, source);
  } else {
    open_external_link(target);
  }
}

void PostScreens::follow_wiki_link(const std::string& target, const std::string& source,
                                   const std::string& subreddit, const std::string& page) {
  MainWindow* w = &window();
  std::string wiki = subreddit;
  if (wiki.empty() && source == "wiki") wiki = WikiScreens::of(*w).wiki_subreddit;
  if (wiki.empty() && post.valid()) wiki = post::subreddit_of(post);
  if (wiki.empty()) {
    open_external_link(target);
    return;
  }
  try {
    if (source == "wiki") {
      WikiScreens::of(*w).show_wiki_page(wiki, WikiScreens::of(*w).wikiactual.value_or(kNoCodeYet),
                                         page);
      return;
    }
    // The text's own screen is kept for the way back, so the page neither replaces an earlier
    // wiki page nor records one.
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* left = source == "post" ? postpanel.get() : screen_of(focus, w);
    const int code =
        source == "post" ? actual : WikiScreens::of(*w).wikiactual.value_or(kNoCodeYet);
    push_content_origin(source, left, focus);
    WikiScreens::of(*w).show_wiki_page(wiki, code, page, false, false);
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while opening the wiki link.");
  }
}

void PostScreens::follow_post_link(const std::string& target, const std::string& source) {
  MainWindow* w = &window();
  if (source == "post") {
    // The linked post takes this screen's place; Close comes back through the row of posts.
    open_post_link(target, actual);
    return;
  }
  // Any other text comes back on the post's Close.
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* left = source == "wiki" ? WikiScreens::of(*w).wppanel.get() : screen_of(focus, w);
  push_content_origin(source, left, focus);
  if (!open_post_link(target, kToContentOrigin) && left) restore_content_origin();
}

bool PostScreens::open_post_link(const std::string& target, int code) {
  if (!g.reddit) return false;
  if (std::optional<std::string> id = post::linked_post_id(target)) {
    try {
      std::vector<reddit::Thing> found = reddit::info(*g.reddit, {"t3_" + *id});
      if (!found.empty()) {
        post = found.front();
        view_thread(code);
        return true;
      }
    } catch (const std::exception&) {
      // The address itself may still name the post.
    }
  }
  try {
    std::optional<std::string> id;
    if (auto share = post::share_link(target)) {
      if (auto location = reddit::share_link_target(*g.reddit, share->first, share->second))
        id = post::post_id_from_link(*location);
    } else {
      id = post::post_id_from_link(target);
    }
    if (!id) throw std::runtime_error("The link names no post.");
    // The post screen fills the rest in when the post's comments come.
    post = post::post_stub(*id);
    view_thread(code);
    return true;
  } catch (const std::exception& e) {
    send_error2(e, "I could not open that Reddit post.");
    return false;
  }
}

void PostScreens::open_external_link(const std::string& target) {
  const bool mail = post::is_mail_link(target);
  // A refused address is said by open_url itself; only a desktop that fails gets a box.
  const bool allowed = platform::checked_url(target, mail).has_value();
  if (!platform::open_url(target, mail) && allowed)
    send_error2(std::runtime_error("The desktop did not open the link."),
                "I could not open that link.");
}

std::function<void()> PostScreens::set_post_screen_aside() {
  MainWindow* w = &window();
  // The wiki page's handles are what they were when this screen was left, too.
  std::function<void()> wiki =
      [w, panel = WikiScreens::of(*w).wppanel, subreddit = WikiScreens::of(*w).wiki_subreddit,
       code = WikiScreens::of(*w).wikiactual, page = WikiScreens::of(*w).cur_page] {
        WikiScreens::of(*w).wppanel = panel.get();
        WikiScreens::of(*w).wiki_subreddit = subreddit;
        WikiScreens::of(*w).wikiactual = code;
        WikiScreens::of(*w).cur_page = page;
      };
  if (!postpanel) return wiki;
  // A comment load of the screen set aside must not fill whatever post is opened next.
  if (post_timer) post_timer->Stop();
  thread_pool.id2 = -1;
  struct Aside {
    int actual;
    reddit::Thing post, cpost;
    std::string comment_sort;
    wxWeakRef<Screen> panel;
    wxWeakRef<ui::ReportList> info;
    wxWeakRef<RenderedText> text;
    std::shared_ptr<const webhandler::parser> web;
    std::vector<post::MediaItem> media;
    wxWeakRef<wxDataViewListCtrl> media_list;
    wxWeakRef<wxButton> save, thread, close;
    CommentTree* tree;
    wxDataViewItem root;
    std::shared_ptr<comments::CommentThread> thread_shown;
    std::vector<RedditItem> history;
  };
  auto aside = std::make_shared<Aside>(
      Aside{actual, post, cpost, comment_sort, postpanel, postinfo, tt1, web, post_media,
            media_list, savebutton, threadbutton, closebutton, comments, root,
            CommentScreens::of(*w).comment_thread, std::move(posthistory)});
  posthistory.clear();
  comments = nullptr;
  root = {};
  tt1 = nullptr;
  postinfo = nullptr;
  media_list = nullptr;
  postpanel = nullptr;
  CommentScreens::of(*w).comment_thread.reset();
  return [this, w, aside, wiki] {
    wiki();
    // Another post screen open meanwhile keeps its place; the one set aside is gone then.
    if (!aside->panel || postpanel) return;
    actual = aside->actual;
    post = aside->post;
    cpost = aside->cpost;
    comment_sort = aside->comment_sort;
    postpanel = aside->panel;
    postinfo = aside->info;
    tt1 = aside->text;
    w->t1 = aside->text.get();
    web = aside->web;
    post_media = aside->media;
    media_list = aside->media_list;
    savebutton = aside->save;
    threadbutton = aside->thread;
    closebutton = aside->close;
    comments = aside->tree;
    root = aside->root;
    CommentScreens::of(*w).comment_thread = aside->thread_shown;
    posthistory = aside->history;
    // Left before its comments came: they are fetched again, as that load was called off.
    if (!aside->thread_shown && comments) {
      comment_slot.clear();
      start_comment_timer();
      CommentScreens::of(*w).fillcomments();
    }
  };
}

void PostScreens::push_content_origin(const std::string& kind, wxWindow* panel, wxWindow* focus) {
  if (!panel) return;
  window().content_history.push_back(ContentOrigin{kind, panel, focus, set_post_screen_aside()});
  panel->Hide();
}

bool PostScreens::restore_content_origin() {
  MainWindow* w = &window();
  auto& stack = w->content_history;
  while (!stack.empty()) {
    ContentOrigin entry = std::move(stack.back());
    stack.pop_back();
    // A screen destroyed since it was left cannot come back.
    if (!entry.panel || entry.panel->IsBeingDeleted()) continue;
    try {
      if (entry.restore) entry.restore();
      w->showpanel(entry.panel);
      if (entry.focus && !entry.focus->IsBeingDeleted()) {
        // After the screen is shown, or the toolkit puts the focus elsewhere.
        wxWeakRef<wxWindow> focus = entry.focus;
        w->CallAfter([focus] {
          if (focus) focus->SetFocus();
        });
      }
      return true;
    } catch (const std::exception&) {
      // That screen is left behind; the one before may still come back.
    }
  }
  return false;
}

void PostScreens::openlink() {
  if (!link.empty()) activate_content_link(link, link_source.empty() ? "generic" : link_source);
}

void PostScreens::copylink() {
  if (!link.empty()) platform::shell()->set_clipboard(link);
}

void PostScreens::openlink2() {
  if (!link.empty()) open_external_link(link);
}

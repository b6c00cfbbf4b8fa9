// The post's side of following the links of rendered texts: opening the post a link names,
// handing other links to the desktop, and setting the post screen aside for the way back.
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

namespace {

std::string site_root() { return platform::config().reddit_web_root; }

}  // namespace

std::optional<std::pair<std::string, std::string>> PostScreens::parse_wiki_link(
    const std::string& target) const {
  return post::parse_wiki_link(target, site_root());
}

bool PostScreens::is_reddit_post_link(const std::string& target) const {
  return post::is_reddit_post_link(target, site_root());
}

bool PostScreens::open_post_link(const std::string& target, int code) {
  if (!g.reddit) return false;
  if (std::optional<std::string> id = post::linked_post_id(target)) {
    try {
      std::vector<reddit::Thing> found = reddit::info(*g.reddit, {"t3_" + *id});
      if (!found.empty()) {
        window().post = found.front();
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
    window().post = post::post_stub(*id);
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
  if (!w->postpanel) return {};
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
  CommentScreens& tree = CommentScreens::of(*w);
  auto aside = std::make_shared<Aside>(
      Aside{actual, w->post, w->cpost, tree.comment_sort, w->postpanel, postinfo, w->tt1, web,
            post_media, media_list, savebutton, threadbutton, closebutton, tree.comments,
            tree.root, tree.comment_thread, std::move(posthistory)});
  posthistory.clear();
  tree.comments = nullptr;
  tree.root = {};
  w->tt1 = nullptr;
  postinfo = nullptr;
  media_list = nullptr;
  w->postpanel = nullptr;
  tree.comment_thread.reset();
  return [this, w, aside] {
    // Another post screen open meanwhile keeps its place; the one set aside is gone then.
    if (!aside->panel || w->postpanel) return;
    actual = aside->actual;
    w->post = aside->post;
    w->cpost = aside->cpost;
    CommentScreens& tree = CommentScreens::of(*w);
    tree.comment_sort = aside->comment_sort;
    w->postpanel = aside->panel;
    postinfo = aside->info;
    w->tt1 = aside->text;
    w->t1 = aside->text.get();
    web = aside->web;
    post_media = aside->media;
    media_list = aside->media_list;
    savebutton = aside->save;
    threadbutton = aside->thread;
    closebutton = aside->close;
    tree.comments = aside->tree;
    tree.root = aside->root;
    tree.comment_thread = aside->thread_shown;
    posthistory = aside->history;
    // Left before its comments came: they are fetched again, as that load was called off.
    if (!aside->thread_shown && tree.comments) {
      comment_slot.clear();
      start_comment_timer();
      tree.fillcomments();
    }
  };
}

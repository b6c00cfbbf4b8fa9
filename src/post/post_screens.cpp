// Opening the post screen, the timer that hands the comments to its tree, and the actions of
// its buttons.
#include "post/post_screens.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/timer.h>

#include <algorithm>
#include <memory>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/logic/post_info.h"
#include "core/logic/sources.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/gtk_state.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "post/logic/post_media.h"
#include "post/screens/post_screen.h"
#include "reddit/api.h"
#include "reddit/stream.h"
#include "text/webhandler.h"

namespace {

constexpr int kTimerMs = 100;
// Upper bound of g.viewed. remember_viewed appends first and trims afterwards, so the list is one
// over this size for a moment.
constexpr size_t kViewedKept = 49;

// Things that carry no "title" are named by their "link_title" instead. A post known only by its
// id may get an empty title here, which post_arrived replaces later.
std::string title_of(const reddit::Thing& post) {
  return post.has("title") ? post.str("title") : post.str("link_title");
}

}  // namespace

void PostScreens::view_thread(int code) {
  MainWindow* w = &window();
  // A post screen still there (its opener left it in place) makes way for the new one.
  if (w->postpanel) drop_screen();
  actual = code;
  // The caller may have set a comment. From here on the window holds its post, and the sort
  // lookup, the history and the screen below all read that converted value.
  w->post = post::post_of(w->post);
  CommentScreens::of(*w).comment_sort =
      w->unique(post::subreddit_of(w->post), &SubredditOptions::cs, g.comment_sort);
  remember_viewed(w->post);
  w->cpost = w->post;
  // Recorded before the crosspost question, so when the user picks the original, the history and
  // cpost still hold the crosspost that was opened.
  posthistory.push_back(w->post);
  // A stub has no crosspost data yet. For it the question waits until post_arrived has the fetched
  // post.
  if (!post::is_stub(w->post)) ask_crosspost();
  build_post_screen(true);
}

void PostScreens::remember_viewed(const reddit::Thing& shown) {
  const std::string id = shown.id();
  // A post opened again moves to the end, so the history names each post once.
  std::erase_if(g.viewed, [&](const auto& pair) { return pair.first == id; });
  g.viewed.emplace_back(id, title_of(shown));
  // With 50 entries, end minus 49 is the second one, so just the oldest is erased.
  if (g.viewed.size() > kViewedKept)
    g.viewed.erase(g.viewed.begin(), g.viewed.end() - static_cast<long>(kViewedKept));
}

// True means that the window's post was replaced by the original. post_arrived relies on this to
// decide whether the comments just fetched still fit the post or a new load is needed.
bool PostScreens::ask_crosspost() {
  MainWindow* w = &window();
  if (w->post.presence("crosspost_parent") == reddit::Presence::Absent) return false;
  auto answer = show_dialog("This is a crosspost. would you like to load the original instead?",
                            "Question.", wxYES_NO);
  if (answer != wxYES) return false;
  // The reply carries the original's data; a reply without it gets it with the comments.
  std::vector<reddit::Thing> parents = w->post.elements("crosspost_parent_list");
  if (!parents.empty() && parents.front().has("title")) {
    w->post = parents.front();
  } else {
    w->post = post::post_stub(w->post.str("crosspost_parent"));
  }
  // The original can live in another subreddit with its own comment sort, so the sort view_thread
  // chose for the crosspost is looked up again.
  CommentScreens::of(*w).comment_sort =
      w->unique(post::subreddit_of(w->post), &SubredditOptions::cs, g.comment_sort);
  return true;
}

void PostScreens::build_post_screen(bool load) {
  MainWindow* w = &window();
  const bool stub = post::is_stub(w->post);
  std::shared_ptr<const webhandler::parser> document;
  if (!stub) {
    // get_post_text stores its parser in `web` as a side effect, which is why `web` can be taken
    // on the next line. For a stub, or a text of nothing but white space, `document` stays null.
    const std::string text = get_post_text(w->post);
    if (text.find_first_not_of(" \t\r\n\v\f") != std::string::npos) document = web;
  }
  post_media = stub ? std::vector<post::MediaItem>{} : extract_post_media(w->post);

  // The main window is the parent and owns the screen. The members filled below are only handles,
  // and those for the text and the media can be null when the post has none.
  auto* screen = new PostScreen(*w, w->post, document, post_media);
  w->postpanel = screen;
  postinfo = screen->information;
  w->tt1 = screen->text;
  if (screen->text) w->link_text(*screen->text);
  w->t1 = screen->text;
  media_list = screen->media;
  if (media_list) {
    media_list->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& e) {
      open_post_media(media_list ? media_list->ItemToRow(e.GetItem()) : -1);
    });
    // The mouse's right click, and the menu key and Shift+F10 (no position): the focused row.
    media_list->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU,
                     [this](wxDataViewEvent&) { media_context(); });
    media_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
      if (e.GetPosition() != wxDefaultPosition) return e.Skip();
      media_context();
    });
  }
  if (postinfo) postinfo->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { run_red(); });
  savebutton = screen->save;
  threadbutton = screen->thread;
  CommentTree* tree = screen->tree;
  // The tree goes with its screen; what is left of it must not be driven any more.
  CommentScreens& comments = CommentScreens::of(*w);
  // A newer screen may have stored its tree by the time this one is destroyed. Comparing the
  // pointers clears the handle only if it still names the dying tree.
  tree->GetWindow()->Bind(wxEVT_DESTROY, [&comments, tree](wxWindowDestroyEvent& e) {
    e.Skip();
    if (comments.comments == tree) {
      comments.comments = nullptr;
      comments.root = {};
    }
  });
  comments.comments = tree;
  comments.root = tree->AddRoot("Comments.");
  if (load) {
    // Emptied before the new load begins. Otherwise the timer could pick up a result left behind
    // by the previous post.
    comment_slot.clear();
    comments.fillcomments();
  }
  screen->add_buttons_after_comments(*w, w->post);
  closebutton = screen->close;

  bind_comments(screen);
  w->showpanel(screen);
  // Comes after the panel is shown and the handles are set, because focus_first chooses its target
  // from those handles.
  focus_first();

  // Without `load` the call comes from post_arrived, in the middle of load_comments: the comments
  // are already here and there is nothing to wait for.
  if (load) {
    // The timer is created and bound once and then reused by later screens. Binding it for each
    // screen would run comment_timer several times per tick.
    if (!post_timer) {
      post_timer = std::make_unique<wxTimer>(w);
      w->Bind(
          wxEVT_TIMER, [this](wxTimerEvent&) { comment_timer(); }, post_timer->GetId());
    }
    post_timer->Start(kTimerMs);
  }
}

std::string PostScreens::get_post_text(const reddit::Thing& shown) {
  auto document =
      std::make_shared<webhandler::parser>(post::body_html(shown, text::awards_from_json(g.table)));
  web = document;
  std::string text = g.mode ? document->modified() : document->markdown();
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Adds a CR only where none precedes the LF: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as
    // it is. The empty test covers a text that starts with a line feed, where back() would be
    // invalid.
    if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += c;
  }
  return out;
}

std::vector<post::MediaItem> PostScreens::extract_post_media(const reddit::Thing& shown) const {
  return post::extract_post_media(shown);
}

void PostScreens::focus_first() {
  MainWindow* w = &window();
  if (w->tt1) {
    w->tt1->SetFocus();
  } else if (media_list) {
    media_list->SetFocus();
  } else if (CommentTree* tree = CommentScreens::of(*w).comments) {
    tree->GetWindow()->SetFocus();
  }
}

void PostScreens::comment_timer() {
  if (comment_slot.empty()) return;
  // Stopped before the comments are handled, because post_arrived may show a dialog, whose event
  // loop would otherwise let further ticks enter this method again.
  if (post_timer) post_timer->Stop();
  // Something of an older load: keep waiting for the current one.
  const bool current = CommentScreens::of(window()).load_comments(
      [this](const reddit::Thing& fetched) { return post_arrived(fetched); });
  // Checks the panel again, since the screen may have gone in the meantime and there would be
  // nothing left to fill.
  if (!current && window().postpanel && post_timer)
    post_timer->Start(kTimerMs);
}

bool PostScreens::post_arrived(const reddit::Thing& fetched) {
  if (!post::is_stub(window().post) || !fetched.valid()) return true;
  // Taken before the window's post is overwritten: the history and g.viewed entries to be
  // completed are found by the stub's id.
  const std::string id = window().post.id();
  window().post = fetched;
  window().cpost = fetched;
  auto& history = posthistory;
  if (!history.empty() && history.back().id() == id) history.back() = fetched;
  for (auto& [viewed_id, title] : g.viewed)
    if (viewed_id == id && title.empty()) title = fetched.str("title");
  // A pasted short link did not say where its post lives; now the post does.
  if (const std::string name = post::subreddit_of(fetched);
      actual == kToHome && !g.subr && g.reddit && !name.empty())
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, name);
  // If the user takes the original, the fetched comments belong to the wrong post. The screen is
  // then built with a fresh load, and false tells the comment loader so.
  const bool original = ask_crosspost();
  // The screen was built for a stub, without text or media, so it is replaced as a whole rather
  // than filled in.
  drop_screen();
  build_post_screen(original);
  return !original;
}

void PostScreens::unsave() {
  if (!g.reddit) return;
  try {
    reddit::unsave(*g.reddit, window().post.fullname());
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while removing the post from your saved list.");
    return;
  }
  if (savebutton) savebutton->Disable();
  // The button just disabled may have held the keyboard focus, so the focus moves to a control
  // that still takes keys.
  focus_first();
  show_dialog("Post removed from saved list.", "Great!", wxOK | wxICON_INFORMATION);
  const std::string id = window().post.id();
  // Keeps the local saved list in step with the server without fetching it again. A post that is
  // not in the list changes nothing.
  auto it = std::find_if(g.saved.begin(), g.saved.end(),
                         [&](const RedditItem& item) { return item.id() == id; });
  if (it != g.saved.end()) g.saved.erase(it);
}

void PostScreens::save_post() { save_post(window().post); }

void PostScreens::save_post(const reddit::Thing& target) {
  if (!g.reddit || !target.valid()) return;
  try {
    reddit::save(*g.reddit, target.fullname());
    show_dialog("Post saved successfully!", "You got it!", wxOK | wxICON_INFORMATION);
  } catch (const std::exception& e) {
    send_error2(e, "Something went wrong and I couldn't save the post.");
  }
}

void PostScreens::togglethread() {
  const std::string url = window().post.str("url");
  // The id is what follows the last slash: "/live/abc" gives "abc". Without a slash, npos + 1
  // wraps to 0 and the whole string is used.
  const std::string thread_id = url.substr(url.rfind('/') + 1);
  // `followed` is the state before the press. The search and the change happen inside one with()
  // call, so the result matches what was done to the list.
  const bool followed = g.livethreads.with([&](std::vector<std::string>& ids) {
    auto it = std::find(ids.begin(), ids.end(), thread_id);
    if (it == ids.end()) {
      ids.push_back(thread_id);
      return false;
    }
    ids.erase(it);
    return true;
  });
  if (!followed && g.reddit) {
    // Updates that exist already are not news; each poll answers at once.
    auto stream = std::make_shared<reddit::Stream>(reddit::live_stream(*g.reddit, thread_id));
    g.streamthreads.with([&](auto& streams) { streams.push_back(std::move(stream)); });
  }
  // The label offers the reverse of what was just done: a thread that was followed has now been
  // removed, so it can be added again.
  if (threadbutton)
    threadbutton->SetLabel(followed ? "Add thread to stream." : "Remove from stream.");
  window().Refresh();
}

void PostScreens::leave_post_screen() {
  if (post_timer) post_timer->Stop();
  thread_pool.id2 = -1;  // a load or refresh still running delivers nothing
  // Clears only the handles and the window. The history is emptied separately below, because
  // view_thread and post_arrived also call drop_screen and must keep it.
  drop_screen();
  posthistory.clear();
}

void PostScreens::drop_screen() {
  MainWindow* w = &window();
  // The closed post's comments go with its screen.
  CommentScreens& comments = CommentScreens::of(*w);
  // The comment handles are reset before the screen is discarded, so the tree's destroy handler
  // finds no match and leaves them alone.
  comments.comment_thread.reset();
  comments.comments = nullptr;
  comments.root = {};
  w->tt1 = nullptr;
  media_list = nullptr;
  postinfo = nullptr;
  // The panel is handed over before its pointer is cleared, while `actual` and the history stay,
  // so a new screen can be built right after this call.
  discard_screen(w->postpanel);
  w->postpanel = nullptr;
}

void PostScreens::open_pasted_link() {
  MainWindow* w = &window();
  const wxString prompt = "Please paste the link of the post you wish to jump to.";
  const wxString link = ask(prompt, prompt);
  if (link.empty()) return;
  // The post itself comes with its comments, fetched by the post screen.
  std::optional<std::string> id = post::post_id_from_link(ui::utf8(link));
  if (!id) {
    // Nothing has been changed up to here, so a link that names no post leaves the listing and the
    // home screen as they were.
    send_error2(std::invalid_argument("The link names no post."),
                "An error occurred while fetching your requested subreddit.");
    return;
  }
  // The post's subreddit takes the place of the listing shown last; a short link names it
  // only once the post has come.
  if (auto name = post::subreddit_from_link(ui::utf8(link)))
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, *name);
  else
    g.subr = nullptr;
  if (w->homepanel) w->homepanel->Hide();
  // The stub holds little more than the id. view_thread shows it at once, and post_arrived
  // rebuilds the screen when the post has been fetched.
  w->post = post::post_stub(*id);
  view_thread(kToHome);
}

// The post view part of the main window: opening the post screen (post/screens/post_screen.h), its
// handles, stepping between and closing posts.
#pragma once

// The media list is a data view list.
#include <wx/dataview.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/logic/reddit_types.h"
#include "core/mywin_part.h"
#include "post/logic/post_media.h"
#include "reddit/thing.h"

class RenderedText;
class Screen;
class wxButton;
class wxTimer;
class wxWindow;
namespace ui {
class ReportList;
}
namespace webhandler {
class parser;
}

class PostScreens : public MywinPart<PostScreens> {
 public:
  // Where closing the post screen leads (`actual`).
  enum ReturnCode {
    kToPostList = 0,
    kToHome = 1,
    kToMessage = 2,
    kToStream = 4,
    kToModerator = 11,
    kToHistory = 12,
    kToContentOrigin = 13,
  };

  // Builds and shows the post screen for the window's `post` (a post, or a comment whose post is
  // meant);
  // closing it leads by `actual`. A post known only by its id shows at once and fills in when
  // its comments have come.
  void view_thread(int actual);
  // "Paste a link to a post." of the home list: asks for the link and opens its post, with
  // "Back." leading home.
  void open_pasted_link();
  // The rendered body of `post` (CR LF line ends); its document becomes `web`.
  std::string get_post_text(const reddit::Thing& post);
  // The live-thread button: follows or stops following the post's live thread in the stream.
  void togglethread();
  // "Unsave.": takes the post off the user's saved items.
  void unsave();
  // The screen's 100-millisecond timer: fills the comment tree once the comments have come.
  void comment_timer();
  // The post's media as the media list shows them.
  std::vector<post::MediaItem> extract_post_media(const reddit::Thing& post) const;
  // Opens media entry `row` (the media list's focused row when -1): a picture in the image
  // viewer, sound and video in the maker's player when it is installed, everything else (and
  // sound and video the player cannot take) with the desktop's default handler.
  void open_post_media(int row = -1);

  // The media list's context menu: "Open media" and "Copy media URL" for the focused row.
  void media_context();
  // Puts the focused media entry's address alone on the clipboard and says so.
  void copy_url();

  // ---- "Post Information." menu: Enter on any of its rows ------------------------------------
  // The menu of the post's and its author's actions; asks Reddit whether the user moderates the
  // listing's subreddit and who the user is when it has not yet.
  void run_red();
  // Whether the menu offers a user flair row: the post has an author, the listing is no
  // redditor's posts, and the user moderates the listing's subreddit or wrote the post.
  bool user_flair_allowed();
  // The activated row's text to the clipboard.
  void copy();
  // The author's profile over the hidden post screen; its Close brings the post back.
  void authorprofile();
  // The flair of the post's author in the post's subreddit.
  void assignflair();
  void deleteflair();
  // "Moderator Actions.": the menu for the open post as it was fetched; each row runs the
  // moderator's action it was built with on that post.
  void modactioncontext();
  void messageauthor();
  // The author's posts in place of the post screen and its list; "Back." goes home.
  void authorsubs();
  // The post's subreddit in place of the list behind the hidden post screen; "Back." comes
  // back to the post.
  void postsub();
  // The post's page on the site: to the clipboard, or to the desktop's browser.
  void copyperm();
  void launchperm();
  std::string post_address() const;
  // Writes a private message to the redditor named; set by the part that owns the editor.
  std::function<void(const std::string& author)> message_author;

  // Alt+Left and Alt+Right: the post before or after the open one in the post list.
  void prevpost();
  void nextpost();
  // "Close." and Escape: the post opened before this one, else the screen the first came from.
  void endpost();
  // The close-all button and Shift+Escape: straight back to where the first post came from.
  void endpost2();
  // Takes the post screen and the posts opened before it away without showing another screen
  // (a profile opened from the post lists its redditor's posts instead).
  void leave_post_screen();
  // The post screen's 22 keys, stored in the panel's accel_tbl; each works whichever control
  // of the screen has the focus.
  void bind_comments(Screen* panel);
  // Ctrl+S: saves the open post (or `target`, as a menu row's post), then says so.
  void save_post();
  void save_post(const reddit::Thing& target);
  // F5 and "Refresh.": reads the open post again on a worker and refills the post screen's own
  // information list, text and comment tree in place. A newer refresh, a new comment load or
  // the screen's Close makes it give up silently.
  void refresh_post();
  // The refresh's worker: fetches the post again and hands the refill to the request's screen
  // while generation `id` is still the screen's.
  struct RefreshRequest;
  void run_refresh(long id, const RefreshRequest& request);
  // Stores `fresh` as the open post and loads its comments into the tree again.
  void build_comments(const reddit::Thing& fresh);

  // ---- The post's side of following links --------------------------------------------------
  // (subreddit, page) of a wiki link of Reddit's site; nullopt for any other link.
  std::optional<std::pair<std::string, std::string>> parse_wiki_link(const std::string& link) const;
  bool is_reddit_post_link(const std::string& link) const;
  // Opens the post the link names on the post screen with return code `code`: by its id when
  // Reddit knows it, else by the address (a share link through its redirect). False, after
  // explaining why, when no post could be found; the screens stay as they were then.
  bool open_post_link(const std::string& link, int code);
  // Hands the link to the desktop: a site path gets the site's address, only web and mail
  // addresses are let through (others are refused aloud).
  void open_external_link(const std::string& link);
  // Takes the post screen's handles away (the screen itself stays) and gives back a function
  // that puts them back; an empty function when no post screen is open.
  std::function<void()> set_post_screen_aside();
  // "Refresh in other view.": the open post's markdown source in its text field, which then
  // carries no document.
  void refresh_post2();

  // ---- Quick information keys: Ctrl+1 to 7 (MainWindow::quick_info_key) -------------------
  void c1();
  void c2();
  void c3();
  void c4();
  void c5();
  void c6();
  void c7();

  // ---- What the user may do to a post of the post list --------------------------------------
  // The post the post list's menu opened on: g.subrc at sevent; none when sevent names no post.
  std::optional<reddit::Thing> menu_post() const;
  // The post menu's rows: editing the user's own post, its inbox replies and an award.
  void edit_post();
  void enable_inbox();
  void disable_inbox();
  void award_post();

  // The comment loader's post has come: a screen built for a post known only by its id is
  // built again with the post itself. False when a new load had to start instead.
  bool post_arrived(const reddit::Thing& fetched);

  // ---- Fields -------------------------------------------------------------------------------
  // The post shown, the item acted on, the screen and its text field are the window's (post,
  // cpost, postpanel, tt1); the comment tree and its sort are the comment part's.
  int actual = kToPostList;
  std::vector<RedditItem> posthistory;            // posts opened, kept by the post screen
  wxWeakRef<ui::ReportList> postinfo;             // "Post Information."
  std::shared_ptr<const webhandler::parser> web;  // the document rendered last
  std::vector<post::MediaItem> post_media;
  wxWeakRef<wxDataViewListCtrl> media_list;
  wxWeakRef<wxButton> savebutton;
  wxWeakRef<wxButton> threadbutton;
  wxWeakRef<wxButton> closebutton;
  std::unique_ptr<wxTimer> post_timer;  // the screen's own timer

  // Where closing leads for the return codes of screens that other parts own: the owner
  // registers a function that shows its screen and focuses it, false when it cannot.
  std::map<int, std::function<bool()>> post_return_screens;

 private:
  // Builds the screen for `post`; `load` starts the comment load and the timer.
  void build_post_screen(bool load);
  // Moves the focus as on opening: the text, else the media, else the comments.
  void focus_first();
  void remember_viewed(const reddit::Thing& shown);
  // Asks whether to show a crosspost's original; true when the post became the original.
  bool ask_crosspost();
  // Leaves the post screen for the screen of return code `code`.
  void return_to(int code);
  // Replaces the open post screen with one for `target`.
  void step_to(const reddit::Thing& target);
  void drop_screen();
  // The refill of a refresh that is still current, on the GUI thread.
  void refill_post(long id, const reddit::Thing& fresh, const std::vector<std::string>& rows,
                   const std::string& text, wxWindow* screen);
  void start_comment_timer();
};

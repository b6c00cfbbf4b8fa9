// What every part of the main window uses of it: the screen switch, hiding and waking, the
// home screen's handles and the current screen's text field. The parts reach it with window().
#pragma once

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/snglinst.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/logic/background_thread.h"
#include "core/output.h"
#include "core/screen.h"
#include "reddit/thing.h"

class RenderedText;
struct StreamArgs;
struct SubredditOptions;
namespace listings {
class Source;
}
namespace reddit {
class Client;
}
namespace ui {
class ReportList;
}

// A screen left for a linked item, to come back to.
struct ContentOrigin {
  std::string kind;  // "post", "wiki", ...
  wxWeakRef<wxWindow> panel;
  wxWeakRef<wxWindow> focus;
  // Gives the parts back what they kept of the screen when it was left, before it shows again.
  std::function<void()> restore;
};

class MainWindow;
// The program's main window (g.cl); null before it is made and once it is gone.
MainWindow* main_window();

class MainWindow : public wxFrame {
 public:
  MainWindow(wxWindow* parent, const wxString& title);
  ~MainWindow() override;

  // ---- Screen switching -----------------------------------------------------------------
  // Shows `panel` and installs its keys (its accel_tbl when it is a Screen that has one, else
  // Ctrl+H and F1). The caller hides or destroys the screen it leaves and sets the focus after.
  void showpanel(wxWindow* panel);
  // F1: speaks the shown screen's help.
  void speakhelp();
  // Leaves the current simple screen (`panel`, destroyed) for the home screen.
  void gohome();

  // ---- Hiding and waking ----------------------------------------------------------------
  // Ctrl+H: hides the window; from now on a second launch brings it back.
  void makemin();
  // The wake-up timer: a second launch's file shows, maximises and raises the window.
  void check_min();
  // The file a second launch leaves: zuvoruzuvevav.pid in the data folder.
  static std::filesystem::path wake_file();

  // ---- Closing --------------------------------------------------------------------------
  // The close request runs the handler set last (the account screen's before log-in, endit
  // after it). None set: the window closes normally.
  void set_close_handler(std::function<void()> handler);
  // Closing after log-in: tray icon gone, worker told to stop, account saved, process ended
  // with `status` (1 when the user closes; the update passes its own).
  virtual void endit(int status = 1) = 0;

  // ---- What the program starts after log-in ---------------------------------------------
  // The home screen.
  virtual void setup_main() = 0;
  // The background worker on its own detached thread; log-in keeps the handle in g.threads.
  virtual BackgroundThread start_behind() = 0;
  // The stream jobs' handlers, run on the background worker: the followed live threads with
  // the feed, the unread inbox, and the friends' posts.
  virtual void run_stream(StreamArgs& args) = 0;
  virtual void run_inbox(StreamArgs& args) = 0;
  virtual void run_friends_stream(StreamArgs& args) = 0;
  // Counts the unread inbox items with `client` on the calling thread (never the GUI's), then
  // relabels the home list's first "Inbox" row on the GUI thread.
  virtual void refresh_inbox(reddit::Client& client) = 0;

  // ---- Screens of the parts higher up ---------------------------------------------------
  // Parts call one another one way only; where a screen of a lower part opens a screen of a
  // part above it, goes back to one or has one load itself again, the call goes up through
  // app/, which knows every part.
  // The options screen of `subreddit` (its display name) over the subreddit list.
  virtual void open_subreddit_options(const std::string& subreddit) = 0;
  // "Redditors." for the moderators named, over the subreddit list; "Back." returns to it.
  virtual void list_moderators(const std::vector<std::string>& names) = 0;
  // The profile of `author` over the hidden post screen; its Close brings the post back.
  virtual void profile_over_post(const std::string& author) = 0;
  // The listing screen's listing again from its first page, after a moderator took an item
  // of it away.
  virtual void reload_listing() = 0;
  // A listing in place of the post screen, which goes: "Back." leads home.
  virtual void listing_over_home(const wxString& title) = 0;
  // A listing over the hidden post screen: "Back." brings the post screen back.
  virtual void listing_over_post() = 0;
  // The hidden listing screen again, its keys made afresh and its post list focused: where
  // the post screen's Close leads when the screen it came from is gone.
  virtual void return_to_listing() = 0;
  // Enter on a link of `view` follows it and its menu is the rendered texts' own: what every
  // rendered text is given by the part that builds it. A link opens a post, a wiki page or the
  // desktop's browser and the menu reads a post's picture, so both live where every part is
  // known.
  virtual void link_text(RenderedText& view) = 0;
  // The post screen for `post` over the hidden moderator screen; its Close brings that back.
  virtual void post_over_moderator(const reddit::Thing& post) = 0;
  // The post screen's keys made afresh on `panel`, as the comment screen returning to it needs.
  virtual void bind_comments(Screen* panel) = 0;
  // The selected comment of the tree reads "deleted."; with `close_comment_screen`, the comment
  // screen closes as its Close does.
  virtual void comment_gone(bool close_comment_screen) = 0;
  // The selected comment read again from Reddit (invalid when Reddit no longer has it).
  virtual reddit::Thing reread_comment() = 0;

  // ---- The way back from a followed link ------------------------------------------------
  // Shows the screen left last for a linked item (content_history) that still exists, its
  // parts' handles given back first, and returns the focus to where it was; false when none is
  // left.
  bool restore_content_origin();

  // ---- The signed-in redditor ----------------------------------------------------------
  // Their name, asked of Reddit once per client. Throws reddit::ApiError.
  const std::string& signed_in_name();

  // Whether the user moderates the listing's subreddit (its record is asked for once when it
  // lacks the flag; a failure is no).
  bool moderates_listing();

  // ---- The open post --------------------------------------------------------------------
  // The post's text as its field (tt1) shows it ("" for a post without text), and whether that
  // field has the keyboard focus: the comment editor's reference text, and where votes take the
  // post.
  std::string post_text() const;
  bool post_text_focused() const;

  // ---- Quick information keys: Ctrl+1 to 7 on the post and comment screens, the digits
  // (g.ctrldown) on the post list ---------------------------------------------------------
  // The item they tell about: the focused row's post while the post list has the focus, else
  // the item of the post screen (cpost). None for a row that is no post, or before any post.
  std::optional<reddit::Thing> c_post();
  // Speaks fact `n` of c_post(); a second press of the same key within a second copies it.
  void quick_info_key(int n);
  // Seconds since the epoch as the second press is timed (tests set a clock of their own).
  std::function<double()> quick_info_clock;

  // ---- Per-subreddit options ------------------------------------------------------------
  // The value stored under `key` ("pf" is &SubredditOptions::pf, and so on) for the subreddit
  // that `sub` names itself, letter case included, else `fallback` (the global setting). Only a
  // subreddit holds a name of its own: the front page and the personal listings, whatever their
  // captions, get `fallback`. No request; never fails. Defined for the value types of the six
  // keys (text, flag, sort, number).
  template <class T>
  T unique(listings::Source* sub, std::optional<T> SubredditOptions::*key, const T& fallback) const;
  // The same for the subreddit an item names (a post's "subreddit").
  template <class T>
  T unique(std::string_view subreddit, std::optional<T> SubredditOptions::*key,
           const T& fallback) const;

  // ---- Fields ---------------------------------------------------------------------------
  std::vector<ContentOrigin> content_history;  // screens left for a linked item
  SoundHandle playmore;                        // the preloaded comment cue (hasmore.ogg)
  std::unique_ptr<wxSingleInstanceChecker> instance;
  std::unique_ptr<wxTimer> mtimer;  // the wake-up timer, from the first Ctrl+H

  wxWeakRef<wxWindow> shown_panel;              // the panel showpanel showed last
  std::optional<wxAcceleratorTable> accel_tbl;  // the table built on the window itself
  wxWeakRef<wxWindow> panel;                    // the current simple screen
  wxWeakRef<Screen> homepanel;
  wxWeakRef<ui::ReportList> homelist;  // the home screen's "Home."
  wxWeakRef<ui::ReportList> stream;    // the home screen's "Stream."
  std::unique_ptr<wxTimer> timer;      // the screens' shared timer slot
  wxWeakRef<wxTextCtrl> t1;            // the current screen's text field

  // The screens the others come back to, which listings/ builds: the listing screen and the
  // subreddit list, with their lists.
  wxWeakRef<Screen> subredditpanel;      // the listing screen
  wxWeakRef<ui::ReportList> creddit;     // its post list: posts, "Load More.", "Back." last
  wxWeakRef<Screen> subpanel;            // the subreddit list
  wxWeakRef<ui::ReportList> subreddits;  // its list: subreddits, "Back." last
  // The open post and its screen, which the post part builds: the comment part below it acts on
  // them, the listings and the inbox open a post by setting `post`, and the screens opened over
  // the post (profile, recognition, comment) return to `postpanel`.
  reddit::Thing post;           // the post shown (or about to be)
  reddit::Thing cpost;          // the post (or, on the comment screen, the comment) acted on
  wxWeakRef<Screen> postpanel;  // the post screen
  wxWeakRef<RenderedText> tt1;  // its text field (none for a blank text)

  // The row a list's context menu opened on last: the subreddit list's (an entry of g.subs), or
  // the post list's (a post of g.subrc, which the post menu's rows act on).
  long sevent = -1;

 private:
  std::function<void()> close_handler_;
  std::weak_ptr<reddit::Client> me_client_;  // the client me_name_ belongs to
  std::string me_name_;
  int wake_timer_id_;
};

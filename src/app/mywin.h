// The main window: one frame assembled from one part per subsystem, with the screen switch.
#pragma once

#include <wx/frame.h>
#include <wx/listbase.h>
#include <wx/snglinst.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/logic/background_thread.h"
#include "core/logic/jobs.h"
#include "core/logic/reddit_types.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/screen.h"

// The parts, one per subsystem (see core/mywin_part.h for how to add one).
#include "accounts/account_screens.h"
#include "accounts/preference_screens.h"
#include "accounts/settings_screens.h"
#include "accounts/subreddit_options_screens.h"
#include "chat/chat_screens.h"
#include "comments/comment_screens.h"
#include "compose/compose_screens.h"
#include "inbox/inbox_screens.h"
#include "inbox/profile_screens.h"
#include "listings/listing_screens.h"
#include "listings/subreddit_screens.h"
#include "moderation/detail_screens.h"
#include "moderation/item_actions.h"
#include "moderation/moderation_screens.h"
#include "moderation/post_moderation.h"
#include "post/post_screens.h"
#include "services/service_screens.h"
#include "wiki/wiki_screens.h"

namespace ui {
class ReportList;
}

class Mywin : public MainWindow,
              public AccountScreens,
              public SettingsScreens,
              public SubredditOptionScreens,
              public PreferenceScreens,
              public ListingScreens,
              public SubredditScreens,
              public PostScreens,
              public CommentScreens,
              public InboxScreens,
              public ProfileScreens,
              public ComposeScreens,
              public PostModeration,
              public ItemModeration,
              public ModerationScreens,
              public ModDetailScreens,
              public WikiScreens,
              public ServiceScreens,
              public ChatScreens {
 public:
  // Holds the single-instance lock. In a second copy of the program it leaves the wake-up file
  // and ends the process with status 1.
  Mywin(wxWindow* parent, const wxString& title);
  ~Mywin() override;

  // ---- Closing --------------------------------------------------------------------------
  // The tray icon is no part of the first screen: it is put up a moment later, so that the
  // screen reader gets the first screen sooner.
  void add_tray_icon_soon();
  void endit(int status = 1) override;

  // ---- Home screen ----------------------------------------------------------------------
  void setup_main() override;
  // Runs the home-list command named `text` (a row of "Home.", or an entry of g.homelist).
  void run_reddit(const wxString& text);
  // Alt+1 … Alt+0: entries 1 to 10 of g.homelist; nothing when the list is shorter.
  void run_home_entry(std::size_t n);
  void altone() { run_home_entry(1); }
  void alttwo() { run_home_entry(2); }
  void altthree() { run_home_entry(3); }
  void altfour() { run_home_entry(4); }
  void altfive() { run_home_entry(5); }
  void altsix() { run_home_entry(6); }
  void altseven() { run_home_entry(7); }
  void alteight() { run_home_entry(8); }
  void altnine() { run_home_entry(9); }
  void altzero() { run_home_entry(10); }

  // ---- The "Stream." list ---------------------------------------------------------------
  // Posted by the background worker once a second: moves queued stream items into the list.
  void handle_stream();
  void find_subf();  // Enter on a stream row
  // The stream jobs' handlers, run on the background worker: the followed live threads with
  // the feed, the unread inbox, and the friends' posts. Each queues the new items for
  // handle_stream and tells the user once per part that brought some.
  void run_stream(StreamArgs& args) override;
  void run_inbox(StreamArgs& args) override;
  void run_friends_stream(StreamArgs& args) override;
  // Counts the unread inbox items with `client` on the calling thread (never the GUI's), then
  // relabels the home list's first "Inbox" row on the GUI thread.
  void refresh_inbox(reddit::Client& client) override;

  // ---- Screens of the parts higher up, opened from below --------------------------------
  void open_subreddit_options(const std::string& subreddit) override;
  void list_moderators(const std::vector<std::string>& names) override;
  void profile_over_post(const std::string& author) override;
  void reload_listing() override;
  void listing_over_home(const wxString& title) override;
  void listing_over_post() override;
  void return_to_listing() override;
  void post_over_moderator(const reddit::Thing& item) override;
  void bind_comments(Screen* panel) override;
  void comment_gone(bool close_comment_screen) override;
  reddit::Thing reread_comment() override;
  // Whether the program has the keyboard focus, for the stream's speech; tests replace it.
  static std::function<bool()> program_has_focus;

  // ---- Links of rendered texts and their menu (content_links.cpp) -----------------------
  // Enter on a link follows it (activate_content_link) and the menu is webcontext.
  void link_text(RenderedText& view) override;
  // Follows a link of a rendered text whose web_source is `source` ("post", "wiki" or
  // "generic"): a Reddit wiki page or post opens inside the program, anything else goes to the
  // desktop. A screen left for the page or post is put on content_history.
  void activate_content_link(const std::string& link, const std::string& source);
  // Hides `panel` (nothing without one) and records it, with the window that had the focus,
  // to come back to; the wiki's handles and the post screen open or hidden underneath go with
  // it.
  void push_content_origin(const std::string& kind, wxWindow* panel, wxWindow* focus);
  // The context menu of a rendered text: the link rows on a link; else, on the open post's
  // text (or a text that offers it), "Refresh.", "Refresh in other view." and, for a picture
  // post, "Run OCR."; else no menu.
  void webcontext(RenderedText& view);
  // The menu's link rows, on `link`.
  void openlink();
  void copylink();
  void openlink2();
  std::string link;         // the link the text menu opened on; empty for none
  std::string link_source;  // where that link was shown

  // ---- Background worker ----------------------------------------------------------------
  // The worker's body: runs each job of the table when due until break_thread is 1.
  void run_behind();
  // Starts run_behind on its own detached thread; log-in keeps the handle in g.threads.
  BackgroundThread start_behind() override;

  // ---- Fields ---------------------------------------------------------------------------
  std::unique_ptr<wxTimer> tray_timer;  // puts the tray icon up once the first screen is read

 private:
  // Following a link by kind.
  void follow_wiki_link(const std::string& link, const std::string& source,
                        const std::string& subreddit, const std::string& page);
  void follow_post_link(const std::string& link, const std::string& source);
};

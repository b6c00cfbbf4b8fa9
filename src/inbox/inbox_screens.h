// The inbox and people part of the main window: the own profile and other redditors' profiles,
// the friends, the history of viewed posts, the redditor lookups and the "Redditors." list
// (which also lists a subreddit's moderators); and the inbox with its tree of conversations.
#pragma once

#include <wx/dataview.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/mywin_part.h"
#include "inbox/logic/profile.h"
#include "core/logic/reddit_types.h"
#include "reddit/thing.h"

class RenderedText;
class Screen;
class wxButton;
class wxKeyEvent;
namespace ui {
class ReportList;
class TreeBase;
}  // namespace ui

class InboxScreens : public MywinPart<InboxScreens> {
 public:
  // ---- The own profile -----------------------------------------------------------------------
  // "My Profile.": the signed-in user's profile as one rendered text and seven buttons.
  void view_profile();
  // "Set Title." and "Set Description.": one setting of the profile subreddit.
  void set_title();
  void set_desc();
  // The user's own listings, each with "Back." leading here.
  void my_subs();
  void my_upvotes();
  void my_comments();
  void my_saved();
  // "Close." and Escape: the profile goes, the home list comes.
  void gohome2();

  // ---- Another redditor's profile ----------------------------------------------------------
  // Where closing a redditor's profile leads (`rnum`).
  enum ProfileReturn { kProfileToList = 2, kProfileToMessage = 3, kProfileToPost = 4 };
  // Builds and shows redditor `user`'s profile; `num` says where Close leads. The caller hides
  // the screen it leaves.
  void view_user(const std::string& user, int num);
  void send_message();
  void user_submissions();
  void user_comments();
  // The toggles decide by their labels and relabel only after Reddit has answered.
  void friend_toggle();
  void trust();
  void block();
  void friend_user();
  void unfriend_user();
  void block_user();
  void unblock_user();
  // "Close." and Escape: the profile goes, the screen of `rnum` comes.
  void end_user();

  // ---- Friends and history -----------------------------------------------------------------
  void view_friends();
  void run_friends(long row);
  // The caller hides the home screen.
  void history();
  void hactivate(long row);

  // ---- Redditor lookups --------------------------------------------------------------------
  // Where "Back." of the "Redditors." list leads (`kl`).
  enum UsersBack { kUsersToLookup = 0, kUsersToSubredditList = 1 };
  // "Redditors.": the lookup options.
  void redditors_list();
  void run_rlist2(long row);
  // Shows "Redditors." for redditors known by name (the moderators), sorted without regard to
  // case, then "Back."; `back` says where "Back." and Escape lead. The caller hides the screen
  // it leaves.
  void list_users(const std::vector<std::string>& users, int back);
  // The same for a listing of redditors or profile subreddits, which a worker walks.
  void list_users(std::function<std::vector<reddit::Thing>()> source, int back);
  // Enter on row `row`: "Back." leaves, a redditor's profile or a profile subreddit opens.
  void view_user2(long row);
  // "Back." and Escape: the list goes, and the screen of its back code comes again.
  void close_users();

  // ---- The inbox ---------------------------------------------------------------------------
  // "Inbox.": hides the home screen and shows the first page of the unread messages.
  void manage_inbox();
  // Enter on category `row`: the tree shows that category's first page instead; a page that
  // cannot be fetched leaves the tree as it was and says why.
  void read_unread(long row);
  // Enter on a row of the tree (`item`, else the selected row): "Load More." adds the next
  // page, a message opens in the reader.
  void showunread(const wxDataViewItem& item = wxDataViewItem());
  // A new row selected: the new-message cue for an unread item, except in the unread view.
  void playunread();
  // Delete on a message asks, deletes it on Reddit and marks its row "Deleted.".
  void handle_messagelist(wxKeyEvent& event);
  // "Mark all as read.": the unread view empties once Reddit has done it.
  void markall();
  // "New message.": the message editor with no recipient.
  void new_message();
  // "Home.": the home screen, whose inbox row is counted again on a worker.
  void gohomefrominbox();

  // ---- The message reader ------------------------------------------------------------------
  // Opens `shown`, marked read, with what it answers and its options. Everything is read before
  // the inbox is hidden: a failure leaves the inbox as it was and reaches the handler of
  // failures nobody handles. `from_tree`: opened from the inbox tree's selected row, which
  // leaves the unread view.
  void show_message(std::shared_ptr<RedditItem> shown, bool from_tree);
  // "Close." and Escape: the reader goes, the inbox comes back with its tree focused.
  void backmessages();
  // Enter on option row `row`.
  void messageopt(long row);
  // "Reply." and Ctrl+R: a reply written in the text prompt.
  void reply();
  // "View sender.": the sender's profile, whose Close comes back to the message text.
  void viewsender();
  // "View Submission.": the post of a comment item, whose Close comes back here.
  void viewfromsub();
  // Ctrl+Up, Ctrl+Down, Ctrl+Backspace on a reply to the user's post or comment.
  void upfrominbox() { vote_message(1); }
  void downfrominbox() { vote_message(-1); }
  void clearfrominbox() { vote_message(0); }

  // ---- Fields -------------------------------------------------------------------------------
  // The profile slot: the own profile or a redditor's, one at a time.
  wxWeakRef<Screen> userpanel;
  wxWeakRef<RenderedText> profile_text;  // its text
  std::string user;                      // the redditor shown; empty for the own profile
  int rnum = kProfileToList;
  wxWeakRef<wxButton> friendbutton, trustbutton, blockbutton;
  // Where a redditor's Close leads for the codes of screens that other parts own (the message
  // reader's): the owner registers a function that shows its screen and focuses it, false
  // when it cannot. Code 2 is registered by the list that opened the profile.
  std::map<int, std::function<bool()>> profile_return_screens;

  std::vector<std::string> friends;   // as Reddit gave them
  std::vector<std::string> friends2;  // in row order; "Back." follows

  wxWeakRef<Screen> histpanel;
  wxWeakRef<ui::ReportList> historylist;
  std::vector<std::pair<std::string, std::string>> history_rows;  // [id, title] per row

  wxWeakRef<Screen> userspanel;                    // "Redditors." (a record of its own)
  wxWeakRef<ui::ReportList> redditors;             // its list
  std::vector<inbox::RedditorEntry> user_choices;  // its entries, in row order
  int kl = kUsersToSubredditList;                  // where its "Back." leads

  wxWeakRef<ui::ReportList> unreadlist;  // the inbox's categories
  wxWeakRef<ui::TreeBase> messagelist;   // the inbox's tree, named after its category

  std::shared_ptr<RedditItem> message;           // the item the reader shows
  wxWeakRef<wxWindow> jumpto;                    // what the reader's Close focuses
  wxWeakRef<Screen> messagepanel;                // the reader
  wxWeakRef<RenderedText> mt1;                   // its text
  wxWeakRef<ui::ReportList> messageoptions;      // its options

 private:
  void change_setting(const char* setting, const wxString& prompt, const char* done);
  void open_own_listing(const char* which, const char* title);
  void open_user_listing(const char* which);
  void show_profile(const wxString& label, const std::string& html, bool own);
  bool show_profile_again();
  void install_users(const std::vector<inbox::RedditorEntry>& entries);
  void vote_message(int dir);
  // "Next in thread." and "Previous in thread.": the reader opens the message there, or stays
  // as it is when there is none.
  void walk(bool forward);
  bool show_reader_again();
  // Removes `item`'s row (invalid: every row) without a selection cue: the native tree
  // reports the selection it moves, and may report a row that is already gone.
  void drop_rows(const wxDataViewItem& item);
  bool dropping_rows_ = false;
  // Appends the rows of `items` to the inbox tree, then "Load More.".
  void add_message_rows(const std::vector<RedditItem>& items);
};

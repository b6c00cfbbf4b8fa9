// The people part of the main window: the own profile and other redditors' profiles, the
// friends, the history of viewed posts, the redditor lookups and the "Redditors." list (which
// also lists a subreddit's moderators).
#pragma once

#include <wx/weakref.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/mywin_part.h"
#include "inbox/logic/profile.h"
#include "reddit/thing.h"

class RenderedText;
class Screen;
class wxButton;
namespace ui {
class ReportList;
}  // namespace ui

class ProfileScreens : public MywinPart<ProfileScreens> {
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

 private:
  void change_setting(const char* setting, const wxString& prompt, const char* done);
  void open_own_listing(const char* which, const char* title);
  void open_user_listing(const char* which);
  void show_profile(const wxString& label, const std::string& html, bool own);
  bool show_profile_again();
  void install_users(const std::vector<inbox::RedditorEntry>& entries);
};

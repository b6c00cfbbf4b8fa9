// The comments part of the main window: loading the open post's comments into its comment tree
// on a worker, and adding deeper levels as branches are opened.
#pragma once

// Only the comment tree's root, a value, needs the data view's header.
#include <wx/dataview.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>

#include "core/mywin_part.h"
#include "reddit/forest.h"

class CommentTree;
class Screen;
class wxButton;
class wxKeyEvent;
namespace comments {
class CommentThread;
}
namespace reddit {
class Client;
}
namespace text {
struct FormatSettings;
}
namespace ui {
class ReportList;
}

class CommentScreens : public MywinPart<CommentScreens> {
 public:
  // Starts loading the comments of the post screen's post (Mywin::post) into its comment tree
  // (comments) with comment_sort:
  // a new generation of thread_pool.id2, an empty tree, and a worker that hands the top level
  // over through comment_slot. The caller empties the slot first and polls it with its timer.
  void fillcomments();
  // The worker's body: fetches the comments of `post_id` and leaves the result (or the
  // failure) in comment_slot, unless load `id` has been superseded meanwhile.
  static void thread_comments(std::shared_ptr<reddit::Client> client, std::string post_id,
                              std::string sort, text::FormatSettings settings, long id);
  // Collects what the worker left in comment_slot and fills the tree's top level in one go,
  // then selects the first row. A failed load is explained. The post that came with the comments
  // goes to `arrived` first (the post screen's; false when a new load had to start instead, and
  // the tree is left alone). Returns false when nothing for the current load was waiting (the
  // caller polls on).
  bool load_comments(const std::function<bool(const reddit::Thing&)>& arrived);
  // The tree's expansion handler: the first expansion of a comment adds its replies.
  void expanded(const wxDataViewItem& item);

  // ---- Keys of the tree -------------------------------------------------------------------
  // Key-down of the tree, before the tree's own keys: Alt+comma climbs to the thread's top
  // (collapsing the way), Alt+slash opens the whole branch, Alt+period and Alt+semicolon go to
  // the next and previous top-level row. Every other key goes on.
  void handle_comments(wxKeyEvent& event);
  // Opens `item` and every row below it, their replies added level by level.
  void expand_everything(const wxDataViewItem& item);
  // Character events of the tree: Alt with Left, Up or Down types nothing.
  void block_comments(wxKeyEvent& event);
  // The selection's sounds: has-more (g.hasmore2) and another's vote on the comment.
  void playcomment();

  // ---- Commands on the selected comment (or on the post, from its text) -------------------
  void upvote_comment() { vote_comment(1); }
  void downvote_comment() { vote_comment(-1); }
  void clear_vote_comment() { vote_comment(0); }
  void reply_comment();
  void new_comment();
  void report_comment();
  void delete_comment();

  // ---- Enter on a row, and the comment screen ---------------------------------------------
  // The tree's activation: a more-comments row fetches what it stands for in its place, a
  // comment opens on the comment screen.
  void show_text(const wxDataViewItem& item);
  // Fetches the comments of more-comments row `item` on this thread, puts them in its place
  // (each under its parent) and says how many came; the row above it is selected after. A
  // failed fetch is explained and leaves the tree as it was.
  void load_more_comments(const wxDataViewItem& item);
  // The save button: saves or unsaves the comment shown, and relabels once Reddit agreed.
  void togglecommentsave();
  // "Close." and Escape: back to the post screen as it was, the tree focused.
  void closetext();

  // ---- The comment menu ---------------------------------------------------------------------
  // The context menu of the tree's selected comment (nothing for another row or none), from
  // the tree and from the comment screen's information list.
  void commentcontext();
  // The author of the menu's comment: the comment screen closes, the profile opens.
  void view_author_comment();
  void edit_comment();
  void enable_inboxc();
  void disable_inboxc();
  void award_comment();

  // ---- What the moderator's and the author's actions change on the tree ---------------------
  // The selected row reads "deleted." and no longer shows replies to open.
  void show_comment_deleted();
  // Reads the selected comment again from Reddit and keeps it as the row's comment; answers it
  // (an invalid thing when Reddit no longer has it, and the row keeps what it had). A failed
  // request goes to the caller.
  reddit::Thing read_comment_again();

  // The post screen's comment tree, which the post part builds with its screen; null while no
  // post screen is open.
  CommentTree* comments = nullptr;
  wxDataViewItem root;       // its invisible root
  std::string comment_sort;  // the sort the post's comments are fetched with
  // The comments shown in the tree (empty until they have come).
  std::shared_ptr<comments::CommentThread> comment_thread;
  wxWeakRef<Screen> tpanel;                  // the comment screen
  wxWeakRef<ui::ReportList> commentinfo;     // its "Comment Information."
  wxWeakRef<wxButton> savedbutton;           // its save button

 private:
  // 1 upvote, -1 downvote, 0 clear.
  void vote_comment(int dir);
  void open_comment_screen(const wxDataViewItem& item);
  // Takes the comment screen away and gives the post screen its own text field and item back.
  void drop_comment_screen();
  // The post screen again, its keys and its tree focused (home when it has gone).
  void show_post_screen();

  std::weak_ptr<reddit::CommentNode> shown_comment_;  // the comment on the comment screen
};

// The comments part of the main window: loading the open post's comments into its comment tree
// on a worker, and adding deeper levels as branches are opened.
#pragma once

#include <memory>
#include <string>

#include "core/mywin_part.h"

class wxDataViewItem;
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

class CommentScreens : public MywinPart<CommentScreens> {
 public:
  // Starts loading the comments of the post screen's post (Mywin::post) into its comment tree:
  // a new generation of thread_pool.id2, an empty tree, and a worker that hands the top level
  // over through comment_slot. The caller empties the slot first and polls it with its timer.
  void fillcomments();
  // The worker's body: fetches the comments of `post_id` and leaves the result (or the
  // failure) in comment_slot, unless load `id` has been superseded meanwhile.
  static void thread_comments(std::shared_ptr<reddit::Client> client, std::string post_id,
                              std::string sort, text::FormatSettings settings, long id);
  // Collects what the worker left in comment_slot and fills the tree's top level in one go,
  // then selects the first row. A failed load is explained. Returns false when nothing for the
  // current load was waiting (the caller polls on).
  bool load_comments();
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

  // The comments shown in the tree (empty until they have come).
  std::shared_ptr<comments::CommentThread> comment_thread;

 private:
  // 1 upvote, -1 downvote, 0 clear.
  void vote_comment(int dir);
};

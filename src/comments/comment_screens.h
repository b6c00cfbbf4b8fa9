// The comments part of the main window: loading the open post's comments into its comment tree
// on a worker, and adding deeper levels as branches are opened.
#pragma once

#include <memory>
#include <string>

#include "core/mywin_part.h"

class wxDataViewItem;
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

  // The comments shown in the tree (empty until they have come).
  std::shared_ptr<comments::CommentThread> comment_thread;
};

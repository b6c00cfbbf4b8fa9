// The post screen: the post's information, its rendered text, its media, its buttons and its
// comment tree.
#pragma once

#include <memory>
#include <vector>

#include "core/screen.h"

class CommentTree;
class MainWindow;
class RenderedText;
class wxButton;
class wxDataViewListCtrl;
class wxScrolledWindow;
class wxSizer;
namespace post {
struct MediaItem;
}
namespace reddit {
class Thing;
}
namespace ui {
class ReportList;
}
namespace webhandler {
class parser;
}

// Built in two stages so that the comments are on their way before the screen asks Reddit for
// the rest: the constructor makes everything up to the comment tree; once the comment load has
// started, add_buttons_after_comments adds the rest and lays the screen out.
class PostScreen : public Screen {
 public:
  // `post` is the post shown; a post known only by its id shows "Loading the post." and no
  // text, media or buttons of its own. `document` is its rendered text (none for a blank one),
  // `media` what the media list shows.
  PostScreen(MainWindow& win, const reddit::Thing& post,
             std::shared_ptr<const webhandler::parser> document,
             const std::vector<post::MediaItem>& media);

  // "Refresh.", "Moderator Actions." for a moderator of the post's subreddit (asked of Reddit
  // here), "Close.", and "Close all N posts." when several posts are open; then the layout.
  void add_buttons_after_comments(MainWindow& win, const reddit::Thing& post);

  ui::ReportList* information{};  // "Post Information."
  RenderedText* text{};           // none for a blank text
  wxDataViewListCtrl* media{};    // none without media
  wxButton* save{};               // "Unsave.", for a saved post
  wxButton* thread{};             // follows the post's live thread in the stream
  CommentTree* tree{};            // "Comments."
  wxButton* moderate{};           // "Moderator Actions.", for a moderator of the subreddit
  wxButton* close{};              // "Close.", or "Close all N posts." when there are several

 private:
  void add_information(const reddit::Thing& post);
  void add_text(const reddit::Thing& post, std::shared_ptr<const webhandler::parser> document);
  void add_media(const std::vector<post::MediaItem>& items);
  void add_buttons_before_comments(MainWindow& win, const reddit::Thing& post);
  void add_comment_tree(MainWindow& win);
  void lay_out();

  wxScrolledWindow* body_{};
  wxSizer* row_{};
};

// The inbox part of the main window: the inbox with its tree of conversations and the message
// reader.
#pragma once

#include <wx/dataview.h>
#include <wx/weakref.h>

#include <memory>
#include <vector>

#include "core/logic/reddit_types.h"
#include "core/mywin_part.h"

class RenderedText;
class Screen;
class wxKeyEvent;
namespace ui {
class ReportList;
class TreeBase;
}  // namespace ui

class InboxScreens : public MywinPart<InboxScreens> {
 public:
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
  wxWeakRef<ui::ReportList> unreadlist;  // the inbox's categories
  wxWeakRef<ui::TreeBase> messagelist;   // the inbox's tree, named after its category

  std::shared_ptr<RedditItem> message;           // the item the reader shows
  wxWeakRef<wxWindow> jumpto;                    // what the reader's Close focuses
  wxWeakRef<Screen> messagepanel;                // the reader
  wxWeakRef<RenderedText> mt1;                   // its text
  wxWeakRef<ui::ReportList> messageoptions;      // its options

 private:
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

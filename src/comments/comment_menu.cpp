// The context menu of a comment, from the post screen's tree and the comment screen: the
// author's profile, editing, an award, a report and inbox replies, with the moderator's rows.
#include <wx/menu.h>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "comments/logic/comment_view.h"
#include "compose/ask_until_sent.h"
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/item_actions.h"
#include "reddit/api.h"

namespace {

using comments::CommentCommand;

// These names identify commands for ui::command_id and are not shown: the menu's words come from
// entry.label. Each must stay different from the others, since the name is what tells one
// command's id from another's.
const char* command_name(CommentCommand command) {
  switch (command) {
    case CommentCommand::view_author:
      return "view author";
    case CommentCommand::delete_flair:
      return "delete flair";
    case CommentCommand::assign_flair:
      return "assign flair";
    case CommentCommand::edit:
      return "edit";
    case CommentCommand::delete_comment:
      return "delete";
    case CommentCommand::award:
      return "award";
    case CommentCommand::report:
      return "report";
    case CommentCommand::enable_inbox:
      return "enable inbox";
    case CommentCommand::disable_inbox:
      return "disable inbox";
    case CommentCommand::distinguish:
      return "distinguish";
    case CommentCommand::ignore_reports:
      return "ignore reports";
    case CommentCommand::unignore_reports:
      return "unignore reports";
    case CommentCommand::lock:
      return "lock";
    case CommentCommand::remove:
      return "remove";
  }
  // Reached only by a value without a case above; a new command needs a case here and one in
  // commentcontext.
  return "";
}

// The selected row of the tree when it shows a comment.
CommentRowData* selected_comment(CommentTree* tree, wxDataViewItem* item = nullptr) {
  // Gives null for no tree, no valid selection or a row that is not a comment, and leaves `item`
  // untouched then. A result that is not null therefore also proves that the tree exists.
  if (!tree) return nullptr;
  const wxDataViewItem selected = tree->GetSelection();
  CommentRowData* row = tree->IsValid(selected) ? tree->RowData(selected) : nullptr;
  if (!row || !row->is_comment()) return nullptr;
  if (item) *item = selected;
  return row;
}

}  // namespace

// Builds the menu for the selected comment: it records the comment as the current item, gathers
// what decides the rows, ties each row to its action and opens the menu.
void CommentScreens::commentcontext() {
  MainWindow* w = &window();
  CommentRowData* row = selected_comment(comments);
  if (!row) return;
  const reddit::Thing comment = row->comment();
  // Must come before the menu opens: view_author_comment reads the author from this item and not
  // from the selection.
  ItemModeration::of(*w).app_post = {comment, false};
  comments::CommentMenuFacts facts;
  facts.moderator = w->moderates_listing();
  try {
    facts.user = w->signed_in_name();
  } catch (const std::exception&) {
    // Without the user's name no comment is the user's own.
  }
  wxMenu menu;
  for (const auto& entry : comments::comment_menu(comment, facts)) {
    const int id = ui::command_id("comment menu", command_name(entry.command));
    menu.Append(id, ui::wx(entry.label));
    // Some commands run this class's own methods and the rest go to ItemModeration, found again
    // when the row is chosen. A command without a case leaves `run` empty, and its row is added
    // with nothing bound to it.
    std::function<void()> run;
    switch (entry.command) {
      case CommentCommand::view_author:
        run = [this] { view_author_comment(); };
        break;
      case CommentCommand::edit:
        run = [this] { edit_comment(); };
        break;
      case CommentCommand::award:
        run = [this] { award_comment(); };
        break;
      case CommentCommand::report:
        run = [w] { ItemModeration::of(*w).report_item(); };
        break;
      case CommentCommand::enable_inbox:
        run = [this] { enable_inboxc(); };
        break;
      case CommentCommand::disable_inbox:
        run = [this] { disable_inboxc(); };
        break;
      case CommentCommand::delete_flair:
        run = [w] { ItemModeration::of(*w).deleteflair2(); };
        break;
      case CommentCommand::assign_flair:
        run = [w] { ItemModeration::of(*w).assignflair2(); };
        break;
      case CommentCommand::delete_comment:
        run = [w] { ItemModeration::of(*w).delete_item(); };
        break;
      case CommentCommand::distinguish:
        run = [w] { ItemModeration::of(*w).manage_distinguish(); };
        break;
      case CommentCommand::ignore_reports:
        run = [w] { ItemModeration::of(*w).ignore_reports(); };
        break;
      case CommentCommand::unignore_reports:
        run = [w] { ItemModeration::of(*w).unignore_reports(); };
        break;
      case CommentCommand::lock:
        run = [w] { ItemModeration::of(*w).lock_submission(); };
        break;
      case CommentCommand::remove:
        run = [w] { ItemModeration::of(*w).kill_submission(); };
        break;
    }
    if (run)
      menu.Bind(
          wxEVT_MENU, [run](wxCommandEvent&) { run(); }, id);
  }
  // Set after the item was stored above, because storing replaces the whole record, and before the
  // menu opens, so that the actions find it set.
  if (facts.moderator) ItemModeration::of(*w).app_post.moderation = true;
  ui::popup_menu(w, menu);
}

// Opens the profile of the author of the item that commentcontext recorded. A missing or
// "[deleted]" author has no profile, so nothing happens and the screens stay as they are.
void CommentScreens::view_author_comment() {
  MainWindow* w = &window();
  const std::string author = ItemModeration::of(*w).app_post.item.str("author");
  if (author.empty() || author == "[deleted]") return;
  // The post's screen is hidden and not destroyed, because the profile opens over it. An open
  // comment screen is dropped, and the focus goes to the tree before the profile takes over.
  if (w->postpanel) w->postpanel->Hide();
  if (tpanel) {
    drop_comment_screen();
    if (comments) comments->GetWindow()->SetFocus();
  }
  w->profile_over_post(author);
}

// Edits the selected comment: permission first, then the text, then the node and the row are
// brought up to date.
void CommentScreens::edit_comment() {
  MainWindow* w = &window();
  wxDataViewItem item;
  CommentRowData* row = selected_comment(comments, &item);
  if (!row || !g.reddit) return;
  // The shared node and the copied comment outlast the dialog even if the row goes; `item` is
  // checked again before its text is set.
  const reddit::NodePtr node = row->node();
  const reddit::Comment comment = node->comment();
  if (!ItemModeration::of(*w).may_edit(
          comment, "I can't edit this for some reason. Are you actually a moderator?"))
    return;
  std::string text;
  const auto send = [&](const std::string& edit) {
    reddit::edit(*g.reddit, comment.fullname(), edit);
    // Follows the call that sends, so an edit that raises an error never gets into `text`: after a
    // success it holds exactly what was accepted.
    text = edit;
  };
  if (!ask_until_sent("Please enter the edit for this comment.", ui::wx(comment.body()), true, send,
                      "I can't edit this submission."))
    return;
  try {
    const reddit::Comment fresh =
        reddit::comment_again(*g.reddit, w->post.id(), comment.fullname());
    // An answer without a valid comment leaves the node's old data in place; the row still shows
    // the new text.
    if (fresh.valid()) node->thing = fresh;
    // The row reads as typed, not in the comment format.
    if (comments && comments->IsValid(item))
      comments->SetItemText(item, ui::wx(text));
    w->Refresh();
    show_dialog("Body changed.", "Great!", wxOK | wxICON_INFORMATION);
  } catch (const std::exception& e) {
    send_error2(e, "I can't edit this submission.");
  }
}

// Works on the row selected at this moment, unlike the actions that use the item recorded for the
// menu; with no comment selected it does nothing.
void CommentScreens::enable_inboxc() {
  if (CommentRowData* row = selected_comment(comments))
    ItemModeration::of(window()).inbox_replies(row->comment(), true,
                                            "Something went wrong. Isn't that helpful?");
}

void CommentScreens::disable_inboxc() {
  if (CommentRowData* row = selected_comment(comments))
    ItemModeration::of(window()).inbox_replies(row->comment(), false,
                                            "something went wrong. Isn't that helpful?");
}

// The comment is taken from the selection; the question is handed over with it, as give_award is
// also told what to ask.
void CommentScreens::award_comment() {
  if (CommentRowData* row = selected_comment(comments))
    ItemModeration::of(window()).give_award(row->comment(),
                                         "Are you sure you wish to award this comment?");
}

// Marks the selected row as deleted in the tree only: the node keeps its data, and nothing is
// sent. The check also covers a closed tree, so `comments` can be used after it.
void CommentScreens::show_comment_deleted() {
  MainWindow* w = &window();
  wxDataViewItem item;
  if (!selected_comment(comments, &item)) return;
  comments->SetItemText(item, "deleted.");
  // The row no longer offers to open, so the replies under a deleted comment are not reached
  // through it.
  comments->SetItemHasChildren(item, false);
  w->Refresh();
}

// Reads the selected comment from the service again and stores it in its node, which other holders
// of that node then see. The result can be invalid, for no selection, no session or an answer
// without the comment, so check valid() before use. Errors of the reading are not caught here and
// go on to the caller.
reddit::Thing CommentScreens::read_comment_again() {
  CommentRowData* row = selected_comment(comments);
  if (!row || !g.reddit) return {};
  const reddit::NodePtr node = row->node();
  const reddit::Comment comment = node->comment();
  const reddit::Comment fresh = reddit::comment_again(*g.reddit, comment.link_id(), comment.id());
  if (fresh.valid()) node->thing = fresh;
  return fresh;
}

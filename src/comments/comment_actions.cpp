// What the post screen's keys do to a comment (or, from the post's text, to the post): votes,
// a new comment, a reply, a report, deleting.
#include <wx/msgdlg.h>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "comments/logic/comment_rows.h"
#include "comments/logic/comment_thread.h"
#include "compose/ask_until_sent.h"
#include "compose/screens/ask.h"
#include "compose/screens/comment_dlg.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "core/worker.h"
#include "errors/error_log.h"
#include "platform/shell.h"
#include "reddit/api.h"
#include "reddit/sent_check.h"
#include "text/strings.h"

namespace {

constexpr long kInfo = wxOK | wxICON_INFORMATION;

// The words and the sound for one direction of vote: `refused` when the comment already stands
// that way, `failed` when an error is caught, `sound` as the name given to event_sound.
struct VoteTexts {
  const char* refused;
  const char* failed;
  const char* sound;
};

VoteTexts texts_for(int dir) {
  if (dir > 0)
    return {"You already upvoted this comment.", "I couldn't upvote the comment!", "upvote"};
  if (dir < 0)
    return {"You already downvoted this comment.", "I couldn't downvote the comment!", "downvote"};
  return {"You already cleared the vote on this comment.",
          "I couldn't clear the vote on the comment!", "clearvote"};
}

// No vote must be written as null: false would mean a downvote.
nlohmann::json likes_json(std::optional<bool> likes) {
  return likes ? nlohmann::json(*likes) : nlohmann::json(nullptr);
}

// The selected row's data when it is a comment (nothing for a "more" row or no selection).
CommentRowData* selected_comment(CommentTree* tree, wxDataViewItem* item = nullptr) {
  // The pointer leads to data held by the tree's row, so callers that open a dialog first copy
  // what they need from it. `item` is written only when a comment is returned.
  if (!tree) return nullptr;
  const wxDataViewItem selected = tree->GetSelection();
  CommentRowData* row = tree->IsValid(selected) ? tree->RowData(selected) : nullptr;
  if (!row || !row->is_comment()) return nullptr;
  if (item) *item = selected;
  return row;
}

}  // namespace

// Votes up (dir above 0), down (below 0) or clears the vote (0). Up and down are marked on the
// item at once while a worker sends them, and a failure puts the old vote back; clearing waits for
// the service here and then reads the comment again.
void CommentScreens::vote_comment(int dir) {
  MainWindow* w = &window();
  if (!g.reddit) return;
  const bool on_post = w->post_text_focused();
  reddit::NodePtr node;
  if (!on_post) {
    CommentRowData* row = selected_comment(comments);
    if (!row) return;
    node = row->node();
  }
  const VoteTexts texts = texts_for(dir);
  const std::optional<bool> before =
      on_post ? w->post.opt_bool("likes") : node->comment().likes();
  if (!on_post) {
    // The post takes a repeated vote; a comment says it has it already.
    const bool refused = dir == 0 ? !before : before && *before == (dir > 0);
    if (refused) {
      show_dialog(texts.refused, "Uh oh!", kInfo);
      return;
    }
  }
  const std::string fullname =
      on_post ? w->post.fullname() : node->thing.fullname();
  const std::string post_id = w->post.id();
  try {
    if (dir != 0) {
      const ui::ScreenGuard screen(w->postpanel);
      // The worker does not keep the comment alive: if its node has gone by the time of the
      // answer, nothing is updated. For a vote on the post `node` is null, so the lock gives
      // nothing.
      std::weak_ptr<reddit::CommentNode> weak = node;
      const bool reread = dir < 0 && node;
      // The comment is read again behind its vote, so the reading cannot bring the old vote
      // back; a reading that fails leaves the vote as it is.
      add_thread(
          [client = g.reddit, fullname, dir, post_id, reread, screen, weak] {
            reddit::vote(*client, fullname, dir);
            if (!reread) return;
            reddit::Comment fresh;
            try {
              fresh = reddit::comment_again(*client, post_id, fullname);
            } catch (const std::exception&) {
              // Swallowed here because the vote has gone through by now: let out, the error would
              // count as a failed vote and the old one would be put back.
              return;
            }
            if (!fresh.valid()) return;
            screen.post([weak, fresh] {
              if (auto alive = weak.lock()) alive->thing = fresh;
            });
          },
          // A vote that did not go through is no vote: refusals and sounds go by the old one.
          [w, screen, weak, on_post, fullname, before] {
            if (!screen.alive()) return;
            if (auto alive = weak.lock()) alive->thing.set("likes", likes_json(before));
            // Another post may be open by the time the failure arrives; the name is compared so
            // that its vote is not overwritten.
            if (on_post && w->post.fullname() == fullname)
              w->post.set("likes", likes_json(before));
          });
      // Set without waiting for the worker, so the same key pressed again on a comment meets the
      // refusal above at once.
      if (node) {
        node->thing.set("likes", dir > 0);
      } else {
        w->post.set("likes", dir > 0);
      }
    } else {
      reddit::vote(*g.reddit, fullname, 0);
    }
    // For up and down this sounds while the vote may still be on its way; for a clear, only after
    // the call has returned without an error.
    play(event_sound(texts.sound));
    if (dir == 0 && node) {
      reddit::Comment fresh = reddit::comment_again(*g.reddit, post_id, fullname);
      if (fresh.valid()) node->thing = fresh;
    }
  } catch (const std::exception& e) {
    send_error2(e, texts.failed);
  }
}

// Asks for a comment on the post, sends it and adds it as the last top-level row. An archived post
// is turned away before anything is typed.
void CommentScreens::new_comment() {
  MainWindow* w = &window();
  if (!g.reddit || !w->post.valid()) return;
  if (w->post.boolean("archived")) {
    show_dialog("Post is archived and can not be commented on.", "Information.", kInfo);
    return;
  }
  const std::string original = w->post_text();
  // Copied before the dialog opens, so the comment goes to the post it was begun on.
  const std::string parent = w->post.fullname();
  const std::optional<reddit::Thing> posted =
      make_comment("What is your comment?", ui::wx(original),
                   [client = g.reddit, parent](const std::string& text) {
                     return reddit::reply_or_find(*client, parent, text);
                   });
  if (!posted) return;
  try {
    CommentTree* tree = comments;
    // Looked up after the dialog, since the screen can close while it is open.
    if (!tree) throw std::runtime_error("the post screen has closed");
    // Without a thread so far an empty one is made and kept, because both the line's wording and
    // the new row need one.
    if (!comment_thread) comment_thread = comments::CommentThread::empty();
    auto node = std::make_shared<reddit::CommentNode>();
    node->thing = *posted;
    const std::string text =
        comments::comment_line(*comment_thread, *node, format_settings_from_g());
    tree->AppendItem(root, ui::wx(text),
                     new CommentRowData(comment_thread, node));
    w->Refresh();
    show_dialog("Comment posted!", "Great!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, "I could not send your comment!");
  }
}

// Sends a reply to the selected comment, then adds it to the node's children and to the tree, so
// that data and rows agree.
void CommentScreens::reply_comment() {
  MainWindow* w = &window();
  wxDataViewItem item;
  CommentRowData* row = selected_comment(comments, &item);
  if (!row || !g.reddit) return;
  // The node and thread are held from here by shared pointers, and the row itself is not used
  // after the dialog: the tree may have dropped it by then.
  const reddit::NodePtr node = row->node();
  const std::shared_ptr<comments::CommentThread> thread = row->thread();
  const std::string parent = node->thing.fullname();
  const std::optional<reddit::Thing> posted =
      make_comment("What is your reply?", ui::wx(node->comment().body()),
                   [client = g.reddit, parent](const std::string& text) {
                     return reddit::reply_or_find(*client, parent, text);
                   });
  if (!posted) return;
  try {
    CommentTree* tree = comments;
    if (!tree || !tree->IsValid(item)) throw std::runtime_error("the comment's row has gone");
    // The replies that came with the comment go in first, so the new one follows them.
    if (tree->GetChildrenCount(item) == 0) expanded(item);
    auto reply = std::make_shared<reddit::CommentNode>();
    reply->thing = *posted;
    // A plain pointer up to the parent, while the parent's list holds the reply: a shared one
    // would make a cycle that never frees.
    reply->parent = node.get();
    if (thread) thread->replies(node);
    node->children.push_back(reply);
    // An empty thread serves only to word the line when the row has none; the new row still gets
    // `thread` as it was.
    const auto lines = thread ? thread : comments::CommentThread::empty();
    const std::string text = comments::comment_line(*lines, *reply, format_settings_from_g());
    tree->SetItemHasChildren(item, true);
    tree->AppendItem(item, ui::wx(text), new CommentRowData(thread, reply));
    w->Refresh();
    show_dialog("Reply posted!", "Great!", kInfo);
  } catch (const std::exception& e) {
    // The clipboard gets the body of the posted reply, and first, so the text is already there
    // when the message says so.
    platform::shell()->set_clipboard(posted->str("body"));
    send_error2(e,
                "I could not post your reply. I've copied it to the clipboard for safe keeping.");
  }
}

// The name is copied out before the dialog, so the report does not depend on the row staying
// selected or in place. `send` holds references to locals, which is enough because ask_until_sent
// uses it before returning its result.
void CommentScreens::report_comment() {
  CommentRowData* row = selected_comment(comments);
  if (!row || !g.reddit) return;
  const std::string fullname = row->node()->thing.fullname();
  const auto send = [&](const std::string& reason) { reddit::report(*g.reddit, fullname, reason); };
  if (ask_until_sent("What is your reason for reporting?", wxEmptyString, true, send,
                     "The report did not go through."))
    show_dialog("Report sent!", "Okay!", kInfo);
}

void CommentScreens::delete_comment() {
  MainWindow* w = &window();
  wxDataViewItem item;
  CommentRowData* row = selected_comment(comments, &item);
  if (!row || !g.reddit) return;
  // A copy, so the questions below do not depend on the row's data staying in the tree.
  const reddit::Comment comment = row->node()->comment();
  try {
    // The service takes a delete of another's comment without doing it: only the user's own
    // comment is offered, and another's is told apart rather than reported as deleted.
    const std::string author = comment.author();
    // Names are compared without regard to letter case, so "Ann" and "ann" are one user. An empty
    // author is refused first, so it can never match an empty signed-in name.
    if (author.empty() || text::lower(author) != text::lower(w->signed_in_name())) {
      show_dialog("Comment could not be deleted.", "Uh oh!", kInfo);
      return;
    }
    if (show_dialog("Are you sure you wish to delete this comment?", "Confirmation.", wxYES_NO) !=
        wxYES)
      return;
    reddit::delete_thing(*g.reddit, comment.fullname());
    // Reached only when the delete raised no error. Just the row's text changes; the node and the
    // replies under it stay.
    if (comments) comments->SetItemText(item, "Deleted.");
    show_dialog("Comment deleted.", "Okay!", kInfo);
  } catch (const std::exception& e) {
    send_error2(e, "Comment could not be deleted.");
  }
}

// Enter on a row of the comment tree: more comments fetched in place of their row, or one
// comment on a screen of its own with its information, text and save button.
#include "comments/logic/comment_view.h"

#include <wx/button.h>

#include "comments/comment_tree.h"
#include "comments/logic/comment_rows.h"
#include "comments/logic/comment_thread.h"
#include "comments/screens/comment_screen.h"
#include "comments/comment_screens.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/logic/content_links.h"
#include "core/main_window.h"
#include "core/quick_info_keys.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "platform/config.h"
#include "reddit/api.h"
#include "text/webhandler.h"

namespace {

std::vector<std::string> saved_ids() {
  std::vector<std::string> ids;
  ids.reserve(g.saved.size());
  for (const RedditItem& item : g.saved) ids.push_back(item.id());
  return ids;
}

// The comment as the quick information keys tell about it: with its post, and with the replies
// the tree has for it (the thread keeps a comment's replies apart from its record).
reddit::Thing told_comment(const reddit::Thing& comment, const reddit::Thing& post,
                           const std::vector<reddit::NodePtr>& replies) {
  reddit::Thing told = comment;
  if (post.valid()) told.set("submission", post.node());
  nlohmann::json children = nlohmann::json::array();
  for (const auto& reply : replies)
    if (reply->thing.valid()) children.push_back(reply->thing.node());
  told.set("replies", {{"kind", "Listing"}, {"data", {{"children", std::move(children)}}}});
  return told;
}

}  // namespace

void CommentScreens::show_text(const wxDataViewItem& item) {
  CommentTree* tree = comments;
  if (!tree || !tree->IsValid(item)) return;
  CommentRowData* row = tree->RowData(item);
  if (!row) return;
  if (row->is_more()) {
    load_more_comments(item);
  } else if (row->is_comment()) {
    open_comment_screen(item);
  }
}

void CommentScreens::load_more_comments(const wxDataViewItem& item) {
  MainWindow* w = &window();
  CommentTree* tree = comments;
  CommentRowData* row = tree && tree->IsValid(item) ? tree->RowData(item) : nullptr;
  if (!row || !row->is_more() || !row->thread() || !g.reddit) return;
  // Taken now: the rows change below.
  const wxDataViewItem parent = tree->GetItemParent(item);
  const wxDataViewItem above = tree->GetPrevVisible(item);
  const std::shared_ptr<comments::CommentThread> thread = row->thread();
  std::vector<reddit::NodePtr> placed;
  try {
    placed = thread->forest().expand(*g.reddit, row->node(), comment_sort);
  } catch (const std::exception& e) {
    send_error2(e, "I couldn't load more comments.");
    return;
  }
  // Whatever came, placed here or deeper below these.
  const size_t retrieved = reddit::CommentForest::flatten_from(placed).size();
  tree->DeleteItem(item);
  auto specs = comments::rows_for(*thread, placed, format_settings_from_g(), true);
  std::vector<CommentTree::NewRow> rows;
  rows.reserve(placed.size());
  for (size_t i = 0; i < placed.size(); ++i)
    rows.push_back(
        {ui::wx(specs[i].text), new CommentRowData(thread, placed[i]), specs[i].has_children});
  tree->AppendItems(parent, std::move(rows));
  // The first row shown has nothing above it: then nothing is selected.
  if (above != item && tree->IsValid(above)) {
    tree->SetFocusedItem(above);
    tree->SelectItem(above);
  }
  w->Refresh();
  // After the selection, which the self-voicing tree speaks at once: the count follows it
  // rather than being cut off by it.
  speak(std::to_string(retrieved) + " comments retrieved.", false);
}

void CommentScreens::open_comment_screen(const wxDataViewItem& item) {
  MainWindow* w = &window();
  CommentTree* tree = comments;
  CommentRowData* row = tree->RowData(item);
  const reddit::NodePtr node = row->node();
  const reddit::Thing comment = node->thing;
  const std::vector<reddit::NodePtr>& replies = row->replies();
  auto document = std::make_shared<const webhandler::parser>(
      comments::comment_html(comment, text::awards_from_json(g.table)));

  if (w->postpanel) w->postpanel->Hide();
  discard_screen(tpanel);
  auto* screen = new CommentScreen(w, comments::information_rows(comment, replies.size()),
                                   std::move(document), comments::is_saved(comment, saved_ids()));
  tpanel = screen;
  commentinfo = screen->information;
  savedbutton = screen->save;
  shown_comment_ = node;
  w->t1 = screen->text;
  w->link_text(*screen->text);
  // The text's menu refreshes the post the comment belongs to, as the post's own text does.
  screen->text->offers_post_refresh = true;
  // A post linked from the comment takes the post screen's place, as one linked from the
  // post's own text does: the comment screen goes first, and the post's Close comes back
  // through the posts opened before. Every other link is followed as any text's is.
  screen->text->on_link = [this, w, follow = screen->text->on_link](const std::string& target,
                                                                    const std::string& source) {
    const std::string site = platform::config().reddit_web_root;
    if (post::parse_wiki_link(target, site) || !post::is_reddit_post_link(target, site)) {
      follow(target, source);
      return;
    }
    drop_comment_screen();
    follow(target, "post");
    // The link led nowhere: the post screen the comment came from comes back.
    if (w->postpanel && !w->postpanel->IsShown())
      show_post_screen();
  };
  screen->information->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { commentcontext(); });
  screen->save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { togglecommentsave(); });
  screen->close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { closetext(); });

  ui::KeyTable keys = Screen::keys(*w, "comment");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "close", [this](wxCommandEvent&) { closetext(); });
  add_quick_info_keys(keys, *w, wxACCEL_CTRL);
  screen->accel_tbl = keys.install(w);
  w->showpanel(screen);
  screen->text->SetFocus();
  w->cpost = told_comment(comment, w->post, replies);
}

void CommentScreens::togglecommentsave() {
  MainWindow* w = &window();
  const reddit::NodePtr node = shown_comment_.lock();
  if (!node || !g.reddit) return;
  const bool saved = comments::is_saved(node->thing, saved_ids());
  const std::string fullname = node->thing.fullname();
  try {
    if (saved) {
      reddit::unsave(*g.reddit, fullname);
    } else {
      reddit::save(*g.reddit, fullname);
    }
  } catch (const std::exception& e) {
    send_error2(e, saved ? "I couldn't unsave the comment." : "I couldn't save the comment.");
    return;
  }
  // The row's comment remembers it, so the screen opened again says the same.
  node->thing.set("saved", !saved);
  w->cpost.set("saved", !saved);
  if (savedbutton) savedbutton->SetLabel(saved ? "Save." : "Unsave.");
  w->Refresh();
}

void CommentScreens::drop_comment_screen() {
  MainWindow* w = &window();
  discard_screen(tpanel);
  tpanel = nullptr;
  commentinfo = nullptr;
  savedbutton = nullptr;
  shown_comment_.reset();
  w->cpost = w->post;
  w->t1 = w->tt1.get();
}

void CommentScreens::show_post_screen() {
  MainWindow* w = &window();
  if (!w->postpanel) {
    // The post screen went while the comment was open: home is what is left.
    if (w->homepanel) w->showpanel(w->homepanel);
    if (w->homelist) w->homelist->SetFocus();
    return;
  }
  w->bind_comments(w->postpanel);
  w->showpanel(w->postpanel);
  if (comments) comments->GetWindow()->SetFocus();
}

void CommentScreens::closetext() {
  drop_comment_screen();
  show_post_screen();
}

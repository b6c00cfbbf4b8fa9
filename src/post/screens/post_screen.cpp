#include "post/screens/post_screen.h"

#include <wx/dataview.h>
#include <wx/gdicmn.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "comments/logic/comment_rows.h"
#include "comments/toolkit_comment_tree.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/logic/post_info.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "core/ui/fit_display.h"
#include "core/ui/native_view.h"
#include "core/ui/rendered_text.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "moderation/post_moderation.h"
#include "post/logic/post_media.h"
#include "post/post_screens.h"
#include "reddit/api.h"

namespace {

constexpr const char* kHelp =
    "This is a post. You can use your web navigation keystrokes with in the post, h for "
    "headings, q for block quotes, k for links and l for lists or just read it in your standard "
    "way. If you use your tab key, you are able to cycle between post information, post content "
    "and comments. Within the comments, use up, down, left and right to navigate the treeview. "
    "Use control up arrow to upvote a comment, control down arrow to downvote a comment and "
    "control backspace to clear a comment. Press control N to write a new comment and press "
    "control R to reply to a comment. You can also use your context menu key (shift f10 on some "
    "systems) for more comment options. Press enter while in the post information list for more "
    "options relating to the post. Press f5 to refresh the post. Press control 1 to 7 to hear "
    "pieces of information about a post. Press the key twice to copy it to the clibpboard. Press "
    "escape to close.";
constexpr const char* kLoading = "Loading the post.";

bool is_saved(const std::string& id) {
  return std::any_of(g.saved.begin(), g.saved.end(),
                     [&](const RedditItem& item) { return item.id() == id; });
}

bool is_followed(const std::string& thread_id) {
  return g.livethreads.with([&](const std::vector<std::string>& ids) {
    return std::find(ids.begin(), ids.end(), thread_id) != ids.end();
  });
}

}  // namespace

PostScreen::PostScreen(MainWindow& win, const reddit::Thing& post,
                       std::shared_ptr<const webhandler::parser> document,
                       const std::vector<post::MediaItem>& media)
    : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  SetBackgroundColour(*wxWHITE);
  body_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxHSCROLL | wxVSCROLL | wxWANTS_CHARS);
  body_->SetScrollRate(10, 10);
  body_->SetBackgroundColour(*wxWHITE);
  holder_ = body_;
  row_ = new wxBoxSizer(wxHORIZONTAL);
  add_information(post);
  add_text(post, std::move(document));
  add_media(media);
  add_buttons_before_comments(win, post);
  add_comment_tree(win);
}

void PostScreen::add_information(const reddit::Thing& post) {
  add_label(row_, "Post Information.");
  information = add_list(row_, "Post Information.");
  std::vector<std::string> rows =
      post::is_stub(post) ? std::vector<std::string>{kLoading} : post::information_rows(post);
  for (const auto& text : rows) information->Append(ui::wx(text));
  information->SetCurrent(0);
}

void PostScreen::add_text(const reddit::Thing& post,
                          std::shared_ptr<const webhandler::parser> document) {
  if (!document) return;
  // The field shows the document's own text, whose positions the document's navigation counts;
  // the CR LF text of get_post_text would put every lone line break in twice.
  text = new RenderedText(body_, ui::wx(post.str("title")),
                          document->text(g.mode ? "modified" : "markdown"));
  text->SetMinSize(kTextSize);
  text->web_parser = std::move(document);
  text->web_source = "post";
  row_->Add(text, 1, kRowFlags, 5);
}

void PostScreen::add_media(const std::vector<post::MediaItem>& items) {
  if (items.empty()) return;
  media = new wxDataViewListCtrl(body_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxDV_SINGLE);
  // Columns of a set width, the last taking what is left: a long caption never widens the list.
  for (const char* heading : {"Type", "Caption", "Details"})
    media->AppendTextColumn(heading, wxDATAVIEW_CELL_INERT, FromDIP(100));
  // Like every list of the program: Shift+Tab leaves for the text, not for a column heading.
  ui::settle_native_view(media);
  for (const auto& item : items) {
    wxVector<wxVariant> values;
    values.push_back(wxVariant(ui::wx(post::media_type_label(item.kind))));
    values.push_back(wxVariant(ui::wx(post::media_caption_label(item))));
    values.push_back(wxVariant(ui::wx(item.detail)));
    media->AppendItem(values);
  }
  ui::set_accessible_name(media, wxString::Format("Post media, %zu items.", items.size()));
  media->SelectRow(0);
  media->SetCurrentItem(media->RowToItem(0));
  row_->Add(media, 1, kRowFlags, 5);
}

void PostScreen::add_buttons_before_comments(MainWindow& win, const reddit::Thing& post) {
  if (post::is_stub(post)) return;
  if (is_saved(post.id()))
    save = add_button(row_, "Unsave.", [&win] { PostScreens::of(win).unsave(); });
  if (auto thread_id = post::live_thread_id(post)) {
    thread = add_button(
        row_, is_followed(*thread_id) ? "Remove thread from stream." : "Add thread to stream.",
        [&win] { PostScreens::of(win).togglethread(); });
  }
}

void PostScreen::add_comment_tree(MainWindow& win) {
  add_label(row_, "Comments.");
  tree = make_comment_tree(body_, g.virtual_comment_tree, "Comments.");
  tree->GetWindow()->SetMinSize(wxSize(400, 400));
  tree->on_expand = [&win](const wxDataViewItem& item) { CommentScreens::of(win).expanded(item); };
  tree->on_selection = [&win](const wxDataViewItem&) { CommentScreens::of(win).playcomment(); };
  tree->on_activate = [&win](const wxDataViewItem& item) {
    CommentScreens::of(win).show_text(item);
  };
  // The menu key and Shift+F10 ask without a position; a right click on a row comes as the
  // toolkit tree's own event, and the menu is the selected row's either way.
  CommentTree* comments = tree;
  tree->GetWindow()->Bind(wxEVT_CONTEXT_MENU, [&win, comments](wxContextMenuEvent& e) {
    if (e.GetPosition() != wxDefaultPosition && !comments->IsSelfVoicing()) return e.Skip();
    CommentScreens::of(win).commentcontext();
  });
  tree->GetWindow()->Bind(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, [&win, comments](wxDataViewEvent& e) {
    if (comments->IsValid(e.GetItem())) comments->SelectItem(e.GetItem());
    CommentScreens::of(win).commentcontext();
  });
  // Bound after the tree's own key handler, so these see every key first.
  tree->GetWindow()->Bind(wxEVT_KEY_DOWN,
                          [&win](wxKeyEvent& e) { CommentScreens::of(win).handle_comments(e); });
  tree->GetWindow()->Bind(wxEVT_CHAR,
                          [&win](wxKeyEvent& e) { CommentScreens::of(win).block_comments(e); });
  if (auto* toolkit = dynamic_cast<ToolkitCommentTree*>(tree)) {
    // What a screen reader may ask of a row: the comment's line without its author.
    toolkit->help_line = [](const CommentRowData& row) {
      if (!row.thread()) return wxString();
      return ui::wx(comments::comment_line(*row.thread(), *row.node(), format_settings_from_g(),
                                           std::nullopt, false));
    };
  }
  row_->Add(tree->GetWindow(), 0, kRowFlags, 5);
}

void PostScreen::add_buttons_after_comments(MainWindow& win, const reddit::Thing& post) {
  add_button(row_, "Refresh.", [&win] { PostScreens::of(win).refresh_post(); });
  if (!post::is_stub(post) && g.reddit) {
    try {
      auto about = reddit::subreddit_about(*g.reddit, post::subreddit_of(post));
      if (about.user_is_moderator().value_or(false)) {
        moderate = add_button(row_, "Moderator Actions.",
                              [&win] { PostScreens::of(win).modactioncontext(); });
      }
    } catch (const std::exception&) {
      // Without an answer the moderator's button is left out.
    }
  }
  close = add_button(row_, "Close.", [&win] { PostScreens::of(win).endpost(); });
  const size_t opened = PostScreens::of(win).posthistory.size();
  if (opened > 1) {
    close = add_button(row_, wxString::Format("Close all %zu posts.", opened),
                       [&win] { PostScreens::of(win).endpost2(); });
  }
  lay_out();
}

void PostScreen::lay_out() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row_, wxSizerFlags(1).Expand());
  body_->SetSizer(column);
  // A scrolled window wishes to be tiny, since it can scroll: it is as big as its controls
  // instead, laid out to fit the display, and scrolls only where even that is too small.
  const wxSize room = ui::display_room(this);
  ui::fit_to(body_, room);
  const wxSize whole = column->CalcMin();
  body_->SetMinSize(wxSize(std::min(whole.x, room.x), std::min(whole.y, room.y)));
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(body_, wxSizerFlags(1).Expand());
  SetSizer(outer);
}

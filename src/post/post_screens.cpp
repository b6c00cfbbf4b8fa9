// The post screen: its panel, information list, rendered text, media list, buttons and
// comment tree, and the timer that hands the comments to the tree.
#include <wx/gdicmn.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "app/mywin.h"
#include "comments/comment_tree.h"
#include "comments/logic/comment_rows.h"
#include "comments/toolkit_comment_tree.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/discard.h"
#include "listings/logic/sources.h"
#include "post/logic/post_info.h"
#include "post/post_screens.h"
#include "reddit/api.h"
#include "reddit/stream.h"
#include "services/error_log.h"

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
constexpr int kTimerMs = 100;
constexpr size_t kViewedKept = 49;
// Room left on the display for the window's own frame around the post screen.
constexpr int kWindowEdge = 60;

std::string subreddit_of(const reddit::Thing& post) {
  const nlohmann::json* sub = post.field("subreddit");
  if (sub && sub->is_string()) return sub->get<std::string>();
  if (sub && sub->is_object()) return reddit::Thing(*sub).str("display_name");
  return {};
}

// The subreddit's own comment sort, else the setting.
std::string comment_sort_for(const reddit::Thing& post) {
  auto it = g.redditdict.find(subreddit_of(post));
  if (it != g.redditdict.end() && it->second.cs) return *it->second.cs;
  return g.comment_sort;
}

std::string title_of(const reddit::Thing& post) {
  return post.has("title") ? post.str("title") : post.str("link_title");
}

bool is_saved(const std::string& id) {
  return std::any_of(g.saved.begin(), g.saved.end(),
                     [&](const RedditItem& item) { return item.id() == id; });
}

bool is_followed(const std::string& thread_id) {
  return g.livethreads.with([&](const std::vector<std::string>& ids) {
    return std::find(ids.begin(), ids.end(), thread_id) != ids.end();
  });
}

wxSizerFlags cell(int proportion) {
  return wxSizerFlags(proportion).Expand().Left().Border(wxALL, 5);
}

}  // namespace

void PostScreens::view_thread(int code) {
  Mywin* w = win();
  // A post screen still there (its opener left it in place) makes way for the new one.
  if (postpanel) drop_screen();
  actual = code;
  post = post::post_of(post);
  comment_sort = comment_sort_for(post);
  remember_viewed(post);
  cpost = post;
  w->posthistory.push_back(post);
  if (!post::is_stub(post)) ask_crosspost();
  build_post_screen(true);
}

void PostScreens::remember_viewed(const reddit::Thing& shown) {
  const std::string id = shown.id();
  // A post opened again moves to the end, so the history names each post once.
  std::erase_if(g.viewed, [&](const auto& pair) { return pair.first == id; });
  g.viewed.emplace_back(id, title_of(shown));
  if (g.viewed.size() > kViewedKept)
    g.viewed.erase(g.viewed.begin(), g.viewed.end() - static_cast<long>(kViewedKept));
}

bool PostScreens::ask_crosspost() {
  if (post.presence("crosspost_parent") == reddit::Presence::Absent) return false;
  auto answer = show_dialog("This is a crosspost. would you like to load the original instead?",
                            "Question.", wxYES_NO);
  if (answer != wxYES) return false;
  // The reply carries the original's data; a reply without it gets it with the comments.
  std::vector<reddit::Thing> parents = post.elements("crosspost_parent_list");
  if (!parents.empty() && parents.front().has("title")) {
    post = parents.front();
  } else {
    post = post::post_stub(post.str("crosspost_parent"));
  }
  comment_sort = comment_sort_for(post);
  return true;
}

void PostScreens::build_post_screen(bool load) {
  Mywin* w = win();
  auto* panel = new Screen(w, wxWANTS_CHARS);
  panel->help = kHelp;
  panel->SetBackgroundColour(*wxWHITE);
  postpanel = panel;
  auto* body = new wxScrolledWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxHSCROLL | wxVSCROLL | wxWANTS_CHARS);
  body->SetScrollRate(10, 10);
  body->SetBackgroundColour(*wxWHITE);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  add_information(body, row);
  add_text(body, row);
  add_media(body, row);
  add_buttons_before_comments(body, row);
  add_comment_tree(body, row);
  if (load) {
    comment_slot.clear();
    win()->fillcomments();
  }
  add_buttons_after_comments(body, row);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, wxSizerFlags(1).Expand());
  body->SetSizer(column);
  // A scrolled window wishes to be tiny, since it can scroll: it is as big as its controls
  // instead, and scrolls only where the display is smaller than that.
  const wxSize whole = column->CalcMin();
  const wxRect display = wxGetClientDisplayRect();
  body->SetMinSize(wxSize(std::min(whole.x, display.width - kWindowEdge),
                          std::min(whole.y, display.height - kWindowEdge)));
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(body, wxSizerFlags(1).Expand());
  panel->SetSizer(outer);
  bind_comments(panel);
  // A listing opened from this screen comes back here.
  w->return_screens[ListingScreens::kBackToPost] = [this, w] {
    if (!postpanel) return false;
    w->showpanel(postpanel);
    if (postinfo) postinfo->SetFocus();
    return true;
  };
  w->showpanel(panel);
  focus_first();

  if (load) {
    if (!post_timer) {
      post_timer = std::make_unique<wxTimer>(w);
      w->Bind(
          wxEVT_TIMER, [this](wxTimerEvent&) { comment_timer(); }, post_timer->GetId());
    }
    post_timer->Start(kTimerMs);
  }
}

void PostScreens::add_information(wxWindow* body, wxSizer* row) {
  row->Add(new wxStaticText(body, wxID_ANY, "Post Information."), cell(0));
  auto* list = new ui::ReportList(body, wxID_ANY, "Post Information.", "Post Information.");
  std::vector<std::string> rows =
      post::is_stub(post) ? std::vector<std::string>{kLoading} : post::information_rows(post);
  for (const auto& text : rows) list->Append(wxString::FromUTF8(text));
  list->SetCurrent(0);
  postinfo = list;
  row->Add(list, cell(1));
}

std::string PostScreens::get_post_text(const reddit::Thing& shown) {
  auto document =
      std::make_shared<webhandler::parser>(post::body_html(shown, text::awards_from_json(g.table)));
  web = document;
  std::string text = g.mode ? document->modified() : document->markdown();
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += c;
  }
  return out;
}

void PostScreens::add_text(wxWindow* body, wxSizer* row) {
  Mywin* w = win();
  tt1 = nullptr;
  w->t1 = nullptr;
  if (post::is_stub(post)) return;
  const std::string text = get_post_text(post);
  if (text.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return;
  // The field shows the document's own text, whose positions the document's navigation counts;
  // the CR LF text above would put every lone line break in twice.
  auto* field = new RenderedText(body, wxString::FromUTF8(post.str("title")),
                                 web->text(g.mode ? "modified" : "markdown"));
  field->SetMinSize(wxSize(700, 700));
  field->web_parser = web;
  field->web_source = "post";
  tt1 = field;
  w->t1 = field;
  row->Add(field, cell(1));
}

std::vector<post::MediaItem> PostScreens::extract_post_media(const reddit::Thing& shown) const {
  return post::extract_post_media(shown);
}

void PostScreens::add_media(wxWindow* body, wxSizer* row) {
  post_media = post::is_stub(post) ? std::vector<post::MediaItem>{} : extract_post_media(post);
  media_list = nullptr;
  if (post_media.empty()) return;
  auto* list =
      new wxDataViewListCtrl(body, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxDV_SINGLE);
  for (const char* heading : {"Type", "Caption", "Details"})
    list->AppendTextColumn(heading, wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_AUTOSIZE);
  for (const auto& item : post_media) {
    wxVector<wxVariant> values;
    values.push_back(wxVariant(wxString::FromUTF8(post::media_type_label(item.kind))));
    values.push_back(wxVariant(wxString::FromUTF8(post::media_caption_label(item))));
    values.push_back(wxVariant(wxString::FromUTF8(item.detail)));
    list->AppendItem(values);
  }
  ui::set_accessible_name(list, wxString::Format("Post media, %zu items.", post_media.size()));
  list->SelectRow(0);
  list->SetCurrentItem(list->RowToItem(0));
  media_list = list;
  row->Add(list, cell(1));
}

void PostScreens::add_buttons_before_comments(wxWindow* body, wxSizer* row) {
  savebutton = nullptr;
  threadbutton = nullptr;
  if (post::is_stub(post)) return;
  if (is_saved(post.id())) {
    auto* button = new wxButton(body, wxID_ANY, "Unsave.");
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { unsave(); });
    savebutton = button;
    row->Add(button, cell(1));
  }
  if (auto thread_id = post::live_thread_id(post)) {
    auto* button = new wxButton(
        body, wxID_ANY,
        is_followed(*thread_id) ? "Remove thread from stream." : "Add thread to stream.");
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { togglethread(); });
    threadbutton = button;
    row->Add(button, cell(1));
  }
}

void PostScreens::add_comment_tree(wxWindow* body, wxSizer* row) {
  Mywin* w = win();
  row->Add(new wxStaticText(body, wxID_ANY, "Comments."), cell(0));
  CommentTree* tree = make_comment_tree(body, g.virtual_comment_tree, "Comments.");
  tree->GetWindow()->SetMinSize(wxSize(400, 400));
  tree->on_expand = [w](const wxDataViewItem& item) { w->expanded(item); };
  if (auto* toolkit = dynamic_cast<ToolkitCommentTree*>(tree)) {
    // What a screen reader may ask of a row: the comment's line without its author.
    toolkit->help_line = [](const CommentRowData& row) {
      return wxString::FromUTF8(comments::comment_line(
          *row.thread(), *row.node(), format_settings_from_g(), std::nullopt, false));
    };
  }
  // The tree goes with its screen; what is left of it must not be driven any more.
  tree->GetWindow()->Bind(wxEVT_DESTROY, [this, tree](wxWindowDestroyEvent& e) {
    e.Skip();
    if (comments == tree) {
      comments = nullptr;
      root = {};
    }
  });
  comments = tree;
  root = tree->AddRoot("Comments.");
  row->Add(tree->GetWindow(), cell(0));
}

void PostScreens::add_buttons_after_comments(wxWindow* body, wxSizer* row) {
  Mywin* w = win();
  // Refreshing the post and the moderator menu come with the parts that own them.
  row->Add(new wxButton(body, wxID_ANY, "Refresh."), cell(1));
  if (!post::is_stub(post) && g.reddit) {
    try {
      auto about = reddit::subreddit_about(*g.reddit, subreddit_of(post));
      if (about.user_is_moderator().value_or(false))
        row->Add(new wxButton(body, wxID_ANY, "Moderator Actions."), cell(1));
    } catch (const std::exception&) {
      // Without an answer the moderator's button is left out.
    }
  }
  auto* close = new wxButton(body, wxID_ANY, "Close.");
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { endpost(); });
  row->Add(close, cell(1));
  closebutton = close;
  const size_t opened = w->posthistory.size();
  if (opened > 1) {
    auto* all = new wxButton(body, wxID_ANY, wxString::Format("Close all %zu posts.", opened));
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { endpost2(); });
    row->Add(all, cell(1));
    closebutton = all;
  }
}

void PostScreens::focus_first() {
  if (tt1) {
    tt1->SetFocus();
  } else if (media_list) {
    media_list->SetFocus();
  } else if (comments) {
    comments->GetWindow()->SetFocus();
  }
}

void PostScreens::comment_timer() {
  if (comment_slot.empty()) return;
  if (post_timer) post_timer->Stop();
  // Something of an older load: keep waiting for the current one.
  if (!win()->load_comments() && postpanel && post_timer) post_timer->Start(kTimerMs);
}

bool PostScreens::post_arrived(const reddit::Thing& fetched) {
  if (!post::is_stub(post) || !fetched.valid()) return true;
  const std::string id = post.id();
  post = fetched;
  cpost = fetched;
  auto& history = win()->posthistory;
  if (!history.empty() && history.back().id() == id) history.back() = fetched;
  for (auto& [viewed_id, title] : g.viewed)
    if (viewed_id == id && title.empty()) title = fetched.str("title");
  // A pasted short link did not say where its post lives; now the post does.
  if (const std::string name = subreddit_of(fetched);
      actual == kToHome && !g.subr && g.reddit && !name.empty())
    g.subr = std::make_shared<listings::SubredditSource>(g.reddit, name);
  const bool original = ask_crosspost();
  drop_screen();
  build_post_screen(original);
  return !original;
}

void PostScreens::unsave() {
  if (!g.reddit) return;
  try {
    reddit::unsave(*g.reddit, post.fullname());
  } catch (const std::exception& e) {
    send_error2(e, "An error occurred while removing the post from your saved list.");
    return;
  }
  if (savebutton) savebutton->Disable();
  focus_first();
  show_dialog("Post removed from saved list.", "Great!", wxOK | wxICON_INFORMATION);
  const std::string id = post.id();
  auto it = std::find_if(g.saved.begin(), g.saved.end(),
                         [&](const RedditItem& item) { return item.id() == id; });
  if (it != g.saved.end()) g.saved.erase(it);
}

void PostScreens::togglethread() {
  const std::string url = post.str("url");
  const std::string thread_id = url.substr(url.rfind('/') + 1);
  const bool followed = g.livethreads.with([&](std::vector<std::string>& ids) {
    auto it = std::find(ids.begin(), ids.end(), thread_id);
    if (it == ids.end()) {
      ids.push_back(thread_id);
      return false;
    }
    ids.erase(it);
    return true;
  });
  if (!followed && g.reddit) {
    // Updates that exist already are not news; each poll answers at once.
    auto stream = std::make_shared<reddit::Stream>(reddit::live_stream(*g.reddit, thread_id));
    g.streamthreads.with([&](auto& streams) { streams.push_back(std::move(stream)); });
  }
  if (threadbutton)
    threadbutton->SetLabel(followed ? "Add thread to stream." : "Remove from stream.");
  win()->Refresh();
}

void PostScreens::drop_screen() {
  // The closed post's comments go with its screen.
  win()->comment_thread.reset();
  comments = nullptr;
  root = {};
  tt1 = nullptr;
  media_list = nullptr;
  postinfo = nullptr;
  discard_screen(postpanel);
  postpanel = nullptr;
}

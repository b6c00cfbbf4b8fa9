// The listing screen: its panel, post list, sort list, buttons and keys, and the way back.
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <chrono>
#include <iostream>

#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/ui/accessible.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "listings/logic/quick_info.h"
#include "listings/logic/sorts.h"
#include "services/error_log.h"

namespace {

constexpr const char* kListingHelp =
    "This is a list of posts. Open the post by pressing enter on it. you can also see more "
    "options with the post by pressing the context key, (f10 on some systems) such as "
    "reporting, cross posting, awarding and editing. to upvote this post, press control up "
    "arrow. To downvote this post, press control down arrow. To clear your vote, press control "
    "backspace.";

constexpr const char* kCannotList = "I can't access this subreddit, maybe it is restricted?";

// Whether `control` holds the keyboard focus of its window, as GTK keeps it (this holds also
// while another application is the active one).
bool has_focus(wxWindow* control) {
  wxWindow* top = wxGetTopLevelParent(control);
  if (!top || !top->GetHandle()) return false;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
  GtkWidget* widget = static_cast<GtkWidget*>(control->GetHandle());
  return focus && widget && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

const SubredditOptions* options_of(const listings::Source* source) {
  if (!source) return nullptr;
  auto it = g.redditdict.find(source->display_name);
  return it == g.redditdict.end() ? nullptr : &it->second;
}

}  // namespace

SortPreference ListingScreens::sort_preference_for_source() const {
  const SubredditOptions* options = options_of(g.subr.get());
  return options && options->sp ? *options->sp : g.sort_preference;
}

int ListingScreens::page_size_for_source() const {
  const SubredditOptions* options = options_of(g.subr.get());
  return options && options->limit ? *options->limit : g.limit;
}

void ListingScreens::browse_sub(int event, std::optional<wxString> title,
                                listings::ReadySource search) {
  Mywin* w = win();
  const auto started = std::chrono::steady_clock::now();
  // The build's own time, for whoever reads the console.
  auto note_time = [&started] {
    std::cout << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
              << std::endl;
  };

  // A listing screen left hidden behind a post screen is replaced by this one.
  discard_screen(subredditpanel);

  auto* panel = new Screen(w, wxWANTS_CHARS);
  panel->help = kListingHelp;
  subredditpanel = panel;
  panel->SetBackgroundColour("white");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  const int flags = wxEXPAND | wxALIGN_LEFT | wxALL;
  row->Add(new wxStaticText(panel, wxID_ANY, "Subreddit content."), 0, flags, 5);

  backto = event;
  auto* list = new ui::ReportList(panel, wxID_ANY, "Subreddit Content.", "Post list.");
  creddit = list;
  row->Add(list, 1, flags, 5);

  const SortPreference u = sort_preference_for_source();
  shown_sort_ = u;
  try {
    if (!g.subr) throw std::logic_error("There is no listing to show.");
    listings::Request request = [&] {
      if (search) return search(u.time_filter);
      try {
        return g.subr->listing(u.sort, u.time_filter, page_size_for_source());
      } catch (const std::exception&) {
        // Sources over a fixed listing take no page size; they list with the client's default.
        return g.subr->listing(u.sort, u.time_filter, std::nullopt);
      }
    }();
    callafter = request;
    fill_creddit(std::move(request));
  } catch (const std::exception& e) {
    // The calling screen hid itself already: bring it back rather than an empty listing.
    subredditpanel = nullptr;
    panel->Destroy();
    send_error2(e, kCannotList);
    go_back(event);
    return;
  }

  list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { pre_thread(e.GetIndex()); });
  // Selection and keys go to the handlers the home screen's stream shares with post lists.
  list->Bind(wxEVT_LIST_ITEM_SELECTED, [w](wxListEvent& e) { w->doomscroll(e); });
  list->Bind(wxEVT_LIST_KEY_DOWN, [w](wxListEvent& e) { w->commentviews(e); });

  row->Add(new wxStaticText(panel, wxID_ANY, "Sort by."), 0, flags, 5);
  auto* sorts = new ui::ReportList(panel, wxID_ANY, "Sort By.", "Screen Selection.");
  sort_by = sorts;
  ui::set_accessible_name(sorts, "Sort by.");
  for (std::string_view label : listings::kSortLabels)
    sorts->Append(wxString::FromUTF8(label.data(), label.size()));
  if (const int marked = listings::sort_row(u); marked >= 0) sorts->SetCurrent(marked);
  sorts->Bind(wxEVT_LIST_ITEM_ACTIVATED,
              [this, sorts](wxListEvent& e) { change_sort(sorts->GetItemText(e.GetIndex())); });
  row->Add(sorts, 1, flags, 5);

  wxString name = "Front Page";
  if (title) {
    name = *title;
  } else {
    try {
      if (std::optional<std::string> own = g.subr->title()) name = wxString::FromUTF8(*own);
    } catch (const std::exception&) {
      // A source whose record cannot be read keeps the front page's name.
    }
  }
  ui::set_accessible_name(list, name);
  note_time();

  // Buttons whose screens come with other parts of the program are shown and do nothing yet.
  auto add_button = [&](const char* label) {
    auto* button = new wxButton(panel, wxID_ANY, label);
    row->Add(button, 1, flags, 5);
    return button;
  };
  add_button("New Post.");
  listings::SubredditSource* subreddit = g.subr->as_subreddit();
  if (subreddit) add_button("Search.");
  note_time();
  if (subreddit && subreddit->flag("wiki_enabled").value_or(false)) add_button("Wiki.");
  note_time();
  if (subreddit) add_button("Rules.");
  note_time();
  if (subreddit && subreddit->flag("user_is_moderator").value_or(false)) add_button("Moderation.");
  if (subreddit) {
    int widgets = 0;
    try {
      widgets = listings::bar_widget_count(*subreddit->client(), subreddit->name());
    } catch (const std::exception&) {
      // Without its widgets the subreddit simply gets no button for them.
    }
    if (widgets > 0) add_button("Top and side bar items.");
  }

  column->Add(row, 0, 0, 0);
  panel->SetSizer(column);
  bind_subreddit(panel);
  w->showpanel(panel);
  list->SetFocus();
  note_time();
}

void ListingScreens::bind_subreddit(Screen* panel) {
  Mywin* w = win();
  ui::KeyTable keys("listing");
  // Votes, report and delete act on posts; their commands come with the post actions.
  keys.add(wxACCEL_CTRL, WXK_UP, "upvote");
  keys.add(wxACCEL_CTRL, WXK_DOWN, "downvote");
  keys.add(wxACCEL_CTRL, WXK_BACK, "clear vote");
  keys.add(wxACCEL_CTRL, 116, "report");
  keys.add(wxACCEL_NORMAL, WXK_DELETE, "delete");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "back", [this](wxCommandEvent&) { pre_thread({}); });
  keys.add(wxACCEL_CTRL, 104, "hide", [w](wxCommandEvent&) { w->makemin(); });
  keys.add(wxACCEL_ALT, 110, "new post");
  keys.add(wxACCEL_CTRL, 110, "new post");
  keys.add(wxACCEL_ALT, 115, "search");
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [w](wxCommandEvent&) { w->speakhelp(); });
  // The setting's label asks for Control: true means the digits need it.
  const int info_flags = g.ctrldown ? wxACCEL_CTRL : wxACCEL_NORMAL;
  static constexpr const char* kInfo[] = {"info 1", "info 2", "info 3", "info 4",
                                          "info 5", "info 6", "info 7"};
  for (int n = 1; n <= 7; ++n) {
    keys.add(info_flags, '0' + n, kInfo[n - 1], [this, n](wxCommandEvent&) { quick_info(n); });
  }
  panel->accel_tbl = keys.install(w);
}

void ListingScreens::quick_info(int n) {
  // The digits speak about the focused post only while the post list has the focus.
  if (!creddit || !has_focus(creddit)) return;
  const long row = creddit->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(g.subrc.size())) return;
  const listings::QuickInfo info = listings::quick_info(n, g.subrc[row]);
  speak(info.spoken);
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (listings::press_copies(g.ct[n - 1], now)) {
    if (wxTheClipboard->Open()) {
      wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(info.copy)));
      wxTheClipboard->Flush();
      wxTheClipboard->Close();
    }
    speak("Copied.");
  }
}

void ListingScreens::pre_thread(std::optional<long> row) {
  const long posts = static_cast<long>(g.subrc.size());
  const long pos = row.value_or(posts);
  const wxString text = row && creddit ? creddit->GetItemText(*row) : wxString();
  if (pos >= posts && row && text == listings::kLoadMore) {
    load_more();
    return;
  }
  if (posts == 0 || (pos >= posts && (!row || text == listings::kBack))) {
    discard_screen(subredditpanel);
    subredditpanel = nullptr;
    thread_pool.id1 = -1;  // a load still running delivers nothing more
    go_back(backto);
    return;
  }
  if (pos < posts) open_post(pos);
}

void ListingScreens::open_post(long row) {
  Mywin* w = win();
  if (subredditpanel) subredditpanel->Hide();
  w->post = g.subrc[static_cast<size_t>(row)];
  w->view_thread(PostScreens::kToPostList);
}

void ListingScreens::go_back(int code) {
  Mywin* w = win();
  if (auto it = return_screens.find(code);
      it != return_screens.end() && it->second && it->second()) {
    return;
  }
  if (!w->homepanel) return;
  w->showpanel(w->homepanel);
  if (w->homelist) w->homelist->SetFocus();
}

/*
 * Switches the main window between screens, hides and wakes it, and answers questions about the
 * signed-in user and per-subreddit options. Screens go through showpanel(), which records the
 * shown one in `shown_panel` for resizing and spoken help. Hiding starts a timer that polls for a
 * wake file. Screens are held by weak references, so a destroyed one reads as null and is passed
 * over.
 */
#include "core/main_window.h"

#include <stdexcept>
#include <system_error>

#include "core/g.h"
#include "core/logic/sources.h"
#include "core/logic/subreddit_options.h"
#include "core/ui/fit_display.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "reddit/api.h"

MainWindow::MainWindow(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(350, 250), wxDEFAULT_FRAME_STYLE),
      wake_timer_id_(wxWindow::NewControlId()) {
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { check_min(); }, wake_timer_id_);
  // A set handler replaces the normal close: without Skip() the frame is not destroyed, so the
  // handler must end things itself.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
    if (close_handler_) {
      close_handler_();
    } else {
      e.Skip();
    }
  });
  // Keep the shown screen filling the window when the window is resized or maximised.
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    if (shown_panel && shown_panel->IsShown()) shown_panel->SetSize(GetClientSize());
    e.Skip();
  });
}

MainWindow::~MainWindow() {
  if (mtimer) mtimer->Stop();
  if (timer) timer->Stop();
}

std::filesystem::path MainWindow::wake_file() {
  return std::filesystem::path(g.path) / "zuvoruzuvevav.pid";
}

void MainWindow::showpanel(wxWindow* p) {
  auto* screen = dynamic_cast<Screen*>(p);
  if (screen && screen->accel_tbl) {
    SetAcceleratorTable(*screen->accel_tbl);
  } else {
    // This table is rebuilt on each call for a plain panel or a Screen without keys, replacing the
    // keys of the screen shown before.
    ui::KeyTable keys("default");
    keys.add(wxACCEL_CTRL, 104, "hide", [this](wxCommandEvent&) { makemin(); });
    keys.add(wxACCEL_NORMAL, WXK_F1, "help", [this](wxCommandEvent&) { speakhelp(); });
    accel_tbl = keys.install(this);
    SetAcceleratorTable(*accel_tbl);
  }
  p->Show();
  // The screen fits the display, however long its rows' texts, so that every control shows.
  ui::fit_to(p, ui::display_room(this));
  p->Fit();
  p->Layout();
  shown_panel = p;
  p->Update();
  Show();
  Fit();
  ui::keep_on_display(this);
  Update();
  Refresh();
}

void MainWindow::speakhelp() {
  auto* screen = dynamic_cast<Screen*>(shown_panel.get());
  if (screen && screen->help) {
    speak(*screen->help);
  } else {
    speak("There is no help available for this screen.");
  }
}

void MainWindow::gohome() {
  // The simple screen goes even when no home screen exists to take its place.
  if (panel) panel->Destroy();
  panel = nullptr;
  if (!homepanel) return;
  showpanel(homepanel);
  if (homelist) homelist->SetFocus();
}

void MainWindow::makemin() {
  std::error_code ignored;
  // A wake file left from earlier would bring the window back at the first tick, so it goes before
  // the timer starts.
  std::filesystem::remove(wake_file(), ignored);
  if (mtimer) mtimer->Stop();
  mtimer = std::make_unique<wxTimer>(this, wake_timer_id_);
  mtimer->Start(500);
  Hide();
}

void MainWindow::check_min() {
  std::error_code error;
  // An error here reads as "no file", and the next tick, 500 ms later, tries again. The timer
  // keeps running after a wake, so a later file raises the window too.
  if (!std::filesystem::exists(wake_file(), error)) return;
  std::filesystem::remove(wake_file(), error);
  Show();
  Fit();
  Update();
  Refresh();
  Centre();
  Maximize();
  Raise();
}

void MainWindow::set_close_handler(std::function<void()> handler) {
  close_handler_ = std::move(handler);
}

bool MainWindow::restore_content_origin() {
  while (!content_history.empty()) {
    ContentOrigin entry = std::move(content_history.back());
    // Taken off before it is tried, so a failing entry is never retried. With three entries, the
    // last destroyed and the middle one throwing, the first is shown and the history ends empty.
    content_history.pop_back();
    // A screen destroyed since it was left cannot come back.
    if (!entry.panel || entry.panel->IsBeingDeleted()) continue;
    try {
      if (entry.restore) entry.restore();
      showpanel(entry.panel);
      if (entry.focus && !entry.focus->IsBeingDeleted()) {
        // After the screen is shown, or the toolkit puts the focus elsewhere.
        wxWeakRef<wxWindow> focus = entry.focus;
        // The deferred call holds a weak reference because the control may be destroyed before it
        // runs.
        CallAfter([focus] {
          if (focus) focus->SetFocus();
        });
      }
      return true;
    } catch (const std::exception&) {
      // That screen is left behind; the one before may still come back.
    }
  }
  return false;
}

const std::string& MainWindow::signed_in_name() {
  // The cached name counts only for the client it was asked with. The weak pointer does not keep
  // an old client alive, nor can it match a new one that reuses its address.
  if (me_name_.empty() || me_client_.lock() != g.reddit) {
    if (!g.reddit) throw std::logic_error("Nobody is signed in.");
    // If this throws, neither cached member has changed and the next call asks again.
    me_name_ = reddit::me(*g.reddit).name();
    me_client_ = g.reddit;
  }
  return me_name_;
}

template <class T>
T MainWindow::unique(listings::Source* sub, std::optional<T> SubredditOptions::*key,
                     const T& fallback) const {
  // A null source or one that is no subreddit ends here, without a lookup.
  listings::SubredditSource* subreddit = sub ? sub->as_subreddit() : nullptr;
  if (!subreddit) return fallback;
  return options::option_or(g.redditdict, subreddit->display_name, key, fallback);
}

template <class T>
T MainWindow::unique(std::string_view subreddit, std::optional<T> SubredditOptions::*key,
                     const T& fallback) const {
  return options::option_or(g.redditdict, subreddit, key, fallback);
}

// The templates' bodies are in this .cpp, so other files can link only against the types
// instantiated below; an option of a new value type needs its own line.
#define OLVO_UNIQUE(T)                                                                      \
  template T MainWindow::unique<T>(listings::Source*, std::optional<T> SubredditOptions::*, \
                                   const T&) const;                                         \
  template T MainWindow::unique<T>(std::string_view, std::optional<T> SubredditOptions::*,  \
                                   const T&) const;
OLVO_UNIQUE(std::string)
OLVO_UNIQUE(bool)
OLVO_UNIQUE(int)
OLVO_UNIQUE(SortPreference)
#undef OLVO_UNIQUE

bool MainWindow::moderates_listing() {
  // No listing, or one that is no subreddit, answers false before any record is fetched.
  listings::SubredditSource* sub = g.subr ? g.subr->as_subreddit() : nullptr;
  if (!sub) return false;
  try {
    return sub->fetch_record("user_is_moderator").boolean("user_is_moderator");
  } catch (const std::exception&) {
    return false;  // a flag that cannot be read is no moderator
  }
}

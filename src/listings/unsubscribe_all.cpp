// "Unsubscribe from all.": a worker drops every subscription while a gauge shows how far it is.
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "listings/screens/progress_screen.h"
#include "listings/subreddit_screens.h"

void SubredditScreens::unsuball() {
  MainWindow* w = &window();
  if (show_dialog("Are you sure you wish to unsubscribe from all your subreddits?", "Confirmation.",
                  wxYES_NO) != wxYES) {
    return;
  }
  if (window().subpanel) window().subpanel->Hide();
  auto* screen = new ProgressScreen(*w);
  lpanel = screen;
  progress = screen->gauge;
  w->showpanel(screen);
  progress->SetFocus();

  if (!timer2) {
    timer2 = std::make_unique<wxTimer>(w);
    w->Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { wprog2(); }, timer2->GetId());
  }
  // The worker keeps its own share of the job: the window may go before it ends.
  prog = std::make_shared<listings::UnsubscribeJob>();
  timer2->Start(100);
  ui::run_worker("unsubscribe all", [job = prog, client = g.reddit, pause = unsubscribe_pause] {
    listings::unsubscribe_all(*client, *job, pause);
  });
}

void SubredditScreens::wprog2() {
  MainWindow* w = &window();
  if (!prog) return;
  const int value = prog->progress;
  if (value != listings::UnsubscribeJob::kDone) {
    if (progress) progress->SetValue(value);
    w->Refresh();
    return;
  }
  timer2->Stop();
  discard_screen(lpanel);
  lpanel = nullptr;
  const std::exception_ptr failure = prog->failure();
  prog = nullptr;
  if (w->subpanel) {
    w->showpanel(w->subpanel);
    if (w->subreddits) w->subreddits->SetFocus();
  } else if (w->homepanel) {
    w->showpanel(w->homepanel);
    if (w->homelist) w->homelist->SetFocus();
  }
  // A job that stopped short does not pass for one that dropped everything.
  if (failure) send_error2(failure, "An error occurred while unsubscribing from your subreddits.");
}

#include "app/mywin.h"

#include <wx/app.h>

#include <fstream>
#include <system_error>

#include "compose/screens/message_dlg.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/process_exit.h"
#include "core/taskbar.h"
#include "core/ui/fit_display.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/worker.h"
#include "errors/error_log.h"
#include "platform/audio.h"

namespace {
// Long enough for the screen reader to have read the first screen on a slow machine.
constexpr int kTrayIconDelayMs = 500;
}  // namespace

Mywin::Mywin(wxWindow* parent, const wxString& title)
    : MainWindow(parent, title) {
  g.frame = this;
  // A queued action that failed goes to the developer's error log.
  set_action_failure_hook([](const std::string& error) { send_error(error); });
  playmore = platform::audio()->open_file("sounds/packs/" + g.pack + "/hasmore.ogg");
  if (playmore) playmore->set_volume(g.vidvolume);
  SetName("Olvo For Reddit.");
  SetIcon(program_icon());
  // "Message author." of the post screen writes through the message editor.
  message_author = [](const std::string& author) { ::new_message({}, wxString::FromUTF8(author)); };
  register_detail_branches();
  add_settings_branches();

  instance = std::make_unique<wxSingleInstanceChecker>();
  if (instance->Create("Olvo For Reddit.") && instance->IsAnotherRunning()) {
    // The running copy notices the file once it has been hidden, and comes back.
    std::ofstream touch(wake_file(), std::ios::binary | std::ios::trunc);
    instance.reset();
    end_process(1);
    return;
  }

}

Mywin::~Mywin() {
  if (g.cl == this) g.cl = nullptr;
  if (g.frame == this) g.frame = nullptr;
}

void Mywin::add_tray_icon_soon() {
  tray_timer = std::make_unique<wxTimer>();
  tray_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    // A window already closing gets no icon: nothing would take it down again.
    if (g.cl == this && !g.taskbaricon && !wxTheApp->IsScheduledForDestruction(this))
      g.taskbaricon = new taskbar(this);
  });
  tray_timer->StartOnce(kTrayIconDelayMs);
}

void Mywin::endit(int status) {
  remove_tray_icon();
  stop_chat();
  break_thread = 1;
  saveaccount();
  instance.reset();  // leaves no lock file behind
  Destroy();
  end_process(status);
}

void Mywin::open_subreddit_options(const std::string& subreddit) { redditformat(subreddit); }

void Mywin::list_moderators(const std::vector<std::string>& names) {
  list_users(names, ProfileScreens::kUsersToSubredditList);
}

void Mywin::profile_over_post(const std::string& author) {
  view_user(author, ProfileScreens::kProfileToPost);
}

void Mywin::reload_listing() { fill_creddit(callstr()); }

void Mywin::listing_over_home(const wxString& title) { browse_sub(kBackToHome, title); }

void Mywin::listing_over_post() {
  return_screens[kBackToPost] = [this] {
    if (!postpanel) return false;
    showpanel(postpanel);
    if (postinfo) postinfo->SetFocus();
    return true;
  };
  browse_sub(kBackToPost);
}

void Mywin::return_to_listing() {
  bind_subreddit(subredditpanel);
  showpanel(subredditpanel);
  if (creddit) creddit->SetFocus();
}

void Mywin::post_over_moderator(const reddit::Thing& item) {
  post_return_screens[kToModerator] = [this] {
    if (!modpanel) return false;
    showpanel(modpanel);
    if (moditems) moditems->SetFocus();
    return true;
  };
  post = item;
  view_thread(kToModerator);
}

void Mywin::bind_comments(Screen* panel) { PostScreens::bind_comments(panel); }

void Mywin::comment_gone(bool close_comment_screen) {
  show_comment_deleted();
  // The comment screen closes as its Close does, so the post screen comes back with its keys.
  if (close_comment_screen && tpanel) closetext();
}

reddit::Thing Mywin::reread_comment() { return read_comment_again(); }

MainWindow* main_window() { return g.cl; }

template <class Part>
Part& MywinPart<Part>::of(MainWindow& w) {
  return static_cast<Mywin&>(w);
}

template <class Part>
const Part& MywinPart<Part>::of(const MainWindow& w) {
  return static_cast<const Mywin&>(w);
}

template <class Part>
MainWindow& MywinPart<Part>::window() {
  return *static_cast<Mywin*>(static_cast<Part*>(this));
}

template <class Part>
const MainWindow& MywinPart<Part>::window() const {
  return *static_cast<const Mywin*>(static_cast<const Part*>(this));
}

// Every part's of() and window(), for the parts' files, which never see Mywin.
template class MywinPart<AccountScreens>;
template class MywinPart<SettingsScreens>;
template class MywinPart<SubredditOptionScreens>;
template class MywinPart<PreferenceScreens>;
template class MywinPart<ListingScreens>;
template class MywinPart<SubredditScreens>;
template class MywinPart<PostScreens>;
template class MywinPart<CommentScreens>;
template class MywinPart<InboxScreens>;
template class MywinPart<ProfileScreens>;
template class MywinPart<ComposeScreens>;
template class MywinPart<PostModeration>;
template class MywinPart<ItemModeration>;
template class MywinPart<ModerationScreens>;
template class MywinPart<ModDetailScreens>;
template class MywinPart<WikiScreens>;
template class MywinPart<ServiceScreens>;
template class MywinPart<ChatScreens>;

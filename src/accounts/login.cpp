// Log-in: from a chosen account file to the home screen.
#include <wx/msgdlg.h>

#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "accounts/account_screens.h"
#include "accounts/feed.h"
#include "accounts/logic/account_files.h"
#include "accounts/logic/login_steps.h"
#include "accounts/logic/record.h"
#include "accounts/messages.h"
#include "accounts/reddit_config.h"
#include "chat/chat_screens.h"
#include "compose/spell_checker.h"
#include "core/format_settings.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/datapro.h"
#include "errors/error_log.h"
#include "reddit/api.h"

namespace fs = std::filesystem;

// A std::function, so that the source of the time can be replaced. login reads it for the
// greeting's hour and for the start times of the three stream jobs.
std::function<std::chrono::system_clock::time_point()> AccountScreens::login_clock = [] {
  return std::chrono::system_clock::now();
};

int AccountScreens::stream_interval = 30;

std::function<std::shared_ptr<reddit::Stream>(std::shared_ptr<reddit::Client>, const std::string&)>
    AccountScreens::open_live_stream =
        [](std::shared_ptr<reddit::Client> client, const std::string& id) {
          return std::make_shared<reddit::Stream>(reddit::live_stream(*client, id));
        };

namespace {

// Gives 0 to 23 in the machine's time zone, or -1 when the time cannot be converted, so
// greeting_for_hour can be handed -1. localtime_r fills the caller's own tm, which no other thread
// can overwrite.
int local_hour(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  if (!localtime_r(&tt, &local)) return -1;
  return local.tm_hour;
}

// Keeps the fraction: 1500 ms after the epoch gives 1.5. As the result is in seconds, login can
// add 5 or 10 to it directly.
double seconds(std::chrono::system_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The feed: the first multireddit named like it that has subreddits. A multireddit that cannot
// be examined is skipped; a failure of the listing leaves none found.
std::optional<reddit::Multireddit> find_feed(reddit::Client& client) {
  try {
    const auto multis = reddit::my_multis(client);
    std::vector<accounts::MultiSummary> seen;
    for (const auto& m : multis) {
      try {
        // seen must stay in step with multis, because the index found below is used on multis. The
        // summary is built before push_back runs, so a throw adds nothing here and the handler
        // adds one blank entry: if the second of three fails, seen[2] still describes multis[2].
        seen.push_back({m.name(), !m.subreddit_names().empty()});
      } catch (const std::exception&) {
        seen.push_back({});
      }
    }
    if (auto i = accounts::find_feed(seen)) return multis[*i];
  } catch (const std::exception& e) {
    std::cout << "Could not list the multireddits: " << e.what() << std::endl;
  }
  return std::nullopt;
}

// An exception_ptr cannot be inspected directly, so it is rethrown to get its type back. Anything
// but a reddit::ApiError counts as no TLS failure. The pointer must not be null, as rethrowing a
// null one is undefined.
bool is_tls_failure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const reddit::ApiError& e) {
    return e.tls_failure();
  } catch (...) {
    return false;
  }
}

}  // namespace

void AccountScreens::login(const wxString& account) {
  MainWindow* w = &window();
  const std::string name = ui::utf8(account);
  const fs::path file = accounts::account_file(g.path, name);
  std::cout << file.string() << std::endl;
  // A file that cannot be read or decoded is explained and left untouched, so that neither the
  // list nor an automatic log-in that names it can lock the user out; nothing in g changes.
  pickle::Value record;
  try {
    record = accounts::read_account_file(file);
  } catch (const std::exception& e) {
    std::cout << "Could not load " << file.string() << ": " << e.what() << std::endl;
    show_dialog(ui::wx(accounts::damaged_account_text(name)), "Uh oh!", accounts::kInfo);
    return;
  }

  g.accountname = name;
  // Cleared before the record is restored, so that an earlier account's subreddits or token cannot
  // pass for this one's; the check of g.refresh further down relies on that.
  g.savedsubs.clear();
  g.refresh.reset();
  accounts::restore_record(record, g);
  g.autologin = accounts::autologin_names(g.path, g.accountname);

  if (!g.known_help) {
    // Shown even when information boxes are spoken: it says how to get spoken help at all.
    ui::name_message_boxes_by_title();
    wxMessageBox(
        "You can now press F1 on any screen to hear a list of keystrokes available for that "
        "screen. This message will not show again.",
        "One time message.", wxOK | wxICON_INFORMATION);
    g.known_help = true;
  }

  // Built after the restore, so that it takes the dictionary and the added words as g holds them
  // for this account.
  g.spellchecker = SpellChecker::with_words(g.dict, g.added);

  if (!g.log_asked) {
    datapro consent(nullptr, kConsentTitle, kConsentMessage);
    consent.ShowModal();
    g.log_asked = true;
  }

  accounts::repair_homelist(g.homelist);

  if (!g.refresh) {
    show_dialog(
        "Doesn't look like I was able to load this account. You may want to try again later, or "
        "delete the file and reauthorise.",
        "Hello!", accounts::kInfo);
    return;
  }

  // These record how far the log-in got, since the handler must undo just that much: with neither
  // set the old screen still stands, with screen_gone alone it is rebuilt at once, and with
  // worker_started the worker has to end first.
  bool screen_gone = false;
  bool worker_started = false;
  try {
    const auto now = login_clock();
    auto client = std::make_shared<reddit::Client>(accounts_reddit_config(),
                                                   accounts::decompress_token(*g.refresh));
    g.reddit = client;

    const std::string user = reddit::me(*client).name();
    {
      // next() is called once, so g.saved gets a single page, not the whole listing. It is
      // replaced only after the page has arrived; a failed request leaves it as it was.
      auto saved = reddit::user_listing(*client, user, "saved", {}, 100).next();
      std::vector<RedditItem> items;
      for (auto& thing : saved.items) items.push_back(std::move(thing));
      g.saved = std::move(items);
    }
    g.user_prefs = reddit::prefs(*client);

    if (g.greeting) {
      const auto greeting = accounts::greeting_for_hour(local_hour(now));
      show_dialog(ui::wx(accounts::greeting_text(greeting, user)), ui::wx(greeting.title),
                  accounts::kInfo);
    }

    discard_screen(w->panel);  // the log-in may run in the account list's own event
    w->panel = nullptr;
    accountlist = nullptr;
    screen_gone = true;

    g.stream = find_feed(*client);
    if (!g.stream) g.stream = accounts::create_feed(*client, user);

    g.threads.clear();
    const std::string feed = g.stream->name();
    // Each opener holds its own shared_ptr to the client, and this one copies of the names too, so
    // it can still be called after login has returned.
    auto feed_opener = [client, user, feed](int pause) {
      return std::make_shared<reddit::Stream>(
          reddit::multi_new_stream(*client, user, feed, {pause, false}));
    };
    auto inbox_opener = [client](int pause) {
      return std::make_shared<reddit::Stream>(reddit::unread_stream(*client, {pause, false}));
    };
    auto friends_opener = [client](int pause) {
      return std::make_shared<reddit::Stream>(reddit::friends_stream(*client, {pause, false}));
    };
    std::vector<Job> jobs;
    // The start times are staggered: if the clock stays at 1000, the feed is due at 1000, the
    // inbox at 1005 and the friends at 1010. Each job gets one stream opened now and the opener
    // for making another.
    jobs.push_back(Job::stream_job(
        seconds(login_clock()), [w](StreamArgs& a) { w->run_stream(a); },
        StreamArgs{feed_opener(-1), {}}, feed_opener, stream_interval));
    jobs.push_back(Job::stream_job(
        seconds(login_clock()) + 5, [w](StreamArgs& a) { w->run_inbox(a); },
        StreamArgs{inbox_opener(-1), {}}, inbox_opener, stream_interval));
    jobs.push_back(Job::stream_job(
        seconds(login_clock()) + 10, [w](StreamArgs& a) { w->run_friends_stream(a); },
        StreamArgs{friends_opener(-1), {}}, friends_opener, stream_interval));
    // The jobs and the shared settings are in place, and the boxes empty, before start_behind, so
    // the new worker meets this account's state from the start.
    thread_pool.main.replace(std::move(jobs));
    // The handlers on the worker read these copies, never g.
    share_output_settings();
    share_format_settings();
    boxes.clear();

    g.threads.push_back(w->start_behind());
    worker_started = true;

    for (const auto& id : g.livethreads.get()) {
      auto live = open_live_stream(client, id);
      g.streamthreads.with([&](auto& streams) { streams.push_back(live); });
    }

    w->setup_main();
    signed_in_ = true;
    ChatScreens::of(*w).enter_after_login();
  } catch (...) {
    const auto error = std::current_exception();
    if (is_tls_failure(error)) {
      show_dialog(accounts::kSslFailed, "Uh oh!", accounts::kInfo);
    } else {
      send_error2(error, accounts::kLoginFailed);
    }
    // The account screen comes back, once the worker (if it started) has stopped.
    if (worker_started) {
      // The same steps as at log-out: the flag tells the worker to stop, and the home screen's
      // pointers are cleared before wait_for_thread puts up its own screen. setup_login is not
      // called here because handle_threads does it once g.threads is empty, after resetting the
      // flag.
      break_thread = 1;
      discard_screen(w->homepanel);
      w->homepanel = nullptr;
      w->homelist = nullptr;
      w->stream = nullptr;
      wait_for_thread();
    } else if (screen_gone) {
      setup_login();
    }
  }
}

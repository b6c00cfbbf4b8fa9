// Log-in and log-out against the stand-in Reddit, in one run of the main window.
#include <wx/textctrl.h>

#include "accounts/account_screens.h"
#include "accounts_fixture.h"
#include "compose/spell_checker.h"
#include "core/ui/accessible.h"
#include "errors/datapro.h"

namespace {

namespace fs = std::filesystem;

using Login = AccountsTest;

// The home rows, the inbox row read without the unread count that the worker may already have
// given it.
std::vector<std::string> home_rows(Mywin* w) {
  std::vector<std::string> rows = harness::list_rows(w->homelist);
  for (auto& row : rows)
    if (row.rfind("Inbox, ", 0) == 0) row = "Inbox.";
  return rows;
}

TEST_F(Login, FreshAccountSignsInOutAndInAgain) {
  write_account("bob");
  touch("autologin.dat", "bob");
  Mywin* w = make_window();
  w->setup_login();
  clock_ = local_time(11, 59);
  {
    harness::Dialogs d;
    d.message(wxOK, "You can now press F1 on any screen");
    d.dialog<datapro>([](datapro&) { return wxID_OK; });
    d.message(wxOK, "Welcome back bo:b. I hope you are enjoying your day!");
    // The posted automatic log-in runs once the screen is up.
    ASSERT_TRUE(harness::wait_until([&] { return w->homelist != nullptr; }));
  }
  const auto& shown = harness::shown_dialogs();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, "One time message.");
  EXPECT_EQ(shown[2].title, "Good morning!");

  EXPECT_EQ(g.accountname, "bob");
  EXPECT_TRUE(g.autologin);
  EXPECT_TRUE(g.known_help);
  EXPECT_TRUE(g.log_asked);
  EXPECT_EQ(g.sort_preference, SortPreference::pair("new", std::nullopt));
  ASSERT_NE(g.spellchecker, nullptr);
  EXPECT_FALSE(g.spellchecker->loaded()) << "the first editor reads the dictionary, not the log-in";
  EXPECT_EQ(home_rows(w), g.homelist);
  EXPECT_EQ(g.homelist, G::default_homelist());

  // No feed yet: it is made with its first subreddit.
  const auto put =
      server->requests_to("PUT", "api/multi/user/bo:b/m/ZuvoRuzUvevavFeed/r/olvo4reddit");
  ASSERT_EQ(put.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(put[0].form_value("model")),
            nlohmann::json({{"name", "olvo4reddit"}}));
  ASSERT_TRUE(g.stream);
  EXPECT_EQ(g.stream->name(), "ZuvoRuzUvevavFeed");

  const auto jobs = thread_pool.main.snapshot();
  ASSERT_EQ(jobs.size(), 3u);
  for (const auto& job : jobs) {
    EXPECT_EQ(job.kind, Job::stream);
    EXPECT_EQ(job.interval, 30);
    EXPECT_NE(job.args.ist, nullptr);
  }
  ASSERT_EQ(g.threads.size(), 1u);
  EXPECT_TRUE(g.threads[0].is_alive());

  // Log-out: the account's own settings go to its file before the reset.
  g.homelist = {"Inbox.", "Logout."};
  g.limit = 75;
  w->endit2();
  auto* waiting = dynamic_cast<wxTextCtrl*>(w->t1.get());
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->GetValue(), "Waiting for stream threads to die.");
  EXPECT_EQ(ui::accessible_name(waiting), "Waiting for stream threads to die.");
  EXPECT_EQ(g.homelist, G::full_homelist());
  EXPECT_EQ(g.sort_preference, SortPreference::pair("new", std::nullopt));
  EXPECT_FALSE(fs::exists(data_dir() / "autologin.dat"));
  ASSERT_TRUE(harness::wait_until([&] { return w->accountlist != nullptr; }, 5000));
  EXPECT_EQ(break_thread.load(), 0);
  EXPECT_TRUE(g.threads.empty());
  EXPECT_EQ(harness::list_rows(w->accountlist), std::vector<std::string>{"bob"});

  auto saved = std::make_unique<Settings>();
  accounts::restore_record(accounts::read_account_file(data_dir() / "bob.dat"), *saved);
  EXPECT_EQ(saved->homelist, (std::vector<std::string>{"Inbox.", "Logout."}));
  EXPECT_EQ(saved->limit, 75);
  EXPECT_FALSE(saved->autologin);
  EXPECT_TRUE(saved->known_help);

  // Signing in again in the evening: the one-time questions are not asked again.
  clock_ = local_time(18, 0);
  {
    harness::Dialogs d;
    d.message(wxOK, "Welcome back bo:b. I hope you enjoyed your day!");
    w->login("bob");
  }
  EXPECT_EQ(harness::shown_dialogs().back().title, "Good evening!");
  EXPECT_EQ(home_rows(w), (std::vector<std::string>{"Inbox.", "Logout."}));
  EXPECT_EQ(g.limit, 75);
  EXPECT_EQ(
      server->requests_to("PUT", "api/multi/user/bo:b/m/ZuvoRuzUvevavFeed/r/olvo4reddit").size(),
      1u)
      << "the feed made at the first log-in is found";
}

TEST_F(Login, SavesReportFailuresAndClosingDuringLogoutSavesNothing) {
  write_account("bob", [](Settings& s) {
    s.known_help = true;
    s.log_asked = true;
    s.greeting = false;
  });
  // The streams' polls start at the log-in and are under way at the log-out and the closing:
  // none may start for the window once it is going.
  clock_ = std::chrono::system_clock::now() - std::chrono::minutes(1);
  Mywin* w = make_window();
  w->setup_login();
  w->login("bob");
  ASSERT_NE(w->homelist, nullptr);

  // A folder that cannot be written: the save is explained and g stays as it was.
  const std::string folder = g.path;
  g.path = (data_dir() / "missing").string();
  g.limit = 40;
  {
    harness::Dialogs d;
    d.message(wxOK, "Something went wrong while saving your account and settings!");
    w->saveaccount();
  }
  EXPECT_EQ(g.limit, 40);
  g.path = folder;

  // Closing while log-out waits ends the program; the reset values never reach the file.
  g.homelist = {"Drafts.", "Logout."};
  w->endit2();
  w->Close();
  g.cl = nullptr;
  EXPECT_EQ(ended_with_, 1);
  auto saved = std::make_unique<Settings>();
  accounts::restore_record(accounts::read_account_file(data_dir() / "bob.dat"), *saved);
  EXPECT_EQ(saved->homelist, (std::vector<std::string>{"Drafts.", "Logout."}));
  EXPECT_EQ(saved->limit, 40);
}

TEST_F(Login, FailuresKeepTheAccountScreen) {
  const struct {
    const char* what;
    std::function<void(AccountsTest&, const std::string& token)> break_it;
    const char* message;
  } cases[] = {
      {"revoked refresh token",
       [](AccountsTest& t, const std::string& token) { t.server->revoke(token); },
       "An error occurred while logging in. If this error continues, please delete your "
       "settings file and then try again."},
      {"certificate trouble",
       [](AccountsTest& t, const std::string&) {
         // A plain HTTP server where TLS is expected fails the handshake.
         platform::Config c = platform::config();
         c.reddit_web_root = "https://127.0.0.1:" + std::to_string(t.server->port());
         c.reddit_api_root = c.reddit_web_root + "/oauth";
         platform::set_config(c);
       },
       "An SSL error cropped up during log in, please ensure that your certificate setup is "
       "correct then try again."},
  };
  for (const auto& c : cases) {
    const std::string token = write_account("bob", [](Settings& s) {
      s.known_help = true;
      s.log_asked = true;
    });
    c.break_it(*this, token);
    Mywin* w = make_window();
    w->setup_login();
    {
      harness::Dialogs d;
      d.message(wxOK, c.message);
      w->login("bob");
    }
    EXPECT_NE(w->accountlist, nullptr) << c.what;
    EXPECT_EQ(w->homelist, nullptr) << c.what;
    EXPECT_TRUE(g.threads.empty()) << c.what;
    w->Destroy();
    g.cl = nullptr;
    harness::pump();
  }
}

TEST_F(Login, RecordWithoutATokenStopsWithItsMessage) {
  accounts::write_account_file(data_dir() / "empty.dat", pickle::Value::array());
  Mywin* w = make_window();
  w->setup_login();
  {
    harness::Dialogs d;
    d.message(wxOK, "You can now press F1");
    d.dialog<datapro>([](datapro&) { return wxID_OK; });
    d.message(wxOK, "Doesn't look like I was able to load this account.");
    w->login("empty");
  }
  EXPECT_NE(w->accountlist, nullptr);
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(Login, OddItemsSignInAndClosingKeepsEveryOtherSetting) {
  const std::string token = server->issue_refresh_token();
  Settings s;
  s.refresh = accounts::compress_token(token);
  s.known_help = true;
  s.log_asked = true;
  s.greeting = false;
  s.mode = false;
  s.pack = "No sounds.";
  s.homelist = {"Inbox.", "Logout."};
  s.postformat = "%title";
  s.comment_sort = "new";
  s.sort_preference = SortPreference::pair("top", "week");  // a bare label would become a pair
  s.speaksome = 2;
  s.redditdict["python"].limit = 10;
  s.virtual_comment_tree = true;
  pickle::Value record = accounts::make_record(s);
  record[13] = 25.0;     // the page size as a float
  record[20] = nullptr;  // no live-thread list at all
  accounts::write_account_file(data_dir() / "bob.dat", record);

  Mywin* w = make_window();
  w->setup_login();
  w->login("bob");
  ASSERT_NE(w->homelist, nullptr);
  EXPECT_EQ(g.limit, 25);
  EXPECT_EQ(g.redditdict.at("python").limit, 10);

  // Closing the window after log-in writes the account file.
  w->Close();
  g.cl = nullptr;
  EXPECT_EQ(ended_with_, 1);
  pickle::Value expected = record;
  expected[13] = 25;
  expected[20] = pickle::Value::array();
  EXPECT_EQ(accounts::read_account_file(data_dir() / "bob.dat"), expected);
}

TEST_F(Login, LogOutLeavesNothingOfTheAccountsStreams) {
  write_account("bob", [](Settings& s) {
    s.known_help = true;
    s.log_asked = true;
    s.greeting = false;
    s.livethreads.set({"abc123"});
  });
  Mywin* w = make_window();
  w->setup_login();
  w->login("bob");
  ASSERT_NE(w->homelist, nullptr);
  EXPECT_EQ(g.streamthreads.get().size(), 1u);
  boxes.append({"a stream row", {}, 1, 1.0});
  first_run.inbox = 1;
  first_run.threads = 1;
  first_run.other = 1;
  first_run.friends = 1;

  w->endit2();
  EXPECT_TRUE(g.streamthreads.get().empty());
  // The stream worker may be in the middle of a poll: what counts is what the next account finds.
  ASSERT_TRUE(harness::wait_until([&] { return w->accountlist != nullptr; }));
  EXPECT_EQ(boxes.size(), 0u);
  EXPECT_EQ(first_run.inbox + first_run.threads + first_run.other + first_run.friends, 0);
}

TEST_F(Login, FailureAfterTheWorkerStartedStopsItAndShowsTheAccountScreen) {
  write_account("bob", [](Settings& s) {
    s.known_help = true;
    s.log_asked = true;
    s.greeting = false;
    s.livethreads.set({"abc123"});
  });
  const auto open_live_stream = AccountScreens::open_live_stream;
  AccountScreens::open_live_stream = [](std::shared_ptr<reddit::Client>,
                                        const std::string&) -> std::shared_ptr<reddit::Stream> {
    throw std::runtime_error("the live thread is gone");
  };
  Mywin* w = make_window();
  w->setup_login();
  {
    harness::Dialogs d;
    d.message(wxOK, "An error occurred while logging in.");
    w->login("bob");
  }
  AccountScreens::open_live_stream = open_live_stream;
  EXPECT_EQ(w->homelist, nullptr);
  ASSERT_TRUE(harness::wait_until([&] { return w->accountlist != nullptr; }));
  EXPECT_TRUE(g.threads.empty()) << "the worker has ended";
  EXPECT_EQ(break_thread.load(), 0);
  EXPECT_EQ(harness::list_rows(w->accountlist), std::vector<std::string>{"bob"});
}

// The worker polls the streams job after job, and what a poll finds reaches "Stream." once:
// the unread inbox right after log-in, then a message that came between two polls.
TEST_F(Login, StreamJobsBringNewItemsPollAfterPollEachOnce) {
  write_account("bob", [](Settings& s) {
    s.known_help = true;
    s.log_asked = true;
    s.greeting = false;
  });
  struct ShortPolls {
    int saved = AccountScreens::stream_interval;
    ShortPolls() { AccountScreens::stream_interval = 1; }
    ~ShortPolls() { AccountScreens::stream_interval = saved; }
  } short_polls;
  clock_ = std::chrono::system_clock::now() - std::chrono::minutes(1);  // every job due at once
  Mywin* w = make_window();
  w->setup_login();
  w->login("bob");
  ASSERT_NE(w->stream, nullptr);
  auto rows_starting = [&](const std::string& start) {
    int n = 0;
    for (const auto& row : harness::list_rows(w->stream)) n += row.rfind(start, 0) == 0;
    return n;
  };

  ASSERT_TRUE(
      harness::wait_until([&] { return rows_starting("Message from quiet_heron") == 1; }, 10000));
  server->with_world([](standin::World& world) {
    return world.add_message({{"author", "friendly_fern"}, {"body", "Still there?"}});
  });
  ASSERT_TRUE(
      harness::wait_until([&] { return rows_starting("Message from friendly_fern") == 1; }, 10000));
  EXPECT_EQ(rows_starting("Message from quiet_heron"), 1);
  EXPECT_EQ(rows_starting("Comment on Accessible GUIs in Python?"), 1);
  // Each inbox poll asks once, the count coming from the same reply: two polls at least.
  EXPECT_GE(server->requests_to("GET", "message/unread").size(), 2u);
}

}  // namespace

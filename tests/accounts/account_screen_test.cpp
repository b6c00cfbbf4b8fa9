// The account screen and adding an account through the stand-in's OAuth flow.
#include <sys/stat.h>

#include "accounts/account_screens.h"
#include "accounts/reddit_config.h"
#include "accounts_fixture.h"
#include "compose/screens/ask.h"
#include "core/key_press.h"
#include "core/ui/accessible.h"

namespace {

namespace fs = std::filesystem;

using AccountScreen = AccountsTest;

TEST_F(AccountScreen, ListsOnlyAccountFilesAndSpeaksItsHelp) {
  write_account("alice");
  touch("notes.txt");
  touch("autologin.dat", "carol");  // names an account without a file: no log-in
  touch("zuvoruzuvevav.pid");
  Mywin* w = make_window();
  w->setup_login();
  harness::pump(50);

  EXPECT_EQ(harness::list_rows(w->accountlist), std::vector<std::string>{"alice"});
  EXPECT_EQ(w->accountlist->GetFocusedItem(), 0);
  EXPECT_TRUE(w->accountlist->IsSelected(0));
  EXPECT_EQ(ui::accessible_name(w->accountlist), "Accounts.");
  EXPECT_EQ(w->accountlist->GetColumnTitle(), "Accounts.");
  EXPECT_TRUE(g.accountname.empty()) << "nobody was signed in";

  ASSERT_TRUE(press(w, wxACCEL_NORMAL, WXK_F1));
  ASSERT_FALSE(harness::spoken().empty());
  EXPECT_EQ(harness::spoken().back(),
            "This is the account screen. Accounts that Olvo is able to log in to appear in the "
            "only list on screen. Use your arrow keys to navigate this list and hit enter on one "
            "of the accounts to log in. Press tab to add another account.");

  w->openaccounts();
  EXPECT_EQ(harness::opened(), std::vector<std::string>{data_dir().string()});
}

// A file renamed by hand to a name that is not UTF-8 still shows as a row of its own.
TEST_F(AccountScreen, AnAccountFileNamedInLatin1ShowsItsRow) {
  write_account("alice");
  fs::copy_file(data_dir() / "alice.dat", data_dir() / "caf\xE9.dat");
  Mywin* w = make_window();
  w->setup_login();
  harness::pump(50);
  EXPECT_EQ(harness::list_rows(w->accountlist), (std::vector<std::string>{"alice", "caf\uFFFD"}));
}

TEST_F(AccountScreen, ExitEndsWithStatusOneAndWritesNothing) {
  Mywin* w = make_window();
  w->setup_login();
  w->closewindow();
  g.cl = nullptr;  // destroyed by the close
  EXPECT_EQ(ended_with_, 1);
  EXPECT_TRUE(fs::is_empty(data_dir()));
}

// Answers the "Hello!" box and pastes `code` into the prompt.
void expect_authorisation(harness::Dialogs& d, const std::string& code) {
  d.message(wxOK, "In order for you to use Olvo For Reddit you must authorise the program");
  d.dialog<mkm>([code](mkm& prompt) {
    EXPECT_EQ(prompt.GetTitle(), "Please enter the code you were given when you logged in.");
    prompt.SetValue(wxString::FromUTF8(code));
    return wxID_OK;
  });
}

TEST_F(AccountScreen, AddingAnAccountRedeemsTheCodeAndWritesItsFile) {
  Mywin* w = make_window();
  w->setup_login();
  const std::string code = server->issue_code();
  {
    harness::Dialogs d;
    expect_authorisation(d, code);
    d.message(wxOK, "Great! You've added the account!");
    w->addaccount();
  }
  ASSERT_EQ(harness::opened().size(), 1u);
  const std::string url = harness::opened()[0];
  EXPECT_EQ(url.rfind(server->web_root() + "/api/v1/authorize?", 0), 0u) << url;
  for (const char* part : {"response_type=code", "duration=permanent", "client_id=standin-client"})
    EXPECT_NE(url.find(part), std::string::npos) << part << " in " << url;
  EXPECT_TRUE(url.find("scope=*") != std::string::npos ||
              url.find("scope=%2A") != std::string::npos)
      << url;

  const auto redeemed = server->requests_to("POST", "api/v1/access_token");
  ASSERT_EQ(redeemed.size(), 1u);
  EXPECT_EQ(redeemed[0].form_value("code"), code);
  EXPECT_EQ(redeemed[0].form_value("grant_type"), "authorization_code");
  EXPECT_EQ(redeemed[0].header("authorization").rfind("Basic ", 0), 0u);

  const fs::path file = data_dir() / "bob.dat";  // "bo:b" loses its colon
  ASSERT_TRUE(fs::exists(file));
  struct stat st {};
  ::stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(harness::list_rows(w->accountlist), std::vector<std::string>{"bob"});

  // The file holds the start-up settings and a token the stand-in takes.
  auto restored = std::make_unique<Settings>();
  ASSERT_EQ(accounts::restore_record(accounts::read_account_file(file), *restored).read,
            accounts::kRecordItems);
  EXPECT_EQ(restored->homelist, G::default_homelist());
  ASSERT_TRUE(restored->refresh);
  reddit::Client signed_in(accounts_reddit_config(),
                           accounts::decompress_token(*restored->refresh));
  EXPECT_EQ(signed_in.get("api/v1/me")["name"], "bo:b");
  EXPECT_EQ(g.refresh, restored->refresh) << "the new token is also the one in use";
}

TEST_F(AccountScreen, AddingAnAccountAgainKeepsItsSettingsAndRow) {
  write_account("bob", [](Settings& s) {
    s.limit = 90;
    s.viewed = {{"t3_x", "Seen before"}};
  });
  Mywin* w = make_window();
  w->setup_login();
  {
    harness::Dialogs d;
    expect_authorisation(d, server->issue_code());
    d.message(wxOK, "Great! You've added the account!");
    w->addaccount();
  }
  EXPECT_EQ(harness::list_rows(w->accountlist), std::vector<std::string>{"bob"});
  auto restored = std::make_unique<Settings>();
  accounts::restore_record(accounts::read_account_file(data_dir() / "bob.dat"), *restored);
  EXPECT_EQ(restored->limit, 90);
  EXPECT_EQ(restored->viewed.size(), 1u);
  // Only the new token is in it.
  EXPECT_EQ(server->requests_to("POST", "api/v1/access_token").size(), 1u);
}

TEST_F(AccountScreen, NewAccountDoesNotInheritTheLastAccountsSettings) {
  g.viewed = {{"t3_y", "someone else's history"}};
  g.livethreads.set({"abc"});
  g.log_asked = true;
  Mywin* w = make_window();
  w->setup_login();
  {
    harness::Dialogs d;
    expect_authorisation(d, server->issue_code());
    d.message(wxOK, "Great!");
    w->addaccount();
  }
  auto restored = std::make_unique<Settings>();
  accounts::restore_record(accounts::read_account_file(data_dir() / "bob.dat"), *restored);
  EXPECT_TRUE(restored->viewed.empty());
  EXPECT_TRUE(restored->livethreads.get().empty());
  EXPECT_FALSE(restored->log_asked);
}

TEST_F(AccountScreen, CancelledOrRefusedCodeWritesNothing) {
  const struct {
    const char* what;
    int answer;
    std::string code;
  } cases[] = {{"cancelled prompt", wxID_CANCEL, "anything"},
               {"code Reddit refuses", wxID_OK, "not-a-code"}};
  for (const auto& c : cases) {
    Mywin* w = make_window();
    w->setup_login();
    {
      harness::Dialogs d;
      d.message(wxOK, "In order for you to use");
      d.dialog<mkm>([&](mkm& prompt) {
        prompt.SetValue(c.code);
        return c.answer;
      });
      d.message(wxOK, "An error occurred while logging in.");
      w->addaccount();
    }
    EXPECT_TRUE(fs::is_empty(data_dir())) << c.what;
    EXPECT_TRUE(harness::list_rows(w->accountlist).empty()) << c.what;
    w->Destroy();
    g.cl = nullptr;
    harness::pump();
  }
}

}  // namespace

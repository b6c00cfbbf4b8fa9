// Showing the account screen, adding an account and saving the signed-in account.
#include "accounts/account_screens.h"

#include <filesystem>
#include <memory>

#include "accounts/account_saves.h"
#include "accounts/logic/account_files.h"
#include "accounts/logic/login_steps.h"
#include "accounts/logic/record.h"
#include "accounts/messages.h"
#include "accounts/reddit_config.h"
#include "accounts/screens/account_screen.h"
#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/process_exit.h"
#include "core/taskbar.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "platform/shell.h"
#include "reddit/api.h"

namespace fs = std::filesystem;

namespace {

// The record a newly added account starts from: the program's start-up settings and its token.
// An account added again keeps its settings and only takes the new token.
pickle::Value record_for_new_token(const fs::path& file, const std::string& compressed_token) {
  // The compressed token is raw bytes, so it is stored as a binary value rather than as text.
  pickle::Value token = pickle::Value::binary(
      std::vector<std::uint8_t>(compressed_token.begin(), compressed_token.end()));
  std::error_code ec;
  if (fs::exists(file, ec)) {
    try {
      pickle::Value old = accounts::read_account_file(file);
      // Element 0 is the token and the rest is kept untouched. A file that decodes to something
      // other than a non-empty array falls through to the fresh record below.
      if (old.is_array() && !old.empty()) {
        old[0] = std::move(token);
        return old;
      }
    } catch (const std::exception& e) {
      // An unreadable file could never be signed in; the fresh record replaces it.
    }
  }
  pickle::Value record = accounts::make_record(Settings{});
  record[0] = std::move(token);
  return record;
}

}  // namespace

void AccountScreens::setup_login() {
  MainWindow* w = &window();
  auto* screen = new AccountScreen(*w);
  w->panel = screen;
  accountlist = screen->accounts;

  w->showpanel(screen);
  accountlist->SetFocus();
  w->set_close_handler([this] { closewindow(); });

  // Automatic log-in runs once the screen is up; anything wrong with the file means none.
  if (auto name = accounts::read_autologin(g.path)) {
    std::error_code ec;
    // A name whose account file is gone is ignored, and the user simply stays on the account
    // screen.
    if (fs::exists(accounts::account_file(g.path, *name), ec)) {
      const wxString account = ui::wx(*name);
      // Queued until the event loop runs, so this function has returned by then; the name is
      // captured by value because the local one no longer exists.
      w->CallAfter([this, account] { login(account); });
    }
  }
}

// Every failure on the way, from the client to the list row, ends in the one handler at the
// bottom. g.reddit is replaced at the start, but g.refresh only once the account file is in place.
void AccountScreens::addaccount() {
  try {
    auto client = std::make_shared<reddit::Client>(accounts_reddit_config());
    g.reddit = client;
    const std::string state = accounts::oauth_state();
    show_dialog(
        "In order for you to use Olvo For Reddit you must authorise the program by logging in. "
        "Please follow the prompts before entering the code you end up with in the box.",
        "Hello!", accounts::kInfo);
    platform::shell()->open_checked_url(client->authorization_url(state));
    std::string code = ui::utf8(ask("Please enter the code you were given when you logged in."));
    // A pasted code often brings a blank along; the code itself never holds one.
    code.erase(0, code.find_first_not_of(" \t\r\n"));
    // For " ab \n" the first erase leaves "ab \n" and this one cuts from index 2, giving "ab".
    // Blank input is already emptied by the first erase; npos + 1 then wraps to 0, which is a
    // valid position in an empty string.
    code.erase(code.find_last_not_of(" \t\r\n") + 1);
    if (code.empty())
      throw reddit::ApiError(reddit::ErrorKind::ClientException, "no code was entered");
    const std::string refresh = client->redeem_code(code);
    const std::string token = accounts::compress_token(refresh);
    // The file is named after the user Reddit reports for this token, not after anything typed.
    // Removing the characters unfit for file names could leave nothing, hence the check that
    // follows.
    const std::string name = accounts::account_name(reddit::me(*client).name());
    if (name.empty())
      throw reddit::ApiError(reddit::ErrorKind::General, "Reddit gave no user name");
    const fs::path file = accounts::account_file(g.path, name);
    // Saved on this thread, so the success message appears only after the file has really been
    // replaced; a failed save skips both the message and the new row.
    accounts::save_account_now(file, record_for_new_token(file, token));
    g.refresh = token;
    show_dialog(
        "Great! You've added the account! After you log in, don't forget to head over to program "
        "settings to make Olvo behave just the way you like.",
        "Yay!", accounts::kInfo);
    const wxString row = ui::wx(name);
    // The weak reference is null once the list is destroyed. The search keeps an account that is
    // added again from getting a second row.
    if (accountlist && accountlist->FindItem(0, row) < 0) {
      accountlist->Append(row);
      accountlist->Refresh();
    }
  } catch (...) {
    send_error2(std::current_exception(), accounts::kLoginFailed);
  }
}

void AccountScreens::openaccounts() {
  std::error_code ec;
  const fs::path folder = fs::absolute(g.path, ec);
  // If no absolute path can be worked out, the folder is opened by the path as configured.
  platform::shell()->open_checked_url((ec ? fs::path(g.path) : folder).string());
}

void AccountScreens::closewindow() {
  MainWindow* w = &window();
  remove_tray_icon();
  w->instance.reset();
  w->Destroy();
  end_process(1);
}

void AccountScreens::saveaccount() {
  // An empty name would give the path ".dat", which the account list never shows.
  if (!signed_in_ || g.accountname.empty()) return;
  try {
    accounts::save_account_now(accounts::account_file(g.path, g.accountname),
                               accounts::make_record(g));
  } catch (...) {
    send_error2(std::current_exception(), accounts::kSaveFailed);
  }
}

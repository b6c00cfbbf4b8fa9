// The accounts part of the main window: the account screen, adding an account, log-in, log-out.
#pragma once

#include <wx/string.h>
#include <wx/weakref.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/mywin_part.h"

namespace ui {
class ReportList;
}
namespace reddit {
class Client;
class Stream;
}  // namespace reddit

class AccountScreens : public MywinPart<AccountScreens> {
 public:
  // The account screen: the accounts of the data folder, "Add Account.", "Open accounts
  // folder." and "Exit."; starts the automatic log-in that autologin.dat asks for.
  void setup_login();
  // Adds an account through Reddit's authorisation page and the code the user pastes back.
  void addaccount();
  // Opens the data folder in the file manager.
  void openaccounts();
  // Ends the program from the account screen (and the close box before log-in): nothing saved.
  void closewindow();

  // Signs `account` in: restores its file into g, asks what is due once, builds the client,
  // starts the worker and shows the home screen. A file that cannot be read or decoded is
  // explained and left as it is, and the account screen stays; a failure after that is explained
  // and the account screen comes back.
  void login(const wxString& account);

  // Writes the signed-in account's file from g. Does nothing while nobody is signed in (the
  // values log-out put back belong to no account). A failure is explained, never thrown.
  void saveaccount();

  // Log-out: saves the account, stops the worker, puts settings back, waits, account screen.
  void endit2();
  void wait_for_thread();
  void handle_threads();

  wxWeakRef<ui::ReportList> accountlist;  // the account screen's "Accounts."

  // The clock the log-in greets and schedules by. Tests set their own.
  static std::function<std::chrono::system_clock::time_point()> login_clock;
  // Seconds from the start of one poll of a stream job to the next. Tests shorten it.
  static int stream_interval;
  // Opens the update stream of a followed live thread, after the worker has started. Tests put
  // a failing one here to reach the log-in's late failure.
  static std::function<std::shared_ptr<reddit::Stream>(std::shared_ptr<reddit::Client>,
                                                       const std::string&)>
      open_live_stream;

 private:
  bool signed_in_ = false;
};

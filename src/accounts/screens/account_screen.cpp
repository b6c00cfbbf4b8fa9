/*
 * Builds the screen on which an account is chosen: one horizontal sizer takes the account list
 * first and the buttons after it. The names are read from the data folder once, during
 * construction. Activating a row or pressing a button only passes the action on to AccountScreens,
 * reached through the main window.
 */
#include "accounts/screens/account_screen.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "accounts/account_screens.h"
#include "accounts/logic/account_files.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"

namespace {

constexpr const char* kHelp =
    "This is the account screen. Accounts that Olvo is able to log in to appear in the only list "
    "on screen. Use your arrow keys to navigate this list and hit enter on one of the accounts to "
    "log in. Press tab to add another account.";

const int kFlags = wxEXPAND | wxALIGN_LEFT | wxALL;

}  // namespace

AccountScreen::AccountScreen(MainWindow& win) : Screen(&win) {
  help = kHelp;
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  add_accounts(win, row);
  add_buttons(win, row);
  SetSizer(row);
}

void AccountScreen::add_accounts(MainWindow& win, wxSizer* row) {
  row->Add(new wxStaticText(this, wxID_ANY, "Accounts."), 1, kFlags, 5);
  accounts = add_list(row, "Accounts.");
  for (const auto& name : accounts::list_accounts(g.path)) accounts->Append(ui::wx(name));
  // With no accounts there is no row 0 to select.
  if (accounts->GetItemCount() > 0) accounts->SetCurrent(0);
  // The row's text goes to login as the account name, so the rows must show the names exactly as
  // list_accounts gives them.
  accounts->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                 [&win](wxListEvent& e) { AccountScreens::of(win).login(e.GetText()); });
}

void AccountScreen::add_buttons(MainWindow& win, wxSizer* row) {
  // The field `add_button` hides the kit's.
  add_button =
      Screen::add_button(row, "Add Account.", [&win] { AccountScreens::of(win).addaccount(); });
  folder_button = Screen::add_button(row, "Open accounts folder.",
                                     [&win] { AccountScreens::of(win).openaccounts(); });
  exit_button = Screen::add_button(row, "Exit.", [&win] { AccountScreens::of(win).closewindow(); });
}

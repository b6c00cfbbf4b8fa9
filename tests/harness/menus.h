// Reading and answering the pop-up menus the program shows, as the user reads and picks them.
#pragma once

#include <wx/menu.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ui/popup_menu.h"

namespace harness {

// Adds the rows of `menu` to `labels`, as the user reads them (with the mnemonics' "&" when
// `with_mnemonics`), and answers the id of the row labelled `choose`: wxID_NONE, the menu closed
// unchosen, when there is none.
inline int read_menu(const wxMenu& menu, const std::string& choose,
                     std::vector<std::string>& labels, bool with_mnemonics = false) {
  int chosen = wxID_NONE;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    labels.push_back(
        (with_mnemonics ? item->GetItemLabel() : item->GetItemLabelText()).utf8_string());
    if (labels.back() == choose) chosen = item->GetId();
  }
  return chosen;
}

// `Fixture` whose every menu is recorded in `menus` and answered with the row `choice`.
template <class Fixture>
class AnsweredMenus : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    ui::set_menu_chooser([this](wxMenu& menu) {
      std::vector<std::string> labels;
      const int chosen = read_menu(menu, choice, labels);
      menus.push_back(labels);
      if (on_menu) on_menu();
      return chosen;
    });
  }
  void TearDown() override {
    ui::set_menu_chooser({});
    Fixture::TearDown();
  }

  std::string choice;                           // the row chosen; empty: every menu is closed
  std::vector<std::vector<std::string>> menus;  // each menu's rows, in the order shown
  std::function<void()> on_menu;                // what happens while a menu is up
};

}  // namespace harness

#include "moderation/screens/moderator_screen.h"

#include "core/main_window.h"
#include "core/ui/gtk_state.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "moderation/logic/categories.h"
#include "moderation/moderation_screens.h"

ModeratorScreen::ModeratorScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kPlainKeysHelp;
  row_ = labelled_row("Categories.");
  add_categories(win);
  add_items(win);
  add_buttons(win);
}

void ModeratorScreen::add_categories(MainWindow& win) {
  cats = add_list(row_, "Categories.");
  for (const moderation::CategoryInfo& c : moderation::kCategories) cats->Append(ui::wx(c.text));
  // The first category is on show before any selection: its rows come with the screen.
  cats->SetCurrent(0);
  // Ctrl with the arrows only looks along the categories; Enter loads the one reached (again,
  // when its rows are already shown).
  cats->Bind(wxEVT_LIST_ITEM_SELECTED, [&win, this](wxListEvent& e) {
    if (!ui::ctrl_held())
      ModerationScreens::of(win).change_mod_view(cats->GetItemText(e.GetIndex()));
  });
  cats->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&win, this](wxListEvent& e) {
    if (e.GetIndex() >= 0)
      ModerationScreens::of(win).change_mod_view(cats->GetItemText(e.GetIndex()));
  });
}

void ModeratorScreen::add_items(MainWindow& win) {
  add_label(row_, "Items.");
  items = add_list(row_, "Items.", [&win](long i) { ModerationScreens::of(win).handle_mod(i); });
  items->Bind(wxEVT_KEY_DOWN, [&win](wxKeyEvent& e) { ModerationScreens::of(win).movestuff(e); });
}

void ModeratorScreen::add_buttons(MainWindow& win) {
  add_button(row_, "New Conversation.", [&win] { ModerationScreens::of(win).new_conversation(); });
  add_button(row_, "Close.", [&win] { ModerationScreens::of(win).endmod(); });
}

#include "moderation/screens/moderator_screen.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/main_window.h"
#include "core/ui/gtk_state.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "moderation/logic/categories.h"
#include "moderation/moderation_screens.h"

namespace {

constexpr const char* kHelp =
    "There are no special keystrokes for this screen, only the standard arrow keys and tab key.";

}  // namespace

ModeratorScreen::ModeratorScreen(MainWindow& win) : Screen(&win, wxWANTS_CHARS) {
  help = kHelp;
  row_ = labelled_row("Categories.");
  add_categories(win);
  add_items(win);
  add_buttons(win);
}

void ModeratorScreen::add_categories(MainWindow& win) {
  cats = new ui::ReportList(this, wxID_ANY, "Categories.", "Categories.");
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
  row_->Add(cats, 1, kRowFlags, 5);
}

void ModeratorScreen::add_items(MainWindow& win) {
  row_->Add(new wxStaticText(this, wxID_ANY, "Items."), 0, kRowFlags, 5);
  items = new ui::ReportList(this, wxID_ANY, "Items.", "Items.");
  items->Bind(wxEVT_LIST_ITEM_ACTIVATED,
              [&win](wxListEvent& e) { ModerationScreens::of(win).handle_mod(e.GetIndex()); });
  items->Bind(wxEVT_KEY_DOWN, [&win](wxKeyEvent& e) { ModerationScreens::of(win).movestuff(e); });
  row_->Add(items, 1, kRowFlags, 5);
}

void ModeratorScreen::add_buttons(MainWindow& win) {
  auto* start = new wxButton(this, wxID_ANY, "New Conversation.");
  start->Bind(wxEVT_BUTTON,
              [&win](wxCommandEvent&) { ModerationScreens::of(win).new_conversation(); });
  row_->Add(start, 1, kRowFlags, 5);
  auto* close = new wxButton(this, wxID_ANY, "Close.");
  close->Bind(wxEVT_BUTTON, [&win](wxCommandEvent&) { ModerationScreens::of(win).endmod(); });
  row_->Add(close, 1, kRowFlags, 5);
}

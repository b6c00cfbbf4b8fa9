/*
 * Gives a template field a context menu of format tokens. Each request builds a fresh menu, and
 * choosing a row writes its token into the field and returns the focus there.
 */
#include "accounts/token_menu.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/utf8.h"

namespace {

void show_token_menu(wxTextCtrl* control, std::span<const text::FormatToken> tokens) {
  wxMenu menu;
  for (const auto& token : tokens) {
    // Fixed per token: a menu built at every request uses up no ids.
    const int id = ui::command_id("format tokens", token.token);
    menu.Append(id, ui::wx(token_row(token)));
    const wxString inserted = ui::wx(token.token);
    menu.Bind(
        wxEVT_MENU,
        [control, inserted](wxCommandEvent&) {
          control->WriteText(inserted);
          control->SetFocus();
        },
        id);
  }
  ui::popup_menu(control, menu);
}

}  // namespace

std::string token_row(const text::FormatToken& token) {
  return std::string(token.label) + " \u2014 " + std::string(token.token);
}

void add_token_context_menu(wxTextCtrl* control, std::span<const text::FormatToken> tokens) {
  ui::own_context_menu(control);
  // The handler copies the span, not the tokens behind it, so the token table must live as long as
  // the field does.
  control->Bind(wxEVT_CONTEXT_MENU,
                [control, tokens](wxContextMenuEvent&) { show_token_menu(control, tokens); });
}

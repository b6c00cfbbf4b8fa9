// The format-token menu: the context menu of a line-template field lists the %-tokens.
#pragma once

#include <span>
#include <string>

#include "text/format.h"

class wxTextCtrl;

// Replaces the field's context menu (right button, menu key, Shift+F10) with one row per token,
// "label — token" in table order; the chosen token is written at the caret, over a selection.
// The toolkit's edit menu never appears on the field.
void add_token_context_menu(wxTextCtrl* control, std::span<const text::FormatToken> tokens);

// A row of the menu: the label, a blank, an em dash, a blank and the token.
std::string token_row(const text::FormatToken& token);

/*
 * Collects a flair template's text and two switches and creates or updates a user flair with them.
 * The values travel as one FlairValue: into the base dialog's constructor, out through GetValue()
 * and on to the request. The derived dialogs differ only in the values they start with. Each
 * opener lets its dialog go before it calls Reddit, and returns what Reddit's call gave back.
 */
#include "moderation/screens/flair_dialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/g.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/mod_lists.h"

namespace {

// Makes a check box in its starting state and gives it its label as accessible name too, so that a
// screen reader announces it by the same words.
wxCheckBox* switch_box(wxWindow* parent, const wxString& label, bool on) {
  auto* box = new wxCheckBox(parent, wxID_ANY, label);
  box->SetValue(on);
  ui::set_accessible_name(box, label);
  return box;
}

}  // namespace

flair_dlg::flair_dlg(const FlairValue& value) : wxDialog(nullptr, wxID_ANY, wxEmptyString) {
  t1 = ui::entry_field(this, "Flair Text.", ui::wx(value.text));
  mod = switch_box(this, "Moderator only", value.mod_only);
  edi = switch_box(this, "text is editable?", value.text_editable);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  // The casts give the three controls one common type, which the braced list needs; they are laid
  // out in this order.
  for (wxWindow* control :
       {static_cast<wxWindow*>(t1), static_cast<wxWindow*>(mod), static_cast<wxWindow*>(edi)})
    sizer->Add(control, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(sizer);
  // This handler takes OK over from the toolkit, so every ending goes through end() with its own
  // code.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { end(wxID_OK); }, wxID_OK);
  ui::escape_runs(this, [this] { end(wxID_CANCEL); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { end(wxID_CANCEL); });
  t1->SetFocus();
  // This follows SetFocus() because taking the focus moves the caret; an existing text is then
  // read from its start.
  t1->SetInsertionPoint(0);
}

FlairValue flair_dlg::GetValue() const {
  // The order must match FlairValue's fields: the two switches are both bool, so the compiler
  // would not notice them being swapped.
  return {ui::utf8(t1->GetValue()), mod->GetValue(), edi->GetValue()};
}

void flair_dlg::end(int code) {
  SetReturnCode(code);
  if (IsModal()) EndModal(code);
}

// A default FlairValue has an empty text and both switches off.
new_flair_dlg::new_flair_dlg() : flair_dlg(FlairValue{}) {}

edit_flair_dlg::edit_flair_dlg(const std::string& title, bool modonly, bool texteditable)
    : flair_dlg(FlairValue{title, modonly, texteditable}) {}

std::optional<reddit::FlairTemplate> new_flair(const std::string& sr) {
  FlairValue value;
  {
    new_flair_dlg dialog;
    // Leaving the dialog gives none without a message, whereas a failed request below is
    // explained; the caller sees none in both cases.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    value = dialog.GetValue();
  }
  if (!g.reddit) return std::nullopt;
  try {
    // The kind is fixed to User, so link flairs are not made through this dialog.
    return reddit::create_flair_template(*g.reddit, sr, reddit::FlairKind::User, value.text,
                                         value.mod_only, value.text_editable);
  } catch (const std::exception& e) {
    send_error2(e, "an error occurred while creating your flair.");
    return std::nullopt;
  }
}

std::optional<reddit::FlairTemplate> edit_flair(const std::string& sr, const std::string& id,
                                                const std::string& title, bool modonly,
                                                bool texteditable) {
  FlairValue value;
  {
    edit_flair_dlg dialog(title, modonly, texteditable);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    value = dialog.GetValue();
  }
  if (!g.reddit) return std::nullopt;
  try {
    // All three values are sent, changed or not, since nothing here compares them with those the
    // dialog started on. The id says which template they go to.
    return reddit::update_flair_template(
        *g.reddit, sr, reddit::FlairKind::User, id,
        {.text = value.text, .mod_only = value.mod_only, .text_editable = value.text_editable});
  } catch (const std::exception& e) {
    send_error2(e, "an error occurred while updating your flair.");
    return std::nullopt;
  }
}

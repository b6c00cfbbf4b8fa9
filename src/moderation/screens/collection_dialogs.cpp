/*
 * Collects a collection's title and description and sends them to Reddit. A shared base dialog
 * builds the fields and decides how it ends; the two derived dialogs only name it or fill it. Each
 * opener runs its dialog in an inner block, copies the pair out, and makes its requests after the
 * dialog is gone, telling a failure itself.
 */
#include "moderation/screens/collection_dialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/g.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "reddit/api.h"
#include "reddit/mod_lists.h"

// Builds both fields empty; a derived constructor runs afterwards and can therefore rely on t1 and
// t2 being there.
collection_dlg::collection_dlg() : wxDialog(nullptr, wxID_ANY, wxEmptyString) {
  t1 = ui::entry_field(this, "Collection title.");
  t2 = ui::entry_field(this, "Collection description.");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(t1, 1, wxEXPAND | wxALL, 5);
  sizer->Add(t2, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(sizer);
  // OK is handled here instead of by the toolkit, so all three ways out, OK, Escape and the close
  // box, pass through end() and differ only in their code.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { end(wxID_OK); }, wxID_OK);
  ui::escape_runs(this, [this] { end(wxID_CANCEL); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { end(wxID_CANCEL); });
  t1->SetFocus();
}

std::pair<std::string, std::string> collection_dlg::GetValue() const {
  return {ui::utf8(t1->GetValue()), ui::utf8(t2->GetValue())};
}

void collection_dlg::end(int code) {
  SetReturnCode(code);
  // The code is kept even when no modal loop is running, in which case there is nothing to end.
  if (IsModal()) EndModal(code);
}

new_collection_dlg::new_collection_dlg() {
  ui::set_accessible_name(this, "Enter your new collection information in the boxes provided.");
}

edit_collection_dlg::edit_collection_dlg(const std::string& title, const std::string& description) {
  // ChangeValue() sets the text without raising a text event, which SetValue() would do.
  t1->ChangeValue(ui::wx(title));
  t1->SetInsertionPoint(0);
  t2->ChangeValue(ui::wx(description));
  t2->SetInsertionPointEnd();
}

std::optional<reddit::Collection> new_collection(const moderation::Subreddit& sr) {
  std::pair<std::string, std::string> value;
  {
    new_collection_dlg dialog;
    // Anything but OK stops here, before any request.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    value = dialog.GetValue();
  }
  if (!g.reddit) return std::nullopt;
  // The lookup of the full name is inside the try as well, so its failure is explained in the same
  // way as a failed creation.
  try {
    // A subreddit whose record came without its full name is asked for it.
    const std::string fullname =
        !sr.fullname.empty() ? sr.fullname : reddit::subreddit_about(*g.reddit, sr.name).fullname();
    // The pair holds the title first and the description second, in the order of the fields.
    return reddit::create_collection(*g.reddit, fullname, value.first, value.second);
  } catch (const std::exception& e) {
    send_error2(e, "an error occurred while creating your collection.");
    return std::nullopt;
  }
}

bool edit_collection(const reddit::Collection& collection, const std::string& title,
                     const std::string& description) {
  std::pair<std::string, std::string> value;
  {
    edit_collection_dlg dialog(title, description);
    if (dialog.ShowModal() != wxID_OK) return false;
    value = dialog.GetValue();
  }
  if (!g.reddit) return false;
  try {
    // These are two separate requests. If the first throws, the title is not sent; if the second
    // throws, the description has already been changed although the answer is false. Both are sent
    // even when a field was left as it was.
    reddit::update_collection_description(*g.reddit, collection.collection_id(), value.second);
    reddit::update_collection_title(*g.reddit, collection.collection_id(), value.first);
    return true;
  } catch (const std::exception& e) {
    send_error2(e, "an error occurred while updating your collection.");
    return false;
  }
}

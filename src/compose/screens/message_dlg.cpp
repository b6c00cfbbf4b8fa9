/*
 * Writes a private message and looks up its recipient. The editor's search() runs find_redditor as
 * a nested modal dialog and copies the name back, while send() checks the fields and makes the
 * request. Both dialogs close through close_modal(), and their answers are read from members after
 * that. Being signed out is raised inside the same try as a failed request, so both take the same
 * path.
 */
#include "compose/screens/message_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "platform/shell.h"
#include "reddit/listing.h"
#include "reddit/sent_check.h"

namespace {

const long kInfoBox = wxOK | wxICON_INFORMATION;

// The return code is set in either case, so a dialog shown without a modal loop still records that
// it ended.
void close_modal(wxDialog* dialog) {
  dialog->SetReturnCode(1);
  if (dialog->IsModal()) dialog->EndModal(1);
}

}  // namespace

message_dlg::message_dlg(std::string from_sr, const wxString& author)
    : wxDialog(nullptr, wxID_ANY, "New Message."), func(std::move(from_sr)) {
  SetName("New Message.");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY, "recipient:"), 0, wxALL, 5);
  recip = new wxTextCtrl(this, wxID_ANY, author);
  auto* find = new wxButton(this, wxID_ANY, "Search for Redditor.");
  find->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { search(); });
  subject = new wxTextCtrl(this, wxID_ANY);
  body = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 300),
                        wxTE_MULTILINE);
  ui::set_accessible_name(subject, "Subject.");
  ui::set_accessible_name(body, "body.");
  ui::set_accessible_name(recip, "Recipient.");
  // The braced list is evaluated left to right, so "Send." is created before "Cancel."; creation
  // order is also the tab order.
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           recip, find, subject, body, ui::button(this, "Send.", [this] { send(); }),
           ui::button(this, "Cancel.", [this] { end(); })})
    sizer->Add(control, 1, wxEXPAND | wxALL, 5);
  SetSizerAndFit(sizer);
  recip->SetFocus();
  attach(this, body, true);
  ui::escape_runs(this, [this] { end(); });
}

void message_dlg::send() {
  // With both fields empty only the subject is reported. Blanks count as text here: a subject of
  // one space passes.
  if (subject->GetValue().empty()) {
    subject->SetFocus();
    show_dialog("Subject is required.", "Uh oh!", kInfoBox);
    return;
  }
  if (recip->GetValue().empty()) {
    show_dialog("Recipient is required.", "Uh oh!", kInfoBox);
    return;
  }
  try {
    if (!g.reddit) throw std::logic_error("Nobody is signed in.");
    reddit::compose_message_or_find(*g.reddit, ui::utf8(recip->GetValue()),
                                    ui::utf8(subject->GetValue()), ui::utf8(body->GetValue()),
                                    func);
    show_dialog("Message sent.", "Great!", kInfoBox);
  } catch (const std::exception& e) {
    // What the user wrote is kept where they can paste it into the next attempt.
    platform::shell()->set_clipboard(ui::utf8(body->GetValue()));
    send_error2(e,
                "The message did not send. I've copied the body to your clipboard ready for the "
                "next attempt.");
  }
  // Reached after a failure too, which is why the body was copied first; the subject and the
  // recipient are not kept.
  end();
}

void message_dlg::end() { close_modal(this); }

void message_dlg::search() {
  wxString value;
  {
    find_redditor dlg;
    dlg.ShowModal();
    // The value is taken while the search dialog still exists; the block then destroys it before
    // the recipient is changed.
    value = dlg.GetValue();
  }
  // WriteText() inserts at the caret, so without this the new name would be joined to the old one.
  recip->Clear();
  recip->WriteText(value);
  Refresh();
}

find_redditor::find_redditor() : wxDialog(nullptr, wxID_ANY, wxEmptyString) {
  // Without wxTE_PROCESS_ENTER the field sends no wxEVT_TEXT_ENTER and Return would not start the
  // search.
  recip = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxTE_PROCESS_ENTER);
  recip->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { search(); });
  ui::set_accessible_name(recip, "Search.");
  bmenu = new ui::ReportList(this, wxID_ANY, "Search results.", "Search results.");
  bmenu->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { endit2(e.GetIndex()); });
  ui::stack(this, {recip, bmenu, ui::button(this, "Cancel.", [this] { endit(); })});
  recip->SetFocus();
  ui::escape_runs(this, [this] { endit(); });
}

void find_redditor::search() {
  const std::string query = ui::utf8(recip->GetValue());
  if (query.empty()) return;
  std::vector<reddit::Thing> found;
  try {
    if (!g.reddit) throw std::logic_error("Nobody is signed in.");
    // next() is called once, so further pages of results are not read.
    reddit::ListingSource source(*g.reddit, "users/search", {{"q", query}}, 100);
    found = source.next().items;
  } catch (const std::exception&) {
    // A search that fails lists nothing, and says nothing.
  }
  // The old rows are removed whether or not the request worked, so results of an earlier query
  // never stand under a new one.
  bmenu->DeleteAllItems();
  long y = 0;
  // y counts the rows made, not the results read: if the second of three has no name, the third
  // goes to row 1 and no gap is left.
  for (const reddit::Thing& redditor : found)
    if (const std::string name = redditor.str("name"); !name.empty())
      bmenu->InsertItem(y++, ui::wx(name));
  if (y > 0) bmenu->SetCurrent(0);
  bmenu->SetFocus();
  Refresh();
}

void find_redditor::endit2(long row) {
  // A negative row names nobody, so the dialog stays open.
  if (row < 0) return;
  value = bmenu->GetItemText(row);
  finish();
}

void find_redditor::endit() {
  value.clear();
  finish();
}

void find_redditor::finish() { close_modal(this); }

void new_message(std::string func, const wxString& author) {
  message_dlg dlg(std::move(func), author);
  dlg.ShowModal();
}

/*
 * A modal dialog collects the note and leaves it in `t`; modnote then takes it from there and
 * sends it once the dialog is gone. "Go." and "Cancel." both end with the code 1, so the filled or
 * empty `t` tells them apart, while the close box is known by its own code. The session in
 * `g.reddit` is tested only before sending, so the dialog opens without one. get_notes is the
 * reading side and needs no dialog.
 */
#include "moderation/screens/note_dialog.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <stdexcept>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/logic/mod_choices.h"
#include "reddit/mod_actions.h"

namespace {

wxCheckBox* named_box(wxWindow* parent, const wxString& label) {
  auto* box = new wxCheckBox(parent, wxID_ANY, label);
  ui::set_accessible_name(box, label);
  return box;
}

}  // namespace

// `mod1` stays null unless the item is a comment (kind "t1"), which is why the other methods test
// it before asking for its value. cmod1 does without the test because only that box is bound to it
// here.
moddialog::moddialog(NoteContext context)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString), info(std::move(context)) {
  t1 = ui::entry_field(this, "Note to add, maximum 250 characters.");
  t1->SetMaxLength(250);
  if (info.item.kind() == "t1") {
    mod1 = named_box(this, "Attach the comment.");
    mod1->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { cmod1(); });
  }
  mod2 = named_box(this, "Attach the submission.");
  mod2->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { cmod2(); });
  idlist = new ui::ReportList(this, wxID_ANY, "Choose a category for your note.",
                              "Choose a category for your note.");
  for (const auto& label : moderation::kNoteLabels) idlist->Append(ui::wx(std::string(label.word)));
  idlist->SetCurrent(0);
  ui::stack(this, {t1, mod1, mod2, idlist, ui::button(this, "Go.", [this] { end1(); }),
                   ui::button(this, "Cancel.", [this] { end2(); })});
  t1->SetFocus();
  // Taking the focus selects the field's text and puts the caret after it.
  t1->SetInsertionPoint(0);
  ui::escape_runs(this, [this] { end2(); });
}

// SetValue raises no checkbox event, so cmod1 and cmod2 don't set each other off. Unticking a box
// ticks the other; both are clear only until the first click.
void moddialog::cmod1() {
  mod2->SetValue(!mod1->GetValue());
  Refresh();
}

void moddialog::cmod2() {
  if (!mod1) return;
  mod1->SetValue(!mod2->GetValue());
  Refresh();
}

void moddialog::end1() {
  if (t1->IsEmpty()) {
    show_dialog("Note can not be left empty.", "Oops.", wxOK | wxICON_INFORMATION);
    return;
  }
  // Only the comment box decides: the submission box merely flips it.
  const reddit::Thing& about = mod1 && mod1->GetValue() ? info.item : info.post;
  // The list was filled from kNoteLabels in order, so a row is also an index there. With no
  // focused row (-1) the first label is taken.
  const long row = idlist->GetFocusedItem();
  const size_t index = row >= 0 && row < static_cast<long>(moderation::kNoteLabels.size())
                           ? static_cast<size_t>(row)
                           : 0;
  std::optional<std::string> label;
  if (moderation::kNoteLabels[index].api) label = std::string(*moderation::kNoteLabels[index].api);
  t = NoteRequest{ui::utf8(t1->GetValue()), about, label};
  endit();
}

// Emptying `t` is what marks the cancel, since the code that follows is the same as for "Go.".
void moddialog::end2() {
  t.reset();
  endit();
}

// EndModal is only valid while ShowModal runs, hence the test; the code is stored either way.
void moddialog::endit() {
  SetReturnCode(1);
  if (IsModal()) EndModal(1);
}

bool modnote(const NoteContext& info) {
  std::optional<NoteRequest> request;
  {
    moddialog dialog(info);
    if (dialog.ShowModal() == wxID_CANCEL) return false;
    // The request is copied out because the dialog dies at the end of this block.
    request = dialog.GetValue();
  }
  if (!request || !g.reddit) return false;
  try {
    const std::optional<std::string> author = moderation::author_of(request->item);
    // Thrown inside the try so that a missing author is reported the same way as a refused
    // request.
    if (!author) throw std::runtime_error("The author's account has been deleted.");
    reddit::add_mod_note(*g.reddit, request->item.str("subreddit"), *author, request->note,
                         request->label);
    show_dialog("Note added.", "Great!", wxOK | wxICON_INFORMATION);
    return true;
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while adding your note.");
    return false;
  }
}

std::vector<std::string> get_notes(const reddit::Thing& a, const std::string& sub) {
  // A user ("t2") carries the name itself; anything else is asked for its author.
  std::optional<std::string> user =
      a.kind() == "t2" ? std::optional<std::string>(a.str("name")) : moderation::author_of(a);
  if (!user || user->empty() || !g.reddit) return {};
  return moderation::note_lines(reddit::recent_mod_notes(*g.reddit, sub, *user));
}

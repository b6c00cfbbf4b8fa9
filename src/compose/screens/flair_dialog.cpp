/*
 * Lets the user pick a flair template and turns the focused row back into its id. Row i of bmenu
 * is flairs[i], which is how GetValue() finds the id; choose_flair() runs the picker modally and
 * drops the answer on a cancel. show_link_flairs() serves dialogs that have a flair list of their
 * own and need the same match of rows and templates.
 */
#include "compose/screens/flair_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "compose/logic/pickers.h"
#include "reddit/api.h"

namespace {

// A missing key or a value that is not a string, such as null, gives an empty string instead of an
// exception.
std::string text_of(const nlohmann::json& flair, const char* key) {
  auto it = flair.find(key);
  return it != flair.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

cflair::cflair(std::vector<nlohmann::json> s) : wxDialog(nullptr, wxID_ANY, wxEmptyString) {
  flairs = std::move(s);
  bmenu = new ui::ReportList(this, wxID_ANY, "Please pick a flair.", "Please pick a flair.");
  // A flair without text still gets a row, which keeps row numbers and flairs in step.
  for (const auto& flair : flairs) bmenu->Append(ui::wx(text_of(flair, "flair_text")));
  if (!flairs.empty()) bmenu->SetCurrent(0);
  // choose_flair() tests for wxID_CANCEL alone, so 1 counts as a choice just as wxID_OK does.
  bmenu->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { endit(1); });

  // Leaving without a choice must not apply a flair: Escape and the close box cancel, where the
  // toolkit would otherwise press the only button, OK.
  SetEscapeId(wxID_NONE);
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) {
      endit(wxID_CANCEL);
      return;
    }
    // Without Skip() the list and the button would not receive their keys.
    e.Skip();
  });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { endit(wxID_OK); }, wxID_OK);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(bmenu, 1, wxEXPAND | wxALL, 5);
  sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(sizer);
  bmenu->SetFocus();
}

std::optional<std::string> cflair::GetValue() const {
  const long row = bmenu->GetFocusedItem();
  if (row < 0 || row >= static_cast<long>(flairs.size())) return std::nullopt;
  return text_of(flairs[static_cast<size_t>(row)], "flair_template_id");
}

void cflair::endit(int code) {
  SetReturnCode(code);
  if (IsModal()) EndModal(code);
}

std::optional<std::string> choose_flair(std::vector<nlohmann::json> s) {
  if (s.empty()) return std::nullopt;
  cflair dialog(std::move(s));
  if (dialog.ShowModal() == wxID_CANCEL) return std::nullopt;
  return dialog.GetValue();
}

std::vector<nlohmann::json> show_link_flairs(ui::ReportList* list, reddit::Client& client,
                                             const std::string& subreddit) {
  std::vector<nlohmann::json> fetched =
      compose::flair_list(reddit::flair_selector(client, subreddit, {}, /*is_newlink=*/true));
  // Rows are added to what the list holds, so the caller empties it first.
  for (const auto& element : fetched) list->Append(ui::wx(compose::flair_row_text(element)));
  if (!fetched.empty()) list->SetCurrent(0);
  return fetched;
}

/*
 * Lets the moderator pick one entry from a list, starting on the current value, and uses this to
 * set a post's suggested sort. The dialog knows only strings; pick() turns its ending into a
 * choice that keeps leaving apart from picking "None". The number version converts its entries to
 * text and back around the same picker, and sort_mode() sends the result to Reddit.
 */
#include "moderation/screens/list_dialog.h"

#include <wx/sizer.h>

#include "core/g.h"
#include "core/output.h"
#include "core/ui/dialog_pattern.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/logic/mod_choices.h"
#include "reddit/mod_actions.h"

// The parameters are moved into the members, so the body reads ids and orig and never the emptied
// parameters.
listdialog::listdialog(std::vector<std::string> choices, std::optional<std::string> value)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString), ids(std::move(choices)), orig(std::move(value)) {
  idlist = new ui::ReportList(this, wxID_ANY, "Options.", "Options.");
  for (const std::string& choice : ids) idlist->Append(ui::wx(choice));
  const long marked = moderation::marked_row(ids, orig);
  // A negative row means that the value matches no entry; no row is then made current here.
  if (marked >= 0) idlist->SetCurrent(marked);
  // There is no OK button: activating a row is what takes it.
  idlist->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { endit(1); });
  ui::stack(this, {idlist});
  // Leaving without a choice is a choice of its own: nothing is picked.
  ui::escape_runs(this, [this] { endit(wxID_CANCEL); });
  idlist->SetFocus();
}

std::optional<std::string> listdialog::GetValue() const {
  const long row = idlist->GetFocusedItem();
  // The rows were added from ids in order, so a valid row number is also an index into it; -1, for
  // no focus, gives none.
  if (row < 0 || row >= static_cast<long>(ids.size())) return std::nullopt;
  return ids[static_cast<size_t>(row)];
}

void listdialog::endit(int code) {
  SetReturnCode(code);
  if (IsModal()) EndModal(code);
}

namespace {

// The picker's answer as text: cancelled also when no row had the focus to be read.
ListChoice<std::string> pick(const std::vector<std::string>& rows,
                             const std::optional<std::string>& value) {
  listdialog dialog(rows, value);
  if (dialog.ShowModal() == wxID_CANCEL) return {};
  std::optional<std::string> text = dialog.GetValue();
  // An empty ListChoice stands for a cancelled one.
  if (!text) return {};
  // The row "None" is a real choice of no value: not cancelled, yet without a value. Callers must
  // therefore test both fields before using the value.
  if (*text == "None") return {false, std::nullopt};
  return {false, std::move(text)};
}

}  // namespace

ListChoice<std::string> choose_from_list(const std::vector<std::string>& ids,
                                         const std::optional<std::string>& value) {
  return pick(ids, value);
}

ListChoice<long long> choose_from_list(const std::vector<long long>& ids,
                                       std::optional<long long> value) {
  std::vector<std::string> rows;
  for (long long id : ids) rows.push_back(std::to_string(id));
  // A current value of 42 becomes "42" so that it can match its row; no value stays none, and no
  // row matches it.
  ListChoice<std::string> text =
      pick(rows, value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt);
  if (text.cancelled || !text.value) return {text.cancelled, std::nullopt};
  // The text is one of the rows made by to_string() above, so stoll() can read it back: "42" gives
  // 42.
  return {false, std::stoll(*text.value)};
}

bool sort_mode(const reddit::Thing& post) {
  // The post is shared and stays as it was fetched: "blank" stands for its null only here.
  std::optional<std::string> current = post.opt_str("suggested_sort");
  if (!current) current = "blank";
  const std::vector<std::string> sorts(moderation::kSortModes.begin(),
                                       moderation::kSortModes.end());
  ListChoice<std::string> chosen = choose_from_list(sorts, current);
  // False without a message covers leaving the list, a choice without a value and a missing
  // client; only a failed request is explained.
  if (chosen.cancelled || !chosen.value || !g.reddit) return false;
  try {
    // The chosen word is sent as it stands, "blank" included, and also when it equals the current
    // sort.
    reddit::set_suggested_sort(*g.reddit, post.fullname(), *chosen.value);
    show_dialog("Suggested sort order now set.", "Great.", wxOK | wxICON_INFORMATION);
    return true;
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while setting the sort order.");
    return false;
  }
}

// The list picker: a modal list of fixed choices that answers the one the user activates, and
// the suggested comment sort of a post that it picks.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>
#include <vector>

namespace reddit {
class Thing;
}
namespace ui {
class ReportList;
}

// The picker: "Options." with one row per choice; the row of the current value (or "None" for
// no value) starts focused and selected. Enter or a double click on a row ends it with the code
// 1; Escape and the close box with wxID_CANCEL.
class listdialog : public wxDialog {
 public:
  listdialog(std::vector<std::string> ids, std::optional<std::string> value);
  // The text of the focused row; none when no row has the focus.
  std::optional<std::string> GetValue() const;
  void endit(int code);

  std::vector<std::string> ids;
  std::optional<std::string> orig;
  ui::ReportList* idlist{};
};

// What the picker answers: cancelled, or the chosen entry, which is none for the row "None".
template <class T>
struct ListChoice {
  bool cancelled = true;
  std::optional<T> value;
};

// Shows the picker over `ids` with the current value `value`.
ListChoice<std::string> choose_from_list(const std::vector<std::string>& ids,
                                         const std::optional<std::string>& value);
// The same over numbers, answered as a number.
ListChoice<long long> choose_from_list(const std::vector<long long>& ids,
                                       std::optional<long long> value);

// "Suggest sort mode.": picks the suggested comment sort of `post` ("blank" marked when it has
// none, without writing into the post) and sends it; the picker declined sends nothing. Reports
// the outcome itself; true when the sort was set.
bool sort_mode(const reddit::Thing& post);

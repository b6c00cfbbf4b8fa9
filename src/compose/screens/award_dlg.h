// The award picker: one award of the award table, given anonymously or not, with an optional
// message.
#pragma once

#include <wx/dialog.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class wxCheckBox;
class wxTextCtrl;
namespace ui {
class ReportList;
}

// What the award commands send: the award's id, whether it is given anonymously, the message.
struct AwardChoice {
  std::string id;
  bool anonymous = false;
  std::string message;
  bool operator==(const AwardChoice&) const = default;
};

class award : public wxDialog {
 public:
  // One row per entry of `table` ([name, id, description, price] each), in its order.
  explicit award(nlohmann::json table);

  // The award on the focused row with the box and the message as they stand; none when no row
  // is focused.
  std::optional<AwardChoice> GetValue() const;

  nlohmann::json table;
  ui::ReportList* bmenu{};
  wxCheckBox* anon{};
  wxTextCtrl* t1{};
};

// Offers the awards of g.table: the choice after OK; none after Escape or the close box, and
// at once, without a picker, when the table is empty.
std::optional<AwardChoice> award_dlg();

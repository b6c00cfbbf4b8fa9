// The subreddit search dialog: what to search for, how, narrowed and sorted; it prepares the
// search listing that the post list then loads.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/logic/sources.h"

class wxTextCtrl;
namespace ui {
class ReportList;
}

class searchdialog : public wxDialog {
 public:
  // `s` is the listing source to search; `flairs` the flair texts offered after the kinds.
  searchdialog(std::shared_ptr<listings::Source> s, std::vector<std::string> flairs);

  // The search: from Enter in the text field, activation in "Options.", "Sort." and "Time
  // filter.", and "Search.". A refused or failed search leaves the dialog open.
  void good();
  // Activation in "Additional Filters.": the row's next value.
  void togglefilter(long row);
  // "Cancel." and Escape.
  void bad();
  // The prepared search, or none after a cancel (or before the dialog ended).
  const std::optional<listings::Request>& GetValue() const { return t; }
  // Whether the dialog has ended, by a search or a cancel.
  bool ended() const { return ended_; }

  std::shared_ptr<listings::Source> subreddit;
  std::vector<std::string> flairs;
  wxTextCtrl* t1{};
  ui::ReportList* idlist{};
  ui::ReportList* filterlist{};
  ui::ReportList* sortlist{};
  ui::ReportList* timelist{};

 private:
  void endit();
  std::optional<listings::Request> t;
  bool ended_ = false;
};

// Shows the dialog for `ids` with flair texts `value`; the prepared search, or none when the
// user cancelled. GUI thread only.
std::optional<listings::Request> do_search(std::shared_ptr<listings::Source> ids,
                                           std::vector<std::string> value);

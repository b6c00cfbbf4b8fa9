/*
 * Asks for a subreddit search and turns the answers into a listing request. do_search runs the
 * dialog modally; Enter, an activated row or "Search." leads to good(), which reads the controls,
 * has listings::search_query build the query and stores the request in t. Cancelling goes through
 * bad(), which empties t. Both finish in endit(), and do_search then copies t out to its caller.
 */
#include "listings/screens/search_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <iostream>
#include <stdexcept>

#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "listings/logic/search_query.h"

namespace {

const int kFlags = wxEXPAND | wxALL;

ui::ReportList* add_list(wxDialog* dialog, wxSizer* sizer, const char* name) {
  auto* list = new ui::ReportList(dialog, wxID_ANY, name, name);
  sizer->Add(list, 1, kFlags, 5);
  return list;
}

// The text of the list's focused row, or an empty string when no row has the focus.
std::string focused_text(ui::ReportList* list) {
  const long row = list->GetFocusedItem();
  return row < 0 ? std::string() : ui::utf8(list->GetItemText(row));
}

}  // namespace

searchdialog::searchdialog(std::shared_ptr<listings::Source> s, std::vector<std::string> f)
    : wxDialog(nullptr, wxID_ANY, wxEmptyString), subreddit(std::move(s)), flairs(std::move(f)) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  t1 = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 300),
                      wxHSCROLL | wxTE_PROCESS_ENTER);
  ui::set_accessible_name(t1, "What would you like to search for?");
  sizer->Add(t1, 1, kFlags, 5);
  t1->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { good(); });

  idlist = add_list(this, sizer, "Options.");
  for (auto kind : listings::kSearchKinds) idlist->Append(ui::wx(kind));
  for (const auto& flair : flairs) idlist->Append(ui::wx(flair));
  filterlist = add_list(this, sizer, "Additional Filters.");
  for (auto filter : listings::kSearchFilters) filterlist->Append(ui::wx(filter));
  sortlist = add_list(this, sizer, "Sort.");
  for (auto sort : listings::kSearchSorts) sortlist->Append(ui::wx(sort));
  timelist = add_list(this, sizer, "Time filter.");
  for (auto time : listings::kSearchTimes) timelist->Append(ui::wx(time));
  // Starting on the first row gives good() a choice to read from lists the user never touched.
  for (auto* list : {idlist, filterlist, sortlist, timelist}) list->SetCurrent(0);
  for (auto* list : {idlist, sortlist, timelist})
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { good(); });
  // Enter here changes a filter instead of searching, unlike in the other three lists.
  filterlist->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                   [this](wxListEvent& e) { togglefilter(e.GetIndex()); });

  auto* search = new wxButton(this, wxID_ANY, "Search.");
  search->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { good(); });
  sizer->Add(search, 1, kFlags, 5);
  auto* cancel = new wxButton(this, wxID_ANY, "Cancel.");
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { bad(); });
  sizer->Add(cancel, 1, kFlags, 5);

  ui::KeyTable keys("search dialog");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "cancel", [this](wxCommandEvent&) { bad(); });
  SetAcceleratorTable(keys.install(this));
  SetSizerAndFit(sizer);
  t1->SetFocus();
}

// Replaces the row's text with the next value. The text itself is the filter's state: good() reads
// it back from rows 0 and 1, the only rows accepted here.
void searchdialog::togglefilter(long row) {
  if (row < 0 || row > 1) return;
  filterlist->SetItemText(row, ui::wx(listings::next_filter(
                                   static_cast<int>(row), ui::utf8(filterlist->GetItemText(row)))));
  Refresh();
}

void searchdialog::good() {
  const std::string time = focused_text(timelist);
  listings::SearchChoice choice{
      focused_text(idlist),
      ui::utf8(t1->GetValue()),
      {ui::utf8(filterlist->GetItemText(0)), ui::utf8(filterlist->GetItemText(1))}};
  const std::string sort = focused_text(sortlist);
  try {
    const listings::SearchQuery made = listings::search_query(choice);
    // Returns before t is touched and before endit(), so the user can correct the input and try
    // again.
    if (made.refused) {
      show_dialog("Search is a required field.", "Oops", wxOK | wxICON_INFORMATION);
      return;
    }
    // Only a warning: the search goes on after the message is closed.
    if (made.text_ignored) {
      show_dialog("As you are searching a flair, your search text is being ignored.", "Warning",
                  wxOK | wxICON_INFORMATION);
    }
    if (choice.kind == listings::kSearchKinds[0]) std::cout << made.query << std::endl;
    // A missing source and one that is no subreddit both end in the throw below, which the catch
    // shows as a failed search.
    listings::SubredditSource* searched = subreddit ? subreddit->as_subreddit() : nullptr;
    if (!searched) throw std::logic_error("Only a subreddit can be searched.");
    t = listings::search_listing(searched->client(), searched->name(), made.query,
                                 listings::kDefaultPageSize, sort, time);
    // Comes after t is set, because do_search reads t as soon as the modal loop ends.
    endit();
  } catch (const std::exception& e) {
    send_error2(e, "An error cropped up while doing a search.");
  }
}

void searchdialog::bad() {
  t.reset();
  endit();
}

// Marks the end for search and cancel alike. Both give the modal code 1, so only t tells them
// apart.
void searchdialog::endit() {
  ended_ = true;
  // Tests drive the dialog without its modal loop.
  if (IsModal()) EndModal(1);
}

std::optional<listings::Request> do_search(std::shared_ptr<listings::Source> ids,
                                           std::vector<std::string> value) {
  searchdialog dialog(std::move(ids), std::move(value));
  dialog.ShowModal();
  // A dialog closed in some way that skips endit() counts as a cancel.
  return dialog.ended() ? dialog.GetValue() : std::nullopt;
}

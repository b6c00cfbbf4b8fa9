// The per-subreddit options screen: a subreddit's own post and comment formats, comment sort,
// sticky rule, default sort and page size.
#pragma once

#include "accounts/logic/subreddit_options_form.h"
#include "core/screen.h"

class MainWindow;
class wxButton;
class wxCheckBox;
class wxSizer;
class wxTextCtrl;
namespace ui {
class ReportList;
}

// Built by SubredditOptionScreens::redditformat with the values in force for the subreddit.
// Leaving saves (the button or Escape) or resets; there is no way back without either.
class SubredditOptionsScreen : public Screen {
 public:
  SubredditOptionsScreen(MainWindow& win, const SubredditOptions& opened);

  // What the controls hold now, as the save reads them.
  accounts::SubredditOptionsForm form() const;

  wxTextCtrl* pf{};               // "Post Name Format."
  wxTextCtrl* cf{};               // "Comment Name Format."
  ui::ReportList* commentsort{};  // "Comment sort order."
  wxCheckBox* ast{};              // sticky posts on top
  ui::ReportList* sorter{};       // "Default sort mode for submissions."
  ui::ReportList* limits{};       // "Number of posts that should be fetched."
  wxButton* save{};               // "Save and close."
  wxButton* reset{};              // "Reset settings to default."

 private:
  void add_formats(wxSizer* row, const SubredditOptions& opened);
  void add_listings(wxSizer* row, const SubredditOptions& opened);
  void add_buttons(MainWindow& win, wxSizer* row);
  void add_keys(MainWindow& win);
};

// The program settings screen: every program-wide setting of the signed-in account.
#pragma once

#include <string>
#include <vector>

#include "accounts/logic/settings_form.h"
#include "core/screen.h"

class MainWindow;
class wxButton;
class wxCheckBox;
class wxSizer;
class wxSlider;
class wxTextCtrl;
namespace ui {
class ReportList;
}

// Built by SettingsScreens::program_settings. Most controls are read when the user leaves,
// which always saves (the button or Escape); the slider, the home-list layout and the stream's
// subreddits act at once. The controls come in the tab order, on one row.
class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(MainWindow& win);
  // Adds the controls and keys; `packs` are the pack list's rows. May throw part-way: the
  // caller destroys the half-built screen.
  void build(MainWindow& win, const std::vector<std::string>& packs);

  // What the controls hold now, as the save reads them.
  accounts::SettingsForm form() const;

  ui::ReportList* pack{};              // "Soundpack."
  wxCheckBox* hasmore2{};              // a cue for a comment's replies
  wxCheckBox* hasmore1{};              // a cue for a post's comments
  wxCheckBox* scrollmode{};            // "Scrolling Mode"
  wxCheckBox* craw{};                  // comments in the tree read as opened
  wxCheckBox* virtual_comment_tree{};  // "Use virtual comments tree"
  wxCheckBox* ctrldown{};              // Control with the number keys
  wxSlider* sld{};                     // "In app volume."
  wxCheckBox* markdown{};              // "Accessible document view."
  wxCheckBox* nr{};                    // member counts
  ui::ReportList* rorder{};            // "Stream order."
  ui::ReportList* rstream{};           // "Subreddits on stream."
  ui::ReportList* sstream{};           // "Stream speech options."
  ui::ReportList* hl{};                // "Home list layout."
  ui::ReportList* dicts{};             // "Spellcheck dictionary."
  wxCheckBox* spc{};                   // spell checking as you type
  wxTextCtrl* pf{};                    // "Post Name Format."
  wxTextCtrl* cf{};                    // "Comment Name Format."
  ui::ReportList* commentsort{};       // "Comment sort order."
  wxCheckBox* ast{};                   // sticky posts on top
  wxCheckBox* autologin{};             // "Automatic login."
  wxCheckBox* greet{};                 // the greeting
  wxCheckBox* datapro{};               // error reports
  ui::ReportList* sorter{};            // "Default sort mode for submissions."
  ui::ReportList* limits{};            // "Number of posts that should be fetched."
  wxCheckBox* shw{};                   // desktop notifications
  wxCheckBox* msp{};                   // message boxes spoken
  wxButton* save{};                    // "Save and close."

  // Fills the layout list from g.homelist and puts its focus on `current`.
  void show_layout(long current);

 private:
  void add_sounds(MainWindow& win, wxSizer* row, const std::vector<std::string>& packs);
  void add_reading(MainWindow& win, wxSizer* row);
  void add_stream(MainWindow& win, wxSizer* row);
  void add_layout(MainWindow& win, wxSizer* row);
  void add_formats(wxSizer* row);
  void add_log_in(wxSizer* row);
  void add_listings(MainWindow& win, wxSizer* row);
  void add_keys(MainWindow& win);
};

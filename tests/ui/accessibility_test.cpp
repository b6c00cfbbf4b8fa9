// What the screen reader gets: the accessibility tree of real controls over AT-SPI.
#include <glib.h>
#include <gmock/gmock.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sstream>

#include "core/ui/accessible.h"
#include "core/ui/report_list.h"
#include "core/ui/text_view.h"
#include "core/ui/tree_base.h"
#include "harness/harness.h"

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

namespace {

TEST(Accessibility, ListTreeAndTextReachTheScreenReader) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Accessibility");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* list = new ui::ReportList(frame, wxID_ANY, "Accounts", "Accounts.");
  list->Append("alice");
  list->Append("bob");
  auto* tree = new ui::TreeBase(frame, wxID_ANY, "Comments.");
  auto top = tree->AppendItem(tree->AddRoot(""), "top comment");
  tree->AppendItem(top, "a reply");
  tree->Expand(top);
  auto* text = new ui::TextView(frame, wxID_ANY, "Post text.");
  text->SetDocument(std::string_view("Hello readers"));
  for (wxWindow* w : {static_cast<wxWindow*>(list), static_cast<wxWindow*>(tree),
                      static_cast<wxWindow*>(text)})
    sizer->Add(w, 1, wxEXPAND);
  frame->SetSizerAndFit(sizer);
  frame->SetSize(600, 500);
  frame->Show();
  harness::pump(300);

  std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Accounts.\""));
  EXPECT_THAT(dump, ContainsRegex("table cell \"alice\""));
  EXPECT_THAT(dump, ContainsRegex("table cell \"bob\""));
  EXPECT_THAT(dump, HasSubstr("\"Comments.\""));
  EXPECT_THAT(dump, ContainsRegex("\"top comment\""));
  EXPECT_THAT(dump, ContainsRegex("\"a reply\""));
  // Read-only: a text that is not "editable".
  EXPECT_THAT(dump, ContainsRegex("text \"Post text.\" \\[[^]]*\\] text='Hello readers'"));
  EXPECT_THAT(dump, Not(ContainsRegex("text \"Post text.\" \\[[^]]*editable")));
}

// A row whose text changes in place (the inbox count of the home list, a deleted message of the
// inbox tree, a reply's new score) is read with its new text, also when the screen reader had
// read the old one.
TEST(Accessibility, ARelabelledRowIsReadWithItsNewText) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Accessibility");
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  auto* list = new ui::ReportList(frame, wxID_ANY, "Home.", "Home.");
  list->Append("Front Page.");
  list->Append("Inbox.");
  auto* tree = new ui::TreeBase(frame, wxID_ANY, "Messages.");
  const wxDataViewItem message = tree->AppendItem(tree->AddRoot(""), "Hello, from friendly_fern");
  const wxDataViewItem reply = tree->AppendItem(message, "1 point, a reply");
  tree->Expand(message);
  sizer->Add(list, 1, wxEXPAND);
  sizer->Add(tree, 1, wxEXPAND);
  frame->SetSizer(sizer);
  frame->SetSize(900, 500);
  frame->Show();
  harness::pump(300);
  const std::string before = harness::accessibility_dump();
  for (const char* row : {"Inbox.", "Hello, from friendly_fern", "1 point, a reply"})
    ASSERT_THAT(before, HasSubstr("table cell \"" + std::string(row) + "\"")) << before;

  list->SetItemText(1, "Inbox, 2");
  tree->SetItemText(message, "Deleted.");
  tree->SetItemText(reply, "2 points, a reply");
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  for (const char* row : {"Inbox, 2", "Deleted.", "2 points, a reply"})
    EXPECT_THAT(dump, HasSubstr("table cell \"" + std::string(row) + "\"")) << row;
  for (const char* old : {"Inbox.", "Hello, from", "1 point"})
    EXPECT_THAT(dump, Not(HasSubstr(old))) << old;
}

// The end-to-end tests act as a screen reader does: a row's "activate", a button's "click",
// a check box's "click" and a field's new text reach the program as the user's own would.
TEST(Accessibility, ActionsAndTextsOverTheBusReachTheHandlers) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Accessibility");
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* list = new ui::ReportList(frame, wxID_ANY, "Home.", "Home.");
  list->Append("Front Page.");
  list->Append("Program Settings.");
  auto* button = new wxButton(frame, wxID_ANY, "Save and close.");
  auto* box = new wxCheckBox(frame, wxID_ANY, "Greet me when I log in?");
  auto* field = new wxTextCtrl(frame, wxID_ANY, "%title");
  ui::set_accessible_name(field, "Post Name Format.");
  for (wxWindow* w : {static_cast<wxWindow*>(list), static_cast<wxWindow*>(button),
                      static_cast<wxWindow*>(box), static_cast<wxWindow*>(field)})
    sizer->Add(w, 1, wxEXPAND);
  frame->SetSizerAndFit(sizer);
  frame->Show();
  std::vector<std::string> seen;
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
             [&](wxListEvent& e) { seen.push_back("row " + e.GetText().ToStdString()); });
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { seen.push_back("button"); });
  box->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { seen.push_back("box"); });
  harness::pump(300);
  harness::accessibility_dump();  // names this process on the bus
  const std::string app = "olvo-test-" + std::to_string(getpid());

  struct Case {
    std::vector<std::string> command;
    std::string heard;
  };
  const std::vector<Case> cases = {
      {{"do", "table cell", "Program Settings.", "activate"}, "row Program Settings."},
      {{"do", "push button", "Save and close.", "click"}, "button"},
      {{"do", "check box", "Greet me when I log in?", "click"}, "box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heard);
    seen.clear();
    harness::RunResult r = harness::a11y_act(app, c.command);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(harness::wait_until([&] { return !seen.empty(); }, 5000));
    EXPECT_THAT(seen, testing::ElementsAre(c.heard));
  }
  EXPECT_TRUE(box->GetValue());

  harness::RunResult r = harness::a11y_act(app, {"settext", "Post Name Format.", "%votes %title"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(harness::wait_until([&] { return field->GetValue() == "%votes %title"; }, 5000))
      << field->GetValue();
  // An action the object does not have is a failure that says which it has.
  r = harness::a11y_act(app, {"do", "push button", "Save and close.", "toggle"}, 3000);
  EXPECT_NE(r.status, 0);
  EXPECT_THAT(r.output, HasSubstr("click"));
  frame->Destroy();
}

// A dialog without a title is announced by what it asks, not as a bare "dialog": its first
// text label, else the first control the program named. Its title bar stays as it is.
TEST(Accessibility, AnUntitledDialogIsNamedByItsFirstPromptOrLabel) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  auto column = [](wxDialog* d, std::initializer_list<wxWindow*> controls) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* c : controls) sizer->Add(c, 0, wxALL, 5);
    d->SetSizerAndFit(sizer);
    d->Show();
    return d;
  };
  auto named = [](wxWindow* control, const wxString& name) {
    ui::set_accessible_name(control, name);
    return control;
  };
  std::vector<wxDialog*> dialogs;
  auto* prompt = new wxDialog(nullptr, wxID_ANY, wxEmptyString);
  dialogs.push_back(
      column(prompt, {new wxStaticText(prompt, wxID_ANY, "What is your reply?"),
                      named(new wxTextCtrl(prompt, wxID_ANY, "answered"), "Original content.")}));
  auto* field = new wxDialog(nullptr, wxID_ANY, wxEmptyString);
  dialogs.push_back(
      column(field, {new wxButton(field, wxID_ANY, "Go."),
                     named(new wxTextCtrl(field, wxID_ANY, "helo"), "Word to be corrected.")}));
  // GTK names a choice by its current item: that is no name the program gave.
  auto* choice = new wxDialog(nullptr, wxID_ANY, wxEmptyString);
  auto* kinds = new wxChoice(choice, wxID_ANY);
  kinds->Append("Posts");
  kinds->SetSelection(0);
  dialogs.push_back(
      column(choice, {kinds, new ui::ReportList(choice, wxID_ANY, "Sort.", "Sort.")}));
  auto* titled = new wxDialog(nullptr, wxID_ANY, "Rule Editor.");
  dialogs.push_back(column(titled, {new wxStaticText(titled, wxID_ANY, "Short name.")}));
  auto* own = new wxDialog(nullptr, wxID_ANY, wxEmptyString);
  ui::set_accessible_name(own, "Image");
  dialogs.push_back(column(own, {new wxStaticText(own, wxID_ANY, "A caption.")}));
  harness::pump(300);

  const std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  // The names of the windows, as the screen reader announces them (a parentless dialog may be
  // a "frame" to it).
  std::vector<std::string> windows;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    line.erase(0, line.find_first_not_of(' '));
    for (const std::string role : {"dialog \"", "frame \""}) {
      if (line.rfind(role, 0) == 0)
        windows.push_back(line.substr(role.size(), line.find('"', role.size()) - role.size()));
    }
  }
  EXPECT_THAT(windows, testing::UnorderedElementsAre("What is your reply?", "Word to be corrected.",
                                                     "Sort.", "Rule Editor.", "Image"));
  for (wxDialog* d : {prompt, field, choice, own}) EXPECT_EQ(d->GetTitle(), "");
  for (wxDialog* d : dialogs) d->Destroy();
}

}  // namespace

// What the screen reader gets: the accessibility tree of real controls over AT-SPI.
#include <glib.h>
#include <gmock/gmock.h>
#include <unistd.h>
#include <wx/frame.h>
#include <wx/sizer.h>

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

// A row whose text changes in place (the inbox count of the home list) is read with its new
// text, also when the screen reader had read the old one.
TEST(Accessibility, ARelabelledRowIsReadWithItsNewText) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Accessibility");
  auto* list = new ui::ReportList(frame, wxID_ANY, "Home.", "Home.");
  list->Append("Front Page.");
  list->Append("Inbox.");
  frame->SetSize(600, 500);
  frame->Show();
  harness::pump(300);
  ASSERT_THAT(harness::accessibility_dump(), HasSubstr("table cell \"Inbox.\""));

  list->SetItemText(1, "Inbox, 2");
  harness::pump(300);
  const std::string dump = harness::accessibility_dump();
  EXPECT_THAT(dump, HasSubstr("table cell \"Inbox, 2\""));
  EXPECT_THAT(dump, Not(HasSubstr("\"Inbox.\"")));
}

}  // namespace

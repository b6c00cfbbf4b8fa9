/*
 * Checks that a list keeps its appended rows, in order, even in a frame that is not shown.
 */
#include <wx/frame.h>

#include "core/ui/report_list.h"
#include "harness/harness.h"

TEST(ReportListSmoke, HoldsRows) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
  auto* list = new ui::ReportList(frame, wxID_ANY, "Accounts.", "Accounts.");
  list->Append("alice");
  list->Append("bob");
  EXPECT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(1), "bob");
}

// The post list menu's rows that act on the post through the menu's target: editing, the award,
// the report and the inbox replies of the focused post.
#include <wx/menu.h>

#include "compose/screens/ask.h"
#include "compose/screens/award_dlg.h"
#include "core/ui/popup_menu.h"
#include "listing_fixture.h"

namespace {

class PostMenuActions : public ListingTest {
 protected:
  void TearDown() override {
    ui::set_menu_chooser({});
    ListingTest::TearDown();
  }
  // The menu on the post `id` of the list, its row `choose` chosen.
  void choose(const std::string& id, const std::string& choose) {
    for (size_t i = 0; i < g.subrc.size(); ++i)
      if (g.subrc[i].id() == id) w->creddit->SetCurrent(static_cast<long>(i));
    // Must be set before the event, because the menu asks the chooser while the event is being
    // handled. The label has to match in full.
    ui::set_menu_chooser([&](wxMenu& menu) {
      for (const wxMenuItem* item : menu.GetMenuItems())
        if (item->GetItemLabel().utf8_string() == choose) return item->GetId();
      ADD_FAILURE() << "no row " << choose;
      // Cast to int, since both returns of the lambda must have the same type and GetId gives an
      // int.
      return static_cast<int>(wxID_NONE);
    });
    wxContextMenuEvent key(wxEVT_CONTEXT_MENU, w->creddit->GetId(), wxDefaultPosition);
    key.SetEventObject(w->creddit.get());
    w->creddit->HandleWindowEvent(key);
    harness::pump();
  }
  std::vector<standin::Recorded> sent(const std::string& path) {
    return server->requests_to("POST", path);
  }
};

TEST_F(PostMenuActions, TheRowsActOnTheMenusPost) {
  // Filled by hand with a single award, before the award dialog is opened.
  g.table = nlohmann::json::parse(R"([["Gold", "gid_2", "A gold award.", "500"]])");
  open_subreddit("Blind");
  {
    harness::Dialogs d;
    // Three dialogs for one row: the choice of award, the question and the result. All are
    // scripted before the row is chosen.
    d.dialog<award>([](award&) { return wxID_OK; })
        .message(wxYES, "Are you sure you wish to award this post?")
        .message(wxOK, "Award given!");
    choose("p2orca", "Award post.");
  }
  // The menu keeps its target here: the whole post, marked as not for moderation. The rows take
  // the post from it.
  EXPECT_EQ(w->app_post.item.fullname(), "t3_p2orca");
  EXPECT_FALSE(w->app_post.moderation);
  ASSERT_EQ(sent("api/v2/gold/gild").size(), 1u);
  EXPECT_EQ(sent("api/v2/gold/gild")[0].form_value("thing_id"), "t3_p2orca");
  {
    harness::Dialogs d;
    d.message(wxOK, "I can't edit this submission.");
    // The refusal is the one dialog expected; this block has its own script, apart from that of
    // the award.
    choose("p2orca", "Edit post.");
  }
  {
    harness::Dialogs d;
    d.message(wxOK, "All set.");
    // Another post than before, so a target left over from the last menu would show up as a wrong
    // id below.
    choose("p1rule", "Disable inbox notifications.");
  }
  ASSERT_EQ(sent("api/sendreplies").size(), 1u);
  EXPECT_EQ(sent("api/sendreplies")[0].form_value("id"), "t3_p1rule");
  EXPECT_EQ(sent("api/sendreplies")[0].form_value("state"), "false");
  {
    harness::Dialogs d;
    // The dialog asks for a text in words of its own, which differ from those of the list's own
    // report command. The typed text is confirmed with OK and then reported.
    d.dialog<mkm>([](mkm& m) {
       EXPECT_EQ(m.GetTitle(),
                 "Please enter a summary of what you want to report about this item.");
       m.SetValue("Off topic.");
       return wxID_OK;
     }).message(wxOK, "Your report has been submitted.");
    choose("p1rule", "Report post.");
  }
  // Exactly one report, for the post whose menu was opened last.
  ASSERT_EQ(sent("api/report").size(), 1u);
  EXPECT_EQ(sent("api/report")[0].form_value("thing_id"), "t3_p1rule");
}

}  // namespace

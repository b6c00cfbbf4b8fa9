// The award picker: its rows from the award table, what it returns and how it is left.
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <fstream>

#include "compose/screens/award_dlg.h"
#include "compose_fixture.h"
#include "core/ui/accessible.h"

namespace {

using testing::ElementsAre;

class AwardPicker : public ComposeTest {
 protected:
  // Replaces the award table with two known rows after the base class has set up the window. A row
  // holds name, id, description and price, in that order.
  void SetUp() override {
    ComposeTest::SetUp();
    g.table = nlohmann::json::parse(R"([["Gold", "g1", "desc", "500"],
                                        ["Silver", "s1", "Shows the award.", "100"]])");
  }

  static std::vector<std::string> rows(const award& dlg) { return harness::list_rows(dlg.bmenu); }
};

TEST_F(AwardPicker, OkAtOnceGivesTheFirstAwardOpenlyWithoutAMessage) {
  harness::Dialogs d;
  d.dialog<award>([&](award& dlg) {
    EXPECT_THAT(rows(dlg),
                ElementsAre("500 coins, Gold, desc", "100 coins, Silver, Shows the award."));
    EXPECT_EQ(dlg.bmenu->GetColumnTitle(), "What award would you like to give?");
    EXPECT_EQ(ui::accessible_name(dlg.bmenu), "What award would you like to give?");
    // Focus and selection are separate states of a list, so both are checked: the first tells
    // where the arrow keys start, the second which award OK takes.
    EXPECT_EQ(dlg.bmenu->GetFocusedItem(), 0);
    EXPECT_TRUE(dlg.bmenu->IsSelected(0));
    EXPECT_EQ(ui::accessible_name(dlg.anon), "Anonymous.");
    EXPECT_EQ(ui::accessible_name(dlg.t1), "Message to include (optional).");
    return wxID_OK;
  });
  EXPECT_EQ(award_dlg(), (AwardChoice{"g1", false, ""}));
}

TEST_F(AwardPicker, AnonymousWithAMessageOnTheChosenRow) {
  harness::Dialogs d;
  d.dialog<award>([&](award& dlg) {
    // Row 1 is Silver, so the id expected back is s1; the check box and the text arrive as the
    // other two parts of the choice.
    dlg.bmenu->SetCurrent(1);
    dlg.anon->SetValue(true);
    dlg.t1->SetValue("Thank you, stranger");
    return wxID_OK;
  });
  EXPECT_EQ(award_dlg(), (AwardChoice{"s1", true, "Thank you, stranger"}));
}

TEST_F(AwardPicker, TheCloseBoxAndEscapeGiveNothing) {
  {
    harness::Dialogs d;
    d.dialog<award>([&](award&) { return wxID_CANCEL; });
    EXPECT_EQ(award_dlg(), std::nullopt);
  }
  harness::Dialogs d;
  d.dialog<award>([&](award& dlg) {
    // A dialog hears Escape through the char hook before any field does. The event is sent by
    // hand, and the return code then shows whether the dialog ended itself.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    dlg.HandleWindowEvent(escape);
    return dlg.GetReturnCode();
  });
  EXPECT_EQ(award_dlg(), std::nullopt);
}

TEST_F(AwardPicker, AnEmptyTableShowsNoPicker) {
  g.table = nlohmann::json::array();
  harness::Dialogs none;  // any dialog shown fails the test
  EXPECT_EQ(award_dlg(), std::nullopt);
}

TEST_F(AwardPicker, TheProgramsTableListsItsEntriesInOrder) {
  // The tests run in the program's data folder.
  std::ifstream file("table.json");
  ASSERT_TRUE(file.good());
  g.table = nlohmann::json::parse(file);
  // Index 1 is used below, so a short table stops the test here.
  ASSERT_GE(g.table.size(), 3u);
  harness::Dialogs d;
  d.dialog<award>([&](award& dlg) {
    const auto shown = rows(dlg);
    EXPECT_EQ(shown.size(), g.table.size());
    // The size check above doesn't stop the test, so the loop is bounded by both lists and can't
    // read past the shorter one.
    for (size_t i = 0; i < g.table.size() && i < shown.size(); ++i) {
      const auto& entry = g.table[i];
      // An entry is rebuilt from fields 3, 0 and 2, as in "500 coins, Gold, desc" for the
      // fixture's first row.
      EXPECT_EQ(shown[i], entry[3].get<std::string>() + " coins, " + entry[0].get<std::string>() +
                              ", " + entry[2].get<std::string>());
    }
    dlg.bmenu->SetCurrent(1);
    return wxID_OK;
  });
  // The id belongs to the entry at index 1, which shows that the chosen row number is also the
  // index into the table.
  EXPECT_EQ(award_dlg()->id, "gid_2");
}

}  // namespace

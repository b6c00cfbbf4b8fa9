// The self-voicing tree says its rows itself: what a user hears while moving in it.
#include <gmock/gmock.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "comments/virtual_comment_tree.h"
#include "core/key_press.h"
#include "harness/harness.h"

namespace {

using testing::ElementsAre;
using Utterance = platform::RecordingSpeech::Utterance;

// A (marked as having children: A1 and A2 come when it is first expanded), B and C, and a
// button to move the focus to.
class VirtualTreeSpeech : public testing::Test {
 protected:
  // The focus is put on the button first, so each test decides when the tree gets it. Speech is
  // cleared only after the pump, which drops what was said while the window opened.
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "Tree");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    other = new wxButton(frame, wxID_ANY, "Other");
    tree = new VirtualCommentTree(frame);
    sizer->Add(other);
    sizer->Add(tree, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->SetSize(500, 400);
    frame->Show();
    a = tree->AppendItem(tree->AddRoot("Comments."), "A");
    // A default item as the parent puts B beside A on the top level: Down from the collapsed A
    // reaches B.
    b = tree->AppendItem({}, "B\r\nsecond line ");
    tree->AppendItem({}, "C");
    tree->SetItemHasChildren(a);
    // Each call would add two more rows, so hearing "expanded, 2 comments" also shows that the
    // children were loaded once.
    tree->on_expand = [this](const wxDataViewItem& item) {
      tree->AppendItem(item, "A1");
      tree->AppendItem(item, "A2");
    };
    tree->on_selection = [this](const wxDataViewItem& item) {
      selected.push_back(tree->GetItemText(item).utf8_string());
    };
    other->SetFocus();
    harness::pump(50);
    harness::speech().clear();
  }
  void TearDown() override {
    frame->Destroy();
    // Destroy only schedules the deletion of a top-level window; pumping lets it happen before the
    // next test builds its own.
    harness::pump();
  }
  void key(guint keyval) {
    press_real_key(frame, keyval, GdkModifierType(0));
    harness::pump();
  }
  // Waits 150 ms beyond the announcement delay, so the first row has been spoken by the time this
  // returns. Tests that want only later speech clear the recording afterwards.
  void focus_tree() {
    tree->SetFocus();
    harness::pump(VirtualCommentTree::kFocusAnnounceMs + 150);
  }

  wxFrame* frame;
  wxButton* other;
  VirtualCommentTree* tree;
  wxDataViewItem a, b;
  std::vector<std::string> selected;
};

TEST_F(VirtualTreeSpeech, FocusSaysTheFirstRowHalfASecondLater) {
  tree->SetFocus();
  // At 200 ms the delay is still running: the row is already selected, yet neither speech nor
  // on_selection has reported it. The second pump adds a whole delay and so passes its end.
  harness::pump(200);
  EXPECT_TRUE(harness::spoken().empty());
  EXPECT_EQ(tree->GetSelection(), a);  // taken quietly
  EXPECT_TRUE(selected.empty());
  harness::pump(VirtualCommentTree::kFocusAnnounceMs);
  EXPECT_THAT(harness::speech().utterances(),
              ElementsAre(Utterance{"level 1, collapsed, A", true}));
}

TEST_F(VirtualTreeSpeech, LeavingWithinHalfASecondStaysSilent) {
  tree->SetFocus();
  harness::pump(100);
  other->SetFocus();
  // The wait is a full delay plus 150 ms counted from leaving, so an announcement still pending
  // from the tree's focus would have been heard by now.
  harness::pump(VirtualCommentTree::kFocusAnnounceMs + 150);
  EXPECT_TRUE(harness::spoken().empty());
}

// Seven keys give six utterances, since Up on the first row is silent. Only four keys move the
// selection: expanding and collapsing A leave it where it is, so they are spoken but don't reach
// on_selection. The level is said only when it changes, which is why A2 comes without one.
TEST_F(VirtualTreeSpeech, KeysSayWhatChanged) {
  focus_tree();
  harness::speech().clear();
  key(GDK_KEY_Right);  // loads A1 and A2, stays on A
  key(GDK_KEY_Right);  // to A1: a new level
  key(GDK_KEY_Down);
  key(GDK_KEY_Left);  // back to A
  key(GDK_KEY_Left);  // collapses A
  key(GDK_KEY_Up);    // already first: says nothing
  key(GDK_KEY_Down);
  // In speech the line break in B becomes two blanks and the trailing blank is dropped, while
  // on_selection below still sees the text as it was stored.
  EXPECT_THAT(harness::spoken(),
              ElementsAre("expanded, 2 comments", "level 2, A1", "A2", "level 1, expanded, A",
                          "collapsed, A", "B  second line"));
  EXPECT_THAT(selected, ElementsAre("A1", "A2", "A", "B\r\nsecond line "));
  for (const auto& u : harness::speech().utterances()) EXPECT_TRUE(u.interrupt) << u.text;
}

TEST_F(VirtualTreeSpeech, ReselectingAndUnfocusedChangesSayNothing) {
  tree->SelectItem(b);  // no focus: reported, not said
  EXPECT_THAT(selected, ElementsAre("B\r\nsecond line "));
  focus_tree();
  harness::speech().clear();
  tree->SelectItem(b);
  tree->SetItemText(b, "B changed");
  EXPECT_TRUE(harness::spoken().empty());
  // Still the one report from the first SelectItem: neither focusing the tree, reselecting B nor
  // changing its text counts as a new selection.
  EXPECT_EQ(selected.size(), 1u);
}

TEST_F(VirtualTreeSpeech, EnterActivatesAndTabLeaves) {
  std::vector<wxDataViewItem> activated;
  tree->on_activate = [&](const wxDataViewItem& item) { activated.push_back(item); };
  focus_tree();
  key(GDK_KEY_Return);
  EXPECT_THAT(activated, ElementsAre(a));
  // Return must not have moved the focus, and Tab must not be kept by the tree, or a keyboard user
  // could not get out of it.
  key(GDK_KEY_Tab);
  EXPECT_TRUE(focused_in(frame, other));
}

}  // namespace

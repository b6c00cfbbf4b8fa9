// A comment or reply that Reddit made but never answered goes on as one it answered: the editor
// closes, the confirmation is said, the comment joins the tree, and Reddit holds it once. One
// Reddit never made keeps today's failure, with the editor open.
#include "compose/screens/comment_dlg.h"
#include "post_fixture.h"
#include "standin/client_config.h"

namespace {

using testing::HasSubstr;

class UnansweredComment : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    g.msp = true;  // confirmations are spoken: "Title: message"
    open(fetch("p2orca"));
    ASSERT_TRUE(comments_loaded());
  }

  // Writes `text` in the editor that Ctrl+`key` opens and posts it once; answers whether the
  // editor closed (it is left through its close box otherwise).
  bool write(int key, const std::string& text) {
    bool closed = false;
    harness::Dialogs d;
    d.dialog<comment_dlg>([&](comment_dlg& editor) {
      editor.SetValue(wxString::FromUTF8(text));
      editor.dopost();
      closed = editor.GetReturnCode() == 1;
      EXPECT_EQ(editor.input->GetValue().utf8_string(), text);
      return closed ? 1 : wxID_CANCEL;
    });
    press(w, wxACCEL_CTRL, key);
    return closed;
  }

  // How many comments of the user's Reddit holds with `body`.
  size_t on_reddit(const std::string& body) {
    return server->with_world([&](standin::World& world) {
      size_t n = 0;
      for (const auto& name : world.user_items("olvo_tester", "comments"))
        n += world.thing(name)["data"].value("body", "") == body;
      return n;
    });
  }

  // The rows under the row whose text holds `part` (the top level for "").
  std::vector<std::string> rows_under(const std::string& part) {
    CommentTree& tree = *w->comments;
    const wxDataViewItem parent = part.empty() ? w->root : row_with(tree, part);
    if (!part.empty()) tree.Expand(parent);
    std::vector<std::string> out;
    for (const auto& item : tree.GetChildren(parent))
      out.push_back(tree.GetItemText(item).utf8_string());
    return out;
  }
};

struct Written {
  const char* name;
  int key;
  const char* under;  // the row answered, "" for the post
  const char* text;
  const char* confirmation;
};
const Written kWritten[] = {
    {"a comment", 'n', "", "First time here.", "Great!: Comment posted!"},
    {"a reply", 'r', "Try restarting", "Worked for me too.", "Great!: Reply posted!"},
};

TEST_F(UnansweredComment, ACommentRedditMadeWithoutAnsweringIsPostedOnce) {
  for (const auto& sw : standin::kUnanswered)
    for (const Written& c : kWritten) {
      SCOPED_TRACE(std::string(c.name) + ", " + sw.name);
      const std::string text = c.text + std::string(" (") + sw.name + ")";
      if (sw.late) g.reddit = standin::impatient_client(*server, 1500);
      if (*c.under) w->comments->SelectItem(row_with(*w->comments, c.under));
      server->clear_requests();
      server->fail("POST", "api/comment", sw.failure);
      EXPECT_TRUE(write(c.key, text)) << "the editor closed";
      EXPECT_EQ(harness::spoken().back(), c.confirmation);
      EXPECT_EQ(server->requests_to("POST", "api/comment").size(), 1u);
      EXPECT_EQ(on_reddit(text), 1u);
      const auto rows = rows_under(c.under);
      ASSERT_FALSE(rows.empty());
      EXPECT_THAT(rows.back(), HasSubstr(text));
      g.reddit = standin::signed_in_client(*server);
    }
}

TEST_F(UnansweredComment, ACommentRedditNeverMadeKeepsTheFailureAndTheEditor) {
  for (const Written& c : kWritten) {
    SCOPED_TRACE(c.name);
    if (*c.under) w->comments->SelectItem(row_with(*w->comments, c.under));
    const size_t rows = rows_under(c.under).size();
    server->clear_requests();
    server->fail("POST", "api/comment", {.drop = true, .times = 1});
    EXPECT_FALSE(write(c.key, c.text)) << "the editor stayed open";
    EXPECT_THAT(harness::spoken().back(),
                HasSubstr("Uh oh! Something has gone wrong here! Extra information: Something "
                          "went wrong with the request. Are you actually, you know, connected "
                          "to the internet?"));
    EXPECT_FALSE(server->requests_to("GET", "user/olvo_tester/comments").empty()) << "looked";
    EXPECT_EQ(on_reddit(c.text), 0u);
    EXPECT_EQ(rows_under(c.under).size(), rows);
  }
}

}  // namespace

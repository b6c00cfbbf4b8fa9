// A reply from the message reader that Reddit made but never answered is confirmed as sent, and
// Reddit holds it once.
#include "core/ui/tree_base.h"
#include "harness/running_worker.h"
#include "inbox_fixture.h"
#include "standin/client_config.h"

namespace {

class UnansweredInboxReply : public harness::RunningWorker<InboxTest> {
 protected:
  // Opens the message whose row of the whole inbox begins with `text` in the reader.
  void open_message(const std::string& text) {
    w->run_reddit("Inbox.");
    w->read_unread(1);
    ui::TreeBase* tree = w->messagelist;
    for (const auto& top : tree->GetChildren(wxDataViewItem()))
      if (tree->GetItemText(top).utf8_string().rfind(text, 0) == 0) tree->SelectItem(top);
    w->showunread();
    harness::pump();
  }

  // The user's private replies under message `parent` that Reddit holds with `body`.
  size_t on_reddit(const std::string& parent, const std::string& body) {
    return server->with_world([&](standin::World& world) {
      size_t n = 0;
      for (const auto& name : world.inbox_of("sent")) {
        const auto data = world.thing(name)["data"];
        n += data.value("parent_id", "") == parent && data.value("body", "") == body;
      }
      return n;
    });
  }
};

TEST_F(UnansweredInboxReply, AReplyRedditMadeWithoutAnsweringIsSentOnce) {
  open_message("Moderation");
  ASSERT_NE(w->mt1, nullptr);
  for (const auto& sw : standin::kUnanswered) {
    SCOPED_TRACE(sw.name);
    const std::string text = std::string("Glad to help, ") + sw.name + ".";
    if (sw.late) g.reddit = standin::impatient_client(*server, 1500);
    server->clear_requests();
    server->fail("POST", "api/comment", sw.failure);
    {
      harness::Dialogs expected;
      answer_prompt(expected, text);
      w->reply();
    }
    EXPECT_EQ(harness::spoken().back(), "Great!: Reply sent!");
    EXPECT_EQ(posted("api/comment").size(), 1u);
    EXPECT_EQ(on_reddit("t4_m2", text), 1u);
    g.reddit = standin::signed_in_client(*server);
  }
}

}  // namespace

// A message or post that Reddit made but never answered goes on as one it answered: the editor
// closes with the confirmation, and Reddit holds it once. One Reddit never made keeps today's
// failure.
#include "compose/screens/message_dlg.h"
#include "compose/screens/post_dlg.h"
#include "compose_fixture.h"
#include "harness/controls.h"
#include "reddit/api.h"
#include "standin/client_config.h"

namespace {

using testing::HasSubstr;

class UnansweredSend : public OnlineComposeTest {
 protected:
  void SetUp() override {
    OnlineComposeTest::SetUp();
    g.msp = true;  // confirmations are spoken: "Title: message"
  }
};

// One of the editors, driven as the user sends from it.
struct Editor {
  const char* name;
  const char* path;   // where the send goes
  const char* field;  // what holds the title in Reddit's listing
  // Writes `title` (subject) and a body, sends once, and answers whether the editor closed; a
  // late answer comes after the client's time-out of 1.5 s.
  std::function<bool(standin::Server&, const std::string& title, bool late)> send;
  const char* confirmation;
  const char* failure;
  // Whether a failure closes the editor with the body on the clipboard, as the message editor
  // always did (the post editor stays open with everything).
  bool closes_on_failure;
  // Where Reddit shows what the user sent.
  std::function<std::vector<std::string>(standin::World&)> shown;
};

const Editor kMessage = {
    "the message editor",
    "api/compose",
    "subject",
    [](standin::Server& server, const std::string& subject, bool late) {
      bool closed = false;
      harness::Dialogs d;
      d.dialog<message_dlg>([&](message_dlg& dlg) {
        dlg.recip->SetValue("friendly_fern");
        dlg.subject->SetValue(wxString::FromUTF8(subject));
        dlg.body->SetValue("Are you free on Saturday?");
        if (late) g.reddit = standin::impatient_client(server, 1500);
        dlg.send();
        closed = dlg.GetReturnCode() == 1;
        return dlg.GetReturnCode();
      });
      new_message();
      return closed;
    },
    "Great!: Message sent.",
    "The message did not send. I've copied the body to your clipboard ready for the next "
    "attempt. Extra information: Something went wrong with the request. Are you actually, you "
    "know, connected to the internet?",
    true,
    [](standin::World& w) { return w.inbox_of("sent"); },
};

const Editor kPost = {
    "the post editor",
    "api/submit",
    "title",
    [](standin::Server& server, const std::string& title, bool late) {
      bool closed = false;
      harness::Dialogs d;
      d.dialog<post_dlg>([&](post_dlg& dlg) {
        dlg.subject->SetValue(wxString::FromUTF8(title));
        dlg.body->SetValue("Which one reads best?");
        if (late) g.reddit = standin::impatient_client(server, 1500);
        harness::click_button(&dlg, "Post.");
        closed = dlg.GetReturnCode() == 1;
        return closed ? 1 : wxID_CANCEL;
      });
      const int outcome = new_post(compose::subreddit_choices(reddit::subscribed(*g.reddit)), 0);
      EXPECT_EQ(outcome, closed ? 1 : 0);
      return closed;
    },
    "Nice!: Your post was submitted!",
    "Your post failed to be submitted! Extra information: Something went wrong with the "
    "request. Are you actually, you know, connected to the internet?",
    false,
    [](standin::World& w) { return w.user_items("olvo_tester", "submitted"); },
};

TEST_F(UnansweredSend, ASendRedditMadeWithoutAnsweringIsSentOnce) {
  for (const auto& sw : standin::kUnanswered)
    for (const Editor* e : {&kMessage, &kPost}) {
      SCOPED_TRACE(std::string(e->name) + ", " + sw.name);
      const std::string title = std::string("Braille displays, ") + sw.name;
      server->clear_requests();
      server->fail("POST", e->path, sw.failure);
      EXPECT_TRUE(e->send(*server, title, sw.late)) << "the editor closed";
      EXPECT_EQ(harness::spoken().back(), e->confirmation);
      EXPECT_EQ(harness::shell().clipboard(), "") << "nothing to keep for another attempt";
      EXPECT_EQ(server->requests_to("POST", e->path).size(), 1u);
      const auto made = server->with_world(
          [&](standin::World& w) { return w.having(e->shown(w), e->field, title); });
      EXPECT_EQ(made.size(), 1u);
      g.reddit = standin::signed_in_client(*server);
    }
}

TEST_F(UnansweredSend, ASendRedditNeverMadeKeepsItsFailure) {
  for (const Editor* e : {&kMessage, &kPost}) {
    SCOPED_TRACE(e->name);
    harness::shell().set_clipboard("");
    server->fail("POST", e->path, {.drop = true, .times = 1});
    EXPECT_EQ(e->send(*server, "Never made", false), e->closes_on_failure);
    EXPECT_THAT(harness::spoken().back(), HasSubstr(e->failure));
    EXPECT_EQ(harness::shell().clipboard(),
              e->closes_on_failure ? "Are you free on Saturday?" : "");
    const auto made = server->with_world(
        [&](standin::World& w) { return w.having(e->shown(w), e->field, "Never made"); });
    EXPECT_TRUE(made.empty());
  }
}

}  // namespace

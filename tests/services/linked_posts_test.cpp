// Writing linked social-network posts into the stream's focused row and the selected comment,
// through a fake fetcher; the platform's own fetcher fails every fetch.
#include "platform/config.h"
#include "platform/post_fetcher.h"
#include "post/post_fixture.h"

namespace {

using testing::ElementsAre;

// The id decides the outcome: 17 brings a post with a reply, 18 brings nothing, and any other id
// throws. Each call is noted before its outcome, failed ones included, so a test can check which
// id was cut out of the link and with how many retries.
class FakeFetcher : public platform::PostFetcher {
 public:
  std::vector<platform::FetchedPost> fetch(const std::string& id, int retries) override {
    asked.push_back(id + " retries " + std::to_string(retries));
    // The rows below end up with "ann: hello" alone: the first post is written in and the reply is
    // left out.
    if (id == "17") return {{"ann", "hello"}, {"bo", "a reply"}};
    if (id == "18") return {};
    throw std::runtime_error("no such post");
  }
  std::vector<std::string> asked;
};

class LinkedPosts : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    // The fetcher is set for the whole process, so TearDown has to take the fake out again or
    // later tests would go on using it.
    platform::set_post_fetcher(fetcher_);
  }
  void TearDown() override {
    platform::set_post_fetcher(std::make_shared<platform::UnavailablePostFetcher>());
    PostTest::TearDown();
  }
  // Shared between the platform and the test, which reads `asked` from it afterwards.
  std::shared_ptr<FakeFetcher> fetcher_ = std::make_shared<FakeFetcher>();
};

TEST_F(LinkedPosts, TheStreamsFocusedRowGetsThePostWrittenIn) {
  ASSERT_TRUE(w->stream);
  struct Case {
    const char* row;
    const char* after;
  } const cases[] = {
      {"r/Blind: see https://twitter.com/ann/status/17?s=20 !", "r/Blind: see ann: hello !"},
      {"r/Blind: nothing linked", "r/Blind: nothing linked"},
      {"r/Blind: https://twitter.com/gone/status/404",
       "r/Blind: https://twitter.com/gone/status/404"},
      {"r/Blind: https://twitter.com/ann/status/18", "r/Blind: https://twitter.com/ann/status/18"},
  };
  // In the first row the link runs up to the space, so "?s=20" goes with it and " !" stays. A
  // failed fetch and an empty one both leave the row as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    w->stream->DeleteAllItems();
    // A row without focus, to show that the change stays in the focused one.
    w->stream->Append("r/Blind: another row");
    w->stream->Append(wxString::FromUTF8(c.row));
    w->stream->Focus(1);
    w->gettweet();
    EXPECT_EQ(w->stream->GetItemText(1).utf8_string(), c.after);
    EXPECT_EQ(w->stream->GetItemText(0).utf8_string(), "r/Blind: another row");
  }
  // Three fetches for four rows: the row without a link asks for nothing.
  EXPECT_THAT(fetcher_->asked, ElementsAre("17 retries 0", "404 retries 0", "18 retries 0"));
}

TEST_F(LinkedPosts, TheSelectedCommentGetsThePostWrittenIn) {
  for (const bool self_voicing : {false, true}) {
    SCOPED_TRACE(self_voicing ? "self-voicing tree" : "toolkit tree");
    // Set before the post is opened, so that the screen is built with the tree under test.
    g.virtual_comment_tree = self_voicing;
    open(fetch("p2orca"));
    ASSERT_TRUE(comments_loaded());
    const wxDataViewItem item = row_with(*w->comments, "Try restarting Orca.");
    ASSERT_TRUE(item.IsOk());
    w->comments->SetItemText(item, "quiet_heron - https://twitter.com/ann/status/17");
    w->comments->SelectItem(item);
    w->gettweet2();
    EXPECT_EQ(w->comments->GetItemText(item).utf8_string(), "quiet_heron - ann: hello");
    // Closes the post and lets pending events run before the next round opens it again with the
    // other tree.
    w->endpost();
    harness::pump();
  }
  g.virtual_comment_tree = false;
}

TEST_F(LinkedPosts, ThePlatformsFetcherFailsAndTheHostIsASetting) {
  // Links of another host, as olvo.json names it, are the ones written in.
  const platform::Config saved = platform::config();
  // The configuration is shared by the whole process, so a copy is changed and the saved one is
  // put back afterwards.
  platform::Config c = saved;
  c.post_fetch_host = "x.example";
  platform::set_config(c);
  w->stream->Append("https://twitter.com/ann/status/17 https://x.example/ann/status/17");
  w->stream->Focus(0);
  w->gettweet();
  // With the host changed, the twitter.com link is left alone and the one on x.example is
  // replaced.
  EXPECT_EQ(w->stream->GetItemText(0).utf8_string(),
            "https://twitter.com/ann/status/17 ann: hello");
  platform::set_config(saved);

  EXPECT_THROW(platform::UnavailablePostFetcher().fetch("17", 0), std::runtime_error);
  platform::set_post_fetcher(std::make_shared<platform::UnavailablePostFetcher>());
  // The host is twitter.com again, so this link is one to fetch; the fetcher throws, and the row
  // keeps its text with no error reaching the caller.
  w->stream->SetItemText(0, "see https://twitter.com/ann/status/17");
  w->gettweet();
  EXPECT_EQ(w->stream->GetItemText(0).utf8_string(), "see https://twitter.com/ann/status/17");
}

}  // namespace

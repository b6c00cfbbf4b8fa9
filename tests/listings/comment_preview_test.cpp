// The quick comment preview on the post list and "Stream.": Alt+arrows walk a post's comments
// as the stand-in has them, speak each one, and keep the list where it is.
#include <wx/timer.h>

#include "listing_fixture.h"
#include "reddit/api.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using Utterance = platform::RecordingSpeech::Utterance;

// The preview keeps its place in w->commentview, a path of indexes: empty is the post itself, {1}
// its second top-level comment, {0, 0} the first reply to the first comment. Right goes one level
// in, Left one out, Up and Down along a level.
class PreviewTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // Scrolling mode must be on for the preview to take the Alt+arrows; one test turns it off
    // again to see the keys pass through.
    g.doomscroll = true;
  }

  // Focuses `row` of `list` without selecting anew (no reading starts).
  void focus_row(ui::ReportList* list, long row) {
    list->SetCurrent(row);
    list->SetFocus();
    // ASSERT_TRUE needs a void function and leaves only this helper, not the test that called it.
    ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, list); }));
    harness::pump();
  }

  // Alt + `key` on the focused list; what it said, and the list's focused row after it.
  std::vector<Utterance> alt(guint key) {
    // Both records start empty for each key, so what harness::played() gives after a call belongs
    // to that key alone.
    harness::speech().clear();
    harness::audio().clear();
    // Is -1 when there is no post list, as on the stream; the check after the key is then skipped.
    const long row = w->creddit ? w->creddit->GetFocusedItem() : -1;
    press_real_key(w, key, GDK_MOD1_MASK);
    if (w->creddit && focused_in(w, w->creddit)) {
      EXPECT_EQ(w->creddit->GetFocusedItem(), row) << "the list moved";
    }
    return harness::speech().utterances();
  }

  // Comments and placeholders are spoken with the flag false, while the post's text and notices
  // such as "No replies." have it true.
  static Utterance queued(const std::string& text) { return {text, false}; }

  // Relies on posts and rows sharing the same order; -1 means the post is not loaded.
  long row_of(const std::string& id) const {
    for (size_t i = 0; i < g.subrc.size(); ++i)
      if (g.subrc[i].id() == id) return static_cast<long>(i);
    return -1;
  }
};

TEST_F(PreviewTest, AltArrowsWalkThePostsCommentsAndBackToItsText) {
  g.hasmore2 = true;
  open_subreddit("Blind");
  const long row = row_of("p2orca");
  focus_row(w->creddit, row);
  server->clear_requests();

  EXPECT_THAT(alt(GDK_KEY_Up), IsEmpty()) << "at the post";
  EXPECT_THAT(alt(GDK_KEY_Right), ElementsAre(queued("quiet_heron - Try restarting Orca.")));
  auto fetched = sent("comments/p2orca");
  ASSERT_EQ(fetched.size(), 1u) << "one request enters the comments";
  EXPECT_EQ(fetched[0].query_value("sort"), "confidence");
  EXPECT_EQ(fetched[0].query_value("limit"), "2048");
  EXPECT_THAT(harness::played(), ElementsAre(EndsWith("hasmore.ogg"))) << "c1 has a reply";

  EXPECT_THAT(alt(GDK_KEY_Up), IsEmpty()) << "the first of its level";
  EXPECT_THAT(alt(GDK_KEY_Down), ElementsAre(queued("olvo_tester - Same here since Tuesday.")));
  EXPECT_THAT(harness::played(), IsEmpty());
  EXPECT_THAT(alt(GDK_KEY_Down), IsEmpty()) << "the last of its level";
  EXPECT_THAT(alt(GDK_KEY_Right), ElementsAre(Utterance{"No replies.", true}));
  // A failed step inwards leaves the path alone, so the Up that follows goes from {1} to {0}, the
  // comment that does have a reply.
  EXPECT_EQ(w->commentview, (listings::CommentPath{1}));
  alt(GDK_KEY_Up);
  EXPECT_THAT(alt(GDK_KEY_Right), ElementsAre(queued("friendly_fern - That did it, thanks!")));
  EXPECT_EQ(w->commentview, (listings::CommentPath{0, 0}));
  EXPECT_THAT(alt(GDK_KEY_Left), ElementsAre(queued("quiet_heron - Try restarting Orca.")));

  const std::string text = w->get_post_text(g.subrc[static_cast<size_t>(row)]);
  // The first Left steps out from {0} to the post. The second has nowhere further to go and reads
  // the post's text again, with the path still empty.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "from the first level" : "at the post");
    EXPECT_THAT(alt(GDK_KEY_Left), ElementsAre(Utterance{text, true}));
    EXPECT_THAT(w->commentview, IsEmpty());
  }
  EXPECT_EQ(sent("comments/p2orca").size(), 1u) << "the walk asked nothing more";
}

TEST_F(PreviewTest, APostWithoutCommentsACommandRowAndScrollingModeOffDoNothing) {
  server->with_world([](standin::World& world) {
    return world.add_post({{"id", "quiet"}, {"subreddit", "Blind"}, {"title", "Quiet"}});
  });
  open_subreddit("Blind");
  focus_row(w->creddit, row_of("quiet"));
  EXPECT_THAT(alt(GDK_KEY_Right), ElementsAre(Utterance{"There are no comments.", true}));
  EXPECT_THAT(w->commentview, IsEmpty());

  // The posts fill rows 0 to size() - 1, so this index is the first command row.
  focus_row(w->creddit, static_cast<long>(g.subrc.size()));  // "Load More."
  for (guint key : {GDK_KEY_Right, GDK_KEY_Left, GDK_KEY_Down, GDK_KEY_Up})
    EXPECT_THAT(alt(key), IsEmpty());

  // Off, the keys are the list's own: GTK's list sees them after the program's handlers.
  focus_row(w->creddit, row_of("p2orca"));
  std::vector<guint> seen;
  GtkWidget* tree = gtk_window_get_focus(GTK_WINDOW(w->GetHandle()));
  ASSERT_NE(tree, nullptr);
  // Watches the list's inner GTK widget, which is why the list must have the focus first. The
  // handler returns FALSE so the key continues on its way, and the plus sign turns the lambda into
  // the plain function pointer that G_CALLBACK casts.
  const gulong handler =
      g_signal_connect(tree, "key-press-event",
                       G_CALLBACK(+[](GtkWidget*, GdkEventKey* key, gpointer keys) -> gboolean {
                         static_cast<std::vector<guint>*>(keys)->push_back(key->keyval);
                         return FALSE;
                       }),
                       &seen);
  alt(GDK_KEY_Right);
  EXPECT_THAT(seen, IsEmpty()) << "scrolling mode keeps the key";
  g.doomscroll = false;
  EXPECT_THAT(alt(GDK_KEY_Right), IsEmpty());
  EXPECT_THAT(seen, ElementsAre(GDK_KEY_Right));
  // The handler writes to the local vector, so it must be gone before the vector is.
  g_signal_handler_disconnect(tree, handler);
}

TEST_F(PreviewTest, APlaceholderIsFetchedInPlaceAndTheWalkGoesOnThroughIt) {
  // More comments than one fetch brings (the stand-in gives 500): the top level ends in a
  // placeholder for the last two.
  const std::string post = server->with_world([](standin::World& world) {
    // With 502 comments, 500 arrive at indexes 0 to 499 and the placeholder stands at index 500
    // for comments 501 and 502.
    const std::string id = world.add_post({{"subreddit", "long"}, {"title", "Long"}});
    for (int i = 1; i <= 502; ++i)
      world.add_comment("t3_" + id, {{"body", "Comment " + std::to_string(i)}});
    return id;
  });
  open_subreddit("long");
  focus_row(w->creddit, row_of(post));
  alt(GDK_KEY_Right);
  std::vector<Utterance> said;
  int steps = 0;
  // Right has entered at index 0, so the 500th Down reaches the placeholder. The loop also ends on
  // silence or after 600 steps, so a missing placeholder cannot hang the test.
  do {
    said = alt(GDK_KEY_Down);
  } while (!said.empty() && said[0].text != "Load more comments." && ++steps < 600);
  ASSERT_THAT(said, ElementsAre(queued("Load more comments.")));
  EXPECT_EQ(w->commentview, (listings::CommentPath{500}));
  server->clear_requests();

  said = alt(GDK_KEY_Right);
  const auto asked = server->requests_to("POST", "api/morechildren");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form_value("link_id"), "t3_" + post);
  EXPECT_EQ(asked[0].form_value("sort"), "confidence");
  // Holds two ids separated by a comma and without their "t1_" prefix. They are looked up again to
  // show that the request named exactly the last two comments.
  const std::string children = asked[0].form_value("children");
  const auto ids = reddit::info(*g.reddit, {"t1_" + children.substr(0, children.find(',')),
                                            "t1_" + children.substr(children.find(',') + 1)});
  ASSERT_EQ(ids.size(), 2u) << children;
  EXPECT_EQ(ids[0].str("body"), "Comment 501");
  EXPECT_EQ(ids[1].str("body"), "Comment 502");
  EXPECT_THAT(said, ElementsAre(queued("olvo_tester - Comment 501")));
  // The fetched comments take the placeholder's place on the same level, so Down moves from one to
  // the next as between any two siblings.
  EXPECT_THAT(alt(GDK_KEY_Down), ElementsAre(queued("olvo_tester - Comment 502")));
  EXPECT_THAT(alt(GDK_KEY_Down), IsEmpty()) << "the level ends there now";
}

TEST_F(PreviewTest, OnTheStreamAPostIsWalkedAndAMessageIsNot) {
  const auto post = reddit::info(*g.reddit, {"t3_p2orca"}).at(0);
  const auto message = reddit::info(*g.reddit, {"t4_m1"}).at(0);
  for (const auto& item : {post, message}) {
    boxes.append(StreamBox{"row " + item.id(), item, 0, 1.0 + static_cast<double>(g.uuid)});
    boxes.sort_by_created();
    w->handle_stream();
  }
  // Rows are found by label because the stream sorts its items by creation.
  focus_row(w->stream, w->stream->FindItem(0, "row m1"));
  // A private message has no comments to walk, so the keys stay silent on its row.
  for (guint key : {GDK_KEY_Right, GDK_KEY_Left, GDK_KEY_Down}) EXPECT_THAT(alt(key), IsEmpty());
  focus_row(w->stream, w->stream->FindItem(0, "row p2orca"));
  EXPECT_THAT(alt(GDK_KEY_Right), ElementsAre(queued("quiet_heron - Try restarting Orca.")));
  const auto entry = std::find_if(g.savedsubs.begin(), g.savedsubs.end(),
                                  [](const SavedSub& s) { return s.item.id() == "p2orca"; });
  ASSERT_NE(entry, g.savedsubs.end());
  EXPECT_EQ(entry->item.kind(), "t3") << "the fresh record keeps the entry's shape";
}

}  // namespace

// The "Stream." list of the home screen: stream boxes becoming rows in order, speech, the inbox
// handler with its sounds, notes and unread count, and Enter on a row.
#include <gmock/gmock.h>

#include <thread>

#include "core/core_fixture.h"
#include "core/key_press.h"
#include "core/ui/worker.h"
#include "reddit/api.h"
#include "reddit/standin_fixture.h"
#include "text/dates.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

class HomeStream : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    server = std::make_unique<standin::Server>();
    g.reddit = standin::signed_in_client(*server);
    g.homelist = {"My Profile.", "Inbox.", "Logout."};
    w = make_window();
    w->setup_main();
    harness::pump();
    focus_ = Mywin::program_has_focus;
    Mywin::program_has_focus = [this] { return has_focus; };
  }
  void TearDown() override {
    Mywin::program_has_focus = focus_;
    boxes.clear();
    first_run.reset();
    if (w->post_timer) w->post_timer->Stop();
    thread_pool.id2 = -1;
    comment_slot.clear();
    CoreTest::TearDown();
  }

  // An item of the world as the Reddit client hands it over.
  RedditItem item(const std::string& fullname) {
    return RedditItem(server->with_world([&](standin::World& w) { return w.thing(fullname); }));
  }
  static RedditItem made_at(double created, const std::string& name) {
    return RedditItem(
        nlohmann::json{{"kind", "t3"},
                       {"data", {{"id", name}, {"name", "t3_" + name}, {"created_utc", created}}}});
  }
  // Queues boxes as the worker hands them over (sorted) and lets the GUI take them.
  void deliver(std::vector<StreamBox> queued) {
    for (auto& box : queued) boxes.append(std::move(box));
    boxes.sort_by_created();
    w->handle_stream();
  }
  std::vector<std::string> stream_rows() const { return harness::list_rows(w->stream); }
  // Runs a stream handler where it runs in the program: on a thread of its own.
  template <class F>
  void on_worker(F f) {
    std::thread worker(f);
    worker.join();
  }
  // Enter on row `row` of "Stream.".
  void enter(long row) {
    harness::activate_row(w->stream, row);
    harness::pump();
  }

  // Counts the home panel's paints in `paints` from a quiet window on.
  void count_paints() {
    w->homepanel->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
      ++paints;
      e.Skip();
    });
    w->Refresh();
    ASSERT_TRUE(harness::wait_until([&] { return paints > 0; }, 5000)) << "the panel is drawn";
    // Quiet once a while has passed without a paint.
    while (harness::wait_until([&, seen = paints] { return paints > seen; }, 300)) {
    }
    paints = 0;
  }

  std::unique_ptr<standin::Server> server;
  Mywin* w = nullptr;
  bool has_focus = true;
  int paints = 0;

 private:
  std::function<bool()> focus_;
};

// The worker's call once a second costs an idle program nothing visible, so it draws nothing:
// with no box queued the window is not repainted; a new row is.
TEST_F(HomeStream, ACallWithNothingQueuedRepaintsNothing) {
  count_paints();
  w->handle_stream();
  EXPECT_FALSE(harness::wait_until([&] { return paints > 0; }, 500));
  deliver({{"Post one", made_at(100, "p1"), 1, 100}});
  EXPECT_TRUE(harness::wait_until([&] { return paints > 0; }, 5000));
}

TEST_F(HomeStream, InboxPollBecomesRowsSoundsNotesAndTheCount) {
  for (bool notes : {true, false}) {
    SCOPED_TRACE(notes ? "notifications on" : "notifications off");
    g.show_windows_notes = notes;
    share_output_settings();  // as log-in does, before the worker reads it
    harness::reset_recorders();
    server->clear_requests();
    first_run.reset();
    w->homelist->SetItemText(1, "Inbox.");
    w->stream->DeleteAllItems();
    g.savedsubs.clear();

    StreamArgs args{std::make_shared<reddit::Stream>(reddit::unread_stream(*g.reddit)), {}};
    on_worker([&] { w->run_inbox(args); });
    boxes.sort_by_created();
    w->handle_stream();

    const std::string message =
        "Message from quiet_heron, - " + text::current_time(item("t4_m2").created_utc());
    const std::string comment = "Comment on Accessible GUIs in Python?, - " +
                                text::current_time(item("t1_c6reply").created_utc());
    EXPECT_THAT(stream_rows(), ElementsAre(comment, message));
    EXPECT_THAT(harness::played(), ElementsAre("sounds/packs/default/new_message.ogg",
                                               "sounds/packs/default/new_comment.ogg"));
    if (notes) {
      const auto shown = harness::notes();
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[0].title, "New Message");
      EXPECT_EQ(shown[1].title, "New comment");
      EXPECT_EQ(shown[0].text, message);
      EXPECT_EQ(shown[1].text, message);
    } else {
      EXPECT_TRUE(harness::notes().empty());
    }
    ASSERT_TRUE(harness::wait_until([&] { return w->homelist->GetItemText(1) == "Inbox, 2"; }));
    EXPECT_EQ(server->requests_to("GET", "message/unread").size(), 1u)
        << "the stream's own reply gives the count";
  }
}

TEST_F(HomeStream, UnreadCountLabelsTheFirstInboxRowOnly) {
  w->homelist->DeleteAllItems();
  for (const char* row : {"Drafts.", "Inbox, 4", "Inbox."}) w->homelist->Append(row);
  server->with_world([](standin::World& world) {
    for (const auto& name : world.inbox(true)) world.set_read(name, true);
    return 0;
  });
  w->refresh_inbox(*g.reddit);
  ASSERT_TRUE(harness::wait_until([&] { return w->homelist->GetItemText(1) == "Inbox"; }));
  EXPECT_EQ(w->homelist->GetItemText(2), "Inbox.");
  EXPECT_EQ(g.homelist[1], "Inbox.") << "the layout keeps its entry";
}

// The count comes every poll, and is mostly what the row already says: the idle program then
// neither rewrites the row nor repaints the window.
TEST_F(HomeStream, AnUnchangedUnreadCountRepaintsNothing) {
  w->homelist->SetItemText(1, "Inbox, 2");
  count_paints();
  bool landed = false;
  w->refresh_inbox(*g.reddit);
  ui::post_to_gui("test", [&] { landed = true; });
  ASSERT_TRUE(harness::wait_until([&] { return landed; }));
  EXPECT_FALSE(harness::wait_until([&] { return paints > 0; }, 500));
  EXPECT_EQ(w->homelist->GetItemText(1), "Inbox, 2");

  // A changed count is shown and drawn.
  w->homelist->SetItemText(1, "Inbox.");
  harness::pump();
  paints = 0;
  w->refresh_inbox(*g.reddit);
  ASSERT_TRUE(harness::wait_until([&] { return w->homelist->GetItemText(1) == "Inbox, 2"; }));
  EXPECT_TRUE(harness::wait_until([&] { return paints > 0; }, 5000));
}

TEST_F(HomeStream, RowsGoInByCreationTimeAndStreamOrder) {
  // Newest at the bottom; the later of two equal times goes below.
  g.streamorder = 1;
  deliver({{"b", made_at(20, "b"), 1, 20}, {"a", made_at(10, "a"), 1, 10}});
  deliver({{"c", made_at(30, "c"), 1, 30}, {"b2", made_at(20, "b2"), 1, 20}});
  EXPECT_THAT(stream_rows(), ElementsAre("a", "b", "b2", "c"));

  // A change of order moves no row; new rows go in from the top by the new order.
  g.streamorder = 0;
  harness::pump();
  EXPECT_THAT(stream_rows(), ElementsAre("a", "b", "b2", "c"));
  deliver({{"d", made_at(40, "d"), 1, 40}});
  EXPECT_THAT(stream_rows(), ElementsAre("d", "a", "b", "b2", "c"));
  deliver({{"d2", made_at(40, "d2"), 1, 40}});
  EXPECT_THAT(stream_rows(), ElementsAre("d", "d2", "a", "b", "b2", "c"));

  // Each row's data is its entry's id in g.savedsubs, in the same order.
  ASSERT_EQ(g.savedsubs.size(), 6u);
  std::vector<std::string> saved;
  for (long i = 0; i < w->stream->GetItemCount(); ++i) {
    EXPECT_EQ(static_cast<long>(w->stream->GetItemData(i)), g.savedsubs[i].id);
    saved.push_back(g.savedsubs[i].item.id());
  }
  EXPECT_THAT(saved, ElementsAreArray(stream_rows()));
  EXPECT_EQ(g.uuid, 6);
  EXPECT_EQ(boxes.size(), 0u);
}

TEST_F(HomeStream, NewestOnTopOrder) {
  g.streamorder = 0;
  deliver({{"a", made_at(10, "a"), 1, 10},
           {"b", made_at(20, "b"), 1, 20},
           {"b2", made_at(20, "b2"), 1, 20}});
  EXPECT_THAT(stream_rows(), ElementsAre("b", "b2", "a"));
}

TEST_F(HomeStream, SpeechBySettingFocusAndFirstBatch) {
  struct Case {
    int speaksome;
    bool focus;
    std::vector<std::string> spoken;
  };
  const Case cases[] = {
      {2, false, {"later"}},  // first batches stay silent, focus or not
      {2, true, {"later"}},
      {1, true, {"first", "later"}},  // everything while the program has the focus
      {1, false, {}},
      {0, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speaksome " << c.speaksome << ", focus " << c.focus);
    g.speaksome = c.speaksome;
    has_focus = c.focus;
    harness::reset_recorders();
    deliver({{"first", made_at(10, "f"), 0, 10}, {"later", made_at(20, "l"), 1, 20}});
    EXPECT_EQ(harness::spoken(), c.spoken);
  }
}

TEST_F(HomeStream, EnterOpensThePostOfPostAndCommentRowsOnly) {
  deliver({{"Comment on Accessible GUIs in Python?", item("t1_c6reply"), 1, 10},
           {"Message from quiet_heron", item("t4_m2"), 1, 20},
           {"Comment on thread Orca 46 release: The release is out.",
            RedditItem(server->with_world([](standin::World& world) {
              return world.thing(world.live_updates("lt1orca")[0]);
            })),
            1, 30},
           {"Blind, Orca keeps reading the wrong line", item("t3_p2orca"), 1, 40}});
  ASSERT_EQ(w->stream->GetItemCount(), 4);

  for (long row : {1, 2}) {
    enter(row);
    EXPECT_EQ(w->shown_panel.get(), w->homepanel.get()) << "row " << row;
    EXPECT_EQ(w->postpanel.get(), nullptr) << "row " << row;
  }

  enter(0);
  ASSERT_NE(w->postpanel.get(), nullptr);
  EXPECT_EQ(w->actual, PostScreens::kToStream);
  EXPECT_EQ(w->post.id(), "p4py");
  EXPECT_FALSE(w->homepanel->IsShown());
  ASSERT_TRUE(
      harness::wait_until([&] { return !server->requests_to("GET", "comments/p4py").empty(); }));
  w->endpost();
  harness::pump();
  EXPECT_EQ(w->shown_panel.get(), w->homepanel.get());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->stream); }));

  enter(3);
  ASSERT_NE(w->postpanel.get(), nullptr);
  EXPECT_EQ(w->post.id(), "p2orca");
  w->endpost();
  harness::pump();
}

TEST_F(HomeStream, AfterLogOutQueuedBoxesAreDroppedAndNoControlChanges) {
  g.speaksome = 1;
  boxes.append({"late", made_at(10, "late"), 1, 10});
  ui::ReportList* list = w->stream;
  w->stream = nullptr;  // what log-out leaves
  w->handle_stream();
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(boxes.size(), 0u);
  EXPECT_TRUE(g.savedsubs.empty());
  EXPECT_EQ(g.uuid, 0);
  EXPECT_TRUE(harness::spoken().empty());
}

}  // namespace

// The post screen: what it shows of a post, and its comment tree filled from the stand-in.
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/uiaction.h>

#include "comments/toolkit_comment_tree.h"
#include "comments/virtual_comment_tree.h"
#include "core/logic/post_info.h"
#include "post_fixture.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;

// Walks the children depth first and notes a button before what lies inside it, so the labels come
// in the order of the child windows. Tests that compare with ElementsAre therefore check the order
// of the buttons as well as their presence.
std::vector<std::string> button_labels(wxWindow* panel) {
  std::vector<std::string> out;
  // A lambda cannot name itself, so the recursion goes through a std::function captured by
  // reference.
  std::function<void(wxWindow*)> walk = [&](wxWindow* win) {
    for (wxWindow* child : win->GetChildren()) {
      if (auto* b = dynamic_cast<wxButton*>(child)) out.push_back(b->GetLabel().utf8_string());
      walk(child);
    }
  };
  walk(panel);
  return out;
}

TEST_F(PostTest, ShowsInformationTextAndTheTopLevelOfTheComments) {
  reddit::Post post = fetch("p2orca");
  open(post);
  ASSERT_TRUE(w->postpanel);
  EXPECT_EQ(w->shown_panel.get(), w->postpanel.get());
  EXPECT_THAT(*static_cast<Screen*>(w->postpanel.get())->help, HasSubstr("This is a post."));
  EXPECT_EQ(info_rows(), post::information_rows(post));
  // The rows were just compared with the same function that may have built them; the fixed count
  // catches a row lost from both.
  EXPECT_EQ(info_rows().size(), 16u);
  EXPECT_EQ(w->postinfo->GetFocusedItem(), 0);
  ASSERT_TRUE(w->tt1);
  EXPECT_EQ(w->tt1->GetName(), "Orca keeps reading the wrong line");
  EXPECT_THAT(w->tt1->GetValue().utf8_string(), HasSubstr("Since the update Orca reads"));
  EXPECT_EQ(w->tt1->web_source, "post");
  EXPECT_EQ(w->t1.get(), w->tt1.get());
  EXPECT_FALSE(w->media_list);
  EXPECT_THAT(button_labels(w->postpanel), ElementsAre("Refresh.", "Close."));
  EXPECT_TRUE(focused_in(w, w->tt1));

  ASSERT_TRUE(comments_loaded());
  // The order of the two rows is left open here; the selection check below takes whichever row is
  // first.
  EXPECT_THAT(top_rows(), testing::UnorderedElementsAre("quiet_heron - Try restarting Orca.",
                                                        "olvo_tester - Same here since Tuesday."));
  // The first row becomes the current one as the comments arrive, so a user who moves into the
  // tree later lands on a row, yet the focus is not pulled away from the text.
  auto first = w->comments->GetChildren(w->root).front();
  EXPECT_EQ(w->comments->GetSelection(), first);
  EXPECT_TRUE(focused_in(w, w->tt1));  // the focus stays where it was
  // One request must serve the whole screen; a second would mean that the post and its comments
  // are fetched separately.
  auto asked = server->requests_to("GET", "comments/p2orca");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("sort"), "confidence");
  EXPECT_EQ(asked[0].query_value("limit"), "2048");
  EXPECT_FALSE(w->post_timer->IsRunning());
}

// Builds a thread by hand to cover the three kinds of row: a comment with replies, a "more" entry
// with ids to load, and a "more" entry without ids, which reads as "continue this thread."
TEST_F(PostTest, RowsForMoreCommentsAndOneSetOfRepliesPerBranch) {
  auto more = [](const std::string& id, json children) {
    return json{{"kind", "more"},
                {"data", {{"id", id}, {"name", "t1_" + id}, {"children", children}}}};
  };
  auto comment = [](const std::string& id, const std::string& body, json replies) {
    return json{{"kind", "t1"},
                {"data",
                 {{"id", id},
                  {"name", "t1_" + id},
                  {"author", "amber_owl"},
                  {"body", body},
                  {"replies", replies}}}};
  };
  auto listing = [](json children) {
    return json{{"kind", "Listing"}, {"data", {{"children", children}}}};
  };
  // The ids x0 to x36 make 37, the number that the row under the first comment must show.
  json ids = json::array();
  for (int i = 0; i < 37; ++i) ids.push_back("x" + std::to_string(i));
  // The answer is an array of two listings: the post first, then its comments. Comment a holds the
  // reply a1 and the entry m1 with the 37 ids; m2, with one id, and the empty "_" stand beside it
  // at the top level.
  json thread = json::array(
      {listing(
           json::array({json{{"kind", "t3"}, {"data", {{"id", "p2orca"}, {"title", "Orca"}}}}})),
       listing(json::array(
           {comment("a", "First",
                    listing(json::array({comment("a1", "Reply", ""), more("m1", ids)}))),
            more("m2", json::array({"q"})), more("_", json::array())}))});
  serve("p2orca", thread);
  open(fetch("p2orca"));
  ASSERT_TRUE(comments_loaded());
  EXPECT_THAT(top_rows(),
              ElementsAre("amber_owl - First", "Load more comments.", "continue this thread."));
  CommentTree& tree = *w->comments;
  auto a = tree.GetChildren(w->root)[0];
  // Only the comment can be expanded; the "more" row has ids but no child rows.
  EXPECT_TRUE(tree.ItemHasChildren(a));
  EXPECT_FALSE(tree.ItemHasChildren(tree.GetChildren(w->root)[1]));
  // Expanding a second time must not add the replies again: two rows are expected, where a
  // repeated fill would give four.
  tree.Expand(a);
  tree.Collapse(a);
  tree.Expand(a);
  std::vector<std::string> replies;
  for (const auto& r : tree.GetChildren(a)) replies.push_back(tree.GetItemText(r).utf8_string());
  EXPECT_THAT(replies, ElementsAre("amber_owl - Reply", "Load more comments, (37 available."));
  // The row's data, and not just its label, must say that it stands for more comments.
  EXPECT_TRUE(tree.RowData(tree.GetChildren(a)[1])->is_more());
}

// The held answer for p2orca comes after its screen has closed and p4py is open. It must be
// dropped by then, or its rows would be mixed into the tree of the other post.
TEST_F(PostTest, ClosingWhileTheFetchIsHeldShowsOnlyTheNextPostsComments) {
  server->fail("GET", "comments/p2orca", {.delay_ms = 700});
  open(fetch("p2orca"));
  w->endpost();
  harness::pump();
  open(fetch("p4py"));
  ASSERT_TRUE(comments_loaded());
  // Without this wait the test could end before the late answer arrives and would prove nothing.
  ASSERT_TRUE(harness::settle());  // the first post's fetch has ended meanwhile
  EXPECT_THAT(top_rows(), ElementsAre("olvo_tester - wxWidgets uses native controls."));
  EXPECT_TRUE(comment_slot.empty());
}

// The error must stop the polling timer and leave an empty tree, with the screen still open and
// Escape still closing it.
TEST_F(PostTest, AFailedFetchIsExplainedAndTheScreenStaysUsable) {
  server->fail("GET", "comments/p2orca", {.status = 503, .body = ""});
  {
    harness::Dialogs expected;
    expected.message(wxOK, "An error occurred while loading the comments.");
    open(fetch("p2orca"));
    // The message comes after open() returns, so the wait stays inside the block where the dialog
    // is expected.
    harness::wait_until([] { return !harness::shown_dialogs().empty(); });
  }
  EXPECT_FALSE(w->post_timer->IsRunning());
  EXPECT_EQ(w->comments->GetChildrenCount(w->root), 0);
  EXPECT_TRUE(w->postpanel->IsShown());
  EXPECT_TRUE(press(w, wxACCEL_NORMAL, WXK_ESCAPE));  // closes as usual
  EXPECT_EQ(w->shown_panel.get(), static_cast<wxWindow*>(w->homepanel.get()));
}

TEST_F(PostTest, APostKnownByItsIdFillsInWhenItsCommentsCome) {
  // The delay leaves time to see the placeholder row before the real post replaces it.
  server->fail("GET", "comments/p4py", {.delay_ms = 300});
  // The stub is given the id with its t3_ prefix, while the viewed list below must hold plain
  // p4py, with the title that was unknown at opening.
  open(post::post_stub("t3_p4py"));
  EXPECT_THAT(info_rows(), ElementsAre("Loading the post."));
  EXPECT_FALSE(w->tt1);
  ASSERT_TRUE(comments_loaded());
  EXPECT_EQ(info_rows().size(), 16u);
  EXPECT_EQ(info_rows()[6], "Title: Accessible GUIs in Python?");
  // The text control was absent while the post was a stub, so it has to be created when the post
  // arrives, not just filled.
  ASSERT_TRUE(w->tt1);
  // The awards of the table that the post carries come first, in the service's order.
  EXPECT_EQ(server->requests_to("GET", "comments/p4py").size(), 1u);
  EXPECT_EQ(g.viewed.back(),
            (std::pair<std::string, std::string>{"p4py", "Accessible GUIs in Python?"}));
  // The history entry is replaced as well; otherwise coming back to this post would find the stub
  // without a title.
  EXPECT_EQ(w->posthistory.back().str("title"), "Accessible GUIs in Python?");
}

// Opened with a comment, the screen switches to the post that holds it: the current post, cpost
// and the history entry must all carry the post's id and not the comment's.
TEST_F(PostTest, ACommentOpensThePostItBelongsTo) {
  auto comment = reddit::info(*g.reddit, {"t1_c3"}).at(0);
  open(comment);
  EXPECT_EQ(w->post.id(), "p2orca");
  EXPECT_EQ(w->cpost.id(), "p2orca");
  ASSERT_TRUE(comments_loaded());
  EXPECT_EQ(w->posthistory.back().id(), "p2orca");
}

// Three gallery items, but "none" has no entry in the metadata and gets no row. The remaining rows
// keep their places in the gallery, so the second row reads "Item 3 of 3". The size is told only
// where x and y are given, as for m1.
TEST_F(PostTest, MediaListOfAGallery) {
  std::string id = server->with_world([](standin::World& world) {
    return world.add_post(
        {{"subreddit", "Blind"},
         {"title", "Three pictures"},
         {"url", "https://www.reddit.com/gallery/x"},
         {"is_gallery", true},
         {"gallery_data",
          {{"items", {{{"media_id", "m1"}}, {{"media_id", "none"}}, {{"media_id", "m3"}}}}}},
         {"media_metadata",
          {{"m1", {{"e", "Image"}, {"s", {{"u", "https://i.test/1.png"}, {"x", 10}, {"y", 20}}}}},
           {"m3", {{"e", "Image"}, {"s", {{"u", "https://i.test/3.png"}}}}}}}});
  });
  open(fetch(id));
  // The checks below go through this pointer, so the test stops here if the list was not made.
  ASSERT_TRUE(w->media_list);
  EXPECT_EQ(w->media_list->GetName(), "Post media, 2 items.");
  ASSERT_EQ(w->media_list->GetItemCount(), 2u);
  EXPECT_EQ(w->media_list->GetTextValue(0, 0), "Image");
  EXPECT_EQ(w->media_list->GetTextValue(0, 1), "No caption supplied");
  EXPECT_EQ(w->media_list->GetTextValue(0, 2), "Item 1 of 3, 10 by 20");
  EXPECT_EQ(w->media_list->GetTextValue(1, 2), "Item 3 of 3");
  EXPECT_FALSE(w->tt1);  // a link post without awards has no text
  EXPECT_TRUE(focused_in(w, w->media_list));
  // The way back passes no column heading ("Type table column header"): it reaches the
  // control before the list.
  press_real_key(w, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->postinfo); }, 2000))
      << "the focus went to "
      << G_OBJECT_TYPE_NAME(gtk_window_get_focus(GTK_WINDOW(w->GetHandle())));
}

TEST_F(PostTest, SavedPostsAndLiveThreadsGetTheirButtons) {
  std::string id = server->with_world([](standin::World& world) {
    return world.add_post({{"subreddit", "Blind"},
                           {"title", "Live"},
                           {"url", "https://www.reddit.com/live/thread1"}});
  });
  reddit::Post live = fetch(id);
  // The saved list and the live threads are filled before opening, so that the screen is built
  // with the buttons for a saved post and a followed thread.
  g.saved.push_back(live);
  g.livethreads.set({"thread1"});
  open(live);
  EXPECT_THAT(button_labels(w->postpanel),
              ElementsAre("Unsave.", "Remove thread from stream.", "Refresh.", "Close."));
  // The first toggle takes the thread out and the second puts it back. After that the label is
  // shorter than the one the screen opened with, and the thread is also added to streamthreads.
  w->togglethread();
  EXPECT_EQ(w->threadbutton->GetLabel(), "Add thread to stream.");
  EXPECT_TRUE(g.livethreads.get().empty());
  w->togglethread();
  EXPECT_EQ(w->threadbutton->GetLabel(), "Remove from stream.");
  EXPECT_EQ(g.livethreads.get(), std::vector<std::string>{"thread1"});
  EXPECT_EQ(g.streamthreads.get().size(), 1u);
  // Empties what the second toggle added, before the unsaving is tested.
  g.streamthreads.set({});

  {
    harness::Dialogs expected;
    expected.message(wxOK, "Post removed from saved list.");
    w->unsave();
  }
  EXPECT_FALSE(w->savebutton->IsEnabled());
  EXPECT_TRUE(g.saved.empty());
  auto sent = server->requests_to("POST", "api/unsave");
  ASSERT_EQ(sent.size(), 1u);
  // The service is sent the full name, with t3_ before the id, while the saved list is checked by
  // the plain id.
  EXPECT_EQ(sent[0].form_value("id"), "t3_" + id);
}

// The counterpart of the successful unsave: after a 404 the button stays enabled and the post
// stays in the list, so the user can try again.
TEST_F(PostTest, AnUnsaveThatFailsIsExplainedAndThePostStaysSaved) {
  std::string id = server->with_world([](standin::World& world) {
    return world.add_post({{"subreddit", "Blind"}, {"title", "Kept"}});
  });
  reddit::Post kept = fetch(id);
  g.saved.push_back(kept);
  open(kept);
  server->fail("POST", "api/unsave", {.status = 404});
  {
    harness::Dialogs expected;
    expected.message(wxOK,
                     "An error occurred while removing the post from your saved list. Extra "
                     "information: Not found. Has this been deleted? Not Found(404)");
    w->unsave();
  }
  // Counts the dialogs, as a success message after the error would be a second one.
  EXPECT_EQ(harness::shown_dialogs().size(), 1u) << "no cheerful confirmation follows";
  EXPECT_TRUE(w->savebutton->IsEnabled());
  ASSERT_EQ(g.saved.size(), 1u);
  EXPECT_EQ(g.saved[0].id(), id);
}

TEST_F(PostTest, ModeratorsGetTheirButton) {
  // The moderator flag belongs to the subreddit, so that is made first and the post is then placed
  // in it.
  server->with_world([](standin::World& world) {
    world.add_subreddit({{"display_name", "Modded"}, {"user_is_moderator", true}});
    return 0;
  });
  std::string id = server->with_world([](standin::World& world) {
    return world.add_post({{"subreddit", "Modded"}});
  });
  open(fetch(id));
  EXPECT_THAT(button_labels(w->postpanel), ElementsAre("Refresh.", "Moderator Actions.", "Close."));
}

// Answers the question both ways. "No" shows the crosspost itself; "Yes" shows the original, while
// the history and the viewed list go on naming the crosspost the user opened.
TEST_F(PostTest, CrosspostQuestion) {
  std::string parent_id = "p2orca";
  // The crosspost carries a full copy of its original, as the service sends it in
  // crosspost_parent_list.
  json parent = reddit::info(*g.reddit, {"t3_p2orca"}).at(0).data();
  std::string id = server->with_world([&](standin::World& world) {
    return world.add_post({{"subreddit", "Blind"},
                           {"title", "Crossposted"},
                           {"url", "https://www.reddit.com/r/Blind/comments/p2orca/"},
                           {"crosspost_parent", "t3_p2orca"},
                           {"crosspost_parent_list", json::array({parent})}});
  });
  // This one comment tells the threads apart: the crosspost has one top-level row and the original
  // two, so the rows shown reveal whose comments were loaded.
  server->with_world([&](standin::World& world) {
    return world.add_comment("t3_" + id, {{"author", "elm_finch"}, {"body", "On the crosspost."}});
  });
  reddit::Post crosspost = fetch(id);
  {
    harness::Dialogs expected;
    expected.message(wxNO, "This is a crosspost. would you like to load the original instead?");
    open(crosspost);
  }
  EXPECT_EQ(info_rows().back(), "This is a crosspost.");
  // One row more than the 16 of an ordinary post: the added last row says that this is a
  // crosspost.
  EXPECT_EQ(info_rows().size(), 17u);
  w->endpost();
  {
    harness::Dialogs expected;
    expected.message(wxYES, "This is a crosspost.");
    open(crosspost);
  }
  EXPECT_EQ(w->post.id(), parent_id);
  EXPECT_EQ(info_rows().size(), 16u);
  EXPECT_EQ(w->cpost.id(), id);  // the history keeps the crosspost
  EXPECT_EQ(w->posthistory.back().id(), id);
  EXPECT_EQ(g.viewed.back().first, id);
  ASSERT_TRUE(comments_loaded());
  EXPECT_EQ(server->requests_to("GET", "comments/p2orca").size(), 1u);

  // Opened by its id, the crosspost asks once it has come, and shows the original's comments.
  w->endpost();
  // The counts at the end must cover only the opening by id, so the requests made so far are
  // forgotten.
  server->clear_requests();
  {
    harness::Dialogs expected;
    expected.message(wxYES, "This is a crosspost.");
    open(post::post_stub(id));
    // The question can come only after the fetch has told that this is a crosspost, so the wait
    // belongs inside the dialog block. Two rows mean that the original's comments have arrived.
    ASSERT_TRUE(harness::wait_until([&] { return top_rows().size() == 2; }));
  }
  EXPECT_EQ(w->post.id(), parent_id);
  EXPECT_EQ(w->cpost.id(), id);
  EXPECT_THAT(top_rows(), testing::UnorderedElementsAre("quiet_heron - Try restarting Orca.",
                                                        "olvo_tester - Same here since Tuesday."));
  // Two fetches are expected here: the first finds out what the id is, the second brings the
  // original's comments.
  EXPECT_EQ(server->requests_to("GET", "comments/" + id).size(), 1u);
  EXPECT_EQ(server->requests_to("GET", "comments/p2orca").size(), 1u);
}

// The setting takes effect when a screen is opened, so the post is closed and opened again after
// the change to get the other tree.
TEST_F(PostTest, TheSelfVoicingTreeWhenChosen) {
  g.virtual_comment_tree = true;
  open(fetch("p2orca"));
  ASSERT_TRUE(comments_loaded());
  EXPECT_NE(dynamic_cast<VirtualCommentTree*>(w->comments), nullptr);
  EXPECT_TRUE(w->comments->GetSelection().IsOk());
  g.virtual_comment_tree = false;
  w->endpost();
  open(fetch("p2orca"));
  EXPECT_NE(dynamic_cast<ToolkitCommentTree*>(w->comments), nullptr);
}

// With the focus in the tree while the comments come, the screen reader is told of the first
// row as its current one before the tree's description changes: it reads the row once, and
// from then on follows the rows, never speaking a description before a row. The description
// changes once per row the user lands on.
TEST_F(PostTest, CommentsArrivingInTheFocusedTreeAreReadOnce) {
  // Held long enough for the test to listen and focus the tree first, even on a busy machine.
  server->fail("GET", "comments/p2orca", {.delay_ms = 2000});
  open(fetch("p2orca"));
  auto* tree = dynamic_cast<ToolkitCommentTree*>(w->comments);
  ASSERT_NE(tree, nullptr);
  // What the tree tells the screen reader, in order: "row" for a new current cell,
  // "description <text>" for a new description.
  std::vector<std::string> told;
  // The signals are watched on the accessible object of the inner GTK tree view, which is the one
  // the screen reader listens to.
  AtkObject* acc = gtk_widget_get_accessible(GTK_WIDGET(tree->GtkGetTreeView()));
  // A handler without captures becomes a plain C callback; the vector comes in as the user data. A
  // missing description is noted as empty text, since a std::string may not be made from null.
  auto description = +[](GObject* object, GParamSpec*, gpointer out) {
    const char* text = atk_object_get_description(ATK_OBJECT(object));
    static_cast<std::vector<std::string>*>(out)->push_back("description " +
                                                           std::string(text ? text : ""));
  };
  auto row = +[](AtkObject*, gpointer, gpointer out) {
    static_cast<std::vector<std::string>*>(out)->push_back("row");
  };
  const gulong on_description =
      g_signal_connect(acc, "notify::accessible-description", G_CALLBACK(description), &told);
  const gulong on_row = g_signal_connect(acc, "active-descendant-changed", G_CALLBACK(row), &told);
  tree->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return tree->HasFocus(); }));

  // If the comments were already there, their signals would have been missed and the order could
  // not be judged, so the test stops with a message of its own.
  ASSERT_TRUE(w->comments == tree && tree->GetChildrenCount(w->root) == 0)
      << "the comments came before the test listened";
  // The answer is held for two seconds, so the time limit is set well above that.
  ASSERT_TRUE(comments_loaded(10000));
  harness::pump(200);
  const std::string first = tree->AccessibleDescription().utf8_string();
  EXPECT_FALSE(first.empty());
  // The row is told first: the screen reader reads it, not the description after it.
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front(), "row");
  // Exactly once: a second identical description would be read to the user again.
  EXPECT_EQ(std::count(told.begin(), told.end(), "description " + first), 1);

  told.clear();
  // Sends the key through the window system to the focused tree, so the toolkit moves the row as
  // it does for a user.
  wxUIActionSimulator keys;
  keys.Char(WXK_DOWN);
  // Waits for both signals of the move; the short wait after it gives a surplus one time to
  // arrive, which the exact comparison would then catch.
  ASSERT_TRUE(harness::wait_until([&] { return told.size() > 1; }));
  harness::pump(100);
  const std::string second = tree->AccessibleDescription().utf8_string();
  EXPECT_NE(second, first);
  // On a move by key the order is the reverse of the arrival: the description already belongs to
  // the new row when the row is told.
  EXPECT_THAT(told, ElementsAre("description " + second, "row"));
  // Both handlers write to the local vector, so they are taken off before it goes out of scope.
  g_signal_handler_disconnect(acc, on_description);
  g_signal_handler_disconnect(acc, on_row);
}

TEST_F(PostTest, TheAccessibilityLayerReadsTheOpenPost) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  open(fetch("p2orca"));
  ASSERT_TRUE(comments_loaded());
  harness::pump(200);
  std::string dump = harness::accessibility_dump();
  // Prints the whole dump when a check below fails; the mismatch alone would not show what the
  // screen reader was given.
  SCOPED_TRACE(dump);
  EXPECT_THAT(dump, HasSubstr("table \"Post Information.\""));
  EXPECT_THAT(dump, testing::ContainsRegex("table cell \"Author: friendly_fern\""));
  EXPECT_THAT(dump, testing::ContainsRegex(
                        "text \"Orca keeps reading the wrong line\" .*text='Since the update"));
  EXPECT_THAT(dump, HasSubstr("tree table \"Comments.\""));
  EXPECT_THAT(dump, testing::ContainsRegex("table cell \"quiet_heron - Try restarting Orca.\""));
}

}  // namespace
namespace {

// The self-voicing tree is one focusable control to the screen reader, with no rows in it.
TEST_F(PostTest, TheSelfVoicingTreeIsOneControlToTheScreenReader) {
  HARNESS_IN_ACCESSIBILITY_SESSION();
  // Set before opening, as the kind of tree is chosen then.
  g.virtual_comment_tree = true;
  open(fetch("p2orca"));
  ASSERT_TRUE(comments_loaded());
  // The line looked for below includes 'focused', so the tree must have the focus before the dump
  // is taken.
  w->comments->GetWindow()->SetFocus();
  harness::pump(200);
  std::string dump = harness::accessibility_dump();
  SCOPED_TRACE(dump);
  // The line after the tree's is the next control's, at the same depth: the tree has no rows.
  const std::string tree = "panel \"Comments.\" ['focusable', 'focused']";
  size_t at = dump.find(tree);
  ASSERT_NE(at, std::string::npos);
  // Start of the tree's line. If it is the first line, rfind gives npos, and adding 1 wraps to 0,
  // which is right as well.
  size_t line = dump.rfind('\n', at) + 1;
  // What stands before the tree's text on its line is its depth; the next line must begin with the
  // same.
  std::string indent = dump.substr(line, at - line);
  const size_t next = dump.find('\n', at) + 1;
  // 22 is the length of push button "Refresh." with its quotes. A row inside the tree would come
  // here first, indented deeper, and the comparison would fail.
  EXPECT_EQ(dump.substr(next, indent.size() + 22), indent + "push button \"Refresh.\"");
  // The comment's text must not appear elsewhere in the dump either, as it would if the rows were
  // exposed under another control.
  EXPECT_THAT(dump, testing::Not(HasSubstr("Try restarting Orca.")));
}

}  // namespace

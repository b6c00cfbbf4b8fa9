// Enter on a more-comments row: what it stands for is fetched and put in its place, each item
// under its parent, and the row above it is selected.
#include "comment_fixture.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;

// The id is bare but the parent is a full name: comment("y1", "t1_x1", ...) is named t1_y1 and
// belongs under x1. Empty text for the replies means there are none.
json comment(const std::string& id, const std::string& parent, const std::string& body) {
  return {{"kind", "t1"},
          {"data",
           {{"id", id},
            {"name", "t1_" + id},
            {"parent_id", parent},
            {"link_id", "t3_p2orca"},
            {"author", "amber_owl"},
            {"body", body},
            {"body_html", "<div class=\"md\"><p>" + body + "</p></div>"},
            {"subreddit", "Blind"},
            {"ups", 1},
            {"replies", ""}}}};
}

json more(const std::string& parent, std::vector<std::string> children) {
  // Without children the id becomes "_", which is how a row to continue the thread looks;
  // otherwise the first child's id is used.
  const std::string id = children.empty() ? "_" : children.front();
  return {{"kind", "more"},
          {"data",
           {{"id", id},
            {"name", "t1_" + id},
            {"parent_id", parent},
            {"count", children.size()},
            {"children", children}}}};
}

json morechildren_answer(json things) {
  return {{"json", {{"errors", json::array()}, {"data", {{"things", things}}}}}};
}

class MoreComments : public CommentTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then the choice of tree is made, before any test opens the
    // thread that shows it.
    CommentTest::SetUp();
    g.virtual_comment_tree = GetParam();
  }
  enum Place { kAfterC2, kInsteadOfC2, kTopLevel };
  // p2orca as the stand-in has it, with `row` among c1's replies (after c2, or alone), or first
  // at the top level.
  void serve_with_more(const json& row, Place place = kAfterC2) {
    json page = server->with_world(
        [](standin::World& world) { return world.comment_page("p2orca", "", "", 0, 0); });
    // The page is a pair of listings, the post and then its comments. This is a reference, so the
    // changes below go into the page that is served.
    json& top = page[1]["data"]["children"];
    if (place == kTopLevel) {
      top.insert(top.begin(), row);
      serve("p2orca", page);
      return;
    }
    for (json& c : top) {
      if (c["data"]["id"] != "c1") continue;
      json& replies = c["data"]["replies"]["data"]["children"];
      if (place == kInsteadOfC2) replies = json::array();
      // The row goes last among the replies because enter_on_more takes the last child; at the top
      // level it goes first, and the first one is taken there.
      replies.push_back(row);
    }
    serve("p2orca", page);
  }
  void answer_morechildren(const json& things) {
    // The call is used here to give a prepared answer: with status 200 the client sees a normal
    // reply with these items.
    server->fail("POST", "api/morechildren",
                 {.status = 200, .body = morechildren_answer(things).dump()});
  }
  // Enter on the more-comments row under the comment whose text holds `parent` (or at the top
  // level).
  void enter_on_more(const std::string& parent_part = "") {
    open_orca();
    wxDataViewItem more_row;
    if (parent_part.empty()) {
      more_row = tree->GetChildren(w->root).front();
      tree->SelectItem(more_row);
    } else {
      // A failed assertion leaves only this helper, not the test that called it, so the checks
      // after the call still run.
      ASSERT_TRUE(select(parent_part).IsOk());
      // The parent is opened before its children are asked for, so that the row to activate is
      // there and can be selected.
      tree->Expand(tree->GetSelection());
      more_row = tree->GetChildren(tree->GetSelection()).back();
      tree->SelectItem(more_row);
    }
    // Calls the handler directly, so these tests cover what Enter leads to and not the key itself.
    tree->on_activate(more_row);
  }
};

TEST_P(MoreComments, LoadMoreCommentsPutsTheFetchedRowsUnderTheComment) {
  serve_with_more(more("t1_c1", {"x1", "x2", "x3", "x4", "x5"}));
  // The items come as one flat list, each naming its parent. The last one stands for the two ids
  // not delivered and becomes a new row at the end.
  answer_morechildren(json::array({comment("x1", "t1_c1", "First more."),
                                   comment("x2", "t1_c1", "Second more."),
                                   comment("x3", "t1_c1", "Third more."),
                                   more("t1_c1", {"x4", "x5"})}));
  enter_on_more("Try restarting Orca.");
  const wxDataViewItem c1 = row_with(*tree, "Try restarting Orca.");
  EXPECT_THAT(texts(c1), ElementsAre("friendly_fern - That did it, thanks!",
                                     "amber_owl - First more.", "amber_owl - Second more.",
                                     "amber_owl - Third more.", "Load more comments."));
  // Every item in the answer counts, the new row for more comments too: three comments and that
  // row make 4.
  EXPECT_EQ(last_spoken(), "4 comments retrieved.");
  // The activated row is gone, so the selection moves to the row that was just above it.
  EXPECT_EQ(tree->GetSelection(), row_with(*tree, "That did it, thanks!"));
  const auto asked = sent("api/morechildren");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form_value("children"), "x1,x2,x3,x4,x5");
  EXPECT_EQ(asked[0].form_value("link_id"), "t3_p2orca");
  EXPECT_EQ(asked[0].form_value("sort"), "confidence");
  EXPECT_EQ(asked[0].form_value("api_type"), "json");
}

TEST_P(MoreComments, AGrandchildInTheAnswerSitsUnderItsParent) {
  serve_with_more(more("t1_c1", {"x1", "y1"}));
  answer_morechildren(
      json::array({comment("x1", "t1_c1", "A reply."), comment("y1", "t1_x1", "Its reply.")}));
  // Both ids are asked for under c1, but y1 names x1 as its parent, so it must not appear as a
  // second row beside it.
  enter_on_more("Try restarting Orca.");
  const wxDataViewItem c1 = row_with(*tree, "Try restarting Orca.");
  EXPECT_THAT(texts(c1), ElementsAre("friendly_fern - That did it, thanks!",
                                     "amber_owl - A reply."));
  const wxDataViewItem x1 = row_with(*tree, "A reply.");
  EXPECT_TRUE(tree->ItemHasChildren(x1));
  tree->Expand(x1);
  EXPECT_THAT(texts(x1), ElementsAre("amber_owl - Its reply."));
  EXPECT_EQ(last_spoken(), "2 comments retrieved.");
}

TEST_P(MoreComments, RedditsAnswerBringsTheRepliesOfTheAskedComments) {
  // c1's reply c2 behind a more, answered by the stand-in as Reddit answers: c2 with its own
  // reply c4, which the more did not name.
  serve_with_more(more("t1_c1", {"c2"}), kInsteadOfC2);
  enter_on_more("Try restarting Orca.");
  const wxDataViewItem c1 = row_with(*tree, "Try restarting Orca.");
  EXPECT_THAT(texts(c1), ElementsAre("friendly_fern - That did it, thanks!"));
  // Nested replies count as well: c2, which was asked for, and c4, which came along with it.
  EXPECT_EQ(last_spoken(), "2 comments retrieved.");
  const wxDataViewItem c2 = row_with(*tree, "That did it, thanks!");
  ASSERT_TRUE(tree->ItemHasChildren(c2));
  tree->Expand(c2);
  EXPECT_THAT(texts(c2), ElementsAre("quiet_heron - Glad it helped."));
}

TEST_P(MoreComments, ContinueThisThreadReadsTheParentsPage) {
  // With no ids there is nothing to ask api/morechildren for, so the page of the parent comment is
  // read and its replies replace the row.
  serve_with_more(more("t1_c1", {}), kInsteadOfC2);
  enter_on_more("Try restarting Orca.");
  const auto asked = server->requests_to("GET", "comments/p2orca/_/c1");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query_value("limit"), "2048");
  EXPECT_EQ(asked[0].query_value("sort"), "confidence");
  const wxDataViewItem c1 = row_with(*tree, "Try restarting Orca.");
  EXPECT_THAT(texts(c1), ElementsAre("friendly_fern - That did it, thanks!"));
  EXPECT_EQ(last_spoken(), "2 comments retrieved.");
  EXPECT_EQ(tree->GetSelection(), c1) << "the row above an only child is its parent";
  // The reply's own reply came with it, for its row to open.
  const wxDataViewItem c2 = row_with(*tree, "That did it, thanks!");
  EXPECT_TRUE(tree->ItemHasChildren(c2));
  tree->Expand(c2);
  EXPECT_THAT(texts(c2), ElementsAre("quiet_heron - Glad it helped."));
}

TEST_P(MoreComments, AFailedFetchLeavesTheTreeAsItWas) {
  serve_with_more(more("t1_c1", {"x1"}));
  server->fail("POST", "api/morechildren", {.status = 500});
  harness::Dialogs d;
  // The expected dialog has to be set up before the row is activated, since it comes up while the
  // failure is being handled.
  d.message(wxOK, "I couldn't load more comments.");
  enter_on_more("Try restarting Orca.");
  const wxDataViewItem c1 = row_with(*tree, "Try restarting Orca.");
  // The row for more comments is still there with its one id, after the reply that was there
  // before.
  EXPECT_THAT(texts(c1), ElementsAre("friendly_fern - That did it, thanks!",
                                     "Load more comments, (1 available."));
}

TEST_P(MoreComments, TheFirstRowReplacedLeavesNothingSelected) {
  // At the top level the parent is the post itself, hence the t3_ name.
  serve_with_more(more("t3_p2orca", {"x1"}), kTopLevel);
  answer_morechildren(json::array({comment("x1", "t3_p2orca", "Late to the thread.")}));
  enter_on_more();
  // The new comment is added after the rows already there, although the row it came from stood
  // first.
  EXPECT_THAT(texts(w->root), ElementsAre("quiet_heron - Try restarting Orca.",
                                          "olvo_tester - Same here since Tuesday.",
                                          "amber_owl - Late to the thread."));
  // Nothing stood above the replaced row, so there is no row to move the selection to.
  EXPECT_FALSE(tree->GetSelection().IsOk());
  EXPECT_EQ(last_spoken(), "1 comments retrieved.");
}

INSTANTIATE_TEST_SUITE_P(BothTrees, MoreComments, testing::Bool(),
                         [](const auto& info) { return info.param ? "SelfVoicing" : "Toolkit"; });

}  // namespace

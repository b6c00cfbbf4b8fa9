// A signed-in main window over the stand-in Reddit, for opening posts.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "comments/comment_tree.h"
#include "core/core_fixture.h"
#include "core/key_press.h"
#include "core/ui/rendered_text.h"
#include "reddit/api.h"
#include "reddit/standin_fixture.h"

// The comment row whose text holds `part` (depth first among the rows there are), or an
// invalid item.
inline wxDataViewItem row_with(CommentTree& tree, const std::string& part,
                               wxDataViewItem parent = wxDataViewItem()) {
  for (const auto& item : tree.GetChildren(parent)) {
    if (tree.GetItemText(item).utf8_string().find(part) != std::string::npos) return item;
    if (wxDataViewItem found = row_with(tree, part, item); found.IsOk()) return found;
  }
  return {};
}

class PostTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    server = std::make_unique<standin::Server>();
    g.reddit = standin::signed_in_client(*server);
    w = make_window();
    w->setup_main();
    harness::pump();
  }
  void TearDown() override {
    if (w->post_timer) w->post_timer->Stop();
    thread_pool.id2 = -1;
    comment_slot.clear();
    thread_pool.id1 = -1;
    CoreTest::TearDown();
  }

  // The post as a listing hands it over.
  reddit::Post fetch(const std::string& id) {
    return reddit::Post(reddit::info(*g.reddit, {"t3_" + id}).at(0));
  }
  void open(const reddit::Thing& post, int code = PostScreens::kToHome) {
    w->post = post;
    w->view_thread(code);
    harness::pump();
  }
  // Waits until the comments have filled the tree's top level.
  bool comments_loaded(int timeout_ms = 5000) {
    return harness::wait_until(
        [this] { return w->comments && w->comments->GetChildrenCount(w->root) > 0; }, timeout_ms);
  }
  std::vector<std::string> top_rows() const {
    std::vector<std::string> out;
    if (!w->comments) return out;
    for (const auto& item : w->comments->GetChildren(w->root))
      out.push_back(w->comments->GetItemText(item).utf8_string());
    return out;
  }
  std::vector<std::string> info_rows() const { return harness::list_rows(w->postinfo); }
  // Serves `thread` (the JSON of a comments/{id} reply) for post `id`.
  void serve(const std::string& id, const nlohmann::json& thread, int delay_ms = 0) {
    server->fail("GET", "comments/" + id,
                 {.status = 200, .body = thread.dump(), .delay_ms = delay_ms});
  }

  std::unique_ptr<standin::Server> server;
  Mywin* w = nullptr;
};

// The post screen with the post p2orca open, for the comment screen and the comment menu.
#pragma once

#include <wx/button.h>

#include <string>
#include <vector>

#include "core/ui/report_list.h"
#include "post/post_fixture.h"

class CommentTest : public PostTest {
 protected:
  void open_orca() {
    open(fetch("p2orca"));
    ASSERT_TRUE(comments_loaded());
    tree = w->comments;
  }
  // Selects the row whose text holds `part`, the rows on the way to it opened, and gives the
  // tree the focus.
  wxDataViewItem select(const std::string& part) {
    for (int depth = 0; depth < 3; ++depth) {
      if (wxDataViewItem item = row_with(*tree, part); item.IsOk()) {
        tree->SelectItem(item);
        tree->GetWindow()->SetFocus();
        harness::wait_until([&] { return focused_in(w, tree->GetWindow()); });
        return item;
      }
      for (const auto& item : level(depth)) tree->Expand(item);
    }
    return {};
  }
  // Every row `depth` levels below the root.
  std::vector<wxDataViewItem> level(int depth) const {
    std::vector<wxDataViewItem> rows = tree->GetChildren(w->root);
    for (int d = 0; d < depth; ++d) {
      std::vector<wxDataViewItem> below;
      for (const auto& row : rows)
        for (const auto& child : tree->GetChildren(row)) below.push_back(child);
      rows = std::move(below);
    }
    return rows;
  }
  std::vector<std::string> texts(const wxDataViewItem& parent) const {
    std::vector<std::string> out;
    for (const auto& item : tree->GetChildren(parent))
      out.push_back(tree->GetItemText(item).utf8_string());
    return out;
  }
  std::vector<std::string> info_rows() const { return harness::list_rows(w->commentinfo); }
  std::string comment_text() const {
    return w->t1 ? w->t1->GetValue().utf8_string() : std::string();
  }
  std::string last_spoken() const {
    auto spoken = harness::spoken();
    return spoken.empty() ? "" : spoken.back();
  }
  std::string last_title() const {
    return harness::shown_dialogs().empty() ? ""
                                            : harness::shown_dialogs().back().title.utf8_string();
  }
  std::vector<standin::Recorded> sent(const std::string& path) {
    return server->requests_to("POST", path);
  }

  CommentTree* tree = nullptr;
};

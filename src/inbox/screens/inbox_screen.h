// The inbox: the message categories, the tree of conversations and three buttons, in one row.
#pragma once

#include <wx/clntdata.h>
#include <wx/dataview.h>

#include "core/screen.h"

class MainWindow;
namespace ui {
class ReportList;
class TreeBase;
}  // namespace ui

class InboxScreen : public Screen {
 public:
  explicit InboxScreen(MainWindow& win);

  ui::ReportList* categories{};  // "Message options."
  ui::TreeBase* tree{};          // named after the category shown
  wxSizer* row{};

 private:
  void add_categories(MainWindow& win);
  void add_tree(MainWindow& win);
  void add_buttons(MainWindow& win);
  void add_keys(MainWindow& win);
};

// The data of a tree row: its key in g.messagedata.
struct MessageKey : wxClientData {
  explicit MessageKey(long k) : key(k) {}
  long key;
};
// The key of `item`'s row, or -1 for none.
long message_key(const ui::TreeBase& tree, const wxDataViewItem& item);

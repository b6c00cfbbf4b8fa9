// One wiki page: its name, the page as a rendered text, "Edit." (moderators), "Page list." and
// "Close.".
#pragma once

#include <memory>

#include "core/screen.h"

class MainWindow;
class RenderedText;
class wxButton;
class wxSizer;
namespace webhandler {
class parser;
}

class WikiPageScreen : public Screen {
 public:
  // `name` is the label and the text's accessible name; `document` is shown in the rendering
  // g.mode chooses, its links followed as a wiki page's.
  WikiPageScreen(MainWindow& win, const wxString& name,
                 std::shared_ptr<const webhandler::parser> document, bool moderator);

  RenderedText* text{};
  wxButton* edit{};  // only for the subreddit's moderators
  wxButton* page_list{};
  wxButton* close{};

 private:
  void add_text(const wxString& name, std::shared_ptr<const webhandler::parser> document);
  void add_buttons(MainWindow& win, bool moderator);
  void add_keys(MainWindow& win);

  wxSizer* row_{};
};

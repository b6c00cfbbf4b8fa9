// The wiki page editor: the page's markdown source in one large field, "Save." and "Cancel.".
#pragma once

#include "core/screen.h"

class MainWindow;
class wxButton;
class wxTextCtrl;

class WikiEditorScreen : public Screen {
 public:
  // `source` is the page's markdown, shown as it is with the caret at its start.
  WikiEditorScreen(MainWindow& win, const wxString& source);

  wxTextCtrl* text{};
  wxButton* save{};
  wxButton* cancel{};
};

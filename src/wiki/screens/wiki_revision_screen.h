// One revision of a wiki page: its text, "Revert." and "Close.".
#pragma once

#include <memory>

#include "core/screen.h"

class MainWindow;
class RenderedText;
class wxButton;
namespace webhandler {
class parser;
}

class WikiRevisionScreen : public Screen {
 public:
  // `document` is shown in the rendering g.mode chooses; the text's keys read the main
  // window's current document, which the caller makes this one.
  WikiRevisionScreen(MainWindow& win, const webhandler::parser& document);

  RenderedText* text{};
  wxButton* revert{};
  wxButton* close{};
};

// A profile: its label, the profile as one rendered text, and the buttons of the own profile
// or of another redditor's.
#pragma once

#include <memory>

#include "core/screen.h"

class MainWindow;
class RenderedText;
class wxButton;
namespace webhandler {
class parser;
}

class ProfileScreen : public Screen {
 public:
  // `label` ("Your profile." or "Profile.") is the label and the text's accessible name; `own`
  // chooses the own profile's buttons and keys.
  ProfileScreen(MainWindow& win, const wxString& label,
                std::shared_ptr<const webhandler::parser> document, bool own);

  RenderedText* text{};
  wxButton* friendbutton{};
  wxButton* trustbutton{};
  wxButton* blockbutton{};

 private:
  void add_text(const wxString& label, std::shared_ptr<const webhandler::parser> document);
  void add_own_buttons(MainWindow& win);
  void add_user_buttons(MainWindow& win);
  void add_keys(MainWindow& win, bool own);

  wxSizer* row_{};
};

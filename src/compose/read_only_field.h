// A read-only text that the keyboard still reaches, so that the screen reader can read it.
#pragma once

#include <wx/textctrl.h>

namespace compose {

class ReadOnlyField : public wxTextCtrl {
 public:
  using wxTextCtrl::wxTextCtrl;
  bool AcceptsFocusFromKeyboard() const override { return true; }
};

}  // namespace compose

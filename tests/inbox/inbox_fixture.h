// A signed-in main window on the home screen, talking to a stand-in Reddit, with what the
// people's screens show.
#pragma once

#include <wx/button.h>

#include "compose/screens/ask.h"
#include "core/ui/rendered_text.h"
#include "listings/listing_fixture.h"

class InboxTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    g.msp = true;  // confirmations are spoken: "Title: message"
    g.mode = false;
  }

  // The profile text as shown.
  std::string profile() const {
    return w->profile_text ? w->profile_text->GetValue().utf8_string() : "";
  }
  // The profile's buttons' labels, in order.
  std::vector<std::string> profile_buttons() const {
    std::vector<std::string> labels;
    if (!w->userpanel) return labels;
    for (wxWindow* child : w->userpanel->GetChildren())
      if (auto* b = dynamic_cast<wxButton*>(child)) labels.push_back(b->GetLabel().utf8_string());
    return labels;
  }
  // Presses the profile's button labelled `label`, as a click does.
  void click(const std::string& label) {
    harness::click_button(w->userpanel, wxString::FromUTF8(label));
    harness::pump();
  }

  // Expects the text prompt and answers it with `answer` (empty: Cancel); `seen` gets its
  // title and pre-filled value.
  static void answer_prompt(harness::Dialogs& dialogs, const std::string& answer,
                            std::pair<std::string, std::string>* seen = nullptr) {
    dialogs.dialog<mkm>([answer, seen](mkm& d) {
      if (seen) *seen = {d.GetTitle().utf8_string(), d.GetValue().utf8_string()};
      d.SetValue(wxString::FromUTF8(answer));
      return answer.empty() ? wxID_CANCEL : wxID_OK;
    });
  }

  std::vector<standin::Recorded> posted(const std::string& path) {
    return server->requests_to("POST", path);
  }
};

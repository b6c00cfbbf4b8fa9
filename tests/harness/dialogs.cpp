// Modal dialogs in tests: every dialog goes through one hook, which answers expected ones and
// fails the test on any other instead of letting it wait for a user who is not there.
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <deque>

#include "harness.h"

namespace harness {
namespace {
struct Expectation {
  std::function<int(wxDialog*)> act;
  std::string description;
};

std::deque<Expectation> expected;
std::vector<ShownDialog> shown;
int open_scopes = 0;

int to_id(int answer) {
  switch (answer) {
    case wxYES: return wxID_YES;
    case wxNO: return wxID_NO;
    case wxCANCEL: return wxID_CANCEL;
    case wxOK: return wxID_OK;
    default: return answer;
  }
}

class Hook : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    ShownDialog seen{wxString(dialog->GetClassInfo()->GetClassName()).utf8_string(), dialog->GetTitle(), {}};
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      seen.kind = "message";
      seen.message = box->GetMessage();
    }
    shown.push_back(seen);
    wxString what = seen.kind + " \"" + seen.title + "\"" +
                    (seen.message.empty() ? wxString() : " saying \"" + seen.message + "\"");
    if (expected.empty()) {
      ADD_FAILURE() << "unexpected dialog: " << what.utf8_string();
      return wxID_CANCEL;
    }
    Expectation next = std::move(expected.front());
    expected.pop_front();
    int answer = next.act(dialog);
    if (answer == wxID_NONE) {
      ADD_FAILURE() << "expected " << next.description << ", but got " << what.utf8_string();
      return wxID_CANCEL;
    }
    return answer;
  }
  void Exit(wxDialog*) override {}
};
}  // namespace

void install_dialog_hook() {
  static Hook hook;
  hook.Register();
}

void reset_dialogs() {
  shown.clear();
  expected.clear();
}

const std::vector<ShownDialog>& shown_dialogs() { return shown; }

Dialogs::Dialogs() { ++open_scopes; }

Dialogs::~Dialogs() {
  if (--open_scopes > 0) return;
  for (const auto& e : expected) ADD_FAILURE() << "expected " << e.description << " was not shown";
  expected.clear();
}

Dialogs& Dialogs::any(std::function<int(wxDialog*)> act, std::string description) {
  expected.push_back({std::move(act), std::move(description)});
  return *this;
}

Dialogs& Dialogs::message(int answer, const wxString& part) {
  int id = to_id(answer);
  return any(
      [id, part](wxDialog* d) -> int {
        auto* box = dynamic_cast<wxMessageDialog*>(d);
        if (!box || !box->GetMessage().Contains(part)) return wxID_NONE;
        return id;
      },
      "a message box" + (part.empty() ? std::string() : " with \"" + part.utf8_string() + "\""));
}

}  // namespace harness

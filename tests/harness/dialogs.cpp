// Modal dialogs in tests: every dialog goes through one hook, which answers expected ones and
// fails the test on any other instead of letting it wait for a user who is not there.
#include <gtk/gtk.h>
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
// What an expectation's `act` answers for a box that the toolkit shows as it is.
constexpr int kShowIt = -31000;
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
    if (answer == kShowIt) return wxID_NONE;
    if (answer == wxID_NONE) {
      ADD_FAILURE() << "expected " << next.description << ", but got " << what.utf8_string();
      return wxID_CANCEL;
    }
    return answer;
  }
  void Exit(wxDialog*) override {}
};

// The message box the toolkit shows: mapped, laid out (Tab follows the controls' places, so a
// key pressed before that goes astray) and with the focus it opens with.
GtkWidget* shown_box() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w && !found; w = w->next) {
    auto* widget = GTK_WIDGET(w->data);
    if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_mapped(widget)) continue;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
    if (focus && gtk_widget_get_allocated_width(focus) > 1) found = widget;
  }
  g_list_free(windows);
  return found;
}

// Gives `box` the keyboard focus as a window manager does as the box opens: GTK moves the focus
// with Tab only in the window that has it.
void focus_window(GtkWidget* box) {
  GdkWindow* window = gtk_widget_get_window(box);
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(window));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gdk_event_set_device(
      event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(window))));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// Waits, in the box's own modal loop, for the box to show; answers it; and cancels it when it
// stays open regardless.
struct ShownBox {
  std::function<void(GtkWidget*)> answer;
  gint64 deadline = 0;
  bool answered = false;

  static gboolean poll(gpointer data) {
    auto* self = static_cast<ShownBox*>(data);
    GtkWidget* box = shown_box();
    if (box && !self->answered) {
      self->answered = true;
      focus_window(box);
      self->answer(box);
      return G_SOURCE_CONTINUE;
    }
    if (box || !self->answered) {
      if (g_get_monotonic_time() < self->deadline) return G_SOURCE_CONTINUE;
      if (box) {
        ADD_FAILURE() << "the message box stayed open after it was answered";
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
      } else {
        ADD_FAILURE() << "the message box never showed";
      }
    }
    delete self;
    return G_SOURCE_REMOVE;
  }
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

Dialogs& Dialogs::shown_message(const wxString& part, std::function<void(GtkWidget*)> answer) {
  return any(
      [part, answer = std::move(answer)](wxDialog* d) -> int {
        auto* box = dynamic_cast<wxMessageDialog*>(d);
        if (!box || !box->GetMessage().Contains(part)) return wxID_NONE;
        auto* shown = new ShownBox{answer, g_get_monotonic_time() + 20 * G_USEC_PER_SEC};
        g_timeout_add(20, &ShownBox::poll, shown);
        return kShowIt;
      },
      "a message box shown with \"" + part.utf8_string() + "\"");
}

}  // namespace harness

#include "core/ui/accessible.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/dialog.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "core/ui/utf8.h"

namespace ui {
namespace {
// The widget that takes focus and that the screen reader names; a window's own.
GtkWidget* focus_widget(wxWindow* window) {
  if (window->IsTopLevel()) return window->GetHandle();
  if (auto* dv = dynamic_cast<wxDataViewCtrl*>(window)) return dv->GtkGetTreeView();
  // A slider that shows its value is a box around the scale, which takes the focus.
  if (dynamic_cast<wxSlider*>(window) && GTK_IS_CONTAINER(window->GetHandle())) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(window->GetHandle()));
    GtkWidget* scale = nullptr;
    for (GList* c = children; c && !scale; c = c->next)
      if (GTK_IS_SCALE(c->data)) scale = GTK_WIDGET(c->data);
    g_list_free(children);
    if (scale) return scale;
  }
  return window->GetConnectWidget();
}

void name_widget(GtkWidget* widget, const wxString& name) {
  if (!widget) return;
  if (AtkObject* acc = gtk_widget_get_accessible(widget)) {
    atk_object_set_name(acc, name.utf8_str());
  }
}

// Runs as every widget is mapped, before the screen reader hears of the new window.
gboolean name_box_by_title(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 1) return TRUE;
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  if (!GTK_IS_MESSAGE_DIALOG(widget)) return TRUE;
  const char* title = gtk_window_get_title(GTK_WINDOW(widget));
  if (title && *title) {
    if (AtkObject* acc = gtk_widget_get_accessible(widget)) atk_object_set_name(acc, title);
  }
  return TRUE;  // stays installed
}

// Runs as every widget is mapped. The toolkit makes a message box's text selectable, and a
// selectable label takes the focus; the text stays selectable with the pointer.
gboolean keep_text_off_tab(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 1) return TRUE;
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  if (!GTK_IS_MESSAGE_DIALOG(widget)) return TRUE;
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(widget));
  GList* children = area ? gtk_container_get_children(GTK_CONTAINER(area)) : nullptr;
  for (GList* c = children; c; c = c->next)
    if (GTK_IS_LABEL(c->data)) gtk_widget_set_can_focus(GTK_WIDGET(c->data), FALSE);
  g_list_free(children);
  return TRUE;  // stays installed
}

wxString name_of(GtkWidget* widget) {
  AtkObject* acc = widget ? gtk_widget_get_accessible(widget) : nullptr;
  const char* name = acc ? atk_object_get_name(acc) : nullptr;
  return name ? ui::wx(name) : wxString();
}

// What a dialog asks or is about: its first text label, else the first control that the
// program named (set_accessible_name names the control and the window alike; a name that GTK
// made up, such as a choice's current item, is not the program's).
wxString first_text_label(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    if (auto* label = dynamic_cast<wxStaticText*>(child)) {
      if (!label->GetLabelText().empty()) return label->GetLabelText();
    } else if (wxString inner = first_text_label(child); !inner.empty()) {
      return inner;
    }
  }
  return {};
}

wxString first_named_control(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown() || dynamic_cast<wxStaticText*>(child)) continue;
    const wxString name = name_of(focus_widget(child));
    if (!name.empty() && name == child->GetName()) return name;
    if (wxString inner = first_named_control(child); !inner.empty()) return inner;
  }
  return {};
}

wxDialog* dialog_of(GtkWidget* widget) {
  for (wxWindow* top : wxTopLevelWindows) {
    if (top->GetHandle() == widget) return dynamic_cast<wxDialog*>(top);
  }
  return nullptr;
}

// Runs as every widget is mapped, before the screen reader hears of the new window.
gboolean name_dialog_by_label(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 1) return TRUE;
  auto* widget = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
  if (!GTK_IS_WINDOW(widget) || GTK_IS_MESSAGE_DIALOG(widget)) return TRUE;
  const char* title = gtk_window_get_title(GTK_WINDOW(widget));
  if ((title && *title) || !name_of(widget).empty()) return TRUE;
  wxDialog* dialog = dialog_of(widget);
  if (!dialog) return TRUE;
  wxString label = first_text_label(dialog);
  if (label.empty()) label = first_named_control(dialog);
  if (!label.empty()) name_widget(widget, label);
  return TRUE;  // stays installed
}

// Runs `hook` as every widget is mapped, from now on.
void on_every_map(GSignalEmissionHook hook) {
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, hook, nullptr, nullptr);
}

}  // namespace

void name_untitled_dialogs() {
  static const bool installed = (on_every_map(name_dialog_by_label), true);
  (void)installed;
}

void set_accessible_description(wxWindow* window, const wxString& text) {
  GtkWidget* widget = window ? focus_widget(window) : nullptr;
  if (!widget) return;
  if (AtkObject* acc = gtk_widget_get_accessible(widget))
    atk_object_set_description(acc, text.utf8_str());
}

void name_message_boxes_by_title() {
  static const bool installed = (on_every_map(name_box_by_title), true);
  (void)installed;
}

void keep_message_text_out_of_tab() {
  static const bool installed = (on_every_map(keep_text_off_tab), true);
  (void)installed;
}

void set_accessible_name(wxWindow* window, const wxString& name) {
  if (!window) return;
  window->SetName(name);
  GtkWidget* outer = window->GetHandle();
  GtkWidget* inner = focus_widget(window);
  name_widget(inner, name);
  if (outer != inner) name_widget(outer, name);
}

wxString accessible_name(wxWindow* window) {
  return window ? name_of(focus_widget(window)) : wxString();
}

wxString accessible_description(wxWindow* window) {
  GtkWidget* widget = window ? focus_widget(window) : nullptr;
  AtkObject* acc = widget ? gtk_widget_get_accessible(widget) : nullptr;
  const char* text = acc ? atk_object_get_description(acc) : nullptr;
  return text ? ui::wx(text) : wxString();
}

}  // namespace ui

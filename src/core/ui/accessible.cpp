#include "core/ui/accessible.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/slider.h>
#include <wx/window.h>

#include "core/ui/utf8.h"

namespace ui {
namespace {
// The widget that takes focus and that the screen reader names.
GtkWidget* focus_widget(wxWindow* window) {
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
}  // namespace

void name_message_boxes_by_title() {
  static const bool installed = [] {
    const guint map = g_signal_lookup("map", GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(map, 0, name_box_by_title, nullptr, nullptr);
    return true;
  }();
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
  GtkWidget* widget = window ? focus_widget(window) : nullptr;
  if (!widget) return {};
  AtkObject* acc = gtk_widget_get_accessible(widget);
  const char* name = acc ? atk_object_get_name(acc) : nullptr;
  return name ? ui::wx(name) : wxString();
}

}  // namespace ui

#include "core/ui/native_view.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/event.h>
#include <wx/window.h>

#include "core/ui/gtk_state.h"

namespace ui {
namespace {

bool single_selection(GtkTreeView* tree) {
  const GtkSelectionMode mode = gtk_tree_selection_get_mode(gtk_tree_view_get_selection(tree));
  return mode == GTK_SELECTION_SINGLE || mode == GTK_SELECTION_BROWSE;
}

// After the toolkit's own cursor keys: the row the cursor landed on becomes the selection. The
// answer is the toolkit's own: a tree without the focus moves nothing.
gboolean select_cursor_row(GtkTreeView* tree, GtkMovementStep, gint) {
  const gboolean moved = gtk_widget_has_focus(GTK_WIDGET(tree));
  if (!single_selection(tree)) return moved;
  GtkTreeSelection* selection = gtk_tree_view_get_selection(tree);
  GtkTreePath* path = nullptr;
  gtk_tree_view_get_cursor(tree, &path, nullptr);
  if (!path) return moved;
  if (!gtk_tree_selection_path_is_selected(selection, path))
    gtk_tree_selection_select_path(selection, path);
  gtk_tree_path_free(path);
  return moved;
}

// Runs before GTK gives the view the focus, so that the row the focus lands on, and the screen
// reader reads, is the selected one: a selection made while the view had no focus left GTK's
// cursor behind (put_cursor).
void cursor_to_selection(GtkWidget* widget, gpointer data) {
  GtkTreeView* tree = GTK_TREE_VIEW(widget);
  if (has_focus(static_cast<wxWindow*>(data)) || !single_selection(tree)) return;
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(tree), &model, &iter)) return;
  GtkTreePath* selected = gtk_tree_model_get_path(model, &iter);
  GtkTreePath* cursor = nullptr;
  gtk_tree_view_get_cursor(tree, &cursor, nullptr);
  if (!cursor || gtk_tree_path_compare(cursor, selected) != 0)
    gtk_tree_view_set_cursor(tree, selected, nullptr, FALSE);
  if (cursor) gtk_tree_path_free(cursor);
  gtk_tree_path_free(selected);
}

// The toolkit tells GTK of a changed value by repainting its cell only; GTK's accessibility
// layer renames a row's cells when it hears that the row changed, and until then the screen
// reader reads the old text. Every changed value is told as a changed row as well.
class RowRenamer : public wxDataViewModelNotifier {
 public:
  bool ValueChanged(const wxDataViewItem& item, unsigned int) override {
    if (item.IsOk() && GetOwner()) GetOwner()->ItemChanged(item);
    return true;
  }
  bool ItemAdded(const wxDataViewItem&, const wxDataViewItem&) override { return true; }
  bool ItemDeleted(const wxDataViewItem&, const wxDataViewItem&) override { return true; }
  bool ItemChanged(const wxDataViewItem&) override { return true; }
  bool Cleared() override { return true; }
  void Resort() override {}
};

// Shift+Tab from the tree goes to the control before it: GTK would stop on a column header on
// the way, which toolkit code may make focusable again at any time.
gboolean pass_headers_by(GtkWidget* tree, GtkDirectionType direction, gpointer) {
  if (direction != GTK_DIR_TAB_BACKWARD || !gtk_widget_has_focus(tree)) return FALSE;
  g_signal_stop_emission_by_name(tree, "focus");
  return FALSE;  // not handled here: the container moves on to the previous control
}

}  // namespace

bool is_program_key(wxWindow* window, const wxKeyEvent& event) {
  for (wxWindow* w = window; w; w = w->GetParent()) {
    const wxAcceleratorTable* table = w->GetAcceleratorTable();
    if (table && table->IsOk() && table->GetCommand(event) != -1) return true;
    if (w->IsTopLevel()) break;
  }
  return false;
}

void settle_native_view(wxDataViewCtrl* view) {
  GtkTreeView* tree = GTK_TREE_VIEW(view->GtkGetTreeView());
  g_signal_connect_after(tree, "move-cursor", G_CALLBACK(select_cursor_row), nullptr);
  g_signal_connect(tree, "focus", G_CALLBACK(pass_headers_by), nullptr);
  g_signal_connect(tree, "grab-focus", G_CALLBACK(cursor_to_selection),
                   static_cast<wxWindow*>(view));
  // The model owns its notifiers.
  if (wxDataViewModel* model = view->GetModel()) model->AddNotifier(new RowRenamer);
  for (guint i = 0; i < gtk_tree_view_get_n_columns(tree); ++i) {
    GtkTreeViewColumn* column = gtk_tree_view_get_column(tree, static_cast<gint>(i));
    gtk_tree_view_column_set_clickable(column, FALSE);
    if (GtkWidget* header = gtk_tree_view_column_get_button(column))
      gtk_widget_set_can_focus(header, FALSE);
  }
}

void put_cursor(wxDataViewCtrl* view, const std::vector<int>& path) {
  if (path.empty()) return;
  GtkTreeView* tree = GTK_TREE_VIEW(view->GtkGetTreeView());
  GtkTreePath* row = gtk_tree_path_new_from_indicesv(const_cast<gint*>(path.data()), path.size());
  if (!has_focus(view) && single_selection(tree)) {
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(tree), row);
    gtk_tree_path_free(row);
    return;
  }
  gtk_tree_view_set_cursor(tree, row, nullptr, FALSE);
  // GTK tells the screen reader of a new cursor row only once the cursor stands in a column. A
  // view that got the focus while it was empty (comments or posts still loading) has none:
  // GTK gives it one as it takes the focus again, and the move is then told.
  GtkTreeViewColumn* column = nullptr;
  gtk_tree_view_get_cursor(tree, nullptr, &column);
  if (!column && gtk_widget_has_focus(GTK_WIDGET(tree))) {
    gtk_widget_grab_focus(GTK_WIDGET(tree));
    gtk_tree_view_set_cursor(tree, row, nullptr, FALSE);
  }
  gtk_tree_path_free(row);
}

}  // namespace ui

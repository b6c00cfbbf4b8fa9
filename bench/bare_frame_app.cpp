// The yardstick of the start-up benchmark: a bare wxWidgets frame holding one list of one row,
// named as the account screen's list is, shown as soon as the application starts. Links wx
// alone, so that it loads nothing the program's own start-up would.
#include <wx/app.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <gtk/gtk.h>

class BareApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare frame");
    auto* list = new wxDataViewListCtrl(frame, wxID_ANY);
    list->AppendTextColumn("Accounts.");
    wxVector<wxVariant> row;
    row.push_back(wxVariant("bob"));
    list->AppendItem(row);
    // The list's accessible name, as the program gives it.
    if (AtkObject* acc = gtk_widget_get_accessible(list->GtkGetTreeView()))
      atk_object_set_name(acc, "Accounts.");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    return true;
  }
};

wxIMPLEMENT_APP(BareApp);

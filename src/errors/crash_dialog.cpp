/*
 * Builds the dialog that asks the user whether to send an error report. The constructor composes
 * one message, gives it to the screen reader as the dialog's name and shows it as text, then
 * stacks two optional fields, a warning and the buttons in one vertical sizer. The typed text
 * stays in the two field controls, and the choice comes back as the standard OK or Cancel id.
 */
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/ui/accessible.h"
#include "errors/crash_reporter.h"

namespace {

constexpr int kBorder = 12;
constexpr int kWrap = 520;
const char* const kEmailLabel = "Email address (optional):";
const char* const kDescriptionLabel = "What were you doing when the error occurred? (optional):";

}  // namespace

CrashDialog::CrashDialog(wxWindow* parent, const wxString& app_name)
    : wxDialog(parent, wxID_ANY, wxString::Format("%s encountered an error", app_name),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  const wxString message =
      wxString::Format(
          "%s encountered an unexpected error. You can send an error report to help the "
          "developer investigate the problem.",
          app_name) +
      "\n\n" +
      "The report contains technical information about the error, the application version, and "
      "your system environment. Your email address and description are included only when you "
      "enter them." +
      "\n\n" +
      // Answering here is consent for this one report, whatever the error-report setting says.
      wxString::Format(
          "Pressing Send report sends this one report, even if you have not allowed %s to report "
          "errors; Don't send sends nothing.",
          app_name);
  // The screen reader reads the dialog's name when it opens.
  ui::set_accessible_name(this, message);

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* text = new wxStaticText(this, wxID_ANY, message);
  text->Wrap(kWrap);
  sizer->Add(text, 0, wxALL | wxEXPAND, kBorder);

  sizer->Add(new wxStaticText(this, wxID_ANY, kEmailLabel), 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
  // The dialog is the parent and destroys this control, so its text must be read before the dialog
  // goes.
  email = new wxTextCtrl(this, wxID_ANY);
  ui::set_accessible_name(email, kEmailLabel);
  sizer->Add(email, 0, wxALL | wxEXPAND, kBorder);

  sizer->Add(new wxStaticText(this, wxID_ANY, kDescriptionLabel), 0, wxLEFT | wxRIGHT | wxTOP,
             kBorder);
  description = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE);
  description->SetMinSize(wxSize(540, 120));
  ui::set_accessible_name(description, kDescriptionLabel);
  // Proportion 1 gives this field all the extra height when the user enlarges the dialog; the
  // other rows have 0.
  sizer->Add(description, 1, wxALL | wxEXPAND, kBorder);

  auto* warning = new wxStaticText(
      this, wxID_ANY, "Please do not include passwords or other sensitive information.");
  warning->Wrap(kWrap);
  sizer->Add(warning, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, kBorder);

  if (wxSizer* buttons = CreateSeparatedButtonSizer(wxOK | wxCANCEL))
    sizer->Add(buttons, 0, wxALL | wxEXPAND, kBorder);
  // Only the labels change: the stock ids keep wxDialog's own closing behaviour, including Escape
  // for Cancel. Relabelling comes before the fit below, so the longer captions are measured.
  if (auto* send = dynamic_cast<wxButton*>(FindWindow(wxID_OK))) {
    send->SetLabel("Send report");
    send->SetDefault();
  }
  if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
    cancel->SetLabel("Don't send");

  // Fitting also sets a minimum size, which the next call replaces, so the order matters.
  SetSizerAndFit(sizer);
  SetMinSize(wxSize(600, 400));
  if (parent)
    CentreOnParent();
  else
    CentreOnScreen();
}

// The caller owns the result and must destroy it; with a null parent no other window will.
CrashDialog* _create_crash_dialog(wxWindow* parent, const wxString& app_name) {
  return new CrashDialog(parent, app_name);
}

/*
 * Downloads a picture and shows it in a dialog, where it can be zoomed, scrolled and operated from
 * the keyboard. MediaImageDialog fetches the picture while it is being constructed and adds a
 * FocusableImageControl only if decoding worked; otherwise a line of text takes its place. The
 * control keeps the unscaled picture beside a scaled bitmap. Zooming and fitting both go through
 * apply_scale, which replaces the scale, the bitmap and the scrollable area together, and painting
 * just draws the current bitmap. The first fit is put off until the layout has given the control
 * its size.
 */
#include "post/screens/image_viewer.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

#include "core/output.h"
#include "core/ui/accessible.h"
#include "core/ui/popup_menu.h"
#include "core/ui/utf8.h"
#include "platform/shell.h"
#include "reddit/http.h"
#include "text/strings.h"

namespace {

// Each zoom step multiplies or divides by this. From 1.0, nine steps in give about 7.45 and the
// tenth is held at 8.0, as long as apply_scale accepts the resulting size.
constexpr double kStep = 1.25;
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;

// Neither side drops below one pixel: 3 pixels at 0.1 give 0.3, which floor turns into 0 and max
// into 1.
wxSize scaled_size(const wxImage& source, double scale) {
  const double w = std::max(1.0, std::floor(source.GetWidth() * scale));
  const double h = std::max(1.0, std::floor(source.GetHeight() * scale));
  // Kept in range here so that an absurd scale cannot overflow the conversion.
  return wxSize(static_cast<int>(std::min(w, 1e9)), static_cast<int>(std::min(h, 1e9)));
}

// wxImage keeps its handlers for the whole program and owns them, so each one is added only if it
// is not registered yet. This makes the call harmless to repeat for every download.
void ensure_image_handlers() {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
}

bool web_address(const std::string& url) {
  const std::string lower = text::lower(url.substr(0, 8));
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

FocusableImageControl::FocusableImageControl(wxWindow* parent, const wxImage& image,
                                             post::MediaItem item)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxWANTS_CHARS | wxBORDER_SIMPLE | wxHSCROLL | wxVSCROLL),
      original_image_(image),  // shared until written, and it never is
      item_(std::move(item)) {
  SetName("Image.");
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  // wxAutoBufferedPaintDC needs this style. on_paint therefore has to clear the background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScrollRate(20, 20);
  // Keeps the minimum between 160 by 120 and 900 by 650: a picture of 2000 by 100 asks for 900 by
  // 120 and scrolls inside it.
  SetMinSize(wxSize(std::min(900, std::max(160, image.GetWidth())),
                    std::min(650, std::max(120, image.GetHeight()))));
  Bind(wxEVT_PAINT, &FocusableImageControl::on_paint, this);
  Bind(wxEVT_CONTEXT_MENU, &FocusableImageControl::on_context_menu, this);
  Bind(wxEVT_CHAR_HOOK, &FocusableImageControl::on_key, this);
  // Can be refused for a very large picture. The bitmap is then still invalid, which on_paint
  // checks for, until a smaller scale succeeds.
  apply_scale(1.0);
}

// Works all or nothing: when the size is over the limits or the bitmap cannot be made, it returns
// false and the previous scale and picture stay in place.
bool FocusableImageControl::apply_scale(double scale) {
  const wxSize size = scaled_size(original_image_, scale);
  if (size.x > kMaxSide || size.y > kMaxSide ||
      static_cast<long long>(size.x) * size.y > kMaxPixels)
    return false;
  wxBitmap made;
  // At the original size the pixels are used as they are, without resampling.
  if (size == original_image_.GetSize()) {
    made = wxBitmap(original_image_);
  } else {
    // Always from the unscaled copy, so that zooming back and forth loses nothing.
    made = wxBitmap(original_image_.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
  }
  if (!made.IsOk()) return false;
  scale_ = scale;
  bitmap_ = made;
  // The virtual size sets the range of the scroll bars, so it has to follow every change of the
  // bitmap.
  SetVirtualSize(size);
  Refresh();
  return true;
}

void FocusableImageControl::zoom_in() { apply_scale(std::min(kMaxZoom, scale_ * kStep)); }

void FocusableImageControl::zoom_out() { apply_scale(std::max(kMinZoom, scale_ / kStep)); }

void FocusableImageControl::normalise() { fit(GetClientSize()); }

// Shrinks to fit but never enlarges: 2000 by 1000 in a client area of 800 by 600 gives min(1, 0.4,
// 0.6) = 0.4, that is 800 by 400. A client area of one pixel or less counts as not laid out yet
// and keeps the scale at 1.0.
void FocusableImageControl::fit(const wxSize& client) {
  const double iw = std::max(1, original_image_.GetWidth());
  const double ih = std::max(1, original_image_.GetHeight());
  double scale = 1.0;
  if (client.x > 1 && client.y > 1) scale = std::min({1.0, client.x / iw, client.y / ih});
  apply_scale(scale);
  Scroll(0, 0);
}

void FocusableImageControl::open_in_browser() { platform::open_url(item_.url); }

void FocusableImageControl::toggle_full_screen() {
  auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(this));
  if (!dialog) return;
  dialog->ShowFullScreen(!dialog->IsFullScreen(), wxFULLSCREEN_ALL);
  // The focus is set in a later event, after the switch of mode. The dialog may be gone by then,
  // so the callback holds a weak reference.
  wxWeakRef<FocusableImageControl> self(this);
  CallAfter([self] {
    if (self) self->SetFocus();
  });
}

// Built anew for each use, so that the last row names the action that fits the current screen
// mode. The rows call back into this control, so the menu must not outlive it.
std::unique_ptr<wxMenu> FocusableImageControl::context_menu() {
  auto menu = std::make_unique<wxMenu>();
  auto row = [&](const wxString& label, void (FocusableImageControl::*action)()) {
    const int id = wxWindow::NewControlId();
    menu->Append(id, label);
    menu->Bind(wxEVT_MENU, [this, action](wxCommandEvent&) { (this->*action)(); }, id);
  };
  row("Open in browser", &FocusableImageControl::open_in_browser);
  menu->AppendSeparator();
  row("Zoom in", &FocusableImageControl::zoom_in);
  row("Zoom out", &FocusableImageControl::zoom_out);
  row("Normalise", &FocusableImageControl::normalise);
  menu->AppendSeparator();
  auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(this));
  const bool full = dialog && dialog->IsFullScreen();
  row(full ? "Exit full screen" : "Full screen", &FocusableImageControl::toggle_full_screen);
  return menu;
}

void FocusableImageControl::on_context_menu(wxContextMenuEvent&) {
  std::unique_ptr<wxMenu> menu = context_menu();
  ui::popup_menu(this, *menu);
}

void FocusableImageControl::on_key(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // wxWANTS_CHARS makes the control receive Tab itself, so moving on to the next or previous
  // control has to be done by hand.
  if (key == WXK_TAB) {
    const int direction = event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                            : wxNavigationKeyEvent::IsForward;
    if (!Navigate(direction)) event.Skip();
    return;
  }
  // Only Shift may be held; with further modifiers the key is passed on. The default position
  // marks the menu request as coming from the keyboard, and QueueEvent takes ownership of the
  // event.
  if (key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT) {
    auto* menu_event = new wxContextMenuEvent(wxEVT_CONTEXT_MENU, GetId(), wxDefaultPosition);
    menu_event->SetEventObject(this);
    QueueEvent(menu_event);
    return;
  }
  event.Skip();
}

void FocusableImageControl::on_paint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  // Moves the origin by the scroll offset, so drawing at 0, 0 below shows the part scrolled to.
  DoPrepareDC(dc);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (bitmap_.IsOk()) dc.DrawBitmap(bitmap_, 0, 0, true);
}

wxString image_information(const post::MediaItem& item) {
  wxString text = item.caption.empty() ? wxString("No caption supplied.") : ui::wx(item.caption);
  // Zero stands for an unknown side, so the size is given only when both are known.
  if (item.width != 0 && item.height != 0)
    text << "\nDimensions: " << item.width << " by " << item.height << ".";
  return text;
}

// Runs on the calling thread and blocks until the transfer ends. Every failure, from a refused
// address to undecodable data, comes back as an invalid image, so callers need only test IsOk().
wxImage download_image(const std::string& url) {
  // Only web addresses: anything else (a file: address among them) would read local data.
  if (!web_address(url)) return {};
  reddit::http::Transfer transfer;
  transfer.url = url;
  transfer.timeout_ms = 20000;
  transfer.follow_redirects = true;
  reddit::Reply reply;
  try {
    reply = reddit::http::perform(transfer);
  } catch (const std::exception&) {
    return {};
  }
  if (reply.status >= 400 && reply.status <= 599) return {};
  ensure_image_handlers();
  // wxGTK decodes every in-memory stream itself, so the body never goes through a file.
  wxMemoryInputStream stream(reply.body.data(), reply.body.size());
  wxLogNull quiet;  // undecodable data is the failure text's business, not a log window's
  wxImage image;
  if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) return {};
  return image;
}

MediaImageDialog::MediaImageDialog(wxWindow* parent, const post::MediaItem& item)
    : wxDialog(parent, wxID_ANY, item.caption.empty() ? wxString("Image") : ui::wx(item.caption),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  information_ = new wxTextCtrl(this, wxID_ANY, image_information(item), wxDefaultPosition,
                                wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
  ui::set_accessible_name(information_, "Image information.");
  information_->SetInsertionPoint(0);
  column->Add(information_, 0, wxEXPAND | wxALL, 5);

  // The dialog is not shown until this returns, because the download happens inside the
  // constructor.
  const wxImage image = download_image(item.url);
  if (image.IsOk()) {
    auto* label = new wxStaticText(this, wxID_ANY, "Image.");
    label->SetName("Image.");
    column->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    image_ = new FocusableImageControl(this, image, item);
    ui::set_accessible_name(image_, "Image.");
    image_->Bind(wxEVT_SET_FOCUS, &MediaImageDialog::on_image_focus, this);
    image_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
      image_has_focus_ = false;
      e.Skip();
    });
    column->Add(image_, 1, wxEXPAND | wxALL, 5);
  } else {
    column->Add(new wxStaticText(this, wxID_ANY, "The image could not be displayed in Olvo."), 0,
                wxEXPAND | wxALL, 5);
  }
  column->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 5);
  SetSizer(column);
  const wxSize display = wxGetDisplaySize();
  // At most 980 by 800, and 80 pixels less than the display each way: a display of 800 by 600
  // gives 720 by 520.
  SetSize(std::min(980, display.x - 80), std::min(800, display.y - 80));
  Layout();
  if (image_) {
    // The fit needs the size the layout gives the control once the dialog is up.
    wxWeakRef<FocusableImageControl> control(image_);
    CallAfter([control] {
      if (control) control->normalise();
    });
  }
  information_->SetFocus();
}

void MediaImageDialog::on_image_focus(wxFocusEvent& event) {
  // The toolkit may report one arrival twice (its own widget and the window's); one word each.
  // A focus that comes back from the control itself is the window being activated again (the
  // focus left the program, or the dialog was only just mapped), not a move onto the picture.
  if (!image_has_focus_ && event.GetWindow() != image_) speak("Image");
  // Set even when nothing was spoken. The focus-loss handler clears it, so the next move onto the
  // picture is announced again.
  image_has_focus_ = true;
  event.Skip();
}

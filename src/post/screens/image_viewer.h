// The image viewer of a post's media: a dialog with the image's caption and size, the picture in
// a control that Tab reaches and that zooms, fits, opens in the browser and goes full screen.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

#include "post/logic/post_media.h"

class wxMenu;
class wxTextCtrl;

class FocusableImageControl : public wxScrolledWindow {
 public:
  // Zoom steps whose bitmap would pass these are refused: the toolkit cannot always make such a
  // bitmap, and the memory it takes grows with the square of the scale.
  static constexpr long long kMaxPixels = 64LL * 1000 * 1000;
  static constexpr int kMaxSide = 16384;

  FocusableImageControl(wxWindow* parent, const wxImage& image, post::MediaItem item);

  bool AcceptsFocusFromKeyboard() const override { return true; }

  void zoom_in();
  void zoom_out();
  // Fits the picture into the visible area, never beyond its natural size, and scrolls home.
  void normalise();
  // The same for a visible area of `client` (normalise uses the control's own).
  void fit(const wxSize& client);
  void open_in_browser();
  void toggle_full_screen();

  double scale() const { return scale_; }
  const wxBitmap& bitmap() const { return bitmap_; }
  // The context menu as it is built at this moment (a new one every time).
  std::unique_ptr<wxMenu> context_menu();

 private:
  // Rebuilds the bitmap for `scale` from the unscaled copy; false (and nothing changed) when
  // that bitmap would be too large or cannot be made.
  bool apply_scale(double scale);
  void on_context_menu(wxContextMenuEvent& event);
  void on_key(wxKeyEvent& event);
  void on_paint(wxPaintEvent& event);

  wxImage original_image_;
  post::MediaItem item_;
  double scale_ = 1.0;
  wxBitmap bitmap_;
};

class MediaImageDialog : public wxDialog {
 public:
  // Downloads and decodes the item's image before it returns; the caller shows it modally.
  MediaImageDialog(wxWindow* parent, const post::MediaItem& item);

  wxTextCtrl* information() const { return information_; }
  // None when the image could not be shown.
  FocusableImageControl* image() const { return image_; }

 private:
  void on_image_focus(wxFocusEvent& event);

  wxTextCtrl* information_ = nullptr;
  FocusableImageControl* image_ = nullptr;
  bool image_has_focus_ = false;
};

// The viewer's information text for `item`: the caption (or "No caption supplied.") and, when
// both are known, its dimensions.
wxString image_information(const post::MediaItem& item);

// The picture at `url` (http or https only), decoded; an invalid image on any failure.
wxImage download_image(const std::string& url);

// The auxiliary services' part of the main window: the text recognition screen
// (services/screens/ocr_screen.h) and the commands that write a linked social-network post into the
// stream's row or the selected comment.
#pragma once

#include <wx/weakref.h>

#include <string>

#include "core/mywin_part.h"
#include "core/ui/worker.h"
#include "services/recognition.h"

class OcrScreen;
class wxButton;
class wxTextCtrl;
class wxWindow;

class ServiceScreens : public MywinPart<ServiceScreens> {
 public:
  // "Run OCR." of a text's menu: the open post's picture read on a screen of its own that takes
  // the place of the screen shown now, or, without the image library, only a spoken refusal.
  void run_ocr();
  // The worker's body: fetches the picture, prepares it, sends it to the web service and shows
  // each step and the result on `screen`, which finishes with the last. What it reads comes in
  // `request`; everything it shows goes through `screen`, in order, and is dropped once the
  // screen is gone.
  void doocr(const services::RecognitionRequest& request, const ui::ScreenGuard& screen);
  // The finished screen's keys: Escape leaves, F1 speaks the help; nothing else.
  void poop();
  // Escape and "Close." once finished: back to the screen recognition started from.
  void endocr();

  // Writes each linked post of the stream list's focused row, or of the comment tree's
  // selected item, into it as its author and text. A fetch that fails leaves the text as it
  // was. Nothing in the program calls them.
  void gettweet();
  void gettweet2();

  wxWeakRef<OcrScreen> ocrpanel;
  wxWeakRef<wxButton> ocrbutton;  // "Close."
  // Each step counts as failed after this long, rather than keeping the screen up for ever.
  long ocr_download_timeout_ms = 30000;
  long ocr_upload_timeout_ms = 60000;

 private:
  // The screen recognition was started from, its text field and the window that had the focus.
  wxWeakRef<wxWindow> ocr_origin_;
  wxWeakRef<wxTextCtrl> ocr_origin_text_;
  wxWeakRef<wxWindow> ocr_origin_focus_;
  // Writes `text` into the recognition field, from its start.
  void ocr_show(const std::string& text);
  void ocr_finish();
};

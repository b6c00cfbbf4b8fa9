#include "services/service_screens.h"

#include <wx/button.h>

#include <optional>

#include "comments/comment_screens.h"
#include "comments/comment_tree.h"
#include "core/globals.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/discard.h"
#include "core/ui/keys.h"
#include "core/ui/report_list.h"
#include "core/ui/text_view.h"
#include "platform/config.h"
#include "platform/post_fetcher.h"
#include "services/logic/post_links.h"
#include "services/recognition.h"
#include "services/screens/ocr_screen.h"

void ServiceScreens::run_ocr() {
  MainWindow* w = &window();
  // The picture library is loaded by the first recognition: one that cannot be loaded makes
  // recognition unavailable, as it would have been had start-up loaded it.
  if (ocr_enabled && !services::image_preparation()) ocr_enabled = false;
  if (!ocr_enabled) {
    speak("sorry, OCR is not available on your current system.");
    return;
  }
  // The row is only offered on a text of a screen; while this screen is up there is none.
  if (ocrpanel) return;
  ocr_origin_ = w->shown_panel.get();
  ocr_origin_text_ = w->t1.get();
  ocr_origin_focus_ = wxWindow::FindFocus();
  if (ocr_origin_) ocr_origin_->Hide();

  auto* screen = new OcrScreen(w);
  ocrpanel = screen;
  ocrbutton = screen->close;
  w->t1 = screen->text;
  screen->close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { endocr(); });
  // No keys of its own while recognition runs: the default ones (Ctrl+H, F1) and no Escape,
  // since the worker's steps are on their way to this screen.
  w->showpanel(screen);
  ocr_show(services::kFetching);
  screen->text->SetFocus();

  services::RecognitionRequest request;
  request.image_url = w->post.str("url");
  request.service_root = platform::config().service_root;
  request.download_timeout_ms = ocr_download_timeout_ms;
  request.upload_timeout_ms = ocr_upload_timeout_ms;
  ui::run_worker("text recognition",
                 [this, request, guard = ui::ScreenGuard(screen)] { doocr(request, guard); });
}

void ServiceScreens::doocr(const services::RecognitionRequest& request,
                           const ui::ScreenGuard& screen) {
  services::recognise(request, [this, &screen](std::string text) {
    screen.post([this, text = std::move(text)] { ocr_show(text); }, "text recognition");
  });
  screen.post([this] { ocr_finish(); }, "text recognition");
}

void ServiceScreens::ocr_show(const std::string& text) {
  if (!ocrpanel) return;
  ocrpanel->show(text);
  window().Refresh();
}

void ServiceScreens::ocr_finish() {
  poop();
  if (ocrbutton) ocrbutton->Enable();
}

void ServiceScreens::poop() {
  MainWindow* w = &window();
  ui::KeyTable keys("ocr");
  keys.add(wxACCEL_NORMAL, WXK_ESCAPE, "close", [this](wxCommandEvent&) { endocr(); });
  keys.add(wxACCEL_NORMAL, WXK_F1, "help", [w](wxCommandEvent&) { w->speakhelp(); });
  w->accel_tbl = keys.install(w);
  w->SetAcceleratorTable(*w->accel_tbl);
}

void ServiceScreens::endocr() {
  MainWindow* w = &window();
  // Only the finished screen can be left: until then the worker's steps are still coming.
  if (!ocrpanel || !ocrbutton || !ocrbutton->IsEnabled()) return;
  discard_screen(ocrpanel.get());
  ocrpanel = nullptr;
  ocrbutton = nullptr;
  wxWindow* back = ocr_origin_.get();
  if (!back) {
    // The screen left behind has gone meanwhile: home is what is left.
    w->t1 = nullptr;
    if (w->homepanel) w->showpanel(w->homepanel);
    if (w->homelist) w->homelist->SetFocus();
    return;
  }
  // The post screen's keys are made afresh, as every return to it does.
  if (back == w->postpanel.get())
    w->bind_comments(w->postpanel);
  w->showpanel(back);
  w->t1 = ocr_origin_text_.get();
  if (wxWindow* focus = ocr_origin_focus_ ? ocr_origin_focus_.get() : w->t1.get())
    focus->SetFocus();
}

namespace {

// The text with its linked posts written in, through the platform's fetcher; nothing when a
// fetch failed.
std::optional<std::string> expand_links(const std::string& text) {
  const std::shared_ptr<platform::PostFetcher> fetcher = platform::post_fetcher();
  return services::expand_post_links(
      text, services::post_link_prefix(platform::config().post_fetch_host),
      [&fetcher](const std::string& id) -> std::optional<services::LinkedPost> {
        try {
          const std::vector<platform::FetchedPost> items = fetcher->fetch(id, 0);
          if (items.empty()) return std::nullopt;
          return services::LinkedPost{items.front().user_name, items.front().rendered_text};
        } catch (const std::exception&) {
          return std::nullopt;
        }
      });
}

}  // namespace

void ServiceScreens::gettweet() {
  MainWindow* w = &window();
  if (!w->stream) return;
  const long row = w->stream->GetFocusedItem();
  if (row < 0) return;
  if (auto expanded = expand_links(w->stream->GetItemText(row).utf8_string()))
    w->stream->SetItemText(row, wxString::FromUTF8(*expanded));
  w->Refresh();
}

void ServiceScreens::gettweet2() {
  MainWindow* w = &window();
  if (!CommentScreens::of(*w).comments) return;
  const wxDataViewItem item = CommentScreens::of(*w).comments->GetSelection();
  if (!item.IsOk()) return;
  if (auto expanded = expand_links(CommentScreens::of(*w).comments->GetItemText(item).utf8_string()))
    CommentScreens::of(*w).comments->SetItemText(item, wxString::FromUTF8(*expanded));
  w->Refresh();
}

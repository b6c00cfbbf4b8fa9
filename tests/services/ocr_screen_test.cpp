// "Run OCR." on a picture post: the recognition screen's field through its steps, its keys
// before and after, what the web service receives, each failure's message, and the way back.
#include "services/screens/ocr_screen.h"

#include <wx/button.h>
#include <wx/menu.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "core/ui/popup_menu.h"
#include "core/ui/text_view.h"
#include "platform/config.h"
#include "post/post_fixture.h"
#include "standin/webservice_standin.h"

namespace {

using namespace std::chrono_literals;
using testing::Contains;

const char* const kHelp =
    "This is the OCR screen. You can close it by pressing tab once the OCR process is finished.";

std::string picture_png(int width, int height) {
  cv::Mat picture(height, width, CV_8UC3, cv::Scalar(40, 120, 200));
  std::vector<unsigned char> bytes;
  cv::imencode(".png", picture, bytes);
  return std::string(bytes.begin(), bytes.end());
}

class Recognition : public PostTest {
 protected:
  void SetUp() override {
    PostTest::SetUp();
    saved_config_ = platform::config();
    use_service(service_.root());
    service_.answer("/i/sign.png", picture_png(30, 20));
    ocr_enabled = true;
  }
  void TearDown() override {
    ui::set_menu_chooser({});
    ocr_enabled = false;
    platform::set_config(saved_config_);
    PostTest::TearDown();
  }
  void use_service(const std::string& root) {
    platform::Config c = platform::config();
    c.service_root = root;
    platform::set_config(c);
  }
  // p2orca as a picture post whose picture is at `url`, its comments loaded.
  void open_picture(const std::string& url) {
    nlohmann::json data = fetch("p2orca").data();
    data["post_hint"] = "image";
    data["url"] = url;
    open(reddit::Post(reddit::Thing(nlohmann::json{{"kind", "t3"}, {"data", data}})));
    ASSERT_TRUE(comments_loaded());
    ASSERT_TRUE(w->tt1);
  }
  void open_picture() { open_picture(service_.root() + "/i/sign.png"); }
  // "Run OCR." from the context menu of `view`, as the user picks it.
  void choose_run_ocr(wxWindow* view) {
    ui::set_menu_chooser([](wxMenu& menu) {
      const int id = menu.FindItem("Run OCR.");
      return id == wxNOT_FOUND ? static_cast<int>(wxID_NONE) : id;
    });
    view->SetFocus();
    harness::wait_until([&] { return focused_in(w, view); });
    press_real_key(w, GDK_KEY_F10, GDK_SHIFT_MASK);
    harness::pump();
    ui::set_menu_chooser({});
  }
  OcrScreen* screen() { return w->ocrpanel.get(); }
  std::string field() { return screen() ? screen()->text->GetValue().utf8_string() : "<none>"; }
  bool finished() { return screen() && screen()->close->IsEnabled(); }
  // Runs recognition on the open post and waits for the end; the field's last text.
  std::string recognise() {
    w->run_ocr();
    EXPECT_TRUE(harness::wait_until([&] { return finished(); }, 10000)) << field();
    return field();
  }
  std::vector<standin::WebRequest> uploads() {
    std::vector<standin::WebRequest> out;
    for (const auto& r : service_.requests())
      if (r.path == "/ocr/test.php") out.push_back(r);
    return out;
  }
  void key(guint keyval, GdkModifierType state = GdkModifierType(0)) {
    press_real_key(w, keyval, state);
    harness::pump();
  }
  // The field shows `text` with the caret at its start and the keyboard focus.
  void expect_field(const std::string& text) {
    SCOPED_TRACE("the field showing \"" + text + "\"");
    EXPECT_EQ(field(), text);
    EXPECT_EQ(screen()->text->GetInsertionPoint(), 0);
    EXPECT_TRUE(focused_in(w, screen()->text));
    EXPECT_EQ(w->t1.get(), screen()->text);
  }

  standin::WebService service_;
  platform::Config saved_config_;
};

TEST_F(Recognition, TheFieldFollowsEachStepUntilTheWordsAndOnlyThenTheScreenCanBeLeft) {
  service_.answer("/i/sign.png", 200, 300ms);
  service_.answer("/ocr/test.php", 200, 300ms);
  service_.answer("/ocr/test.php", R"({"result":"hello"})");
  open_picture();
  choose_run_ocr(w->tt1);
  ASSERT_TRUE(screen());
  EXPECT_FALSE(w->postpanel->IsShown());
  EXPECT_EQ(screen()->text->GetName(), "Image information.");
  expect_field("Fetching image.");
  EXPECT_FALSE(screen()->close->IsEnabled());

  ASSERT_TRUE(harness::wait_until([&] { return field() == "Running OCR."; }));
  expect_field("Running OCR.");
  EXPECT_FALSE(screen()->close->IsEnabled());
  // While it runs: Escape does nothing, Ctrl+H hides the window, F1 tells the help.
  key(GDK_KEY_Escape);
  EXPECT_TRUE(screen() && screen()->IsShown());
  key(GDK_KEY_F1);
  EXPECT_THAT(harness::spoken(), Contains(kHelp));
  key(GDK_KEY_h, GDK_CONTROL_MASK);
  EXPECT_FALSE(w->IsShown());
  // Shown again by hand, with no window manager to give the focus back.
  w->Show();
  screen()->text->SetFocus();

  ASSERT_TRUE(harness::wait_until([&] { return finished(); }));
  expect_field("hello");
  // One field, image: a JPEG of one grey channel twice the picture's size.
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].content_type, "application/x-www-form-urlencoded");
  ASSERT_EQ(sent[0].form.size(), 1u);
  const std::string& jpeg = sent[0].form.at("image");
  const cv::Mat image =
      cv::imdecode(std::vector<unsigned char>(jpeg.begin(), jpeg.end()), cv::IMREAD_UNCHANGED);
  EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(image.channels(), 1);
  EXPECT_EQ(image.cols, 60);
  EXPECT_EQ(image.rows, 40);

  // Finished: Ctrl+H is no key of this screen any more; F1 still helps; Escape goes back.
  key(GDK_KEY_h, GDK_CONTROL_MASK);
  EXPECT_TRUE(w->IsShown());
  harness::speech().clear();
  key(GDK_KEY_F1);
  EXPECT_THAT(harness::spoken(), testing::ElementsAre(kHelp));
  key(GDK_KEY_Escape);
  harness::pump();
  EXPECT_FALSE(w->ocrpanel);
  EXPECT_TRUE(w->postpanel->IsShown());
  EXPECT_EQ(w->t1.get(), w->tt1.get());
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, w->tt1); }));
  // The post screen's keys are its own again: Ctrl+S saves the post.
  harness::Dialogs d;
  d.message(wxOK, "Post saved successfully!");
  key(GDK_KEY_s, GDK_CONTROL_MASK);
  EXPECT_TRUE(
      harness::wait_until([&] { return server->requests_to("POST", "api/save").size() == 1; }));
}

TEST_F(Recognition, EachFailureEndsFinishedWithItsMessage) {
  standin::WebService down;
  const std::string down_root = down.root();
  down.stop();
  struct Case {
    const char* what;
    std::string picture;  // the post's url
    std::string service;  // service_root
    std::string reply;    // the service's answer
    std::string shown;
    bool uploaded;
  } const cases[] = {
      {"no result", "/i/sign.png", "", "{}", "An error occurred while requesting the OCR.", true},
      {"empty result", "/i/sign.png", "", R"({"result":""})", "", true},
      {"words over lines", "/i/sign.png", "", R"({"result":"EXIT\nthis way"})", "EXIT\nthis way",
       true},
      {"not an object", "/i/sign.png", "", "[\"hello\"]",
       "An error occurred while requesting the OCR.", true},
      {"not JSON", "/i/sign.png", "", "<html>busy</html>",
       "An error occurred while requesting the OCR.", true},
      {"no picture there", down_root + "/i/sign.png", "", "{}", "Error while fetching image.",
       false},
      {"not a picture", "/i/page.html", "", "{}", "Error while fetching image.", false},
      {"not a web address", "file:///etc/passwd", "", "{}", "Error while fetching image.", false},
      {"service down", "/i/sign.png", down_root, "{}", "Error while running OCR.", false},
      {"no service", "/i/sign.png", "none", "{}", "Error while running OCR.", false},
  };
  service_.answer("/i/page.html", "<html>Not found</html>", 404);
  open_picture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = uploads().size();
    service_.answer("/ocr/test.php", c.reply);
    use_service(c.service.empty() ? service_.root() : c.service == "none" ? "" : c.service);
    w->post.set("url", c.picture.starts_with("/") ? service_.root() + c.picture : c.picture);
    EXPECT_EQ(recognise(), c.shown);
    EXPECT_EQ(uploads().size() - before, c.uploaded ? 1u : 0u);
    EXPECT_TRUE(screen()->close->IsEnabled());
    // Close. leaves, as Escape does.
    harness::click(screen()->close);
    harness::pump();
    EXPECT_FALSE(w->ocrpanel);
    EXPECT_TRUE(w->postpanel->IsShown());
  }
}

TEST_F(Recognition, AServiceThatNeverAnswersCountsAsFailedAfterTheTimeOut) {
  w->ocr_upload_timeout_ms = 300;
  service_.answer("/ocr/test.php", 200, 1500ms);
  open_picture();
  EXPECT_EQ(recognise(), "Error while running OCR.");
  key(GDK_KEY_Escape);
  EXPECT_FALSE(w->ocrpanel);
  EXPECT_TRUE(w->postpanel->IsShown());
}

TEST_F(Recognition, FromACommentsTextItReturnsToTheComment) {
  service_.answer("/ocr/test.php", R"({"result":"hello"})");
  open_picture();
  const wxDataViewItem item = row_with(*w->comments, "Try restarting Orca.");
  ASSERT_TRUE(item.IsOk());
  w->comments->SelectItem(item);
  w->comments->GetWindow()->SetFocus();
  ASSERT_TRUE(harness::wait_until([&] { return focused_in(w, w->comments->GetWindow()); }));
  key(GDK_KEY_Return);
  ASSERT_TRUE(harness::wait_until([&] { return w->tpanel && w->tpanel->IsShown(); }));
  wxTextCtrl* comment_text = w->t1.get();
  choose_run_ocr(comment_text);
  ASSERT_TRUE(screen());
  EXPECT_FALSE(w->tpanel->IsShown());
  ASSERT_TRUE(harness::wait_until([&] { return finished(); }));
  expect_field("hello");
  key(GDK_KEY_Escape);
  EXPECT_FALSE(w->ocrpanel);
  EXPECT_TRUE(w->tpanel && w->tpanel->IsShown());
  EXPECT_FALSE(w->postpanel->IsShown());
  EXPECT_EQ(w->t1.get(), comment_text);
  EXPECT_TRUE(harness::wait_until([&] { return focused_in(w, comment_text); }));
  // The comment screen's Escape leads on to the post screen.
  key(GDK_KEY_Escape);
  EXPECT_TRUE(w->postpanel->IsShown());
}

// A screen taken away while its worker runs (the window closing) gets none of the steps: its
// keys are never put on the main window.
TEST_F(Recognition, AScreenGoneBeforeTheEndHearsNothingMore) {
  service_.answer("/i/sign.png", 200, 300ms);
  service_.answer("/ocr/test.php", R"({"result":"hello"})");
  open_picture();
  w->run_ocr();
  ASSERT_TRUE(screen());
  screen()->Destroy();
  ASSERT_TRUE(harness::wait_until([&] { return !uploads().empty(); }));
  harness::pump(300);
  EXPECT_FALSE(w->ocrpanel);
  EXPECT_EQ(command_for(w, wxACCEL_NORMAL, WXK_ESCAPE), -1);
  EXPECT_NE(command_for(w, wxACCEL_CTRL, 'h'), -1);
}

}  // namespace

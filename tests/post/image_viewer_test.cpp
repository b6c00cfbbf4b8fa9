// The image viewer: the dialog's text and download, the picture's zoom and fit, its keys, its
// context menu and what it hands to the browser.
#include "post/screens/image_viewer.h"

#include <gmock/gmock.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <memory>

#include "core/key_press.h"
#include "core/ui/popup_menu.h"
#include "harness/harness.h"
#include "olvo_paths.h"
#include "standin/webservice_standin.h"

namespace {

using testing::ElementsAre;

// The label of the static text the dialog carries when it has no picture. The tests look for it
// both ways: absent after a good download, present after a failed one.
const wxString kFailure = "The image could not be displayed in Olvo.";

// Looks at direct children only and keeps every match, because the label and the picture share the
// name "Image." and a lookup by name would return just one of them.
std::vector<wxWindow*> children_named(wxWindow* parent, const wxString& name) {
  std::vector<wxWindow*> found;
  for (wxWindow* child : parent->GetChildren())
    if (child->GetName() == name) found.push_back(child);
  return found;
}

// Compares the whole label of each direct child. Windows of another type are passed over by the
// cast, so a text control with the same words does not count.
bool has_static_text(wxWindow* parent, const wxString& label) {
  for (wxWindow* child : parent->GetChildren())
    if (auto* t = dynamic_cast<wxStaticText*>(child); t && t->GetLabel() == label) return true;
  return false;
}

// Each test gets its own web service, frame and list of dialogs. Dialogs are built through open(),
// which records them for TearDown; bare controls are children of the frame and go with it unless a
// test destroys them earlier.
class ImageViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "Viewer test");
    service.answer("/i/gradient.png",
                   harness::read_file(OLVO_FIXTURES_DIR "/images/gradient-20x10.png"));
  }
  // The menu chooser goes first, because a test may have installed one that holds references to
  // its finished locals. Dialogs go before the frame that is their parent. The toolkit defers the
  // deletion of top-level windows, so the pump lets it happen before the next test.
  void TearDown() override {
    ui::set_menu_chooser({});
    for (wxWindow* d : dialogs) d->Destroy();
    frame->Destroy();
    harness::pump();
  }

  post::MediaItem item(const std::string& path, std::string caption = "", int w = 0,
                       int h = 0) {
    post::MediaItem m;
    m.kind = "image";
    m.url = path.find(':') == std::string::npos ? service.root() + path : path;
    m.caption = std::move(caption);
    m.width = w;
    m.height = h;
    return m;
  }
  // Builds the dialog without showing it. Tests that send real keys must call Show() themselves.
  MediaImageDialog* open(const post::MediaItem& m) {
    auto* d = new MediaImageDialog(frame, m);
    dialogs.push_back(d);
    return d;
  }
  // A control over a plain picture of `w` by `h`, without a download.
  FocusableImageControl* control(int w, int h) {
    wxImage image(w, h);
    return new FocusableImageControl(frame, image, item("/x.png"));
  }
  // Climbs from the focused window through its parents, since the toolkit may put the focus on an
  // inner window of a compound control. It polls because focus changes arrive through the event
  // loop.
  bool focused(wxWindow* window) {
    return harness::wait_until([&] {
      for (wxWindow* f = wxWindow::FindFocus(); f; f = f->GetParent())
        if (f == window) return true;
      return false;
    });
  }

  standin::WebService service;
  wxFrame* frame = nullptr;
  std::vector<wxDialog*> dialogs;
};

TEST_F(ImageViewerTest, ShowsCaptionDimensionsAndTheDownloadedPicture) {
  MediaImageDialog* d = open(item("/i/gradient.png", "", 640, 480));
  EXPECT_EQ(d->GetTitle(), "Image");
  // The size line comes from the item's own 640 by 480, not from the downloaded file, which is 20
  // by 10 as the bitmap check below shows.
  EXPECT_EQ(d->information()->GetValue(), "No caption supplied.\nDimensions: 640 by 480.");
  EXPECT_EQ(d->information()->GetName(), "Image information.");
  ASSERT_NE(d->image(), nullptr);
  EXPECT_EQ(d->image()->GetName(), "Image.");
  EXPECT_EQ(children_named(d, "Image.").size(), 2u);  // the label and the picture
  EXPECT_EQ(d->image()->bitmap().GetSize(), wxSize(20, 10));
  EXPECT_NE(d->FindWindow(wxID_OK), nullptr);
  EXPECT_FALSE(has_static_text(d, kFailure));
  EXPECT_EQ(wxWindow::FindFocus(), d->information());
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].path, "/i/gradient.png");

  // A caption is the title; a missing dimension leaves the line out.
  EXPECT_EQ(image_information(item("/a", "A cat", 0, 480)), "A cat");
  EXPECT_EQ(image_information(item("/a", "A cat", 640, 0)), "A cat");
  EXPECT_EQ(open(item("/i/gradient.png", "A cat"))->GetTitle(), "A cat");
}

TEST_F(ImageViewerTest, AFailedDownloadShowsTheFailureTextAndReadsNothingLocal) {
  service.answer("/i/missing.png", "gone", 404);
  service.answer("/i/text.png", "this is no picture");
  struct Case {
    std::string url;
    bool requested;
  };
  for (const Case& c : {Case{"/i/missing.png", true}, Case{"/i/text.png", true},
                        Case{"file:///etc/passwd", false}, Case{"ftp://127.0.0.1/x.png", false}}) {
    SCOPED_TRACE(c.url);
    // The service keeps the requests of earlier cases, so each case is measured against the count
    // at its start. The two web addresses add one request each; the file and ftp addresses add
    // none.
    const std::size_t before = service.requests().size();
    MediaImageDialog* d = open(item(c.url));
    EXPECT_EQ(d->image(), nullptr);
    EXPECT_TRUE(has_static_text(d, kFailure));
    EXPECT_NE(d->FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(wxWindow::FindFocus(), d->information());
    EXPECT_EQ(service.requests().size(), before + (c.requested ? 1 : 0));
  }
}

TEST_F(ImageViewerTest, ZoomStepsStayWithinTheirBoundsAndFitNeverEnlarges) {
  enum Op { In, Out, Fit };
  struct Case {
    const char* what;
    wxSize picture;
    std::vector<Op> ops;
    double scale;
    wxSize bitmap;  // (0, 0): not checked
  };
  const std::vector<Op> ten_in(10, In), eleven_out(11, Out);
  std::vector<Op> ten_in_one_out = ten_in;
  ten_in_one_out.push_back(Out);
  std::vector<Op> twelve_out = eleven_out;
  twelve_out.push_back(Out);
  // A step multiplies or divides the scale by 1.25, between 0.1 and 8. Ten steps in would be 9.31
  // and stop at 8; one step out then gives 6.4. Eleven out would be 0.086 and stop at 0.1. Fit
  // takes the smaller ratio, at most 1: for 2000 by 1000 in 700 by 500 that is min(0.35, 0.5). Fit
  // may go below the floor: 700 / 14000 is 0.05. From there a step out is raised to 0.1, while a
  // step in gives 0.0625 and is left under the floor.
  const std::vector<Case> cases = {
      {"ten zoom-ins reach the top", {10, 10}, ten_in, 8.0, {80, 80}},
      {"then one zoom-out", {10, 10}, ten_in_one_out, 6.4, {64, 64}},
      {"eleven zoom-outs reach the bottom", {100, 100}, eleven_out, 0.1, {10, 10}},
      {"and stay there", {100, 100}, twelve_out, 0.1, {10, 10}},
      {"a big picture fits", {2000, 1000}, {Fit}, 0.35, {700, 350}},
      {"a small one keeps its size", {100, 80}, {Fit}, 1.0, {100, 80}},
      {"widths are cut, not rounded", {333, 10}, {Out}, 0.8, {266, 8}},
      {"a tiny scale still draws a pixel", {5, 5}, eleven_out, 0.1, {1, 1}},
      {"zooming out from a fit below the floor", {14000, 100}, {Fit, Out}, 0.1, {1400, 10}},
      {"zooming in from there", {14000, 100}, {Fit, In}, 0.0625, {875, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FocusableImageControl* image = control(c.picture.x, c.picture.y);
    // Asks for a scrolled view first, so that the origin check after a lone Fit has something to
    // undo where the picture is large enough to scroll.
    image->Scroll(3, 3);
    for (Op op : c.ops) {
      if (op == In) image->zoom_in();
      if (op == Out) image->zoom_out();
      if (op == Fit) image->fit(wxSize(700, 500));
    }
    EXPECT_NEAR(image->scale(), c.scale, 1e-9);
    EXPECT_EQ(image->bitmap().GetSize(), c.bitmap);
    // The toolkit reports the client area when the picture is smaller.
    const wxSize client = image->GetClientSize();
    EXPECT_EQ(image->GetVirtualSize(),
              wxSize(std::max(c.bitmap.x, client.x), std::max(c.bitmap.y, client.y)));
    if (c.ops == std::vector<Op>{Fit}) {
      EXPECT_EQ(image->GetViewStart(), wxPoint(0, 0));
    }
    image->Destroy();
  }
  // The minimum size follows the picture only within limits: 100 by 80 is raised to 160 by 120,
  // and 2000 by 1000 is held to 900 by 650.
  FocusableImageControl* small = control(100, 80);
  EXPECT_EQ(small->GetMinSize(), wxSize(160, 120));
  FocusableImageControl* large = control(2000, 1000);
  EXPECT_EQ(large->GetMinSize(), wxSize(900, 650));
  // A height of 1 would ask for a scale of 0.001; the call leaves the scale as it was instead.
  large->fit(wxSize(700, 1));  // no room to fit into
  EXPECT_EQ(large->scale(), 1.0);
}

// The first picture holds 64,000,000 pixels, and one step would make it 10,000 by 10,000. The
// second is 14,305 high after seven steps, and an eighth would make it 17,881.
TEST_F(ImageViewerTest, AZoomPastTheBitmapLimitIsRefused) {
  struct Case {
    wxSize picture;
    double last_scale;
  };
  // 64 megapixels already at its natural size; 16,384 pixels on a side after seven steps.
  for (const Case& c : {Case{{8000, 8000}, 1.0}, Case{{10, 3000}, std::pow(1.25, 7)}}) {
    SCOPED_TRACE(c.picture.x);
    FocusableImageControl* image = control(c.picture.x, c.picture.y);
    // Twelve calls go well past the last accepted step in both cases, so refusals are repeated
    // too.
    for (int i = 0; i < 12; ++i) image->zoom_in();
    EXPECT_NEAR(image->scale(), c.last_scale, 1e-9);
    EXPECT_EQ(image->bitmap().GetHeight(), static_cast<int>(c.picture.y * c.last_scale));
    // Zooming out starts from the last scale that was drawn. If refused steps had still counted,
    // this would land higher than one step below it.
    image->zoom_out();
    EXPECT_NEAR(image->scale(), c.last_scale / 1.25, 1e-9);
    image->Destroy();
  }
}

TEST_F(ImageViewerTest, TabLeavesThePictureBothWaysAndEachArrivalSaysImage) {
  MediaImageDialog* d = open(item("/i/gradient.png", "", 640, 480));
  d->Show();
  ASSERT_TRUE(focused(d->information()));
  wxWindow* ok = d->FindWindow(wxID_OK);
  d->image()->SetFocus();
  ASSERT_TRUE(focused(d->image()));
  // The spoken list grows through the whole test. It has one entry here and two at the end, so
  // reaching the button and the text adds nothing of the picture's.
  EXPECT_THAT(harness::spoken(), ElementsAre("Image"));
  press_real_key(d, GDK_KEY_Tab, GdkModifierType(0));
  ASSERT_TRUE(focused(ok));
  // GTK reports Shift+Tab as a key of its own, ISO_Left_Tab, together with the Shift modifier.
  press_real_key(d, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
  ASSERT_TRUE(focused(d->image()));
  press_real_key(d, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
  ASSERT_TRUE(focused(d->information()));
  EXPECT_THAT(harness::spoken(), ElementsAre("Image", "Image"));
}

TEST_F(ImageViewerTest, ShiftF10OpensTheContextMenuAndItsRowsAct) {
  MediaImageDialog* d = open(item("/i/gradient.png"));
  d->Show();
  FocusableImageControl* image = d->image();
  ASSERT_NE(image, nullptr);
  image->SetFocus();
  ASSERT_TRUE(focused(image));
  std::vector<std::vector<std::string>> menus;
  std::string choose;
  // Stands in for the popup: it records the row labels and answers with the id of the row whose
  // label equals `choose`, or wxID_NONE when none does. It reads `choose` by reference, so the
  // test sets the next answer before each key press.
  ui::set_menu_chooser([&](wxMenu& menu) {
    std::vector<std::string> rows;
    int id = wxID_NONE;
    for (const wxMenuItem* row : menu.GetMenuItems()) {
      // Separators have no label, so the recorded rows hold only what can be chosen.
      if (row->IsSeparator()) continue;
      rows.push_back(row->GetItemLabelText().utf8_string());
      if (rows.back() == choose) id = row->GetId();
    }
    menus.push_back(rows);
    return id;
  });

  press_real_key(d, GDK_KEY_F10, GdkModifierType(0));
  // Gives a wrongly opened menu time to show up before the list is checked for being empty.
  harness::pump(50);
  EXPECT_TRUE(menus.empty());  // F10 alone is not the menu key here

  choose = "Open in browser";
  press_real_key(d, GDK_KEY_F10, GDK_SHIFT_MASK);
  ASSERT_TRUE(harness::wait_until([&] { return !menus.empty(); }));
  EXPECT_THAT(menus[0],
              ElementsAre("Open in browser", "Zoom in", "Zoom out", "Normalise", "Full screen"));
  EXPECT_THAT(harness::opened(), ElementsAre(service.root() + "/i/gradient.png"));

  choose = "Zoom in";
  press_real_key(d, GDK_KEY_F10, GDK_SHIFT_MASK);
  ASSERT_TRUE(harness::wait_until([&] { return menus.size() == 2; }));
  EXPECT_DOUBLE_EQ(image->scale(), 1.25);  // from the fit, which keeps a small picture whole
  // Kept to show that going full screen leaves the user's zoom alone.
  const double zoomed = image->scale();

  image->toggle_full_screen();
  ASSERT_TRUE(harness::wait_until([&] { return d->IsFullScreen(); }));
  EXPECT_DOUBLE_EQ(image->scale(), zoomed);  // not refitted
  choose = "";
  press_real_key(d, GDK_KEY_F10, GDK_SHIFT_MASK);
  ASSERT_TRUE(harness::wait_until([&] { return menus.size() == 3; }));
  // The last row's label follows the dialog's state: it read "Full screen" in the first menu.
  EXPECT_EQ(menus[2].back(), "Exit full screen");
  image->toggle_full_screen();
  EXPECT_FALSE(d->IsFullScreen());
}

}  // namespace

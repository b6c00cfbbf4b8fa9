// The image viewer's zoom on a 4000×3000 picture: one zoom-in step (1.0 to 1.25, the picture
// scaled from its unscaled copy into a bitmap the control paints) against wxImage::Rescale of
// the same picture to the same size alone, in the same run. The step may cost at most 1.5
// times the bare rescale.
// Needs a display: run it under xvfb-run (scripts/bench does).
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "core/g.h"
#include "gui_bench.h"
#include "post/screens/image_viewer.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

wxFrame* frame = nullptr;
FocusableImageControl* control = nullptr;
wxImage picture;

// A photograph's worth of detail: smooth gradients crossed by a pattern that changes every
// pixel, so that no scaler takes a shortcut over flat areas.
wxImage make_picture() {
  wxImage image(kWidth, kHeight, false);
  unsigned char* rgb = image.GetData();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* p = rgb + 3 * (static_cast<size_t>(y) * kWidth + x);
      p[0] = static_cast<unsigned char>(x * 255 / kWidth);
      p[1] = static_cast<unsigned char>(y * 255 / kHeight);
      p[2] = static_cast<unsigned char>((x * 7 + y * 13) ^ (x * y));
    }
  }
  return image;
}

wxSize zoomed_size() {
  return wxSize(static_cast<int>(kWidth * 1.25), static_cast<int>(kHeight * 1.25));
}

void BM_ZoomInStep(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    control->fit(wxSize(kWidth, kHeight));  // back to 1.0
    state.ResumeTiming();
    control->zoom_in();
  }
  if (control->bitmap().GetSize() != zoomed_size()) state.SkipWithError("the zoom was refused");
  state.SetLabel("1.0 to 1.25, 5000x3750");
}
BENCHMARK(BM_ZoomInStep)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_RescaleAlone(benchmark::State& state) {
  const wxSize size = zoomed_size();
  for (auto _ : state) {
    state.PauseTiming();
    wxImage copy = picture.Copy();
    state.ResumeTiming();
    copy.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    benchmark::DoNotOptimize(copy.GetData());
  }
  state.SetLabel("wxImage::Rescale to 5000x3750, high quality");
}
BENCHMARK(BM_RescaleAlone)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  const auto home = gui_bench::start(argv, "olvo-bench-image-zoom");
  if (home.empty()) return 1;
  picture = make_picture();
  frame = new wxFrame(nullptr, wxID_ANY, "Image", wxDefaultPosition, wxSize(980, 800));
  control = new FocusableImageControl(frame, picture, post::MediaItem{});
  frame->Show();
  gui_bench::pump();

  gui_bench::run_benchmarks(argc, argv);

  frame->Destroy();
  gui_bench::pump();
  wxEntryCleanup();
  std::filesystem::remove_all(home);
  return 0;
}

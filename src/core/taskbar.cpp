#include "core/taskbar.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>

#include "core/g.h"

wxIcon program_icon(int size) {
  // Painted pixel by pixel: the first drawing context of a process costs milliseconds of
  // start-up, spent before the first screen appears.
  wxImage image(size, size);
  image.InitAlpha();
  const double centre = (size - 1) / 2.0;
  const double outer = (size - 2) / 2.0;
  const double border = std::max(1, size / 16);
  const double ring = (size - 2 * (size / 4)) / 2.0;
  const double ring_half_width = std::max(2, size / 8) / 2.0;
  // How much of a pixel at distance d lies inside the edge at `edge`, smoothing the rim.
  auto inside = [](double edge, double d) { return std::clamp(edge - d + 0.5, 0.0, 1.0); };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x - centre, y - centre);
      const double on_ring = inside(ring_half_width, std::abs(d - ring));
      const double on_border = 1.0 - inside(outer - border, d);
      auto mix = [&](int fill, int rim) {
        const double body = fill + (rim - fill) * on_border;
        return static_cast<unsigned char>(std::lround(body + (255 - body) * on_ring));
      };
      image.SetRGB(x, y, mix(255, 204), mix(69, 62), mix(0, 0));
      image.SetAlpha(x, y, static_cast<unsigned char>(std::lround(255 * inside(outer, d))));
    }
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

taskbar::taskbar(wxFrame* frame) : frame(frame), tbIcon(program_icon()) {
  // Without a notification area (a bare X server) the icon is simply not seen.
  SetIcon(tbIcon, "Olvo For Reddit.");
  Bind(wxEVT_TASKBAR_LEFT_DOWN, [this](wxTaskBarIconEvent&) { OnTaskBarActivate(); });
}

void taskbar::OnTaskBarActivate() {
  frame->Show();
  frame->Fit();
  frame->Layout();
  frame->Update();
  frame->Centre();
}

void remove_tray_icon() {
  if (!g.taskbaricon) return;
  g.taskbaricon->RemoveIcon();
  g.taskbaricon->Destroy();
  g.taskbaricon = nullptr;
}

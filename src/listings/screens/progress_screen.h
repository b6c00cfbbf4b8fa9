// The progress screen of unsubscribing from all: a gauge from 0 to 100.
#pragma once

#include "core/screen.h"

class MainWindow;
class wxGauge;

class ProgressScreen : public Screen {
 public:
  explicit ProgressScreen(MainWindow& win);

  wxGauge* gauge{};  // "Progress."
};

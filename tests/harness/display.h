// The X server a test process draws on.
#pragma once

#include <sys/types.h>

#include <string>

namespace harness {

// Sets DISPLAY for this process: the display that the test command lent it (one per test running
// at once, reused from test to test), else a server of its own when asked to (OLVO_OWN_DISPLAY=1)
// or when there is none. Returns the pid of a server of its own, or 0.
pid_t choose_display();

// An X server of this process's own, on display `number`; pid 0 when none would start.
struct PrivateDisplay {
  pid_t pid = 0;
  std::string number;
};
PrivateDisplay start_private_display();
void stop_private_display(pid_t pid);

// Puts display `number` back as a new server starts, for the next test that borrows it: no
// client left connected, no key or button held, no lock on, the pointer in the middle, the
// focus following the pointer. False when the display does not answer.
bool restore_display(const std::string& number);

// Whether a window manager manages the screen of this process's display.
bool window_manager_running();

}  // namespace harness

// The X server a test process draws on.
#pragma once

#include <sys/types.h>

namespace harness {

// Sets DISPLAY for this process: the display that the test command lent it (one per test running
// at once, reused from test to test), else a server of its own when asked to (OLVO_OWN_DISPLAY=1)
// or when there is none. Returns the pid of a server of its own, or 0.
pid_t choose_display();
void stop_private_display(pid_t pid);

}  // namespace harness

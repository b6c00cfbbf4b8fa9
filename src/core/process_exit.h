// Ending the process at once, as closing the main window and a second launch do.
#pragma once

#include <functional>

// Flushes the console streams and ends the process with `status` without destroying anything,
// so a background worker that is still running cannot crash the exit. Tests replace the ending
// to see that the program would end, and with which status.
void end_process(int status);
void set_end_process(std::function<void(int)> ending);

// Holds end_process back while it lives (any thread), for at most a few seconds: what a worker
// is putting on disk for the user is finished before the process ends.
class ExitHold {
 public:
  ExitHold();
  ~ExitHold();
  ExitHold(const ExitHold&) = delete;
  ExitHold& operator=(const ExitHold&) = delete;
};

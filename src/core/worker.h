// Queuing one-shot jobs for the background worker.
#pragma once

#include <functional>

// Queues `func` (with its arguments bound) to run once on the background worker, in the first job
// pass that begins after this call. GUI thread. If it fails, the error goes to the error log and
// the user hears that the action did not go through.
void add_thread(std::function<void()> func);

// What the user hears when a queued action fails.
inline constexpr const char* kBackgroundActionFailed =
    "Sorry, your last action did not go through.";

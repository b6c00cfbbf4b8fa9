// Queuing one-shot jobs for the background worker.
#pragma once

#include <functional>
#include <string>

// Queues `func` (with its arguments bound) to run once on the background worker, in the first job
// pass that begins after this call. GUI thread. If it fails, the user hears that the action did
// not go through and the failure goes to the hook set below.
void add_thread(std::function<void()> func);
// The same; if it fails, `undo` runs on the GUI thread as well, after the spoken notice, so that
// what the caller already showed of the action (a vote's mark) is taken back.
void add_thread(std::function<void()> func, std::function<void()> undo);

// What is done with the description of a queued action that failed, on the background worker
// (the program sends it to the error log). None set: the failure is only told to the user.
using ActionFailureHook = std::function<void(const std::string& error)>;
void set_action_failure_hook(ActionFailureHook hook);

// What the user hears when a queued action fails.
inline constexpr const char* kBackgroundActionFailed =
    "Sorry, your last action did not go through.";

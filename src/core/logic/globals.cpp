/*
 * Creates process-wide objects without deleting them; `thread_pool` must come before
 * `break_thread`, whose StopFlag keeps a reference to the pool's `main` job table.
 */
#include "core/globals.h"

ThreadPool& thread_pool = *new ThreadPool;
StopFlag& break_thread = *new StopFlag(thread_pool.main);
StreamQueue& boxes = *new StreamQueue;
FirstRun& first_run = *new FirstRun;
HandOverSlot<std::shared_ptr<comments::LoadedComments>>& comment_slot =
    *new HandOverSlot<std::shared_ptr<comments::LoadedComments>>;
std::atomic<bool>& ocr_enabled = *new std::atomic<bool>(false);
std::shared_ptr<CrashReporter>& crash_reporter = *new std::shared_ptr<CrashReporter>;

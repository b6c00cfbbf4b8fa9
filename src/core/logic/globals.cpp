#include "core/globals.h"

ThreadPool& thread_pool = *new ThreadPool;
std::atomic<int>& break_thread = *new std::atomic<int>(0);
StreamQueue& boxes = *new StreamQueue;
FirstRun& first_run = *new FirstRun;
HandOverSlot<std::shared_ptr<comments::LoadedComments>>& comment_slot =
    *new HandOverSlot<std::shared_ptr<comments::LoadedComments>>;
std::atomic<bool>& ocr_enabled = *new std::atomic<bool>(false);
std::shared_ptr<CrashReporter>& crash_reporter = *new std::shared_ptr<CrashReporter>;

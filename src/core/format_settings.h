// The settings the one-line formats read, copied from the shared state for a worker.
#pragma once

#include <memory>

#include "text/format.h"

// A copy of what the post and comment lines read of g (templates, per-subreddit templates, the
// award table). GUI thread; the copy may go to any thread.
text::FormatSettings format_settings_from_g();

// Makes the copy that the background worker's stream handlers format with. GUI thread, at
// log-in and after every save of the settings.
void share_format_settings();
// That copy, from any thread (on the GUI thread a fresh one, shared again). Never null.
std::shared_ptr<const text::FormatSettings> shared_format_settings();

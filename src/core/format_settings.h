// The settings the one-line formats read, copied from the shared state for a worker.
#pragma once

#include "text/format.h"

// A copy of what the post and comment lines read of g (templates, per-subreddit templates, the
// award table). GUI thread; the copy may go to any thread.
text::FormatSettings format_settings_from_g();

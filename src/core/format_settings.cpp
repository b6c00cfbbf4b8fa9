/*
 * Builds an immutable snapshot of the formatting settings in g and publishes it for other threads.
 * The GUI thread rebuilds and republishes it at every request, while any other thread gets the
 * last one published and does not touch g.
 */
#include "core/format_settings.h"

#include <wx/thread.h>

#include "core/g.h"
#include "core/logic/guarded.h"

text::FormatSettings format_settings_from_g() {
  text::FormatSettings settings;
  settings.postformat = g.postformat;
  settings.comment_format = g.comment_format;
  settings.crawview = g.crawview;
  settings.table = text::awards_from_json(g.table);
  for (const auto& [name, options] : g.redditdict) {
    // Subreddits that override neither template are left out.
    if (options.pf || options.cf) settings.redditdict[name] = {options.pf, options.cf};
  }
  return settings;
}

namespace {
Guarded<std::shared_ptr<const text::FormatSettings>>& shared() {
  // Allocated and never freed, so a worker still running at exit can use it.
  static auto& copy = *new Guarded<std::shared_ptr<const text::FormatSettings>>(
      std::make_shared<const text::FormatSettings>());
  return copy;
}
}  // namespace

void share_format_settings() { shared_format_settings(); }

std::shared_ptr<const text::FormatSettings> shared_format_settings() {
  if (!wxIsMainThread()) return shared().get();
  auto fresh = std::make_shared<const text::FormatSettings>(format_settings_from_g());
  shared().set(fresh);
  return fresh;
}

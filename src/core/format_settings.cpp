#include "core/format_settings.h"

#include "core/g.h"

text::FormatSettings format_settings_from_g() {
  text::FormatSettings settings;
  settings.postformat = g.postformat;
  settings.comment_format = g.comment_format;
  settings.crawview = g.crawview;
  settings.table = text::awards_from_json(g.table);
  for (const auto& [name, options] : g.redditdict) {
    if (options.pf || options.cf) settings.redditdict[name] = {options.pf, options.cf};
  }
  return settings;
}

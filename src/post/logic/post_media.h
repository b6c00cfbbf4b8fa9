// The media of a post (gallery items, hosted and embedded videos, its link, sound and video
// links in its text) gathered into one ordered list without repeats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reddit/thing.h"

namespace post {

// One media entry of a post. `kind` is "image", "video", "audio", "link" or "media"; `url` is
// never empty and unique within one post's list.
struct MediaItem {
  std::string kind;
  std::string url;
  std::string caption;
  std::string detail;
  std::string preview_url;
  std::string mime_type;
  int width = 0;
  int height = 0;
  double duration = 0.0;

  bool operator==(const MediaItem&) const = default;
};

// Every media entry of `post` in the order gallery, hosted video, embedded media, the post's
// own link, links in its text. Reads only the post's data; sends nothing.
std::vector<MediaItem> extract_post_media(const reddit::Thing& post);

// The media list's "Type" column: the kind with each word capitalised ("image" gives "Image").
std::string media_type_label(std::string_view kind);
// The "Caption" column: the caption, or "No caption supplied" when it is empty.
std::string media_caption_label(const MediaItem& item);

}  // namespace post

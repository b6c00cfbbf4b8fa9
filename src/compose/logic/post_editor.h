// What the post editor composes and checks without a window: the requirement text, the
// statistics, the checks before sending, and the inline media's kinds, anchors and rich text.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace compose {

// The requirements box: the guidelines, the length limits, then the string lists; empty when
// the subreddit asks for nothing. `requirements` is api/v1/{sr}/post_requirements' reply.
std::string requirement_text(const nlohmann::json& requirements);
// Whether the box takes the focus first: the subreddit has guidelines.
bool has_guidelines(const nlohmann::json& requirements);

// "W words, C characters, A characters including spaces": W runs of non-white-space, A every
// character, C every character but the space (tabs and line breaks count).
std::string count(const std::u32string& text);
// The statistics box for a subject and a body, four lines.
std::string statistics(const std::u32string& subject, const std::u32string& body);
inline constexpr const char* kNoStatistics = "No statistics yet! Write something.";

// The first failed check of a subject and body against the requirements: its message and the
// field that takes the focus (none for the string checks).
struct Refusal {
  enum class Focus { none, subject, body };
  std::string message;
  Focus focus = Focus::none;
};
std::optional<Refusal> check_post(const nlohmann::json& requirements, const std::u32string& subject,
                                  const std::u32string& body);

// --- Inline media ---
enum class MediaKind { video, gif, image, generic };
struct MediaItem {
  std::string path;
  MediaKind kind = MediaKind::image;
};
// By the extension after the last period, in any case: mp4 a video; mp3, ogg and wav generic
// media; gif a gif; anything else (no period included) an image.
MediaKind media_kind(const std::string& path);
// The content type the upload declares.
std::string mime_type(const std::string& path);
// The file chooser's wildcard.
inline constexpr const char* kMediaWildcard =
    "Media Files |*.mp4;*.gif;*.bmp;*.tif;*.png;*.mp3;*.wav;*.ogg;*.jpeg;*.jpg";
// An anchor as typed: one typed with its braces loses them.
std::u32string anchor_of(const std::u32string& typed);
// Whether the body holds the anchor between braces.
bool anchor_placed(const std::u32string& body, const std::u32string& anchor);
inline constexpr const char* kWrongAnchor =
    "To post inline media, the anchor has to be set correctly. In your body you must have a "
    "piece of text surrounded by a left and right brace. In the anchor prompt, enter the text "
    "between the braces but do not include the braces.";

// The body's markdown with each "{anchor}" of an uploaded asset replaced by Reddit's markdown
// for inline media, `![img](<asset id> "<caption>")` (`gif` and `video` for those kinds) on a
// paragraph of its own; Reddit turns it into the post's rich-text document, the rest of the
// markdown (links, emphasis, lists, headings) with it. `assets` maps an anchor (UTF-8) to its
// kind and asset id; braces that name no asset stay text.
struct Asset {
  MediaKind kind;
  std::string id;
};
std::string media_markdown(const std::string& body, const std::map<std::string, Asset>& assets);

}  // namespace compose

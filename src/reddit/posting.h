// Writing posts: a subreddit's posting requirements, text and link submissions with inline
// media, and the post drafts kept on the user's account.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "reddit/thing.h"

namespace reddit {

class Client;

// api/v1/{sr}/post_requirements as Reddit answers it; any value may be null.
nlohmann::json post_requirements(Client& client, std::string_view sr);

// One new post for api/submit. A text post sends `text`, or `richtext_json` (a rich-text
// document, see compose's inline media) in its place; a link post sends `url`. Flair id and
// text go only when given. Never NSFW, never a spoiler, resubmission allowed.
struct Submission {
  std::string sr;
  std::string title;
  bool link = false;
  std::string text;  // the body of a text post
  std::string url;   // the address of a link post
  std::optional<nlohmann::json> richtext;
  std::optional<std::string> flair_id;
  std::optional<std::string> flair_text;
  bool send_replies = true;
};
// Answers the new post's full name. A link post without an address is refused before anything
// is sent (ApiError ClientException); Reddit's refusals arrive as its own errors.
std::string submit(Client& client, const Submission& post);

// An inline media file: its upload lease (POST api/media/asset.json with filepath and
// mimetype), then the file itself to the lease's upload address with the lease's fields
// (multipart form, the file last as "file"). Answers the asset id that the post's rich text
// names. The upload goes to https only (a protocol-relative address gets "https:"); plain http
// is accepted only when the client itself talks plain http to its API root (a local stand-in).
std::string upload_media(Client& client, const std::string& file_path, const std::string& mimetype);

// A post draft of the user's account, with the subreddit record it was written for when the
// reply names one.
struct SavedDraft {
  Draft draft;
  std::optional<Subreddit> subreddit;
};
// GET api/v1/drafts, in Reddit's order.
std::vector<SavedDraft> drafts(Client& client);
// POST api/v1/draft: a markdown draft for subreddit `sr_fullname` ("t5_..."). Answers its id.
std::string create_draft(Client& client, std::string_view title, std::string_view body,
                         std::string_view sr_fullname);
// DELETE api/v1/draft.
void delete_draft(Client& client, std::string_view draft_id);

}  // namespace reddit

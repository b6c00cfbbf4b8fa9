/*
 * Creates posts and drafts and uploads media files. Requests to Reddit go through the Client, and
 * the answers are picked out of nested JSON by at and text_at, which give null or an empty string
 * where a step of the path is missing. An upload takes two steps: Reddit first grants a lease
 * naming an asset, an address and form fields, then the file is sent straight to that address. A
 * post's body can be markdown text or a rich-text document, such as markdown_to_richtext returns.
 */
#include "reddit/posting.h"

#include <filesystem>
#include <fstream>

#include "reddit/client.h"
#include "reddit/http.h"
#include "reddit/richtext.h"

namespace reddit {
namespace {

using json = nlohmann::json;

// Follows the keys one level at a time and stops with null at the first missing key or non-object.
// The result points into `root`, so `root` must outlive it; a JSON null at the end of the path is
// still a non-null pointer.
const json* at(const json& root, std::initializer_list<const char*> keys) {
  const json* node = &root;
  for (const char* key : keys) {
    if (!node->is_object()) return nullptr;
    auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

// An absent value, one that is not text and an empty text all give the same empty string, so
// callers can test only for empty().
std::string text_at(const json& root, std::initializer_list<const char*> keys) {
  const json* node = at(root, keys);
  return node && node->is_string() ? node->get<std::string>() : std::string();
}

// Where the lease says to upload. Reddit answers a protocol-relative address.
std::string upload_address(const Client& client, const std::string& action) {
  // rfind with position 0 can match only at the start, so it works as a prefix test. An empty
  // action, as from a lease without one, matches no prefix and ends in the exception.
  if (action.rfind("//", 0) == 0) return "https:" + action;
  if (action.rfind("https://", 0) == 0) return action;
  // A file is never sent in the clear to a host named by a reply, unless the client itself
  // talks plain http (the stand-in on this machine).
  if (action.rfind("http://", 0) == 0 && client.config().api_root.rfind("http://", 0) == 0)
    return action;
  throw ApiError(ErrorKind::ResponseException, "The upload address is not https: " + action);
}

}  // namespace

json post_requirements(Client& client, std::string_view sr) {
  return client.get(path("api", "v1", sr, "post_requirements"));
}

json markdown_to_richtext(Client& client, std::string_view markdown) {
  // {"output": {"document": [...]}, "output_mode": "rtjson"}
  const json reply = client.post("api/convert_rte_body_format",
                                 {{"output_mode", "rtjson"}, {"markdown_text", std::string(markdown)}});
  const json* document = at(reply, {"output", "document"});
  if (!document || !document->is_array())
    throw ApiError(ErrorKind::ResponseException, "Reddit's conversion answered no document.");
  // The array is copied out of the local reply and wrapped as {"document": [...]}, without the
  // "output" level around it.
  return {{"document", *document}};
}

// Sends one kind of body: the address for a link post, otherwise the rich text, otherwise the
// plain text, and no body field if that is empty. Returns the new post's full name, or an empty
// string when the reply holds none.
std::string submit(Client& client, const Submission& post) {
  if (post.link && post.url.empty())
    throw ApiError(ErrorKind::ClientException, "A link post needs an address.");
  Params form{{"sr", post.sr}, {"title", post.title}, {"kind", post.link ? "link" : "self"}};
  if (post.link) {
    form.emplace_back("url", post.url);
  } else if (post.richtext) {
    form.emplace_back("richtext_json", post.richtext->dump());
  } else if (!post.text.empty()) {
    form.emplace_back("text", post.text);
  }
  if (post.flair_id) form.emplace_back("flair_id", *post.flair_id);
  if (post.flair_text) form.emplace_back("flair_text", *post.flair_text);
  form.emplace_back("sendreplies", post.send_replies ? "true" : "false");
  form.emplace_back("nsfw", "false");
  form.emplace_back("spoiler", "false");
  // Without this Reddit may refuse a link that was already posted to the subreddit.
  form.emplace_back("resubmit", "true");
  // {"json": {"errors": [], "data": {"url": ..., "id": ..., "name": "t3_..."}}}
  return text_at(client.post("api/submit", form), {"json", "data", "name"});
}

std::string upload_media(Client& client, const std::string& file_path,
                         const std::string& mimetype) {
  // Tried before the lease is requested, so an unreadable file costs no request.
  if (!std::ifstream(file_path, std::ios::binary))
    throw ApiError(ErrorKind::ClientException, "The file could not be read: " + file_path);
  // Reddit is told only the last part of the path: for /tmp/a.png it gets a.png.
  const std::string name = std::filesystem::path(file_path).filename().string();
  const json lease =
      client.post("api/media/asset.json", {{"filepath", name}, {"mimetype", mimetype}});
  const std::string asset = text_at(lease, {"asset", "asset_id"});
  const json* fields = at(lease, {"args", "fields"});
  if (asset.empty() || !fields || !fields->is_array())
    throw ApiError(ErrorKind::ResponseException, "The upload lease names no asset.");

  // This transfer bypasses the Client and takes over only its user agent and timeouts.
  http::Transfer t;
  t.method = "POST";
  t.url = upload_address(client, text_at(lease, {"args", "action"}));
  t.user_agent = client.config().user_agent;
  t.connect_timeout_ms = client.config().connect_timeout_ms;
  t.timeout_ms = client.config().timeout_ms * 4;  // a video takes longer than a request
  // The lease's fields are passed back in the order given, ahead of the file. They fill just name
  // and value, while the file part leaves the value empty and gives a path, a file name and a
  // type.
  for (const json& field : *fields)
    t.multipart.push_back({text_at(field, {"name"}), text_at(field, {"value"}), {}, {}, {}});
  t.multipart.push_back({"file", {}, file_path, name, mimetype});
  const Reply reply = http::perform(t);
  if (reply.status < 200 || reply.status >= 300) {
    // A reply that error_for_reply does not turn into an error still has to fail here, or the
    // asset id would be returned for a file that was refused.
    if (auto error = error_for_reply(reply)) throw *error;
    throw ApiError(ErrorKind::ResponseException, reply.status, reply.reason, reply.body,
                   "The media upload was refused.");
  }
  return asset;
}

std::vector<SavedDraft> drafts(Client& client) {
  // Without md_body a draft written in the rich-text editor comes back as a document, not text.
  const DocPtr doc = client.get_doc(path("api", "v1", "drafts"), {{"md_body", "True"}});
  const Thing root(doc, &doc->root);
  // The reply lists the subreddits apart from the drafts, so they are collected first and matched
  // by full name below.
  std::vector<Subreddit> subreddits;
  for (const Thing& sr : root.elements("subreddits")) subreddits.emplace_back(sr);
  std::vector<SavedDraft> out;
  for (const Thing& d : root.elements("drafts")) {
    SavedDraft saved{Draft(d), std::nullopt};
    const std::string sr = saved.draft.subreddit();
    for (const Subreddit& s : subreddits)
      if (!sr.empty() && s.fullname() == sr) saved.subreddit = s;
    out.push_back(std::move(saved));
  }
  return out;
}

std::string create_draft(Client& client, std::string_view title, std::string_view body,
                         std::string_view sr_fullname) {
  Params form{{"kind", "markdown"},       {"title", std::string(title)},
              {"body", std::string(body)}, {"subreddit", std::string(sr_fullname)},
              {"send_replies", "true"},   {"is_public_link", "false"},
              {"nsfw", "false"},          {"spoiler", "false"},
              {"original_content", "false"}};
  // The result is the id that delete_draft takes, or an empty string if the reply carries none.
  return text_at(client.post(path("api", "v1", "draft"), form), {"json", "data", "id"});
}

void delete_draft(Client& client, std::string_view draft_id) {
  client.del(path("api", "v1", "draft"), {}, {{"draft_id", std::string(draft_id)}});
}

}  // namespace reddit

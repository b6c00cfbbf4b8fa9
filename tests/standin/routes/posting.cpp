// Posting: post requirements, text and link submissions, inline media leases and the upload
// host, and the user's drafts.
#include <httplib.h>

#include <algorithm>

#include "standin/routes/richtext.h"
#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

void requirements(Call& c) {
  if (c.w.subreddit(c.param("sub")).is_null()) return c.not_found();
  c.send(200, c.w.post_requirements(c.param("sub")));
}

// The lease names this server's own upload address, in plain http like the server itself.
void lease(Call& c) {
  const std::string filepath = c.arg("filepath");
  const std::string mimetype = c.arg("mimetype");
  // Both values are needed before a lease is made, so a bad request leaves none behind.
  if (filepath.empty() || mimetype.empty()) return c.bad_request();
  const std::string id = c.w.lease_media(filepath, mimetype);
  // The lease id is what ties the steps together: the client sends it back as the "key" part,
  // upload looks it up, and a post's rich text names it as the media id.
  const json fields = json::array({{{"name", "key"}, {"value", id}},
                                   {{"name", "success_action_status"}, {"value", "201"}},
                                   {{"name", "acl"}, {"value", "private"}},
                                   {{"name", "Content-Type"}, {"value", mimetype}}});
  // The address is built from the request's Host header, so the client uploads to the same host
  // and port it has just reached.
  c.send(200, {{"args", {{"action", "http://" + c.r.header("host") + "/media-upload"},
                         {"fields", fields}}},
               {"asset",
                {{"asset_id", id},
                 {"processing_state", "incomplete"},
                 {"payload", {{"filepath", filepath}}},
                 {"websocket_url", "wss://example.invalid/" + id}}}});
}

void upload(Call& c) {
  const std::string key = c.r.part_value("key");
  // An empty file is refused before upload_media runs, so it cannot complete a lease. A key that
  // upload_media turns down gets the same 400.
  if (c.r.part_value("file").empty() || !c.w.upload_media(key)) {
    c.res.status = 400;
    c.res.set_content("<Error><Code>InvalidArgument</Code></Error>", "application/xml");
    return;
  }
  c.res.status = 201;
  c.res.set_content("<PostResponse><Key>" + key + "</Key></PostResponse>", "application/xml");
}

void list_drafts(Call& c) {
  const std::string md = c.arg("md_body");
  // Three spellings count as true; any other value, or none, counts as false.
  c.send(200, c.w.drafts(md == "True" || md == "true" || md == "1"));
}

void save_draft(Call& c) {
  json draft = {{"title", c.arg("title")}, {"body", c.arg("body")}, {"kind", c.arg("kind")}};
  const std::string sr = c.arg("subreddit");
  // The subreddit is optional. Without one the draft has no "subreddit" key at all, rather than an
  // empty one; with one, it must exist before anything is stored.
  if (!sr.empty()) {
    if (!c.w.exists(sr)) return c.refuse("SUBREDDIT_NOEXIST", "that subreddit doesn't exist", "subreddit");
    draft["subreddit"] = sr;
  }
  const std::string id = c.w.add_draft(draft);
  // The count is read after add_draft, so it includes the new draft.
  c.send(200, {{"json",
                {{"errors", json::array()},
                 {"data", {{"drafts_count", c.w.drafts()["drafts"].size()}, {"id", id}}}}}});
}

void delete_draft(Call& c) {
  if (!c.w.delete_draft(c.arg("draft_id"))) return c.not_found();
  c.send(200, json::object());
}

// Reddit's markdown conversion: both fields are required, and only the rich-text output mode
// is served here.
void convert_rte(Call& c) {
  // Looks through the form itself because `arg` returns a plain string, in which a missing field
  // and an empty one could look alike. Empty text is accepted and converts to a document with no
  // elements.
  const bool has_text = std::any_of(c.r.form.begin(), c.r.form.end(),
                                    [](const auto& p) { return p.first == "markdown_text"; });
  if (c.arg("output_mode") != "rtjson" || !has_text) return c.bad_request();
  c.send(200, {{"output", markdown_to_rtjson(c.arg("markdown_text"))}, {"output_mode", "rtjson"}});
}

}  // namespace

// Checks run in the order subreddit, title, content, flair, and each refusal returns before
// add_post, so a refused submission never leaves a post behind.
void submit_post(Call& c) {
  World& w = c.w;
  const json target = w.subreddit(c.arg("sr"));
  if (target.is_null()) return c.refuse("SUBREDDIT_NOEXIST", "that subreddit doesn't exist", "sr");
  if (c.arg("title").empty()) return c.refuse("NO_TEXT", "we need something here", "title");
  // Takes the name from the subreddit found, not from the text the client typed. Replies are on
  // unless the field is exactly "false".
  json post = {{"subreddit", target["data"]["display_name"]},
               {"title", c.arg("title")},
               {"send_replies", c.arg("sendreplies") != "false"}};
  // Any kind other than "link" is handled as a text post, where richtext_json wins over `text`
  // when both are sent.
  if (c.arg("kind") == "link") {
    if (c.arg("url").empty()) return c.refuse("NO_URL", "a url is required", "url");
    post["url"] = c.arg("url");
  } else if (!c.arg("richtext_json").empty()) {
    std::string text;
    std::vector<std::pair<std::string, std::string>> media;
    // With exceptions switched off, malformed JSON parses to a discarded value, which is not an
    // object, so rtjson_to_markdown returns false and it gets the same refusal as a document of
    // the wrong shape.
    if (!rtjson_to_markdown(json::parse(c.arg("richtext_json"), nullptr, false), text, media))
      return c.refuse("JSON_PARSE_ERROR", "please fix the richtext_json", "richtext_json");
    json metadata = json::object();
    for (const auto& [e, id] : media) {
      if (!w.media_uploaded(id))
        return c.refuse("INVALID_MEDIA", "that media was never uploaded", "richtext_json");
      // Keyed by id, so media used twice in the text has one entry. An element "video" becomes
      // "RedditVideo"; "img" and "gif" both become "Image".
      metadata[id] = {{"status", "valid"}, {"e", e == "video" ? "RedditVideo" : "Image"}, {"id", id}};
    }
    post["selftext"] = text;
    post["media_metadata"] = metadata;
  } else {
    post["selftext"] = c.arg("text");
  }
  if (const std::string flair = c.arg("flair_id"); !flair.empty()) {
    // `text` starts as null and is set only by a matching choice, so null after the loop means the
    // template is not offered for this subreddit.
    json text;
    const json offered = w.flair_choices(c.arg("sr"));
    for (const auto& choice : offered["choices"])
      if (choice["flair_template_id"] == flair) text = choice["flair_text"];
    if (text.is_null())
      return c.refuse("BAD_FLAIR_TEMPLATE_ID", "that flair is not offered", "flair_id");
    // The user's own wording replaces the template's only once the template is known to be
    // offered, so custom text cannot bring in an unknown template id.
    if (!c.arg("flair_text").empty()) text = c.arg("flair_text");
    post["link_flair_text"] = text;
    post["link_flair_template_id"] = flair;
  }
  const std::string id = w.add_post(post);
  // add_post returns the bare id, and "t3_" makes it a full name. The post is read back so that
  // the reply carries the url and name as the world holds them.
  const json made = w.thing("t3_" + id)["data"];
  c.send(200, {{"json",
                {{"errors", json::array()},
                 {"data", {{"url", made["url"]}, {"id", id}, {"name", made["name"]}}}}}});
}

// The upload route is on the web root because the address that `lease` hands out is the host
// followed by "/media-upload"; the two must change together.
const Routes& posting_routes() {
  static const Routes routes = {
      {Root::Api, "GET", "api/v1/{sub}/post_requirements", requirements},
      {Root::Api, "POST", "api/media/asset.json", lease},
      {Root::Api, "POST", "api/convert_rte_body_format", convert_rte},
      {Root::Web, "POST", "media-upload", upload},
      {Root::Api, "GET", "api/v1/drafts", list_drafts},
      {Root::Api, "POST", "api/v1/draft", save_draft},
      {Root::Api, "DELETE", "api/v1/draft", delete_draft},
  };
  return routes;
}

}  // namespace standin

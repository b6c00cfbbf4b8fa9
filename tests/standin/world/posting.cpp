// Posting: a subreddit's post requirements, the leases and uploads of inline media, and the
// user's post drafts.
#include <algorithm>

#include "standin/world.h"
#include "standin/world/shapes.h"

namespace standin {

using namespace shapes;

// The stored requirements are laid over a full set of defaults, so set_post_requirements() needs
// to be given only the keys that differ. A list replaces the default list as a whole.
json World::post_requirements(const std::string& subreddit) const {
  json r = {{"guidelines_text", nullptr},          {"title_text_min_length", nullptr},
            {"title_text_max_length", nullptr},    {"body_text_min_length", nullptr},
            {"body_text_max_length", nullptr},     {"body_blacklisted_strings", json::array()},
            {"body_required_strings", json::array()}, {"title_blacklisted_strings", json::array()},
            {"title_required_strings", json::array()}, {"is_flair_required", false},
            {"domain_blacklist", json::array()},   {"guidelines_display_policy", nullptr}};
  auto it = requirements_.find(lower(subreddit));
  if (it != requirements_.end()) r.update(it->second);
  return r;
}

// Earlier requirements are replaced, not merged: a key missing from the new object goes back to
// its default.
void World::set_post_requirements(const std::string& subreddit, const json& requirements) {
  requirements_[lower(subreddit)] = requirements;
}

// The entry has to match the key flair_choices() builds when it looks for editable flair: the
// subreddit in lower case, a newline, then the exact text.
void World::set_flair_editable(const std::string& subreddit, const std::string& text) {
  editable_flair_.push_back(lower(subreddit) + "\n" + text);
}

// The lease comes first and creates the entry that upload_media() marks as uploaded. An id that
// was never leased is refused there and counts as not uploaded.
std::string World::lease_media(const std::string& filepath, const std::string& mimetype) {
  const std::string id = "asset" + next_id();
  media_[id] = {{"filepath", filepath}, {"mimetype", mimetype}, {"uploaded", false}};
  return id;
}

bool World::upload_media(const std::string& asset_id) {
  auto it = media_.find(asset_id);
  if (it == media_.end()) return false;
  it->second["uploaded"] = true;
  return true;
}

bool World::media_uploaded(const std::string& asset_id) const {
  auto it = media_.find(asset_id);
  return it != media_.end() && it->second.value("uploaded", false);
}

namespace {

// A rich-text draft's body as Reddit keeps it: one paragraph of text per block of the markdown.
json rich_text_document(const std::string& markdown) {
  json blocks = json::array();
  size_t start = 0;
  // A start equal to the size is still valid for substr and gives an empty block, which is
  // skipped. After the last block start is size + 2, which ends the loop: "a\n\nb" has size 4,
  // gives blocks at 0 and 3, and stops at 6.
  while (start <= markdown.size()) {
    size_t end = markdown.find("\n\n", start);
    if (end == std::string::npos) end = markdown.size();
    const std::string par = markdown.substr(start, end - start);
    if (!par.empty())
      blocks.push_back({{"e", "par"}, {"c", json::array({{{"e", "text"}, {"t", par}}})}});
    start = end + 2;
  }
  return {{"document", blocks}};
}

}  // namespace

json World::drafts(bool md_body) const {
  // Rich-text bodies are converted in this copy, so the stored drafts keep their markdown for a
  // later call.
  json listed = drafts_;
  // Reddit answers a rich-text draft's body as markdown only when asked to.
  if (!md_body)
    for (json& d : listed)
      if (d["kind"] == "richtext" && d["body"].is_string()) d["body"] = rich_text_document(d["body"]);
  json subreddits = json::array();
  std::vector<std::string> named;
  for (const auto& d : drafts_) {
    if (!d["subreddit"].is_string()) continue;
    const std::string sr = d["subreddit"];
    // Each subreddit is listed once, in the order the drafts first mention it, and full names the
    // world does not know are passed over.
    if (std::find(named.begin(), named.end(), sr) != named.end() || !exists(sr)) continue;
    named.push_back(sr);
    subreddits.push_back(thing(sr)["data"]);
  }
  return {{"drafts", listed}, {"subreddits", subreddits}};
}

std::string World::add_draft(json d) {
  // The fallback is built before value() runs, so next_id() is called even for a draft that brings
  // its own id.
  const std::string id = d.value("id", "draft-" + next_id());
  // Seeds name the subreddit by its name; Reddit's drafts carry its full name.
  if (d.contains("subreddit") && d["subreddit"].is_string()) {
    const std::string sr = d["subreddit"];
    // Text starting with "t5_" is taken as a full name already. Any other is looked up as a
    // subreddit name, and an unknown one leaves the draft with a null subreddit.
    if (sr.rfind("t5_", 0) != 0) {
      auto it = subreddit_names_.find(lower(sr));
      d["subreddit"] = it == subreddit_names_.end() ? json(nullptr) : json(it->second);
    }
  }
  const double now = next_time();
  // drafts() reads keys such as "kind" and "subreddit" without checking for them, so every draft
  // must be filled before it is stored. Both dates use one time value and start out equal.
  fill(d, {{"id", id},
           {"title", ""},
           {"body", ""},
           {"kind", "markdown"},
           {"subreddit", nullptr},
           {"nsfw", false},
           {"spoiler", false},
           {"send_replies", true},
           {"is_public_link", false},
           {"original_content", false},
           {"flair", nullptr},
           {"content_category", nullptr},
           {"created", now * 1000},
           {"modified", now * 1000}});
  drafts_.push_back(d);
  return id;
}

bool World::delete_draft(const std::string& id) {
  for (auto it = drafts_.begin(); it != drafts_.end(); ++it)
    if ((*it)["id"] == id) {
      // Erasing invalidates the iterator, so the loop has to be left at once.
      drafts_.erase(it);
      return true;
    }
  return false;
}

}  // namespace standin

// Moderation: reports on posts and comments, and the reads of a moderated subreddit's lists.
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>

#include "standin/routes/mod_lists.h"
#include "standin/routes/route.h"

namespace standin {
namespace {

using json = nlohmann::json;

void report(Call& c) {
  if (!c.known(c.arg("thing_id")) || c.too_long("reason", 100)) return;
  c.w.report(c.arg("thing_id"), c.arg("reason"));
  c.no_errors();
}

// A page of `items` after the one whose `key` is the request's after, `limit` long (the
// request's own, else 25, at most 100); `next` is the key of the page's last item when more
// follow, else null.
json page_of(const Call& c, const json& items, const std::function<std::string(const json&)>& key,
             json& next, int most = 100) {
  const int limit = std::clamp(to_int(c.r.query_value("limit"), 25), 1, most);
  const std::string after = c.r.query_value("after");
  size_t start = 0;
  if (!after.empty()) {
    start = items.size();
    for (size_t i = 0; i < items.size(); ++i)
      if (key(items[i]) == after) start = i + 1;
  }
  json out = json::array();
  size_t i = start;
  for (; i < items.size() && out.size() < static_cast<size_t>(limit); ++i) out.push_back(items[i]);
  next = i < items.size() && !out.empty() ? json(key(out.back())) : json(nullptr);
  return out;
}

json listing_of(const json& children, const json& after) {
  return {{"kind", "Listing"},
          {"data",
           {{"modhash", nullptr},
            {"dist", children.size()},
            {"children", children},
            {"after", after},
            {"before", nullptr}}}};
}

// api/mod/conversations: keyed conversations and messages, and the ids in order.
void conversations(Call& c) {
  const std::string sub = c.r.query_value("entity");
  if (sub.empty() || !c.moderated(sub)) return;
  json next;
  const json page = page_of(
      c, c.w.mod_list(sub, "conversations"), [](const json& conv) { return conv.value("id", ""); },
      next);
  json reply = {{"conversations", json::object()},
                {"messages", json::object()},
                {"conversationIds", json::array()},
                {"viewerId", "t2_" + c.w.user()}};
  for (json conv : page) {
    json refs = json::array();
    for (const auto& m : conv["messages"]) {
      reply["messages"][m["id"].get<std::string>()] = m;
      refs.push_back({{"id", m["id"]}, {"key", "messages"}});
    }
    conv.erase("messages");
    conv["objIds"] = refs;
    const std::string id = conv["id"];
    reply["conversationIds"].push_back(id);
    reply["conversations"][id] = conv;
  }
  c.send(200, reply);
}

// A ban made through r/{sub}/api/friend as about/banned lists it: made now, its days left the
// ban's duration (left out for a permanent one), its reason as the note.
json banned_record(const json& ban) {
  const std::string name = ban.value("name", "");
  std::string id;
  for (char ch : name) id += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  json out = {{"name", name},
              {"id", "t2_" + id},
              {"rel_id", "rb_" + id},
              {"date", static_cast<double>(std::time(nullptr))},
              {"note", ban.value("ban_reason", "")}};
  if (ban.contains("duration") && ban["duration"].is_number()) out["days_left"] = ban["duration"];
  return out;
}

// r/{sub}/about/{which}: the queues list things of the world; bans and the log are records of
// their own, paged by their ids.
void about_listing(Call& c) {
  const std::string& sub = c.param("sub");
  const std::string& which = c.param("which");
  if (!c.moderated(sub)) return;
  json list = c.w.mod_list(sub, which);
  if (which == "banned")
    for (const json& ban : c.w.bans(sub)) list.push_back(banned_record(ban));
  if (which != "banned" && which != "log") {
    std::vector<std::string> fullnames;
    for (const auto& f : list) fullnames.push_back(f);
    return c.list(fullnames);
  }
  json next;
  const json page = page_of(
      c, list,
      [&](const json& item) {
        return which == "log" ? item["data"].value("id", "") : item.value("rel_id", "");
      },
      next);
  c.send(200, listing_of(page, next));
}

// Approved users and wiki contributors, paged by their relationship ids as Reddit pages them:
// 25 a page unless the request asks for more.
void people(Call& c) {
  if (!c.moderated(c.param("sub"))) return;
  json next;
  const json page = page_of(
      c, c.w.mod_list(c.param("sub"), c.param("which")),
      [](const json& p) { return p.value("rel_id", ""); }, next);
  c.send(200, listing_of(page, next));
}

// The subreddit's world may page its invitations more finely than the request asks.
void invited(Call& c) {
  if (!c.moderated(c.param("sub"))) return;
  const json per_page = c.w.mod_list(c.param("sub"), "invites_per_page");
  json next;
  const json page = page_of(
      c, c.w.mod_list(c.param("sub"), "invited"),
      [](const json& p) { return p.value("rel_id", ""); }, next,
      per_page.is_number_integer() ? std::max(1, per_page.get<int>()) : 100);
  c.send(200, {{"moderators", page}, {"after", next}, {"before", nullptr}});
}

void flair_templates(Call& c) {
  if (!c.moderated(c.param("sub"))) return;
  c.send(200, c.w.mod_list(c.param("sub"),
                           c.param("kind") == "link_flair_v2" ? "link_flair" : "user_flair"));
}

void removal_reasons(Call& c) {
  if (!c.moderated(c.param("sub"))) return;
  json reply = {{"data", json::object()}, {"order", json::array()}};
  for (const auto& r : c.w.mod_list(c.param("sub"), "removal_reasons")) {
    reply["data"][r["id"].get<std::string>()] = r;
    reply["order"].push_back(r["id"]);
  }
  c.send(200, reply);
}

// The collections of the subreddit whose full name is sr_fullname.
void collections(Call& c) {
  const std::string fullname = c.r.query_value("sr_fullname");
  json sub = c.w.thing(fullname);
  if (sub.is_null() || sub.value("kind", "") != "t5") return c.bad_request();
  c.send(200, c.w.mod_list(sub["data"]["display_name"], "collections"));
}

// A conversation as api/mod/conversations/{id} answers it: the conversation with its objIds,
// its messages keyed by id. Null (after answering 404 or 403) when it may not be had.
json conversation_reply(Call& c, const std::string& id) {
  json conv = c.w.mod_conversation(id);
  if (conv.is_null()) {
    c.not_found();
    return nullptr;
  }
  if (!c.moderated(conv["owner"].value("displayName", ""))) return nullptr;
  json reply = {{"conversation", conv},
                {"messages", json::object()},
                {"modActions", json::object()},
                {"user", {{"name", conv["participant"].value("name", "")}}}};
  json refs = json::array();
  for (const auto& m : conv["messages"]) {
    reply["messages"][m["id"].get<std::string>()] = m;
    refs.push_back({{"id", m["id"]}, {"key", "messages"}});
  }
  reply["conversation"].erase("messages");
  reply["conversation"]["objIds"] = refs;
  return reply;
}

void conversation(Call& c) {
  const json reply = conversation_reply(c, c.param("id"));
  if (!reply.is_null()) c.send(200, reply);
}

// Several ids may come joined by commas; Reddit answers an empty object.
void read_conversations(Call& c) {
  const auto ids = split(c.arg("conversationIds"), ',');
  if (ids.empty()) return c.bad_request();
  for (const auto& id : ids)
    if (c.w.mod_conversation(id).is_null()) return c.not_found();
  for (const auto& id : ids) c.w.read_conversation(id);
  c.send(200, json::object());
}

// A reply: Reddit answers 201 with the conversation as it is now.
void reply_conversation(Call& c) {
  const std::string& id = c.param("id");
  if (conversation_reply(c, id).is_null()) return;
  const std::string body = c.arg("body");
  if (body.empty()) return c.bad_request();
  c.w.reply_conversation(id, body);
  c.send(201, conversation_reply(c, id));
}

void archive_conversation(Call& c) {
  const std::string& id = c.param("id");
  if (conversation_reply(c, id).is_null()) return;
  c.w.archive_conversation(id);
  c.send(200, conversation_reply(c, id));
}

// The subreddit named by a moderator's change: false when it has answered that there is none
// or that the user does not moderate it.
bool moderated_fullname(Call& c, const std::string& fullname) {
  const json sub = c.w.thing(fullname);
  if (sub.is_null() || sub.value("kind", "") != "t5") {
    c.bad_request();
    return false;
  }
  return c.moderated(sub["data"]["display_name"].get<std::string>());
}

// A JSON object of settings under their update names, and `sr`.
void update_settings(Call& c) {
  const json& body = c.r.json;
  if (!body.is_object() || !body.contains("sr") || !body["sr"].is_string()) return c.bad_request();
  const std::string sr = body["sr"].get<std::string>();
  if (!moderated_fullname(c, sr)) return;
  for (auto it = body.begin(); it != body.end(); ++it)
    if (it.key() != "sr" && it.key() != "api_type") c.w.update_setting(sr, it.key(), it.value());
  c.send(200, {{"json", {{"errors", json::array()}}}});
}

void delete_collection(Call& c) {
  if (!c.w.delete_collection(c.arg("collection_id"))) return c.bad_request();
  c.res.status = 200;  // Reddit answers this one with an empty body
}

// The query names the kind and the subreddit; the body is the array of every template's id.
void flair_template_order(Call& c) {
  const std::string& sub = c.param("sub");
  if (!c.moderated(sub)) return;
  const std::string type = c.r.query_value("flair_type");
  const json& ids = c.r.json;
  if ((type != "USER_FLAIR" && type != "LINK_FLAIR") || c.r.query_value("subreddit") != sub ||
      !ids.is_array())
    return c.bad_request();
  std::vector<std::string> order;
  for (const auto& id : ids) {
    if (!id.is_string()) return c.bad_request();
    order.push_back(id);
  }
  if (!c.w.order_flair_templates(sub, type == "USER_FLAIR" ? "user_flair" : "link_flair", order))
    return c.bad_request();
  c.res.status = 204;
}

// new_rule_order arrives percent-encoded once more, its commas left bare, also those inside a
// name: the names are found by matching the rules' own names from the front.
void reorder_rules(Call& c) {
  const std::string sub = c.arg("r");
  if (sub.empty() || !c.moderated(sub)) return;
  const std::string order = httplib::detail::decode_url(c.arg("new_rule_order"), false);
  std::vector<std::string> names = c.w.rule_names(sub);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::vector<std::string> found;
  for (size_t at = 0; at < order.size();) {
    auto name = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
      return order.compare(at, n.size(), n) == 0 &&
             (at + n.size() == order.size() || order[at + n.size()] == ',');
    });
    if (name == names.end()) return c.bad_request();
    found.push_back(*name);
    at += name->size() + 1;
  }
  if (!c.w.order_rules(sub, found)) return c.bad_request();
  c.send(200, json::object());
}

// A change or a deletion answers nothing (204). Making one is among the moderator actions,
// after api/v1/modactions/removal_reasons, which the same pattern would take.
void change_removal_reason(Call& c) {
  const std::string& sub = c.param("sub");
  if (!c.moderated(sub)) return;
  const bool done =
      c.r.method == "DELETE"
          ? c.w.delete_removal_reason(sub, c.param("id"))
          : c.w.update_removal_reason(sub, c.param("id"), c.arg("title"), c.arg("message"));
  if (!done) return c.not_found();
  c.res.status = 204;
}

}  // namespace

const Routes& moderation_routes() {
  static const Routes routes = {
      {Root::Api, "POST", "api/report", report},
      {Root::Api, "GET", "api/mod/conversations", conversations},
      {Root::Api, "GET",
       "r/{sub}/about/{which:banned|log|reports|modqueue|edited|unmoderated|spam}", about_listing},
      {Root::Api, "GET", "r/{sub}/about/{which:contributors|wikicontributors}", people},
      {Root::Api, "GET", "api/v1/{sub}/moderators_invited", invited},
      {Root::Api, "GET", "r/{sub}/api/{kind:link_flair_v2|user_flair_v2}", flair_templates},
      {Root::Api, "GET", "api/v1/{sub}/removal_reasons", removal_reasons},
      {Root::Api, "GET", "api/v1/collections/subreddit_collections", collections},
      {Root::Api, "GET", "api/mod/conversations/{id}", conversation},
      {Root::Api, "POST", "api/mod/conversations/read", read_conversations},
      {Root::Api, "POST", "api/mod/conversations/{id}", reply_conversation},
      {Root::Api, "POST", "api/mod/conversations/{id}/archive", archive_conversation},
      {Root::Api, "POST", "r/{sub}/api/flairtemplate_v2", mod_lists::flair_template},
      {Root::Api, "POST", "r/{sub}/api/deleteflairtemplate", mod_lists::delete_flair_template},
      {Root::Api, "POST", "api/v1/collections/create_collection", mod_lists::create_collection},
      {Root::Api, "POST",
       "api/v1/collections/update_collection_title|update_collection_description",
       mod_lists::update_collection},
      {Root::Api, "POST", "api/add_subreddit_rule", mod_lists::add_rule},
      {Root::Api, "POST", "api/update_subreddit_rule", mod_lists::update_rule},
      {Root::Api, "POST", "api/remove_subreddit_rule", mod_lists::remove_rule},
      {Root::Api, "PATCH", "api/v1/subreddit/update_settings", update_settings},
      {Root::Api, "POST", "api/v1/collections/delete_collection", delete_collection},
      {Root::Api, "PATCH", "r/{sub}/api/flair_template_order", flair_template_order},
      {Root::Api, "POST", "api/reorder_subreddit_rules", reorder_rules},
      {Root::Api, "PUT|DELETE", "api/v1/{sub}/removal_reasons/{id}", change_removal_reason},
  };
  return routes;
}

}  // namespace standin

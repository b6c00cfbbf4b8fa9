// Reading the fields of a Reddit thing for the formatters, tolerant of missing and mistyped
// fields. Internal to the text library.
#pragma once

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reddit/thing.h"
#include "text/format.h"

namespace text::detail {

enum class Kind { Comment, Post, Message, User, Subreddit, Other };

// What the formatters read of one item: its data object and kind, and, when it comes from the
// Reddit client, the thing itself (for the service's key order) and its tree node's reply count.
template <class Json>
struct Item {
  Kind kind = Kind::Other;
  const Json* data = nullptr;  // never null: an empty object when the item has none
  const reddit::Thing* origin = nullptr;
  std::optional<size_t> replies{};
};

inline Kind kind_from_code(std::string_view code) {
  if (code == "t1") return Kind::Comment;
  if (code == "t2") return Kind::User;
  if (code == "t3") return Kind::Post;
  if (code == "t4") return Kind::Message;
  if (code == "t5") return Kind::Subreddit;
  return Kind::Other;
}

template <class Json>
const Json& empty_object() {
  static const Json empty = Json::object();
  return empty;
}

// Accepts {"kind": ..., "data": {...}} or a bare data object, whose kind comes from its fullname
// ("t3_abc") or, for a user record (whose name is no fullname), from its karma fields.
template <class Json>
Item<Json> item_of(const Json& item) {
  if (!item.is_object()) return {Kind::Other, &empty_object<Json>()};
  auto kind = item.find("kind");
  auto data = item.find("data");
  if (kind != item.end() && kind->is_string() && data != item.end() && data->is_object()) {
    return {kind_from_code(kind->template get_ref<const std::string&>()), &*data};
  }
  auto name = item.find("name");
  if (name != item.end() && name->is_string()) {
    const std::string& fullname = name->template get_ref<const std::string&>();
    if (fullname.size() > 3 && fullname[0] == 't' && fullname[2] == '_') {
      return {kind_from_code(std::string_view(fullname).substr(0, 2)), &item};
    }
  }
  if (item.contains("link_id")) return {Kind::Comment, &item};
  if (item.contains("title") && item.contains("num_comments")) return {Kind::Post, &item};
  if (item.contains("link_karma") || item.contains("comment_karma")) return {Kind::User, &item};
  return {Kind::Other, &item};
}

// The text of a field; empty when it is missing, null or not a text.
template <class Json>
std::string_view text_of(const Json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end() || !it->is_string()) return {};
  return it->template get_ref<const std::string&>();
}

// Truth of a flag field; anything but true or a non-zero number is false.
template <class Json>
bool flag_of(const Json& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end()) return false;
  if (it->is_boolean()) return it->template get<bool>();
  if (it->is_number()) return it->template get<double>() != 0;
  return false;
}

// A JSON number in decimal: integers as they are, a whole float without its fraction.
template <class Json>
std::string number_text(const Json& value) {
  if (value.is_number_unsigned()) return std::to_string(value.template get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.template get<std::int64_t>());
  if (value.is_number_float()) {
    double d = value.template get<double>();
    if (std::isfinite(d) && std::fabs(d) < 1e18 && d == std::trunc(d)) {
      return std::to_string(static_cast<long long>(d));
    }
    return value.dump();
  }
  return {};
}

template <class Json>
std::string number_of(const Json& data, const char* key) {
  auto it = data.find(key);
  return it == data.end() ? std::string() : number_text(*it);
}

// A client thing: the kind its wrapper names, else the one its fields show.
inline Item<nlohmann::json> item_of(const reddit::Thing& thing) {
  Item<nlohmann::json> item = item_of(thing.data());
  std::string kind = thing.kind();
  if (!kind.empty()) item.kind = kind_from_code(kind);
  item.origin = &thing;
  return item;
}

// The members of an object field in the service's order where it is known.
template <class Json>
std::vector<std::pair<std::string, const Json*>> members_in_order(const Item<Json>& item,
                                                                  const char* key) {
  if constexpr (std::is_same_v<Json, nlohmann::json>) {
    if (item.origin) return item.origin->ordered_members(key);
  }
  std::vector<std::pair<std::string, const Json*>> members;
  auto it = item.data->find(key);
  if (it == item.data->end() || !it->is_object()) return members;
  for (auto member = it->begin(); member != it->end(); ++member) {
    members.emplace_back(member.key(), &member.value());
  }
  return members;
}

// The display name of the item's subreddit: a text field, or a subreddit record's display_name.
template <class Json>
std::string_view subreddit_of(const Json& data) {
  auto it = data.find("subreddit");
  if (it == data.end()) return {};
  if (it->is_string()) return it->template get_ref<const std::string&>();
  if (it->is_object()) return text_of(*it, "display_name");
  return {};
}

// The formatters proper, on an item however it came; instantiated for both JSON types.
template <class Json>
std::string post_line(const Item<Json>& post, const FormatSettings& settings,
                      bool subreddit_prefix);
template <class Json>
std::string comment_line(const Item<Json>& comment, const FormatSettings& settings,
                         std::optional<bool> craw, bool author2);
template <class Json>
std::string author_name(const Item<Json>& item, bool mod, bool too);
template <class Json>
std::string comment_block(const Item<Json>& comment, const FormatSettings& settings,
                          bool include_author);

}  // namespace text::detail

#include "text/format.h"
#include "text/format_item.h"

namespace text {
namespace detail {
namespace {

const std::string kDeleted = "Deleted.";

// The service marks a deleted account's author as "[deleted]"; it reads like a missing one.
bool is_gone(std::string_view name) { return name.empty() || name == "[deleted]"; }

// A person held as a record: a user's name, else a subreddit's display name.
template <class Json>
std::string record_name(const Json& record) {
  std::string_view name = text_of(record, "name");
  if (name.empty()) name = text_of(record, "display_name");
  return is_gone(name) ? kDeleted : std::string(name);
}

}  // namespace

template <class Json>
std::string author_name(const Item<Json>& item, bool mod, bool too) {
  const Json& data = *item.data;
  if (item.kind == Kind::User) return record_name(data);

  const char* field = mod ? "mod" : too ? "dest" : "author";
  auto person = data.find(field);
  bool missing = person == data.end() || person->is_null() ||
                 (person->is_string() && is_gone(person->template get_ref<const std::string&>()));
  if (missing) {
    if (item.kind == Kind::Post || item.kind == Kind::Comment) return kDeleted;
    // A message that a subreddit sent names no author.
    std::string_view subreddit = subreddit_of(data);
    return subreddit.empty() ? kDeleted : std::string(subreddit);
  }
  if (person->is_string()) {
    const std::string& name = person->template get_ref<const std::string&>();
    // A private message addressed to a subreddit carries "#" and the subreddit's name.
    if (item.kind == Kind::Message && field[0] == 'd' && name.size() > 1 && name[0] == '#') {
      return name.substr(1);
    }
    return name;
  }
  if (person->is_object()) return record_name(*person);
  return kDeleted;
}

template std::string author_name(const Item<nlohmann::json>&, bool, bool);
template std::string author_name(const Item<nlohmann::ordered_json>&, bool, bool);

}  // namespace detail

template <JsonItem Json>
std::string format_author(const Json& item, bool mod, bool too) {
  if (item.is_string()) {  // a bare name
    const std::string& name = item.template get_ref<const std::string&>();
    return detail::is_gone(name) ? detail::kDeleted : name;
  }
  return detail::author_name(detail::item_of(item), mod, too);
}

std::string format_author(const reddit::Thing& item, bool mod, bool too) {
  return detail::author_name(detail::item_of(item), mod, too);
}

template std::string format_author(const nlohmann::json&, bool, bool);
template std::string format_author(const nlohmann::ordered_json&, bool, bool);

}  // namespace text

/*
 * Gives typed read access to a node of a shared JSON document, answering a fallback or nothing
 * where a field is missing or of another type. The readers go through field(), which searches
 * data(), and that steps inside a kind/data wrapper when there is one. Things made from a field or
 * an array element point into the same document and share its ownership, so they may outlive their
 * parent. set() first moves the Thing onto a copy of its own, so others on the old document don't
 * see the change.
 */
#include "reddit/thing.h"

#include <cmath>
#include <limits>

namespace reddit {
namespace {

using json = nlohmann::json;

// One lasting null value, so that node() and data() can return a reference even for an empty
// Thing.
const json& null_json() {
  static const json kNull;
  return kNull;
}

// Both parts must fit: an object with a "kind" but no "data" object is read as a plain record.
bool is_wrapper(const json& node) {
  if (!node.is_object()) return false;
  auto kind = node.find("kind");
  auto data = node.find("data");
  return kind != node.end() && kind->is_string() && data != node.end() && data->is_object();
}

}  // namespace

// A node without its document would have no owner to keep it alive, so it is dropped.
Thing::Thing(DocPtr doc, const json* node) : doc_(std::move(doc)), node_(node) {
  if (!doc_) node_ = nullptr;
}

// node_ is set from doc_, so the class must declare doc_ before node_.
Thing::Thing(json value) : doc_(make_document(std::move(value))), node_(&doc_->root) {}

const json& Thing::node() const { return node_ ? *node_ : null_json(); }

const json& Thing::data() const {
  if (!node_) return null_json();
  if (is_wrapper(*node_)) return (*node_)["data"];
  return *node_;
}

std::string Thing::kind() const {
  if (node_ && is_wrapper(*node_)) return (*node_)["kind"].get<std::string>();
  return {};
}

// The pointer leads into the document and is valid only while that lives. A field holding JSON
// null gives a pointer, not nullptr, which is how presence() tells Null from Absent.
const json* Thing::field(std::string_view key) const {
  const json& d = data();
  if (!d.is_object()) return nullptr;
  auto it = d.find(key);
  return it == d.end() ? nullptr : &*it;
}

Presence Thing::presence(std::string_view key) const {
  const json* f = field(key);
  if (!f) return Presence::Absent;
  return f->is_null() ? Presence::Null : Presence::Present;
}

std::string Thing::str(std::string_view key, std::string_view fallback) const {
  const json* f = field(key);
  if (f && f->is_string()) return f->get<std::string>();
  return std::string(fallback);
}

std::optional<std::string> Thing::opt_str(std::string_view key) const {
  const json* f = field(key);
  if (f && f->is_string()) return f->get<std::string>();
  return std::nullopt;
}

std::optional<long long> Thing::opt_integer(std::string_view key) const {
  const json* f = field(key);
  if (!f) return std::nullopt;
  // is_number_integer() holds for unsigned numbers too: look at those first.
  if (f->is_number_unsigned()) {
    // Values too large for long long are capped, not wrapped: 18446744073709551615 becomes
    // 9223372036854775807.
    auto v = f->get<unsigned long long>();
    return v > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
               ? std::numeric_limits<long long>::max()
               : static_cast<long long>(v);
  }
  if (f->is_number_integer()) return f->get<long long>();
  if (f->is_number_float()) {
    double d = f->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    // Converting a double outside the range of long long is undefined, so the cut is made just
    // below 2^63 (about 9.22e18). Other fractions are truncated towards zero: 12.9 gives 12.
    if (d >= 9.2e18) return std::numeric_limits<long long>::max();
    if (d <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(d);
  }
  return std::nullopt;
}

long long Thing::integer(std::string_view key, long long fallback) const {
  return opt_integer(key).value_or(fallback);
}

double Thing::number(std::string_view key, double fallback) const {
  const json* f = field(key);
  if (f && f->is_number()) return f->get<double>();
  return fallback;
}

std::optional<bool> Thing::opt_bool(std::string_view key) const {
  const json* f = field(key);
  if (f && f->is_boolean()) return f->get<bool>();
  return std::nullopt;
}

bool Thing::boolean(std::string_view key, bool fallback) const {
  return opt_bool(key).value_or(fallback);
}

Thing Thing::child(std::string_view key) const {
  const json* f = field(key);
  if (!f || !(f->is_object() || f->is_array())) return {};
  return Thing(doc_, f);
}

// nlohmann::json sorts an object's keys by name, so the order comes from the document's own
// record. The pointers answered are valid only while the document lives.
std::vector<std::pair<std::string, const json*>> Thing::ordered_members(
    std::string_view key) const {
  std::vector<std::pair<std::string, const json*>> out;
  const json* f = field(key);
  if (!f || !f->is_object()) return out;
  for (auto& k : doc_->keys_in_order(*f)) out.emplace_back(k, &(*f)[k]);
  return out;
}

std::vector<Thing> Thing::elements(std::string_view key) const {
  std::vector<Thing> out;
  const json* f = field(key);
  if (!f || !f->is_array()) return out;
  out.reserve(f->size());
  for (const auto& e : *f) out.emplace_back(doc_, &e);
  return out;
}

std::string Thing::id() const { return str("id"); }

// A "name" field wins; otherwise kind "t3" and id "abc" give "t3_abc". Without a kind the bare id
// is answered, and without an id an empty string.
std::string Thing::fullname() const {
  std::string name = str("name");
  if (!name.empty()) return name;
  std::string k = kind(), i = id();
  if (k.empty() || i.empty()) return i;
  return k + "_" + i;
}

double Thing::created_utc() const { return number("created_utc", number("created")); }

void Thing::set(std::string_view key, json value) {
  if (!node_) *this = Thing(json::object());
  // Copy the node into a document of its own, carrying the recorded orders along.
  auto copy = std::make_shared<Document>();
  // The copied nodes have new addresses, and key_order is keyed by address, so the records must be
  // moved over to them.
  copy->root = *node_;
  if (doc_) {
    // Re-map recorded orders of the copied subtree by walking both trees in step.
    std::vector<std::pair<const json*, const json*>> todo{{node_, &copy->root}};
    // Only objects and arrays are queued, as scalars have no key order. The copy isn't changed
    // during the walk, so the pointers into it hold.
    while (!todo.empty()) {
      auto [from, to] = todo.back();
      todo.pop_back();
      if (auto it = doc_->key_order.find(from); it != doc_->key_order.end())
        copy->key_order[to] = it->second;
      if (from->is_object()) {
        for (auto it2 = from->begin(); it2 != from->end(); ++it2)
          if (it2->is_structured()) todo.emplace_back(&*it2, &(*to)[it2.key()]);
      } else if (from->is_array()) {
        for (size_t i = 0; i < from->size(); ++i)
          if ((*from)[i].is_structured()) todo.emplace_back(&(*from)[i], &(*to)[i]);
      }
    }
  }
  // The value goes where field() will look for it: inside "data" for a wrapped node, else at the
  // root.
  json& target = is_wrapper(copy->root) ? copy->root["data"] : copy->root;
  if (!target.is_object()) target = json::object();
  target[std::string(key)] = std::move(value);
  // Replaced last, because the walk above still reads the old document, which may be freed here.
  doc_ = std::move(copy);
  node_ = &doc_->root;
}

std::vector<std::string> More::children() const {
  std::vector<std::string> out;
  const json* f = field("children");
  if (!f || !f->is_array()) return out;
  for (const auto& c : *f)
    if (c.is_string()) out.push_back(c.get<std::string>());
  return out;
}

// Entries may be objects with a name or plain strings: [{"name": "aww"}, "pics"] gives "aww" and
// "pics". Other shapes are skipped.
std::vector<std::string> Multireddit::subreddit_names() const {
  std::vector<std::string> out;
  const json* f = field("subreddits");
  if (!f || !f->is_array()) return out;
  for (const auto& s : *f) {
    if (s.is_object() && s.contains("name") && s["name"].is_string())
      out.push_back(s["name"].get<std::string>());
    else if (s.is_string())
      out.push_back(s.get<std::string>());
  }
  return out;
}

std::vector<std::string> Collection::link_ids() const {
  std::vector<std::string> out;
  const json* f = field("link_ids");
  if (!f || !f->is_array()) return out;
  for (const auto& s : *f)
    if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

}  // namespace reddit

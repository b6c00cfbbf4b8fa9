#include "reddit/forest.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "reddit/listing.h"

namespace reddit {
namespace {

using json = nlohmann::json;

// Deeper than any thread Reddit serves; bounds the work on a hostile reply.
constexpr int kMaxDepth = 256;

NodePtr make_node(const DocPtr& doc, const json& child, CommentNode* parent, bool is_more) {
  auto node = std::make_shared<CommentNode>();
  node->thing = Thing(doc, &child);
  node->is_more = is_more;
  node->parent = parent;
  return node;
}

void build_into(const DocPtr& doc, const json& listing, CommentNode* parent,
                std::vector<NodePtr>& out, int depth) {
  if (depth > kMaxDepth || !listing.is_object()) return;  // "" or null: no replies
  auto data = listing.find("data");
  if (data == listing.end() || !data->is_object()) return;
  auto children = data->find("children");
  if (children == data->end() || !children->is_array()) return;
  out.reserve(out.size() + children->size());
  for (const auto& child : *children) {
    if (!child.is_object()) continue;
    // What Thing::kind() and Thing::data() give, read once: a long thread has thousands of
    // comments of a hundred fields each.
    const auto kind = child.find("kind");
    const auto fields = child.find("data");
    const bool wrapper = kind != child.end() && kind->is_string() && fields != child.end() &&
                         fields->is_object();
    const bool is_more = wrapper && kind->get_ref<const std::string&>() == "more";
    NodePtr node = make_node(doc, child, parent, is_more);
    if (!is_more) {
      const json& d = wrapper ? *fields : child;
      if (auto replies = d.find("replies"); replies != d.end())
        build_into(doc, *replies, node.get(), node->children, depth + 1);
    }
    out.push_back(std::move(node));
  }
}

}  // namespace

std::vector<NodePtr> build_nodes(const DocPtr& doc, const json& listing, CommentNode* parent) {
  std::vector<NodePtr> out;
  build_into(doc, listing, parent, out, 0);
  return out;
}

CommentForest CommentForest::from_reply(const DocPtr& doc) {
  CommentForest forest;
  const json& root = doc->root;
  if (!root.is_array() || root.empty()) return forest;
  Page post_page = parse_listing_node(doc, root[0]);
  if (!post_page.items.empty()) forest.post_ = Post(post_page.items.front());
  if (root.size() > 1) forest.roots_ = build_nodes(doc, root[1], nullptr);
  return forest;
}

std::string CommentForest::link_fullname() const {
  std::string name = post_.fullname();
  if (!name.empty()) return name;
  // A permalink reply without the post still names it in every comment.
  for (const auto& r : roots_)
    if (!r->is_more) return r->comment().link_id();
  return {};
}

std::vector<NodePtr>& CommentForest::siblings_of(const CommentNode* node) {
  return node->parent ? node->parent->children : roots_;
}

std::vector<NodePtr> CommentForest::place(const NodePtr& more_ref,
                                          const std::vector<Thing>& things) {
  // The caller's pointer may be the very element erased below: hold the node ourselves.
  const NodePtr more = more_ref;
  std::vector<NodePtr>& siblings = siblings_of(more.get());
  auto pos = std::find(siblings.begin(), siblings.end(), more);
  if (pos == siblings.end()) return {};
  size_t index = static_cast<size_t>(pos - siblings.begin());
  siblings.erase(pos);

  // The "more" stood for children of its parent; new items whose parent is that parent, or that
  // name a parent nobody has, go where the "more" was. Every other item goes under its parent,
  // which is either one of the new items or a node the forest already has.
  std::string home = more->more().parent_id();
  std::unordered_map<std::string, CommentNode*> by_name;
  // A "more" is named after its first child: only comments may be looked up as parents.
  for (const auto& n : flatten())
    if (!n->is_more) by_name.emplace(n->thing.fullname(), n.get());

  std::vector<NodePtr> placed;
  for (const Thing& thing : things) {
    auto node = std::make_shared<CommentNode>();
    node->thing = thing;
    node->is_more = thing.kind() == "more";
    std::string parent_id = thing.str("parent_id");
    auto found = by_name.find(parent_id);
    CommentNode* parent = found == by_name.end() ? nullptr : found->second;
    if (parent_id == home || !parent) {
      node->parent = more->parent;
      siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), node);
      ++index;
      placed.push_back(node);
    } else {
      node->parent = parent;
      parent->children.push_back(node);
    }
    if (!node->is_more) by_name[node->thing.fullname()] = node.get();
  }
  return placed;
}

std::vector<NodePtr> CommentForest::expand(Client& client, const NodePtr& more,
                                           const std::string& sort) {
  if (!more || !more->is_more) return {};
  More m = more->more();
  std::string link = link_fullname();
  std::string post_id = link.rfind("t3_", 0) == 0 ? link.substr(3) : link;

  if (m.is_continue_thread()) {
    // comments/{post}/_/{parent}: the parent comment again, now with its replies in full.
    std::string parent = m.parent_id();
    std::string parent_id = parent.rfind("t1_", 0) == 0 ? parent.substr(3) : parent;
    // The whole of the parent's branch, as many comments as a post's page may hold.
    Params query{{"limit", "2048"}};
    if (!sort.empty()) query.emplace_back("sort", sort);
    DocPtr doc = client.get_doc(path("comments", post_id, "_", parent_id), query);
    CommentForest thread = from_reply(doc);
    std::vector<Thing> things;
    std::function<void(const std::vector<NodePtr>&)> walk = [&](const std::vector<NodePtr>& ns) {
      for (const auto& n : ns) {
        if (n->thing.fullname() == parent) {
          for (const auto& f : thread.flatten_from(n->children)) things.push_back(f->thing);
          return;
        }
        walk(n->children);
      }
    };
    walk(thread.roots_);
    return place(more, things);
  }

  std::vector<std::string> ids = m.children();
  std::vector<Thing> things;
  for (size_t start = 0; start < ids.size(); start += 100) {
    std::string children;
    for (size_t i = start; i < std::min(ids.size(), start + 100); ++i) {
      if (!children.empty()) children += ',';
      children += ids[i];
    }
    Params form{{"link_id", link}, {"children", children}};
    if (!sort.empty()) form.emplace_back("sort", sort);
    Request r;
    r.method = "POST";
    r.path = "api/morechildren";
    r.form = form;
    DocPtr doc = client.send_doc(r);
    const json* list = nullptr;
    const json& root = doc->root;
    if (root.is_object() && root.contains("json") && root["json"].is_object() &&
        root["json"].contains("data") && root["json"]["data"].is_object() &&
        root["json"]["data"].contains("things"))
      list = &root["json"]["data"]["things"];
    if (!list || !list->is_array()) continue;
    for (const auto& t : *list)
      if (t.is_object()) things.emplace_back(doc, &t);
  }
  return place(more, things);
}

std::vector<NodePtr> CommentForest::flatten_from(const std::vector<NodePtr>& nodes) {
  std::vector<NodePtr> out;
  std::vector<const std::vector<NodePtr>*> stack{&nodes};
  std::vector<size_t> index{0};
  while (!stack.empty()) {
    if (index.back() >= stack.back()->size()) {
      stack.pop_back();
      index.pop_back();
      continue;
    }
    const NodePtr& n = (*stack.back())[index.back()++];
    out.push_back(n);
    if (!n->children.empty()) {
      stack.push_back(&n->children);
      index.push_back(0);
    }
  }
  return out;
}

std::vector<NodePtr> CommentForest::flatten() const { return flatten_from(roots_); }

NodePtr CommentForest::find(const std::string& fullname) const {
  for (const auto& n : flatten())
    if (n->thing.fullname() == fullname) return n;
  return nullptr;
}

}  // namespace reddit

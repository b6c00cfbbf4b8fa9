#include <algorithm>
#include <string>
#include <unordered_map>

#include "text/strings.h"
#include "text/webhandler.h"
#include "text/webhandler_html.h"
#include "text/webhandler_render.h"
#include "text/webhandler_utf.h"

namespace webhandler {

// Builds a document from the cleaned tree. Every node is placed at its exact place in the
// serialised markup (the serialiser records it), so no search of the markup is needed and no
// leftover markup between nodes can arise.
class Builder {
 public:
  Builder(parser& doc, html::Tree& tree) : doc_(doc), tree_(tree), marks_(tree.nodes.size(), -1) {}

  void parse() { walk(tree_.top); }

 private:
  struct Next {
    long m16 = 0, mo16 = 0;  // stored starts, UTF-16 units
    long m = 0, mo = 0;      // the same in code points
  };

  // The rendered places of a tag's nested inline elements inside its own renderings.
  struct NestedPlaces {
    std::vector<render::Place> markdown;
    std::vector<render::Place> spoken;
  };

  void walk(const std::vector<std::uint32_t>& nodes) {
    for (const std::uint32_t n : nodes) {
      const html::Node& node = tree_.nodes[n];
      if (node.kind == html::Kind::kText) {
        if (!node.text.empty()) text_element(node.text, node.start, node.end);
      } else if (node.kind == html::Kind::kElement) {
        if (node.tag == html::Tag::kBr) {
          // The parser never gives a line break children, so there is nothing below it.
          text_element("\n", node.start, node.end);
        } else {
          _parse_tag(n);
        }
      }
    }
  }

  void text_element(std::string_view text, long start, long end) {
    _append_object(
        std::make_unique<hobject>("text", text, start, end, next_.m16, next_.mo16, text));
  }

  void _parse_children(std::uint32_t n) { walk(tree_.nodes[n].children); }

  bool _has_supported_child_tag(std::uint32_t n) const {
    for (const std::uint32_t c : tree_.nodes[n].children) {
      if (tree_.nodes[c].is_element() && html::is_supported(tree_.nodes[c].tag)) return true;
    }
    return false;
  }

  void _parse_tag(std::uint32_t n) {
    const html::Node& tag = tree_.nodes[n];
    if (!html::is_supported(tag.tag) ||
        (html::is_inline_label(tag.tag) && _has_supported_child_tag(n))) {
      _parse_children(n);
      return;
    }
    const Next at = next_;
    std::vector<std::uint32_t> nested;
    collect_nested(n, nested);
    for (std::size_t k = 0; k < nested.size(); ++k) marks_[nested[k]] = static_cast<int>(k);

    const bool is_link = tag.tag == html::Tag::kA;
    NestedPlaces places;
    std::string text, markdown, modified;
    if (nested.empty()) {
      text = utf::normalise_breaks(render::plain_text(tree_, n));
      markdown = utf::normalise_breaks(render::markdown(tree_, n));
      modified = utf::normalise_breaks(render::modified(tree_, n));
    } else {
      auto plain = render::render_placed(tree_, n, render::Style::kPlain, marks_, nested.size());
      auto md = render::render_placed(tree_, n, render::Style::kMarkdown, marks_, nested.size());
      auto sp = render::render_placed(tree_, n, render::Style::kSpoken, marks_, nested.size());
      text = std::move(plain.text);
      markdown = std::move(md.text);
      modified = std::move(sp.text);
      places.markdown = is_link ? std::move(plain.places) : std::move(md.places);
      places.spoken = std::move(sp.places);
    }
    for (const std::uint32_t d : nested) marks_[d] = -1;

    const std::size_t index = doc_.objects_.size();
    if (is_link) {
      auto link = make_link(text, tag, tag.start, tag.end, at.m16, at.mo16, tree_.serialised(n),
                            std::move(modified));
      // Inside a link the markdown style shows its label, which is its plain text.
      const long label_offset = link->target.empty() ? 0 : 1;
      for (auto& p : places.markdown) {
        if (link->text != text) {
          p = render::Place{};
        } else if (p.start >= 0) {
          p.start += label_offset;
          p.end += label_offset;
        }
      }
      _append_object(std::move(link));
    } else {
      if (tag.tag == html::Tag::kOl || tag.tag == html::Tag::kUl) {
        std::size_t count = 0;
        for (const std::uint32_t c : tag.children) {
          if (tree_.nodes[c].is_element() && tree_.nodes[c].tag == html::Tag::kLi) ++count;
        }
        text = utf::normalise_breaks("List with " + std::to_string(count) + " items:\n" + markdown);
      }
      _append_object(std::unique_ptr<hobject>(
          new hobject(tag.name, {std::move(text), std::move(markdown), std::move(modified)},
                      tag.start, tag.end, at.m16, at.mo16, true)));
    }
    _append_nested_semantics(nested, index, places);
  }

  void collect_nested(std::uint32_t n, std::vector<std::uint32_t>& out) const {
    for (const std::uint32_t c : tree_.nodes[n].children) {
      if (!tree_.nodes[c].is_element()) continue;
      if (html::is_nested_semantic(tree_.nodes[c].tag)) out.push_back(c);
      collect_nested(c, out);
    }
  }

  // A link element reads its label from markup; given its plain text written as markup, the
  // label is that text exactly, "&", "<" and ">" included, rather than the text read as markup
  // a second time (which would drop "<y" from "x <y").
  static std::unique_ptr<hlink> make_link(const std::string& text, const html::Node& tag,
                                          long start, long end, long mpos, long mopos,
                                          std::string_view markup, std::string modified) {
    // Most labels hold none of the three: their markup is the text itself.
    std::string escaped;
    std::string_view as_markup = text;
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return c == '&' || c == '<' || c == '>'; })) {
      escaped = text::escape_html(text);
      as_markup = escaped;
    }
    return std::unique_ptr<hlink>(new hlink(_plain_text_from_html(as_markup), tag.attribute("href"),
                                            start, end, mpos, std::string(markup), mopos,
                                            std::move(modified)));
  }

  // Hidden elements start, in the stored spans, where their container starts; their exact
  // places in the container's renderings are kept beside them.
  void _append_nested_semantics(const std::vector<std::uint32_t>& nested, std::size_t container,
                                const NestedPlaces& places) {
    const hobject& owner = *doc_.objects_[container];
    const parser::Places owner_places = doc_.places_[container];
    // An inline element's source span is that of the first element of its container with
    // the same markup: two identical links share it.
    std::unordered_map<std::string_view, long> first_start;
    first_start.reserve(nested.size());
    for (std::size_t k = 0; k < nested.size(); ++k) {
      const std::uint32_t d = nested[k];
      const html::Node& tag = tree_.nodes[d];
      const std::string_view s = tree_.serialised(d);
      const long start = first_start.try_emplace(s, tag.start).first->second;
      const long end = start + (tag.end - tag.start);
      std::string text = utf::normalise_breaks(render::plain_text(tree_, d));
      std::string modified = utf::normalise_breaks(render::modified(tree_, d));
      std::unique_ptr<hobject> obj;
      if (tag.tag == html::Tag::kA) {
        obj = make_link(text, tag, start, end, owner.mstart, owner.mostart, s, std::move(modified));
        obj->emit = false;
      } else {
        obj.reset(new hobject(tag.name,
                              {std::move(text), utf::normalise_breaks(render::markdown(tree_, d)),
                               std::move(modified)},
                              start, end, owner.mstart, owner.mostart, false));
      }
      parser::Places own;
      own.in_markdown = exact(places.markdown, k, owner_places.markdown, own.markdown);
      own.in_spoken = exact(places.spoken, k, owner_places.spoken, own.spoken);
      add(std::move(obj), own);
    }
  }

  // A nested element's place: where its text lies in the container's rendering, or, when the
  // container's rendering leaves it out (a list shows only its items), the container's start.
  // Returns whether it is shown.
  static bool exact(const std::vector<render::Place>& places, std::size_t k, const Span& owner,
                    Span& span) {
    if (k < places.size() && places[k].start >= 0 && places[k].end >= places[k].start) {
      span = Span{owner.start + places[k].start, owner.start + places[k].end};
      return true;
    }
    span = Span{owner.start, owner.start};
    return false;
  }

  void _append_object(std::unique_ptr<hobject> obj) {
    const std::string derived = obj->_modified ? std::string() : obj->markdownform();
    const std::string& spoken = obj->_modified ? *obj->_modified : derived;
    parser::Places p;
    p.markdown = Span{next_.m, next_.m + utf::count_code_points(obj->markdown())};
    p.spoken = Span{next_.mo, next_.mo + utf::count_code_points(spoken)};
    doc_.markdown_ += obj->markdown();
    doc_.modified_ += spoken;
    next_ = Next{obj->mend, obj->moend, p.markdown.end, p.spoken.end};
    add(std::move(obj), p);
  }

  void add(std::unique_ptr<hobject> obj, const parser::Places& p) {
    obj->index_in_document_ = doc_.objects_.size();
    doc_.objects_.push_back(std::move(obj));
    doc_.places_.push_back(p);
  }

  parser& doc_;
  const html::Tree& tree_;
  std::vector<std::int32_t> marks_;
  Next next_;
};

parser::parser(std::string_view html) {
  // " />" becomes "/>" everywhere, in one pass.
  std::string source;
  source.reserve(html.size());
  std::size_t from = 0;
  for (std::size_t at = html.find(" />"); at != std::string_view::npos;
       at = html.find(" />", from)) {
    source.append(html, from, at - from);
    from = at + 1;
  }
  source.append(html, from);
  html::Tree tree = html::parse_fragment(source, {.drop_id_and_class = true});
  html::serialise(tree);
  // Both renderings are about as long as the markup or shorter; growing them step by step
  // would copy them over and over.
  markdown_.reserve(tree.markup.size());
  modified_.reserve(tree.markup.size() + tree.markup.size() / 4);
  Builder(*this, tree).parse();
  markdown_.shrink_to_fit();
  modified_.shrink_to_fit();
  original_ = std::move(tree.markup);
}

}  // namespace webhandler

// Checks shared by the rendered-document tests: what every built document must satisfy.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "text/webhandler.h"

namespace webhandler_checks {

// The characters [s.start, s.end) of UTF-8 text.
inline std::string characters(const std::string& text, webhandler::Span s) {
  std::size_t begin = text.size(), end = text.size();
  long cp = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (cp == s.start) begin = i;
    if (cp == s.end) end = i;
    ++cp;
  }
  return begin <= end ? text.substr(begin, end - begin) : std::string();
}

inline long length(const std::string& text) {
  long n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// What a text view does on Enter: the first link that the look-up at the caret gives.
inline const webhandler::hobject* enter(const webhandler::parser& doc, const std::string& style,
                                        long caret) {
  const auto found = style == "modified" ? doc.get_position(caret) : doc.get_current(caret);
  for (const webhandler::hobject* o : found) {
    if (o->type == "a") return o;
  }
  return nullptr;
}

// Emitted elements tile both texts (stored units and characters); nested elements lie in
// their container with their spoken text exactly there; the link key reaches every link that
// the text shows, in both styles, and Enter where it lands opens that link.
inline void expect_well_formed(webhandler::parser& doc) {
  using webhandler::hobject;
  using webhandler::Span;
  long m16 = 0, mo16 = 0;
  std::string markdown, spoken;
  const hobject* container = nullptr;
  for (const auto& o : doc.objects()) {
    if (!o->emit) {
      ASSERT_NE(container, nullptr);
      EXPECT_EQ(o->mstart, container->mstart);
      EXPECT_EQ(o->mostart, container->mostart);
      if (!doc.is_shown(*o, "modified")) continue;
      const Span in = doc.rendered_span(*o, "modified");
      const Span outer = doc.rendered_span(*container, "modified");
      EXPECT_LE(outer.start, in.start);
      EXPECT_LE(in.end, outer.end);
      EXPECT_EQ(characters(doc.modified(), in), o->markdownform()) << o->type;
      continue;
    }
    container = o.get();
    EXPECT_EQ(o->mstart, m16);
    EXPECT_EQ(o->mostart, mo16);
    const long at = length(markdown);
    EXPECT_EQ(doc.rendered_span(*o, "markdown"), (Span{at, at + length(o->markdown())}));
    m16 = o->mend;
    mo16 = o->moend;
    markdown += o->markdown();
    spoken += o->markdownform();
  }
  EXPECT_EQ(doc.markdown(), markdown);
  EXPECT_EQ(doc.modified(), spoken);

  for (const std::string style : {"markdown", "modified"}) {
    std::string joined;
    for (const auto& piece : doc._rendered_pieces(style)) {
      EXPECT_EQ(doc.rendered_span(*piece.element, style), (Span{piece.start, piece.end}));
      joined += piece.text;
    }
    EXPECT_EQ(joined, doc.text(style));

    doc.navigation_mode = style;
    std::set<const hobject*> links, reached;
    for (const auto& o : doc.objects()) {
      if (o->type == "a" && doc.is_shown(*o)) links.insert(o.get());
    }
    long caret = -1;  // before the text: a link at 0 counts as reached
    while (const hobject* e = doc.find_next("a", caret)) {
      ASSERT_TRUE(reached.insert(e).second) << style;
      const Span s = doc.rendered_span(*e);
      caret = s.start + (s.end - s.start) / 2;
      EXPECT_EQ(enter(doc, style, caret), e) << style << " " << webhandler::as_link(e)->text2;
      EXPECT_EQ(doc.link_at(caret, style), e) << style;
    }
    EXPECT_EQ(reached, links) << style;
  }
}

}  // namespace webhandler_checks

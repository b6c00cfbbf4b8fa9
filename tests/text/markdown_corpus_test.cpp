// Every markdown text of the recorded Reddit replies through both styles of the rewrite: real
// posts, comments, messages, sidebars and wiki pages hold markup no hand-written case thinks of.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "olvo_paths.h"
#include "text/markdown.h"

namespace {

const std::string kCorpus = OLVO_CORPUS_DIR;

// Reddit's fields that hold markdown source (the *_html fields hold its rendering).
const std::set<std::string> kMarkdownFields = {
    "selftext",    "body",           "bodyMarkdown",       "content_md",
    "description", "description_md", "public_description", "submit_text"};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const std::string& s) {
  static const unsigned long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  for (size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return false;
    unsigned long cp = lead & (0x7F >> (extra + (extra > 0)));
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

void collect(const nlohmann::json& value, std::vector<std::string>& out) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.value().is_string() && kMarkdownFields.count(it.key()))
        out.push_back(it.value().get<std::string>());
      else
        collect(it.value(), out);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) collect(item, out);
  }
}

TEST(MarkdownCorpus, EveryTextRewritesToValidUtf8InBothStyles) {
  ASSERT_TRUE(std::filesystem::is_directory(kCorpus)) << "missing corpus folder " << kCorpus;
  size_t texts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The corpus keeps one cut-off reply on purpose; it holds no text to rewrite.
    const auto reply = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (reply.is_discarded()) continue;
    std::vector<std::string> found;
    collect(reply, found);
    for (const auto& source : found) {
      SCOPED_TRACE(entry.path().filename().string() + ": " + source.substr(0, 80));
      ASSERT_TRUE(valid_utf8(source));
      for (bool spoken : {false, true}) {
        std::string out;
        ASSERT_NO_THROW(out = text::parse_markdown(source, spoken)) << "spoken " << spoken;
        EXPECT_TRUE(valid_utf8(out)) << "spoken " << spoken << ":\n" << out;
      }
    }
    texts += found.size();
  }
  // Thousands of texts: a corpus that lost its replies must not pass on nothing.
  EXPECT_GT(texts, 1000u) << "too few markdown texts in " << kCorpus;
}

}  // namespace

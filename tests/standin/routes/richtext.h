// Reddit's rich-text documents (rtjson) for the stand-in: a small subset of markdown turned into
// one, as api/convert_rte_body_format does, and a document read back as markdown, as a post's
// selftext shows it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// Paragraphs (blank-line separated), "#" headings, "-", "*" and "1." lists, links, **bold** and
// *italic*, and media standing alone in a paragraph as ![img|gif|video](<id> "<caption>").
nlohmann::json markdown_to_rtjson(const std::string& markdown);

// The document's markdown; each media element becomes a link to its file, and `media` gets the
// ids it names, in order. False when the document is not one.
bool rtjson_to_markdown(const nlohmann::json& document, std::string& markdown,
                        std::vector<std::pair<std::string, std::string>>& media);

}  // namespace standin

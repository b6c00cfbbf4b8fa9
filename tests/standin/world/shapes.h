// Small helpers the world's files share to build things in Reddit's shapes.
#pragma once

#include <cctype>
#include <string>

#include "standin/world.h"

namespace standin::shapes {

inline std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reddit's rendering of markdown, reduced to paragraphs: enough for the readers to work on.
inline std::string md_html(const std::string& md) {
  auto escape = [](const std::string& s) {
    std::string out;
    for (char c : s) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        default:
          out += c;
      }
    }
    return out;
  };
  std::string out = "<div class=\"md\">";
  size_t start = 0;
  while (start <= md.size()) {
    size_t end = md.find("\n\n", start);
    std::string para = md.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!para.empty()) out += "<p>" + escape(para) + "</p>\n";
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return out + "</div>";
}

// "t3" of "t3_abc".
inline std::string kind_of(const std::string& fullname) {
  size_t us = fullname.find('_');
  return us == std::string::npos ? std::string() : fullname.substr(0, us);
}

// Sets each default the data does not carry already.
inline void fill(json& data, const json& defaults) {
  for (auto it = defaults.begin(); it != defaults.end(); ++it)
    if (!data.contains(it.key())) data[it.key()] = it.value();
}

}  // namespace standin::shapes

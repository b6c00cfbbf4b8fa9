/*
 * Finds a language's dictionary by exact match in a fixed table: "fr" gives "fr_FR", while "it" or
 * "FR" comes back unchanged.
 */
#include "compose/logic/dictionary.h"

#include <utility>

namespace compose {

std::string dictionary_for(std::string_view language) {
  static const std::pair<std::string_view, std::string_view> kDictionaries[] = {
      {"en", "en_US"}, {"es", "es_ES"}, {"fr", "fr_FR"},
      {"pt", "pt_PT"}, {"de", "de_DE"}, {"ru", "ru_RU"}};
  for (const auto& [code, dict] : kDictionaries)
    if (code == language) return std::string(dict);
  return std::string(language);
}

}  // namespace compose

// Which spell-check dictionary a language setting names.
#pragma once

#include <string>
#include <string_view>

namespace compose {

// The Hunspell dictionary for a spell-check language ("en" gives "en_US"); the code itself
// when it is not one of the six.
std::string dictionary_for(std::string_view language);

}  // namespace compose

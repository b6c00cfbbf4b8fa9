/*
 * Looks categories up in kCategories, by enum value as the index, so table and enum must keep the
 * same order, or by exact text.
 */
#include "moderation/logic/categories.h"

namespace moderation {

const CategoryInfo& info(Category category) {
  return kCategories[static_cast<std::size_t>(category)];
}

std::optional<Category> category_named(std::string_view text) {
  for (const CategoryInfo& c : kCategories)
    if (c.text == text) return c.category;
  return std::nullopt;
}

}  // namespace moderation

// The seventeen categories of a subreddit's moderation data, in the order the moderator screen
// lists them, with what follows their items and what a failed read says.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace moderation {

enum class Category {
  Conversations,
  Queue,
  Bans,
  Log,
  Reports,
  Edited,
  Unmoderated,
  Spam,
  Moderators,
  Contributors,
  WikiContributors,
  Rules,
  Collections,
  UserFlairs,
  PostFlairs,
  RemovalReasons,
  Settings,
};

// When a category's command row follows its items.
enum class CommandWhen {
  Never,
  AfterSuccess,  // only when the read went through
  Always,        // also after a failed read, as the only row
};

struct CategoryInfo {
  Category category;
  std::string_view text;     // the row of "Categories.", the items list's heading and name
  std::string_view command;  // the command row; empty for none
  CommandWhen when;
  std::string_view failure;  // what a failed read says before the error's explanation
};

inline constexpr std::array<CategoryInfo, 17> kCategories = {{
    {Category::Conversations, "Conversations.", "", CommandWhen::Never,
     "An error occurred while fetching your Moderator Conversations."},
    {Category::Queue, "Queue.", "", CommandWhen::Never,
     "An error occurred while fetching your Moderator Queue."},
    {Category::Bans, "Bans", "Add", CommandWhen::AfterSuccess,
     "An error occurred while fetching your list of banned users."},
    {Category::Log, "Log.", "", CommandWhen::Never,
     "An error occurred while fetching your Moderator Log."},
    {Category::Reports, "Reports.", "", CommandWhen::Never,
     "An error occurred while fetching your Reports."},
    {Category::Edited, "Edited", "", CommandWhen::Never,
     "An error occurred while fetching your Edited posts."},
    {Category::Unmoderated, "Unmoderated", "", CommandWhen::Never,
     "An error occurred while fetching your unmoderated posts."},
    {Category::Spam, "spam", "", CommandWhen::Never,
     "An error occurred while fetching your spam log."},
    {Category::Moderators, "Moderators, including invites.", "Invite.", CommandWhen::Always,
     "An error occurred while fetching your moderators."},
    {Category::Contributors, "Subreddit Contributors", "Invite.", CommandWhen::Always,
     "An error occurred while fetching your contributors."},
    {Category::WikiContributors, "Wiki Contributors", "Invite.", CommandWhen::Always,
     "An error occurred while fetching your contributors."},
    {Category::Rules, "Rules", "Add.", CommandWhen::Always,
     "An error occurred while fetching your rules."},
    {Category::Collections, "Collections", "New.", CommandWhen::Always,
     "An error occurred while fetching your collections."},
    {Category::UserFlairs, "user flairs", "Add.", CommandWhen::Always,
     "An error occurred while fetching your user flairs."},
    {Category::PostFlairs, "Post Flairs.", "Add.", CommandWhen::Always,
     "An error occurred while fetching your Flairs."},
    {Category::RemovalReasons, "Removal Reasons", "Add.", CommandWhen::AfterSuccess,
     "An error occurred while fetching your removal reasons."},
    {Category::Settings, "Settings.", "", CommandWhen::Never,
     "An error occurred while fetching your Settings."},
}};

const CategoryInfo& info(Category category);
// The category whose text is exactly `text` (letter case and final period included).
std::optional<Category> category_named(std::string_view text);

}  // namespace moderation

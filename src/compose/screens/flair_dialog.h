// The post flair picker: one list of the flair a post may be given.
#pragma once

#include <wx/dialog.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ReportList;
}

class cflair : public wxDialog {
 public:
  // `s`: the flair templates, each with flair_text (the row) and flair_template_id.
  explicit cflair(std::vector<nlohmann::json> s);

  // The template id of the focused row; none when no row is focused.
  std::optional<std::string> GetValue() const;
  // Ends the picker with `code` (kept as its return code also when no modal loop runs).
  void endit(int code);

  std::vector<nlohmann::json> flairs;
  ui::ReportList* bmenu{};
};

// Shows the picker over the templates `s`: the id of the focused template after Enter, a
// double click or OK; none after Escape or the close box, or when there is nothing to pick.
std::optional<std::string> choose_flair(std::vector<nlohmann::json> s);

namespace reddit {
class Client;
}

// Fills `list` with the link flairs a new post in `subreddit` may take, the first one current,
// and returns them in the list's order. A failed request is not caught.
std::vector<nlohmann::json> show_link_flairs(ui::ReportList* list, reddit::Client& client,
                                             const std::string& subreddit);

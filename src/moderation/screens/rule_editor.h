// The rule editor: one rule of a subreddit created, changed or removed in a modal dialog.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <optional>
#include <string>

#include "reddit/thing.h"

class wxTextCtrl;
namespace ui {
class ReportList;
}

// A rule that Reddit answered an add or an update with reads like a rule of the listing.
using rk = reddit::Rule;

// "Rule Editor.": "Short Name." (at most 100 characters), "Rule Description.", the kinds "rule
// Type.", then "Create." for a new rule, or "Update." and "Delete." for a listed one, and
// "Cancel.". A button that went through ends it with 1; the close box and Escape with
// wxID_CANCEL. A failed request is explained and leaves it open as it was.
class rule_dlg : public wxDialog {
 public:
  // `rule` none: a new rule. `sr`: the subreddit's display name. `removed` runs once Reddit has
  // removed the rule, before the confirmation.
  rule_dlg(std::optional<reddit::Rule> rule, std::string sr, std::function<void()> removed = {});

  void create();
  void update_rule();
  void remove();  // "Delete."
  void cancel();
  // The created rule, the updated one, or none after "Delete." and "Cancel.".
  const std::optional<reddit::Rule>& GetValue() const { return rule; }

  std::optional<reddit::Rule> rule;
  wxTextCtrl* subject{};
  wxTextCtrl* body{};
  ui::ReportList* bmenu{};

 private:
  std::string kind() const;
  void end();

  std::string sr_;
  std::function<void()> removed_;
};

// Shows the editor for `rule` (none: a new one) of `sr`: the rule as Reddit holds it after
// "Create." or "Update.", none when the editor was closed, cancelled or deleted the rule.
std::optional<reddit::Rule> make_rule(const std::string& sr,
                                      const std::optional<reddit::Rule>& rule = std::nullopt,
                                      std::function<void()> removed = {});

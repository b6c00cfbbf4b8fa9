// The subreddit settings editor: one setting at a time, asked for by its kind and sent at once.
#include <wx/msgdlg.h>

#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/logic/settings_edit.h"
#include "moderation/screens/list_dialog.h"
#include "moderation/moderation_screens.h"
#include "reddit/api.h"

// Each handler is stored under its branch and hands on only the row number; edit_setting looks the
// record up itself when it runs.
void ModerationScreens::add_settings_branches() {
  mod_branches[moderation::Branch::Settings] = [this](const moderation::Activation& a) {
    edit_setting(a.row);
  };
  mod_branches[moderation::Branch::RemovalReasons] = [this](const moderation::Activation& a) {
    removal_context(a.row);
  };
}

// Works in three steps: ask for a value in the form the setting calls for, send it, then rewrite
// the row. A cancelled question or a failed send returns before the row is touched, so the list
// keeps the old value.
void ModerationScreens::edit_setting(long row) {
  const moderation::Record* record = modrows.record(row);
  // A row with no record, or with a record of another kind, holds no setting to edit, and without
  // g.reddit there is nothing to send through.
  if (!record || record->kind != moderation::RecordKind::Setting || !g.reddit) return;
  const std::string name = moderation::setting_of_row(modrows.row_text(row));
  const std::string key = record->setting_key();
  const nlohmann::json current = record->setting_value();

  nlohmann::json value;
  switch (moderation::setting_prompt(name, current)) {
    case moderation::SettingPrompt::Choice: {
      const ListChoice<std::string> chosen = choose_from_list(
          moderation::setting_choices(name),
          current.is_string() ? std::optional<std::string>(current.get<std::string>())
                              : std::nullopt);
      if (chosen.cancelled) return;
      // Having no chosen value differs from cancelling: it is sent as JSON null, while a cancelled
      // dialog sends nothing.
      value = chosen.value ? nlohmann::json(*chosen.value) : nlohmann::json();
      break;
    }
    case moderation::SettingPrompt::Text: {
      const std::optional<wxString> answer = ask_answer(ui::wx(moderation::setting_question(name)));
      if (!answer) return;
      // A blank answer clears the setting, as the question says.
      value = answer->empty() ? nlohmann::json() : nlohmann::json(ui::utf8(*answer));
      break;
    }
    case moderation::SettingPrompt::YesNo: {
      const std::optional<bool> on = boolask();
      // This tests whether there was an answer, not what it was: false passes and is sent as
      // false.
      if (!on) return;
      value = *on;
      break;
    }
  }

  try {
    // The lookup runs once and its result stays in modsub for later edits. Because it sits inside
    // the try, a failed lookup is reported like a failed update and nothing is sent.
    if (modsub.fullname.empty())
      modsub.fullname = reddit::subreddit_about(*g.reddit, modsub.name).fullname();
    // The request uses sent_name(key), but the record below is rebuilt with key itself, so the
    // next edit finds the same key.
    reddit::update_setting(*g.reddit, modsub.fullname, moderation::sent_name(key), value);
  } catch (const std::exception& e) {
    send_error2(e, "I couldn't update the setting for some reason.");
    return;
  }
  // The record follows Reddit, so that the next change starts from the value now in force.
  modrows.replace(static_cast<std::size_t>(row), moderation::Record::setting(key, value),
                  moderation::changed_setting_row(name, value));
  window().Refresh();
}

/*
 * Carries out Enter on the people, flair, collection and rule categories of the moderator screen.
 * add_list_editing stores a handler for each branch in mod_branches; the handler gets an
 * Activation, whose command flag chooses between making a new entry and working on the record at
 * its row. Requests sent from here go to Reddit first, and the rows in modrows change only after
 * they succeed, so a failure leaves the list as it was. People are the exception in how the list
 * catches up: the whole view is read again. The handlers hold the window by reference, so it must
 * outlive them.
 */
#include "moderation/list_editing.h"

#include <wx/menu.h>

#include "compose/screens/ask.h"
#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/logic/list_edits.h"
#include "moderation/screens/collection_dialogs.h"
#include "moderation/screens/flair_dialogs.h"
#include "moderation/screens/rule_editor.h"
#include "moderation/moderation_screens.h"
#include "reddit/mod_lists.h"

namespace {

using moderation::Activation;
using moderation::Branch;
using moderation::Record;
using moderation::RecordKind;

constexpr const char* kWentWrong = "Something went wrong. How helpful is that?";

void great(const wxString& message, const wxString& title = "Great!") {
  show_dialog(message, title, wxOK | wxICON_INFORMATION);
}

// Any answer other than wxYES counts as a refusal.
bool sure(const wxString& question) {
  return show_dialog(question, "Question.", wxYES_NO) == wxYES;
}

// The record behind item row `row`, copied: a dialog may run meanwhile, and the list may change.
std::optional<Record> record_at(MainWindow& win, long row) {
  // A row without a record, such as the command row, gives nothing, and the callers then return
  // without a message.
  const Record* record = ModerationScreens::of(win).modrows.record(row);
  if (!record) return std::nullopt;
  return *record;
}

// The row just above the command row, where a new entry goes.
std::size_t new_row(MainWindow& win) { return ModerationScreens::of(win).modrows.record_count(); }

// ---- People ----

void invite(MainWindow& win, const moderation::PeopleTypes& types) {
  const wxString name = ask("Please enter the name of someone to invite.");
  // An empty name ends the command before anything is sent.
  if (name.empty() || !g.reddit) return;
  try {
    reddit::add_relationship(*g.reddit, ModerationScreens::of(win).modsub.name, ui::utf8(name),
                             types.invite);
  } catch (const std::exception& e) {
    send_error2(e, "I couldn't send the invite. did you enter the name correctly?");
    return;
  }
  great("Invite sent!");
  // There is no record of the invited person at hand to insert, so the category is read again. The
  // failure path returns earlier and leaves the rows alone.
  ModerationScreens::of(win).reload_mod_view();
}

void remove_person(MainWindow& win, Branch branch, const moderation::PeopleTypes& types, long row) {
  const std::optional<Record> record = record_at(win, row);
  if (!record || !g.reddit) return;
  const std::string name = record->thing.str("name");
  // The type and the question start out as for a plain removal and are switched together below, so
  // that what the user agrees to is what is sent.
  std::string_view type = types.remove;
  wxString question = "Are you sure you wish to remove this person?";
  if (branch == Branch::Moderator) {
    try {
      // A row of the moderators may be an invitation not yet accepted, which is withdrawn by a
      // different type. Reddit is asked at this moment, before the question is put.
      if (reddit::is_invited_moderator(*g.reddit, ModerationScreens::of(win).modsub.name, name)) {
        type = moderation::kWithdrawInvitation;
        question = "Are you sure you wish to uninvite this person?";
      }
    } catch (const std::exception& e) {
      // Without the invitations the question could name the wrong change: none is offered.
      send_error2(e, kWentWrong);
      return;
    }
  }
  if (!sure(question)) return;
  try {
    reddit::remove_relationship(*g.reddit, ModerationScreens::of(win).modsub.name, name, type);
  } catch (const std::exception& e) {
    send_error2(e, kWentWrong);
    return;
  }
  great("That's all done!");
  ModerationScreens::of(win).reload_mod_view();
}

void people(MainWindow& win, const Activation& act) {
  // The three people branches share this handler. people_types supplies the type to invite with
  // and the type to remove with; a branch that has none does nothing.
  const std::optional<moderation::PeopleTypes> types = moderation::people_types(act.branch);
  if (!types) return;
  if (act.command)
    invite(win, *types);
  else
    remove_person(win, act.branch, *types, act.row);
}

// ---- Post flair templates ----

void new_post_flair(MainWindow& win) {
  FlairValue value;
  {
    // The block ends the dialog's life before the request and its box, so the values are copied
    // out while it still exists.
    new_flair_dlg dialog;
    if (dialog.ShowModal() != wxID_OK) return;
    value = dialog.GetValue();
  }
  if (!g.reddit) return;
  try {
    const reddit::FlairTemplate made = reddit::create_flair_template(
        *g.reddit, ModerationScreens::of(win).modsub.name, reddit::FlairKind::Link, value.text,
        value.mod_only, value.text_editable);
    // The index is the record count: with three records in rows 0 to 2 and the command row at 3,
    // the template goes in at 3 and the command row moves to 4. The record kept is the one Reddit
    // returned, with its id, which later edits need.
    ModerationScreens::of(win).modrows.insert(new_row(win), {RecordKind::FlairTemplate, made},
                                              value.text);
    great("Flair created! to see it, refresh the list.");
  } catch (const std::exception& e) {
    send_error2(e, "Flair could not be created!");
  }
}

void post_flair_menu(MainWindow& win, long row) {
  const std::optional<Record> record = record_at(win, row);
  if (!record) return;
  wxMenu menu;
  for (const moderation::FlairMenuRow& entry : moderation::post_flair_menu(record->thing)) {
    const int id = ui::command_id("post flair menu", entry.label);
    menu.Append(id, ui::wx(entry.label));
    // Bound to this row's id, so each handler answers only its own entry. The action is copied
    // into the lambda because `entry` lasts for one turn of the loop.
    menu.Bind(
        wxEVT_MENU,
        [&win, row, action = entry.action](wxCommandEvent&) {
          switch (action) {
            case moderation::FlairMenuAction::EditLabel:
              // The actions get the row number, not the record read above; each looks the record
              // up again and stops if there is none.
              return edit_label_of_flair(win, row);
            case moderation::FlairMenuAction::Flip:
              return flip_flair(win, row);
            case moderation::FlairMenuAction::Delete:
              return delete_flair(win, row);
          }
        },
        id);
  }
  ui::popup_menu(&win, menu);
}

void post_flairs(MainWindow& win, const Activation& act) {
  if (act.command)
    new_post_flair(win);
  else
    post_flair_menu(win, act.row);
}

// ---- User flair templates, collections, rules ----

void user_flairs(MainWindow& win, const Activation& act) {
  if (act.command) {
    // The dialog function gives back the finished template, or nothing when none was made, in
    // which case the list stays as it is.
    const std::optional<reddit::FlairTemplate> made =
        new_flair(ModerationScreens::of(win).modsub.name);
    if (!made) return;
    ModerationScreens::of(win).modrows.insert(new_row(win), {RecordKind::FlairTemplate, *made},
                                              made->text());
    win.Refresh();
    return;
  }
  const std::optional<Record> record = record_at(win, act.row);
  if (!record) return;
  const reddit::FlairTemplate current(record->thing);
  const std::optional<reddit::FlairTemplate> changed =
      edit_flair(ModerationScreens::of(win).modsub.name, current.id(), current.text(),
                 current.boolean("mod_only"), current.text_editable());
  if (!changed) return;
  // The new record and the row's text both come from the returned template, so the next Enter on
  // this row opens the dialog with the changed values.
  ModerationScreens::of(win).modrows.replace(
      static_cast<std::size_t>(act.row), {RecordKind::FlairTemplate, *changed}, changed->text());
}

void collections(MainWindow& win, const Activation& act) {
  if (act.command) {
    const std::optional<reddit::Collection> made =
        new_collection(ModerationScreens::of(win).modsub);
    if (!made) return;
    ModerationScreens::of(win).modrows.insert(new_row(win), {RecordKind::Collection, *made},
                                              made->title());
    win.Refresh();
    return;
  }
  const std::optional<Record> record = record_at(win, act.row);
  if (!record) return;
  const reddit::Collection collection(record->thing);
  // The row keeps its title until the category is read again, whatever was sent.
  edit_collection(collection, collection.title(), collection.description());
}

void rules(MainWindow& win, const Activation& act) {
  // Rules are addressed by display_name, while the people and flair requests use modsub.name and a
  // new collection gets modsub itself.
  const std::string& sr = ModerationScreens::of(win).modsub.display_name;
  if (act.command) {
    const std::optional<reddit::Rule> made = make_rule(sr);
    if (made)
      ModerationScreens::of(win).modrows.insert(new_row(win), {RecordKind::Rule, *made},
                                                made->short_name());
    return;
  }
  const std::optional<Record> record = record_at(win, act.row);
  if (!record) return;
  // Fixed before the dialog opens and copied into the callback, so a removal through the callback
  // and the replacement below concern the same row.
  const auto at = static_cast<std::size_t>(act.row);
  // An existing rule can end in different ways: the callback takes its row out of the list, a
  // returned rule replaces the row, and no returned rule means no replacement.
  const std::optional<reddit::Rule> changed =
      make_rule(sr, reddit::Rule(record->thing),
                [&win, at] { ModerationScreens::of(win).modrows.remove(at); });
  if (changed)
    ModerationScreens::of(win).modrows.replace(at, {RecordKind::Rule, *changed},
                                               changed->short_name());
}

}  // namespace

void add_list_editing(MainWindow& win) {
  // The lambda does not capture `b`: act.branch tells people which of the three categories was
  // meant.
  for (Branch b : {Branch::WikiContributor, Branch::Contributor, Branch::Moderator})
    ModerationScreens::of(win).mod_branches[b] = [&win](const Activation& act) {
      people(win, act);
    };
  ModerationScreens::of(win).mod_branches[Branch::PostFlair] = [&win](const Activation& act) {
    post_flairs(win, act);
  };
  ModerationScreens::of(win).mod_branches[Branch::UserFlair] = [&win](const Activation& act) {
    user_flairs(win, act);
  };
  ModerationScreens::of(win).mod_branches[Branch::Collection] = [&win](const Activation& act) {
    collections(win, act);
  };
  ModerationScreens::of(win).mod_branches[Branch::Rule] = [&win](const Activation& act) {
    rules(win, act);
  };
}

void edit_label_of_flair(MainWindow& win, long row) {
  const std::optional<Record> record = record_at(win, row);
  if (!record || !g.reddit) return;
  const wxString label = ask("Please enter the new text label for the flair.");
  // An empty answer leaves the flair alone, so a label cannot be blanked from here.
  if (label.empty()) return;
  try {
    // Only the text is named in the initializer; the other fields stay at their defaults.
    // flip_flair sends the text along with its flag.
    reddit::update_flair_template(*g.reddit, ModerationScreens::of(win).modsub.name,
                                  reddit::FlairKind::Link, record->thing.id(),
                                  {.text = ui::utf8(label)});
  } catch (const std::exception& e) {
    send_error2(e, kWentWrong);
    return;
  }
  // Changing a copy of the record keeps the id and the other fields, so the row and its next menu
  // show the new label without another read.
  reddit::Thing kept = record->thing;
  kept.set("text", ui::utf8(label));
  ModerationScreens::of(win).modrows.replace(static_cast<std::size_t>(row),
                                             {RecordKind::FlairTemplate, kept}, ui::utf8(label));
  win.Refresh();
}

void flip_flair(MainWindow& win, long row) {
  const std::optional<Record> record = record_at(win, row);
  if (!record || !g.reddit) return;
  // Worked out from the record held in the list: with "mod_only" true there, false is sent, and
  // false is stored once the request succeeds.
  const bool mod_only = !record->thing.boolean("mod_only");
  try {
    reddit::update_flair_template(*g.reddit, ModerationScreens::of(win).modsub.name,
                                  reddit::FlairKind::Link, record->thing.id(),
                                  {.text = record->thing.str("text"), .mod_only = mod_only});
  } catch (const std::exception& e) {
    send_error2(e, kWentWrong);
    return;
  }
  // Only a change Reddit took is kept: the menu's wording follows it.
  reddit::Thing kept = record->thing;
  kept.set("mod_only", mod_only);
  // The label has not changed, so the row's present text is read back and used again; only the
  // record behind it is new.
  ModerationScreens::of(win).modrows.replace(static_cast<std::size_t>(row),
                                             {RecordKind::FlairTemplate, kept},
                                             ModerationScreens::of(win).modrows.row_text(row));
  win.Refresh();
  great("All done.", "Great.");
}

void delete_flair(MainWindow& win, long row) {
  // The copy is taken before the question, so the id deleted below belongs to the flair the user
  // was asked about.
  const std::optional<Record> record = record_at(win, row);
  if (!record || !g.reddit) return;
  if (!sure("Are you sure you wish to delete the flair?")) return;
  try {
    reddit::delete_flair_template(*g.reddit, ModerationScreens::of(win).modsub.name,
                                  record->thing.id());
  } catch (const std::exception& e) {
    send_error2(e, kWentWrong);
    return;
  }
  // Rows below move up by one: after removing row 2, the former row 3 is row 2.
  ModerationScreens::of(win).modrows.remove(static_cast<std::size_t>(row));
}

// The "Removal Reasons" category: "Add." makes a reason; a reason's row is edited or deleted
// from a small menu.
#include <wx/menu.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/ui/keys.h"
#include "core/ui/popup_menu.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/screens/reason_dialogs.h"
#include "moderation/moderation_screens.h"
#include "reddit/api.h"

// Acts on a row only while the removal reasons are shown. A row without a record is the command
// row when its text is "Add."; any other such row is ignored.
void ModerationScreens::removal_context(long row) {
  if (modrows.category() != moderation::Category::RemovalReasons) return;
  if (!modrows.record(row)) {
    if (modrows.row_text(row) != "Add.") return;
    std::optional<reddit::Thing> made = newreason(modsub.name);
    // No record came back, so the list stays as it is.
    if (!made) return;
    // Reddit's record, with its id, so that the new row can be edited or deleted at once.
    const std::string title = made->str("title");
    // The index equals the current number of records, so the new reason goes after the last one:
    // with 3 records it is inserted at 3.
    modrows.insert(modrows.record_count(), {moderation::RecordKind::RemovalReason, *made}, title);
    window().Refresh();
    return;
  }
  wxMenu menu;
  const int edit = ui::command_id("removal reason menu", "Edit.");
  const int remove = ui::command_id("removal reason menu", "Delete.");
  menu.Append(edit, "Edit.");
  menu.Append(remove, "Delete.");
  // The handlers keep the row number rather than a record pointer, and the methods they call look
  // the record up again. They are bound to this local menu and go with it.
  menu.Bind(
      wxEVT_MENU, [this, row](wxCommandEvent&) { editreason(row); }, edit);
  menu.Bind(
      wxEVT_MENU, [this, row](wxCommandEvent&) { deletereason(row); }, remove);
  ui::popup_menu(&window(), menu);
}

void ModerationScreens::editreason(long row) {
  const moderation::Record* record = modrows.record(row);
  // The row is checked afresh, since it arrives as a bare number: it must hold a record, and that
  // of a removal reason.
  if (!record || record->kind != moderation::RecordKind::RemovalReason) return;
  reddit::Thing reason = update_reason(modsub.name, record->thing);
  // The title is copied out first because the next statement moves the reason into the row.
  const std::string title = reason.str("title");
  modrows.replace(static_cast<std::size_t>(row),
                  {moderation::RecordKind::RemovalReason, std::move(reason)}, title);
  window().Refresh();
}

void ModerationScreens::deletereason(long row) {
  const moderation::Record* record = modrows.record(row);
  if (!record || record->kind != moderation::RecordKind::RemovalReason || !g.reddit) return;
  try {
    // Reddit is asked first and the row goes only once the call has returned without an exception,
    // so a failed deletion leaves the list matching Reddit. The id is read while the record is
    // still in the list.
    reddit::delete_removal_reason(*g.reddit, modsub.name, record->thing.str("id"));
  } catch (const std::exception& e) {
    send_error2(e, "I could not delete the removal reason.");
    return;
  }
  modrows.remove(static_cast<std::size_t>(row));
  window().Refresh();
}

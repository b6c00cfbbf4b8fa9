// Delete, Alt+Up and Alt+Down on the moderator screen's items list.
#include <wx/event.h>
#include <wx/msgdlg.h>

#include "core/g.h"
#include "core/main_window.h"
#include "core/output.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "errors/error_log.h"
#include "moderation/logic/list_keys.h"
#include "moderation/moderation_screens.h"
#include "reddit/api.h"
#include "reddit/mod_lists.h"

namespace {

moderation::ListKey list_key(int code) {
  switch (code) {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
      return moderation::ListKey::Delete;
    case WXK_UP:
    case WXK_NUMPAD_UP:
      return moderation::ListKey::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      return moderation::ListKey::Down;
    default:
      return moderation::ListKey::Other;
  }
}

}  // namespace

void ModerationScreens::movestuff(wxKeyEvent& event) {
  // The list's own key-down carries Alt; the list's key event would carry the code alone.
  const moderation::ListCommand command =
      moderation::list_command(modrows.category(), list_key(event.GetKeyCode()), event.AltDown());
  if (command == moderation::ListCommand::None || !moditems) return event.Skip();
  const long row = moditems->GetFocusedItem();
  // The command row, or no row at all: there is no item to act on, and the key goes no further.
  if (!modrows.record(row)) return;
  if (command == moderation::ListCommand::Delete) {
    delete_mod_item(row);
  } else {
    move_mod_item(row, command == moderation::ListCommand::MoveUp);
  }
}

void ModerationScreens::delete_mod_item(long row) {
  const moderation::Category category = *modrows.category();
  const std::optional<int> answer = show_dialog(
      ui::wx(std::string(moderation::delete_question(category))), "Confirmation.", wxYES_NO);
  if (answer != wxYES || !g.reddit) return;
  const reddit::Thing& item = modrows.record(row)->thing;
  try {
    if (category == moderation::Category::Collections) {
      reddit::delete_collection(*g.reddit, item.str("collection_id"));
    } else {
      reddit::delete_flair_template(*g.reddit, modsub.name, item.str("id"));
    }
  } catch (const std::exception& e) {
    send_error2(e, ui::wx(std::string(moderation::delete_failure(category))));
    return;
  }
  modrows.remove(static_cast<std::size_t>(row));
}

void ModerationScreens::move_mod_item(long row, bool up) {
  const auto from = static_cast<std::size_t>(row);
  const std::optional<std::size_t> to = moderation::move_target(from, up, modrows.record_count());
  if (!to) {
    show_dialog(ui::wx(std::string(up ? moderation::kNoFurtherUp : moderation::kNoFurtherDown)),
                "Aw, snap.", wxOK | wxICON_INFORMATION);
    return;
  }
  if (!g.reddit) return;
  const moderation::Category category = *modrows.category();
  // Built from the rows shown, so that rules added or changed here since are in it.
  const std::vector<std::string> order = moderation::order_after_swap(modrows, from, *to);
  try {
    if (category == moderation::Category::Rules) {
      reddit::reorder_rules(*g.reddit, modsub.name, order);
    } else {
      reddit::order_flair_templates(
          *g.reddit, modsub.name,
          category == moderation::Category::UserFlairs ? "USER_FLAIR" : "LINK_FLAIR", order);
    }
  } catch (const std::exception& e) {
    // Reddit keeps its order, and so does the list.
    send_error2(e, ui::wx(std::string(moderation::kMoveFailed)));
    return;
  }
  modrows.swap(from, *to);
  window().Refresh();
}

// The moderation part of the main window: the moderator screen of a subreddit, the loading of
// its categories into the items list, and what Enter on an item does.
#pragma once

#include <wx/string.h>
#include <wx/weakref.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "core/mywin_part.h"
#include "moderation/logic/dispatch.h"
#include "moderation/logic/item_list.h"
#include "moderation/logic/loads.h"

class Screen;
class wxWindow;
class wxKeyEvent;
namespace ui {
class ReportList;
}

class ModerationScreens : public MywinPart<ModerationScreens> {
 public:
  // "Moderation." of a subreddit's listing: the listing is hidden (not destroyed) and the
  // moderator screen of g.subr comes in its place, with the focus in "Categories."; a worker
  // reads the subreddit's modmail conversations into the items list.
  void mod_inbox();
  // "Close.": the screen goes; the listing comes back as it was, its post list focused.
  void endmod();
  // Leaving a detail screen (`cpanel`): it goes; the moderator screen comes back as it was,
  // the focus in the items list on the row it had.
  void endmod2();
  // Selecting the category `text`: the items list takes the category as heading and name,
  // loses its rows, and a worker reads the category; its rows come when the read is done. A
  // text that names no category loads nothing.
  void change_mod_view(const wxString& text);
  // Reads the category whose rows are shown again, after an action changed it: the same
  // steps as selecting it, whatever row of "Categories." has the focus.
  void reload_mod_view();
  // Enter on row `row` of the items list, by the category whose rows are shown.
  void handle_mod(long row);
  // "New Conversation.": the message editor, sending in the moderated subreddit's name, which
  // starts a modmail conversation; the items list is not read again.
  void new_conversation();

  // ---- Fields -------------------------------------------------------------------------------
  wxWeakRef<Screen> modpanel;          // the moderator screen
  wxWeakRef<ui::ReportList> cats;      // its "Categories."
  wxWeakRef<ui::ReportList> moditems;  // its items list (the inbox has its own messagelist)
  wxWeakRef<wxWindow> cpanel;          // a detail screen open over it, if any
  // The items list's rows and the records behind them; every change to the list goes through
  // it. The records of the category shown last stay after the screen has gone.
  moderation::ItemList modrows;
  // The subreddit the screen moderates, as the workers read it.
  moderation::Subreddit modsub;
  // What Enter does on each branch; the detail screens, dialogs and editors register here. A
  // branch without an entry does nothing.
  std::map<moderation::Branch, std::function<void(const moderation::Activation&)>> mod_branches;

 private:
  // Reads `category` on a worker, as the load of a new generation; an older load still
  // running stops at its next request and delivers nothing.
  void start_mod_load(moderation::Category category);
  void show_mod_load(long generation, moderation::Category category,
                     std::shared_ptr<const moderation::Loaded> loaded, std::exception_ptr failure);

  // ---- The settings editor, the list keys and the removal reasons ---------------------------
 public:
  // Puts the settings editor and the removal reasons on mod_branches.
  void add_settings_branches();
  // Enter on the row `row` of "Settings.": the setting gets a new value on Reddit, asked for by
  // its kind, and its row says it. A cancelled prompt changes nothing.
  void edit_setting(long row);
  // The items list's own key-down: Delete deletes a collection or a user flair template after
  // a question; Alt+Up and Alt+Down move a rule or a flair template on Reddit, then in the
  // list. Other keys, and these in other categories, go on to the list.
  void movestuff(wxKeyEvent& event);
  // Enter on the row `row` of "Removal Reasons": "Add." makes a reason, whose row comes before
  // "Add."; a reason's row offers "Edit." and "Delete.".
  void removal_context(long row);
  void editreason(long row);
  void deletereason(long row);

 private:
  void delete_mod_item(long row);
  void move_mod_item(long row, bool up);
};

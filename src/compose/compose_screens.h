// The composing part of the main window: the drafts screen, whose drafts open in the post
// editor.
#pragma once

#include <wx/weakref.h>

#include <memory>

#include "core/mywin_part.h"

class Screen;
namespace ui {
class ReportList;
class ScreenGuard;
}  // namespace ui
namespace reddit {
class Client;
struct SavedDraft;
}  // namespace reddit

class ComposeScreens : public MywinPart<ComposeScreens> {
 public:
  // Hides the home screen, shows "Your Drafts." with only "Back." and starts the loader.
  void draftlist();
  // Enter on row `row`: a draft opens in the post editor; "Back." goes home.
  void edit_draft(long row);
  // The loader of generation `id`, on a worker: each draft is handed to the GUI thread while
  // the load is still the running one and the screen (`screen`) still exists.
  void load_drafts(long id, std::shared_ptr<reddit::Client> client, ui::ScreenGuard screen);
  // GUI thread: adds one loaded draft above "Back." (entry and row together).
  void add_draft(long id, reddit::SavedDraft draft);
  // The post editor's "Delete Draft.": deletes the focused row's draft on Reddit, then its
  // entry and row. Throws when Reddit refuses; the entry and row then stay.
  void delete_focused_draft();

  wxWeakRef<Screen> draftpanel;
  wxWeakRef<ui::ReportList> drafts;
};

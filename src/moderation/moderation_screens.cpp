// The moderator screen: opening and closing it, loading its categories on a worker, and the
// dispatch of Enter on its items.
#include "moderation/moderation_screens.h"

#include <atomic>

#include "compose/screens/message_dlg.h"
#include "core/g.h"
#include "core/globals.h"
#include "core/logic/sources.h"
#include "core/main_window.h"
#include "core/ui/accessible.h"
#include "core/ui/discard.h"
#include "core/ui/report_list.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/error_log.h"
#include "moderation/list_editing.h"
#include "moderation/screens/moderator_screen.h"

namespace {

// The generation of the category load in force (-1: none). It outlives the window: a worker
// may still look at it while the program ends.
std::atomic<long>& mod_load = *new std::atomic<long>(-1);

// The list control of the items list, as the model writes to it.
class ItemRows : public moderation::RowView {
 public:
  explicit ItemRows(ui::ReportList* list) : list_(list) {}
  void clear() override {
    if (list_) list_->DeleteAllItems();
  }
  void insert(std::size_t at, const std::string& text) override {
    if (list_) list_->InsertItem(static_cast<long>(at), ui::wx(text));
  }
  void remove(std::size_t at) override {
    if (list_) list_->DeleteItem(static_cast<long>(at));
  }
  void relabel(std::size_t at, const std::string& text) override {
    if (list_) list_->SetItemText(static_cast<long>(at), ui::wx(text));
  }

 private:
  wxWeakRef<ui::ReportList> list_;
};

// The subreddit of g.subr as the workers read it; its full name only when its record has it.
moderation::Subreddit subreddit_moderated() {
  listings::SubredditSource* sub = g.subr ? g.subr->as_subreddit() : nullptr;
  if (!sub) return {};
  moderation::Subreddit out{sub->name(), sub->name(), {}};
  if (const auto& record = sub->record()) {
    if (!record->display_name().empty()) out.display_name = record->display_name();
    if (record->has("name")) out.fullname = record->fullname();
  }
  return out;
}

}  // namespace

void ModerationScreens::mod_inbox() {
  MainWindow* w = &window();
  modsub = subreddit_moderated();
  if (w->subredditpanel) w->subredditpanel->Hide();
  discard_screen(modpanel);
  auto* screen = new ModeratorScreen(*w);
  modpanel = screen;
  cats = screen->cats;
  moditems = screen->items;
  modrows.clear();
  modrows.attach(std::make_unique<ItemRows>(screen->items));
  add_list_editing(*w);
  w->showpanel(screen);
  cats->SetFocus();
  // The conversations come with the screen: its items list keeps the name "Items." for them.
  start_mod_load(moderation::Category::Conversations);
}

void ModerationScreens::endmod() {
  MainWindow* w = &window();
  mod_load = -1;  // a load still running delivers nothing
  modrows.detach();
  discard_screen(modpanel);
  modpanel = nullptr;
  if (!w->subredditpanel) return;
  w->showpanel(w->subredditpanel);
  if (w->creddit) w->creddit->SetFocus();
}

void ModerationScreens::endmod2() {
  MainWindow* w = &window();
  discard_screen(cpanel);
  cpanel = nullptr;
  if (!modpanel) return;
  w->showpanel(modpanel);
  if (moditems) moditems->SetFocus();
}

void ModerationScreens::change_mod_view(const wxString& text) {
  if (!moditems) return;
  moditems->SetColumnTitle(text);
  ui::set_accessible_name(moditems, text);
  mod_load = -1;
  modrows.clear();
  if (const auto category = moderation::category_named(ui::utf8(text))) {
    start_mod_load(*category);
  }
}

void ModerationScreens::reload_mod_view() {
  if (const std::optional<moderation::Category> shown = modrows.category())
    change_mod_view(ui::wx(moderation::info(*shown).text));
}

void ModerationScreens::start_mod_load(moderation::Category category) {
  MainWindow* w = &window();
  const long id = thread_pool.begin(mod_load);
  ui::ScreenGuard guard(moditems);
  ui::run_worker("moderator category", [w, id, category, guard, sub = modsub, client = g.reddit] {
    const reddit::KeepGoing go_on = [id] { return ThreadPool::current(mod_load, id); };
    std::shared_ptr<const moderation::Loaded> loaded;
    std::exception_ptr failure;
    try {
      if (!client) throw std::logic_error("Nobody is signed in.");
      loaded = std::make_shared<const moderation::Loaded>(
          moderation::load_category(*client, sub, category, go_on));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!go_on()) return;
    guard.post(
        [w, id, category, loaded, failure] {
          ModerationScreens::of(*w).show_mod_load(id, category, loaded, failure);
        },
        "moderator category");
  });
}

void ModerationScreens::show_mod_load(long generation, moderation::Category category,
                                      std::shared_ptr<const moderation::Loaded> loaded,
                                      std::exception_ptr failure) {
  if (!ThreadPool::current(mod_load, generation) || !moditems) return;
  if (failure) {
    send_error2(failure, ui::wx(moderation::info(category).failure));
    // Another category may have been chosen while the message was up.
    if (!ThreadPool::current(mod_load, generation) || !moditems) return;
    modrows.show_failure(category);
  } else {
    modrows.show(category, loaded->records, loaded->texts);
  }
  mod_load = -1;
  if (moditems->GetItemCount() > 0) moditems->SetCurrent(0);
}

void ModerationScreens::handle_mod(long row) {
  const std::optional<moderation::Activation> act = moderation::activation(modrows, row);
  if (!act) return;
  auto branch = mod_branches.find(act->branch);
  if (branch != mod_branches.end() && branch->second) branch->second(*act);
}

void ModerationScreens::new_conversation() { ::new_message(modsub.name); }

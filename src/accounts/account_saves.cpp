/*
 * Both kinds of save take a number from one shared order before they stage the record, then commit
 * through that order, so the newest record wins whichever thread finishes first. The immediate
 * save commits on the calling thread; the other hands its staged file to a worker and reports
 * failure back to the GUI thread.
 */
#include "accounts/account_saves.h"

#include <iostream>
#include <memory>

#include "accounts/logic/account_files.h"
#include "core/process_exit.h"
#include "core/ui/worker.h"

namespace accounts {
namespace {

SaveOrder& save_order() {
  static auto& order = *new SaveOrder;  // a worker may still use it while the process ends
  return order;
}

}  // namespace

void save_account_now(const std::filesystem::path& file, const pickle::Value& record) {
  const std::uint64_t number = save_order().next();
  StagedSave save(file, record);
  save_order().commit(save, number);
}

void save_account_soon(const std::filesystem::path& file, const pickle::Value& record,
                       std::function<void()> failed) {
  const std::uint64_t number = save_order().next();
  auto save = std::make_shared<StagedSave>(file, record);
  auto hold = std::make_shared<ExitHold>();
  ui::run_worker("account save", [save, number, hold, failed = std::move(failed)]() mutable {
    bool ok = true;
    try {
      save_order().commit(*save, number);
    } catch (const std::exception& e) {
      std::cout << "Could not save the account: " << e.what() << std::endl;
      ok = false;
    }
    // Dropped before the hold, so an uncommitted temporary is unlinked while the process is still
    // held open.
    save.reset();
    hold.reset();
    if (!ok && failed) ui::post_to_gui("account save", std::move(failed));
  });
}

}  // namespace accounts

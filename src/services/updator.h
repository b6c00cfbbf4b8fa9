// The update check, started at start-up and not waited for, and the installer download that
// follows "Update now.". A hidden frame on the GUI thread polls what the workers write.
#pragma once

#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <atomic>
#include <memory>
#include <string>

#include "services/logic/installer_download.h"
#include "services/logic/update_file.h"

class wxGauge;
class wxPanel;

namespace updator {

// What the check's worker hands to the poll: the state, written last, says when `file` is set.
struct CheckSlot {
  static constexpr int kUnderWay = -1, kFailed = 0, kRead = 1;
  std::atomic<int> there_is_an_update{kUnderWay};
  services::UpdateFile file;
};

// Starts looking for another version of `title` than `version` and returns at once. Without a
// configured web service nothing is asked.
void run(const std::string& title, const std::string& version);
void check_update(const std::string& title, const std::string& version, long pid);
// The worker: asks the service and fills the slot.
void check_thread(const std::string& url, CheckSlot& slot);
// Shows the new-version dialog; 2 for "Update now.", 0 for "Skip.", -1 when closed otherwise.
int show_update(const std::string& running, const std::string& new_version,
                const std::string& changes);

class Updator : public wxFrame {
 public:
  Updator(wxWindow* parent, const std::string& title, const std::string& version, long pid);

  // The checker is no window of the user's: it never keeps the program running.
  bool ShouldPreventAppExit() const override { return false; }

  void runstuff();
  void update2(const std::string& title, const std::string& version);
  void showpanel(wxPanel* shown);
  void dodownload();

  // The last checker made, while it exists (GUI thread).
  static Updator* current();

  std::string title;
  std::string version;
  std::string check_url;
  long pid;
  wxTimer dtimer;
  std::shared_ptr<CheckSlot> check = std::make_shared<CheckSlot>();
  std::shared_ptr<services::DownloadSlots> download;
  wxPanel* panel = nullptr;
  wxGauge* progress = nullptr;
  wxAcceleratorTable accel_tbl;

 private:
  void checkstuff(wxTimerEvent&);
  void download_update(wxTimerEvent&);
  void on_close(wxCloseEvent&);
  void finish_download(long long state);
  std::string installer_path() const;
  bool asked_ = false;
};

}  // namespace updator

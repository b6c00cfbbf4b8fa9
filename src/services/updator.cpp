/*
 * Looks for another version in the background, asks the user about it, then downloads the
 * installer, opens it and ends the program. One initially hidden frame carries this on the GUI
 * thread with a single timer: checkstuff starts the request and polls its slot, and after "Update
 * now." update2 starts the download and hands the timer to download_update. The workers write only
 * into slots held by shared pointers, so a worker can outlast the frame. A download that ends by
 * itself goes through finish_download; closing the window goes through on_close instead.
 */
#include "services/updator.h"

#include <unistd.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <algorithm>
#include <iostream>

#include "core/g.h"
#include "core/main_window.h"
#include "core/process_exit.h"
#include "core/ui/accessible.h"
#include "core/ui/utf8.h"
#include "core/ui/worker.h"
#include "errors/logic/web_post.h"
#include "platform/config.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "services/screens/update_dlg.h"

namespace updator {

namespace {

// The weak reference empties itself when the frame is deleted, so current() gives null afterwards
// rather than a dangling pointer. A newer checker simply takes the place of an older one.
wxWeakRef<Updator>& latest() {
  static wxWeakRef<Updator> checker;
  return checker;
}

// What closing the main window does after log-in (account saved, worker stopped, tray icon and
// instance lock released), with the update's own exit status.
void end_for_installer() {
  constexpr int kInstallerStarted = 15;
  if (main_window()) {
    main_window()->endit(kInstallerStarted);
  } else {
    end_process(kInstallerStarted);
  }
}

}  // namespace

void run(const std::string& title, const std::string& version) {
  check_update(title, version, static_cast<long>(getpid()));
}

void check_update(const std::string& title, const std::string& version, long pid) {
  // The address is worked out before any frame exists, so an empty one ends the check with nothing
  // to clean up.
  const std::string url =
      services::service_url(platform::config().service_root, services::update_file_path(title));
  if (url.empty()) return;
  // No one keeps this pointer: the frame lives until it calls Destroy() on itself. Setting
  // check_url after the constructor has started the timer is in time, because a tick is delivered
  // only once control is back in the event loop.
  auto* checker = new Updator(nullptr, title, version, pid);
  checker->check_url = url;
}

void check_thread(const std::string& url, CheckSlot& slot) {
  if (auto file = services::fetch_update_file(url)) {
    // The file must be in place before the atomic state changes. The GUI thread reads it without a
    // lock as soon as it sees kRead, so the opposite order would let it read a half-moved file.
    slot.file = std::move(*file);
    slot.there_is_an_update = CheckSlot::kRead;
  } else {
    slot.there_is_an_update = CheckSlot::kFailed;
  }
}

int show_update(const std::string& running, const std::string& new_version,
                const std::string& changes) {
  auto* dlg = new update_dlg(ui::wx(running), ui::wx(new_version), ui::wx(changes));
  dlg->ShowModal();
  // The answer is copied out first, since the dialog must not be read once Destroy() has been
  // called on it.
  const int value = dlg->value;
  dlg->Destroy();
  return value;
}

Updator::Updator(wxWindow* parent, const std::string& title_, const std::string& version_,
                 long pid_)
    : wxFrame(parent, wxID_ANY, ui::wx(title_), wxDefaultPosition, wxSize(350, 250)),
      title(title_),
      version(version_),
      pid(pid_),
      dtimer(this) {
  latest() = this;
  Bind(wxEVT_TIMER, &Updator::checkstuff, this);
  Bind(wxEVT_CLOSE_WINDOW, &Updator::on_close, this);
  dtimer.Start(300);
}

Updator* Updator::current() { return latest().get(); }

void Updator::checkstuff(wxTimerEvent&) {
  // The question goes out at the first poll, once the event loop runs: its request loads the
  // HTTP library, which must not compete with the first screen.
  if (!asked_) {
    asked_ = true;
    // The worker gets its own copies of the address and the shared pointer and never the frame,
    // which may be gone before the service answers.
    ui::run_worker("update check", [url = check_url, slot = check] { check_thread(url, *slot); });
    return;
  }
  const int state = check->there_is_an_update;
  if (state == CheckSlot::kUnderWay) return;
  // The timer stops before the dialog opens: a modal dialog runs its own event loop, and further
  // ticks there would open a second one.
  dtimer.Stop();
  if (state == CheckSlot::kFailed) {
    Destroy();
    return;
  }
  try {
    const services::UpdateFile& file = check->file;
    // Versions are compared as text for equality, not for order: with "1.9" running, both "1.10"
    // and "1.8" bring up the dialog.
    if (file.version == version) return;
    if (show_update(version, file.version, file.changes) == 2) {
      // From here on the member holds the new version, which the window title, the installer's
      // name and its path are all made from.
      version = file.version;
      runstuff();
    }
  } catch (const std::exception& e) {
    std::cerr << "update: " << e.what() << "\n";  // the check ends silently
  }
}

void Updator::runstuff() {
  SetTitle(ui::wx("Updating " + title + " to " + version));
  update2(title, version);
}

void Updator::update2(const std::string&, const std::string&) {
  panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  const int kFlags = wxEXPAND | wxALIGN_LEFT | wxALL;
  row->Add(new wxStaticText(panel, wxID_ANY, "Downloading Update."), 0, kFlags, 5);
  progress = new wxGauge(panel, wxID_ANY, 100);
  ui::set_accessible_name(progress, "File Progress");
  row->Add(progress, 1, kFlags, 5);
  column->Add(row, 0, wxEXPAND);
  panel->SetSizer(column);
  progress->SetFocus();
  showpanel(panel);

  // The download slots are created here, so this comes before the timer is handed over:
  // download_update reads them without a null check.
  dodownload();
  Unbind(wxEVT_TIMER, &Updator::checkstuff, this);
  Bind(wxEVT_TIMER, &Updator::download_update, this);
  dtimer.Start(300);
}

void Updator::showpanel(wxPanel* shown) {
  accel_tbl = wxAcceleratorTable();
  SetAcceleratorTable(accel_tbl);
  shown->Show();
  shown->Fit();
  shown->Layout();
  shown->Update();
  Show();
  Fit();
  Update();
  Refresh();
  Centre();
}

// Gives the same folder and name that dodownload passed to the worker, as long as title and
// version stay unchanged in between.
std::string Updator::installer_path() const {
  return (platform::downloads_dir() / services::installer_name(title, version)).string();
}

void Updator::dodownload() {
  services::InstallerDownload what;
  const std::string& root = platform::config().service_root;
  what.name = services::installer_name(title, version);
  what.installer_url = services::service_url(root, services::download_path(what.name));
  what.signature_url = services::service_url(root, services::download_path(what.name + ".sig"));
  what.folder = platform::downloads_dir();
  what.public_key = platform::config().update_public_key;
  what.version = version;
  // Fresh slots for each download, shared with the worker, so its writes stay valid after the
  // frame is gone.
  download = std::make_shared<services::DownloadSlots>();
  ui::run_worker("update download",
                 [what, slots = download] { services::download_installer(what, *slots); });
}

void Updator::download_update(wxTimerEvent&) {
  // Stopped while the tick is handled and started again only if the download goes on, so no tick
  // arrives while finish_download shows a message box.
  dtimer.Stop();
  // One number carries two meanings: zero or more is the amount received so far, below zero is a
  // final result code.
  const long long state = download->is_there_an_update;
  if (state < 0) {
    finish_download(state);
    return;
  }
  const long long size = download->file_size;
  if (size > 0) {
    // With 5,000,000 of 20,000,000 received this gives 25. The share is cut to a whole number and
    // held at 100, the gauge's range, should more arrive than was announced.
    const double percent = static_cast<double>(state) / static_cast<double>(size) * 100.0;
    progress->SetValue(std::min(100, static_cast<int>(percent)));
  } else if (state > 0) {
    progress->Pulse();  // no length given: progress without a share
  }
  Refresh();
  dtimer.Start(100);
}

void Updator::finish_download(long long state) {
  constexpr long kBox = wxOK | wxICON_INFORMATION;
  // Destroying the panel also destroys the gauge inside it, so both pointers are cleared together.
  if (panel) panel->Destroy();
  panel = nullptr;
  progress = nullptr;
  if (state == services::kDownloadComplete) {
    wxMessageBox(
        "The download is now complete. We will now launch the installer for you and exit the "
        "program.",
        "Success!", kBox);
    const std::string path = installer_path();
    if (!platform::shell()->open_checked_url(path)) {
      // Ending now would leave the user with neither the new version nor the running one.
      wxMessageBox(
          ui::wx("The installer could not be opened. It is in your download folder: " + path),
          "Warning.", kBox);
      Destroy();
      return;
    }
    // For a frame, Destroy() only queues the deletion, so the call that ends the program can still
    // follow it.
    Destroy();
    end_for_installer();
    return;
  }
  if (state == services::kWriteFailed) {
    wxMessageBox("Unable to write to file.", "Error!", kBox);
  } else if (state == services::kDownloadFailed) {
    wxMessageBox("Unable to download update.", "Warning.", kBox);
  } else if (state == services::kUnverified) {
    wxMessageBox("The downloaded update could not be verified, so it will not be installed.",
                 "Warning.", kBox);
  }
  // A negative code that matches none of the cases above closes the window without a message.
  Destroy();
}

void Updator::on_close(wxCloseEvent&) {
  // Closing the download window gives the download up; the worker removes its file.
  if (download) download->cancel = true;
  dtimer.Stop();
  Destroy();
}

}  // namespace updator

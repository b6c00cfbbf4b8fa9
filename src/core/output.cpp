#include "core/output.h"

#include <wx/msgdlg.h>
#include <wx/thread.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "core/g.h"
#include "core/logic/guarded.h"
#include "core/ui/accessible.h"
#include "core/ui/utf8.h"
#include "platform/notify.h"
#include "platform/speech.h"

void speak(const std::string& utf8, bool interupt) { platform::speech()->speak(utf8, interupt); }

void speak(const char* utf8, bool interupt) { speak(std::string(utf8 ? utf8 : ""), interupt); }

void speak(const wxString& text, bool interupt) { speak(ui::utf8(text), interupt); }

namespace {
// The one-sound slot shared by every thread that plays.
std::mutex slot_mutex;
SoundHandle slot;

SoundHandle read_slot() {
  std::lock_guard lock(slot_mutex);
  return slot;
}

// What the output reads of the settings, as the GUI thread last shared it.
struct OutputSettings {
  std::string pack = "default";
  bool show_windows_notes = false;
};
Guarded<OutputSettings>& shared_settings() {
  static auto& shared = *new Guarded<OutputSettings>;
  return shared;
}

// A worker may play while the settings are being saved: it reads the shared copy, never g.
OutputSettings output_settings() {
  if (!wxIsMainThread()) return shared_settings().get();
  OutputSettings now{g.pack, g.show_windows_notes};
  shared_settings().set(now);
  return now;
}
}  // namespace

void share_output_settings() { output_settings(); }

SoundHandle current_sound() { return read_slot(); }

void stop_sounds() {
  SoundHandle previous;
  {
    std::lock_guard lock(slot_mutex);
    previous = std::exchange(slot, nullptr);
  }
  if (previous) previous->stop();
}

std::string event_sound(std::string_view event) {
  return "packs/" + output_settings().pack + "/" + std::string(event) + ".ogg";
}

SoundHandle play(const std::string& x, bool wait) {
  if (output_settings().pack == "No sounds.") return nullptr;
  SoundHandle stream = platform::audio()->open_file("sounds/" + x);
  if (!stream) return nullptr;  // a missing or broken file is simply not heard
  {
    // Swapping, stopping and starting happen as one step, so that two threads playing at once
    // never leave a sound running that is no longer in the slot.
    std::lock_guard lock(slot_mutex);
    SoundHandle previous = std::exchange(slot, stream);
    // Storing a new sound releases the old one, which stops it even if someone still holds it.
    if (previous) previous->stop();
    stream->set_looping(false);
    stream->play();
    stream->set_volume(g.vidvolume);
  }
  if (wait) {
    // Another thread may replace the sound meanwhile: wait for whatever the slot holds.
    for (;;) {
      SoundHandle now = read_slot();
      if (!now || !now->is_playing()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  return read_slot();
}

std::optional<int> show_dialog(const wxString& message, const wxString& title, long style) {
  if (style == (wxOK | wxICON_INFORMATION) && g.msp) {
    speak(title + ": " + message);
    return std::nullopt;
  }
  ui::name_message_boxes_by_title();
  ui::keep_message_text_out_of_tab();
  return wxMessageBox(message, title, style, nullptr);
}

void show_note(const wxString& name, const wxString& msg) {
  if (!output_settings().show_windows_notes) return;
  try {
    platform::notifier()->notify({kNoteAppName, ui::utf8(name), ui::utf8(msg), kNoteSound});
  } catch (...) {
    // A notification is a courtesy: nothing is reported when it fails.
  }
}

#include "platform/backends.h"

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/audio.h"
#include "platform/deferred.h"
#include "platform/libraries.h"
#include "platform/notify.h"
#include "platform/shell.h"
#include "platform/speech.h"

namespace platform {
namespace {

// The sound and speech devices live in a library of their own, loaded by the first thread that
// opens one.
void* devices_library() {
  static void* const library = [] {
    void* found = open_program_library("libolvo_devices.so");
    if (!found) std::cerr << "Sound and speech are off." << std::endl;
    return found;
  }();
  return library;
}

// A device made by the library's entry point `name`; null when the library or entry is missing,
// which leaves the program silent but working.
template <class Device>
std::shared_ptr<Device> make_device(const char* name) {
  void* library = devices_library();
  if (!library) return nullptr;
  auto make = reinterpret_cast<std::shared_ptr<Device> (*)()>(dlsym(library, name));
  return make ? make() : nullptr;
}

}  // namespace

void install_recording_backends() {
  set_speech(std::make_shared<RecordingSpeech>());
  set_audio(std::make_shared<RecordingAudio>());
  set_notifier(std::make_shared<RecordingNotifier>());
  set_shell(std::make_shared<RecordingShell>());
}

void install_system_backends() {
  const char* forced = std::getenv("OLVO_BACKENDS");
  if (forced && std::string(forced) == "record") {
    install_recording_backends();
    return;
  }
  // Starting the speech server and opening the sound card take longer than showing the first
  // screen, which needs neither: both finish on threads of their own.
  set_speech(make_deferred_speech([] { return make_device<Speech>("olvo_make_system_speech"); }));
  set_audio(make_deferred_audio([] { return make_device<Audio>("olvo_make_sdl_audio"); }));
  set_notifier(make_desktop_notifier());
  set_shell(make_desktop_shell());
}

}  // namespace platform

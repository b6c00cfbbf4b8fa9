#include "platform/backends.h"

#include <cstdlib>
#include <string>

#include "platform/audio.h"
#include "platform/deferred.h"
#include "platform/notify.h"
#include "platform/shell.h"
#include "platform/speech.h"

namespace platform {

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
  set_speech(make_deferred_speech([] { return make_system_speech(); }));
  set_audio(make_deferred_audio([] { return make_sdl_audio(); }));
  set_notifier(make_desktop_notifier());
  set_shell(make_desktop_shell());
}

}  // namespace platform

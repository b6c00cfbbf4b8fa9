// The entry points through which the program reaches the sound and speech devices once it has
// loaded this library (see backends.cpp): plain names, so that dlsym finds them.
#include "platform/audio.h"
#include "platform/speech.h"

extern "C" {

__attribute__((visibility("default"))) std::shared_ptr<platform::Audio> olvo_make_sdl_audio() {
  return platform::make_sdl_audio();
}

__attribute__((visibility("default"))) std::shared_ptr<platform::Speech>
olvo_make_system_speech() {
  return platform::make_system_speech();
}

}  // extern "C"

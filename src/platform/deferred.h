// Back ends that are made on a thread of their own, so that connecting to the speech server
// and opening the sound card do not hold up the first screen.
#pragma once

#include <functional>
#include <memory>

#include "platform/audio.h"
#include "platform/speech.h"

namespace platform {

// Speech whose back end `make` builds on a thread of its own. What is said before it is ready
// waits for it, so nothing is lost.
std::shared_ptr<Speech> make_deferred_speech(std::function<std::shared_ptr<Speech>()> make);

// Sound whose back end `make` builds on a thread of its own. Until it is ready, opening a sound
// answers at once with a stream that is decoded on that thread; what is asked of the stream
// meanwhile (volume, looping, play, stop) is done as soon as it is decoded. Once the back end is
// ready, calls go straight to it. A missing file still gives null at once; a sound that cannot
// be decoded stays silent.
std::shared_ptr<Audio> make_deferred_audio(std::function<std::shared_ptr<Audio>()> make);

}  // namespace platform

/*
 * Returns a view of bytes linked into the program, so nothing is copied or freed.
 */
#include "platform/startup_sound.h"

extern const unsigned char olvo_startup_flac[];
extern const std::size_t olvo_startup_flac_size;

namespace platform {

std::span<const unsigned char> startup_sound() {
  return {olvo_startup_flac, olvo_startup_flac_size};
}

}  // namespace platform

// The start-up sound, built into the program (a FLAC file in memory).
#pragma once

#include <cstddef>
#include <span>

namespace platform {

std::span<const unsigned char> startup_sound();

}  // namespace platform

// Chooses the speech, sound, notification and shell back ends at start.
#pragma once

namespace platform {

// Installs the real back ends, or the recording ones when $OLVO_BACKENDS is "record".
void install_system_backends();
// Installs fresh recording back ends (tests).
void install_recording_backends();

}  // namespace platform

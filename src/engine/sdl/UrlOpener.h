#pragma once

#include <string>

namespace engine::sdl {

// Hands an address to the system's browser or handler (no shell). True only when the system took it; false
// and a log line with the reason when nothing could open it. Waits up to 2.5 s for the desktop's opener, so it
// is run off the frame loop (Platform::openUrl); safe to call from several threads.
bool openUrl(const std::string& address);

} // namespace engine::sdl

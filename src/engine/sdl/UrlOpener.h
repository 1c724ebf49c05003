#pragma once

#include <string>

namespace engine::sdl {

// Hands an address to the system's browser or handler (no shell). True only when the system took it; false
// and a log line with the reason when nothing could open it.
bool openUrl(const std::string& address);

} // namespace engine::sdl

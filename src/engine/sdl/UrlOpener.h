#pragma once

#include <string>

namespace engine::sdl {

// Hands an address to the system's browser or handler (no shell); false and a log line on failure.
bool openUrl(const std::string& address);

} // namespace engine::sdl

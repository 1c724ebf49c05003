#pragma once

#include <string>

namespace engine::sdl {

// Shows a message in a window of its own and waits until it is closed; false when the desktop cannot show one
// (no display, the offscreen driver). For the few faults that stop the app before its window opens.
bool showErrorMessage(const std::string& title, const std::string& text);

} // namespace engine::sdl

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::sdl {

// PNG files as 0xAARRGGBB pixels, row by row (screenshots, and the tests that look at them).
// Writing creates the folder; both log a line and return false on failure. The pixels are taken (and put in
// the file's channel order where they lie), so a window-sized picture is not copied again to be written.
bool writePng(const std::filesystem::path& file, std::vector<std::uint32_t> pixels, int width, int height);
bool readPng(const std::filesystem::path& file, std::vector<std::uint32_t>& pixels, int& width, int& height);

} // namespace engine::sdl

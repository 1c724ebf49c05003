// Checks a screenshot: png_check FILE [--size WxH] [--min-colours N] [--colour RRGGBB:COUNT ...]
// Fails (exit 1, with the reason) when the file does not read, has another size, has fewer distinct colours
// than asked (a blank or nearly blank frame), or has fewer than COUNT pixels near a colour.
#include "engine/sdl/ImageFile.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

bool near(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((rgb >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: png_check FILE [--size WxH] [--min-colours N] [--colour RRGGBB:COUNT ...]\n";
        return 2;
    }
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    if (!engine::sdl::readPng(argv[1], pixels, width, height)) return 1;
    bool ok = true;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--size") {
            int w = 0;
            int h = 0;
            if (std::sscanf(value.c_str(), "%dx%d", &w, &h) != 2 || w != width || h != height) {
                std::cerr << argv[1] << ": size " << width << "x" << height << ", expected " << value << "\n";
                ok = false;
            }
        } else if (option == "--min-colours") {
            std::unordered_set<std::uint32_t> colours(pixels.begin(), pixels.end());
            const auto wanted = std::stoul(value);
            if (colours.size() < wanted) {
                std::cerr << argv[1] << ": " << colours.size() << " distinct colours, expected at least " << wanted
                          << " (a blank frame?)\n";
                ok = false;
            }
        } else if (option == "--colour") {
            const auto colon = value.find(':');
            const std::uint32_t rgb = static_cast<std::uint32_t>(std::stoul(value.substr(0, colon), nullptr, 16));
            const long wanted = std::stol(value.substr(colon + 1));
            long count = 0;
            for (auto p : pixels) count += near(p, rgb, 24) ? 1 : 0;
            if (count < wanted) {
                std::cerr << argv[1] << ": " << count << " pixels near #" << value.substr(0, colon)
                          << ", expected at least " << wanted << "\n";
                ok = false;
            }
        } else {
            std::cerr << "png_check: unknown option " << option << "\n";
            return 2;
        }
    }
    if (ok) std::cout << argv[1] << ": " << width << "x" << height << " ok\n";
    return ok ? 0 : 1;
}

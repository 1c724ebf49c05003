// Compares screenshots pixel by pixel: png_diff [--tolerance N] [--marked DIR] A.png B.png [A2.png B2.png ...]
// For each pair prints the pixels that differ by more than N (default 0) in any channel, the largest
// channel difference and the box they lie in. Exits 1 when a pair differs beyond the tolerance or a file
// does not read, 0 when all pairs match. With --marked, a copy of each differing B with the differing pixels
// in magenta goes to DIR under B's file name.
#include "engine/sdl/ImageFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

int channelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift : {24, 16, 8, 0})
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

// True when the two files hold the same picture within the tolerance.
bool compare(const std::string& first, const std::string& second, int tolerance, const std::string& marked) {
    std::vector<std::uint32_t> a;
    std::vector<std::uint32_t> b;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    if (!engine::sdl::readPng(first, a, aw, ah) || !engine::sdl::readPng(second, b, bw, bh)) return false;
    if (aw != bw || ah != bh) {
        std::cout << first << ": size " << aw << "x" << ah << " against " << bw << "x" << bh << "\n";
        return false;
    }
    long differing = 0;
    int largest = 0;
    int left = aw, top = ah, right = -1, bottom = -1;
    for (int y = 0; y < ah; ++y) {
        for (int x = 0; x < aw; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(aw) + static_cast<std::size_t>(x);
            const int d = channelDifference(a[i], b[i]);
            if (d <= tolerance) continue;
            ++differing;
            b[i] = 0xFFFF00FF;
            largest = std::max(largest, d);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (differing == 0) {
        std::cout << first << ": same\n";
        return true;
    }
    if (!marked.empty())
        engine::sdl::writePng(std::filesystem::path(marked) / std::filesystem::path(second).filename(), b, bw, bh);
    std::cout << first << ": " << differing << " pixels differ, by up to " << largest << ", within x " << left << ".."
              << right << " y " << top << ".." << bottom << "\n";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int tolerance = 0;
    std::string marked;
    while (args.size() >= 2 && (args[0] == "--tolerance" || args[0] == "--marked")) {
        if (args[0] == "--tolerance")
            tolerance = std::atoi(args[1].c_str());
        else
            marked = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args.size() % 2 != 0) {
        std::cerr << "usage: png_diff [--tolerance N] [--marked DIR] A.png B.png [A2.png B2.png ...]\n";
        return 2;
    }
    bool same = true;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) same = compare(args[i], args[i + 1], tolerance, marked) && same;
    return same ? 0 : 1;
}

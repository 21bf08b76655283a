#pragma once
// A GIF file read back with giflib, as a player shows it.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace test {

struct Movie {
    int Width = 0;
    int Height = 0;
    std::vector<std::vector<uint32_t>> Frames;  // 0xRRGGBB, each painted over the ones before
    std::vector<int> Delays;                    // 1/100 s
    int Loops = -1;
};

// Adds a test failure and returns an empty movie when the file is unreadable.
Movie Play(const std::filesystem::path& path);

}  // namespace test

#pragma once
// A whole file read for a comparison: its bytes or its lines.
#include <filesystem>
#include <string>
#include <vector>

namespace test {

// The file's bytes; empty when it is missing or unreadable.
std::string FileContents(const std::filesystem::path& path);
// Its lines without their '\n'; none when it is missing or unreadable.
std::vector<std::string> FileLines(const std::filesystem::path& path);

}  // namespace test

#pragma once
// A whole file read for a comparison.
#include <filesystem>
#include <string>

namespace test {

// The file's bytes; empty when it is missing or unreadable.
std::string FileContents(const std::filesystem::path& path);

}  // namespace test

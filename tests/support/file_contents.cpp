/*
 * Reads whole files in binary mode, so a '\r' before a line end is kept.
 */
#include "tests/support/file_contents.h"

#include <fstream>
#include <iterator>

namespace test {

std::string FileContents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileLines(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    // "a\n\nb\n" gives "a", "" and "b": the last '\n' starts no further line.
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace test

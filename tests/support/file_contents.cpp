#include "tests/support/file_contents.h"

#include <fstream>
#include <iterator>

namespace test {

std::string FileContents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace test

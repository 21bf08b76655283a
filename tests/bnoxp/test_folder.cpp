/*
 * Gives a test a scratch folder that is removed with its object, and a guard that makes a folder
 * current for as long as the guard lives. Declare the guard after the folder, so that the old
 * current folder is back before the scratch folder is removed.
 */
#include "tests/bnoxp/test_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include "tests/support/scratch_folder.h"

namespace bnoxp_test {

TestFolder::TestFolder()
{
    path_ = test::MakeScratchFolder("bnoxp-test");
}

TestFolder::~TestFolder()
{
    // Collects errors instead of throwing, as a destructor must not throw.
    std::error_code ignored;
    // A test may have taken the write permission away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TestFolder::Write(std::string_view name, std::string_view contents) const
{
    std::ofstream file(path_ / name, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string TestFolder::Read(std::string_view name) const
{
    std::ifstream file(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool TestFolder::Holds(std::string_view name) const
{
    // Looks at the link itself, so a link with a missing target still counts.
    return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

InFolder::InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

InFolder::~InFolder()
{
    std::filesystem::current_path(previous_);
}

}  // namespace bnoxp_test

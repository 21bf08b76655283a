/*
 * Ties a scratch folder and the current directory to the lifetime of two objects, so a test's
 * files and its change of directory are undone on scope exit.
 */
#include "tests/support/test_folder.h"

#include "tests/support/file_contents.h"
#include "tests/support/scratch_folder.h"

namespace test {

TestFolder::TestFolder()
{
    path_ = MakeScratchFolder("test-folder");
}

TestFolder::~TestFolder()
{
    // With an error code these calls report failure without throwing a filesystem_error out of the
    // destructor.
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
    return FileContents(path_ / name);
}

bool TestFolder::Holds(std::string_view name) const
{
    // The link itself is looked at, so a dangling symlink counts as held.
    return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

InFolder::InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

InFolder::~InFolder()
{
    // Nested objects unwind in reverse, each restoring the directory it found.
    std::filesystem::current_path(previous_);
}

}  // namespace test

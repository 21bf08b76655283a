/*
 * Makes uniquely named folders under the temporary directory; removing them is left to the caller.
 */
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <stdexcept>
#include <string>

namespace test {

std::filesystem::path MakeScratchFolder(std::string_view label)
{
    std::string name;
    for (char c : label) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ? c : '-';
    }
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    // mkdtemp writes the chosen letters over the X's in place, so `pattern` is then the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder " + pattern);
    }
    return pattern;
}

std::filesystem::path MakeTestScratchFolder()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no test info. The '/' in a parameterised test's name becomes
    // '-'.
    return MakeScratchFolder(test == nullptr ? "test" : std::string(test->test_suite_name()) + "-" + test->name());
}

}  // namespace test

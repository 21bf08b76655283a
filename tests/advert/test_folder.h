#pragma once
// A temporary folder of the running test's own: ctest runs tests at once,
// each in a process of its own, so files must not be shared between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

inline std::filesystem::path TestFolder()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '-');
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / name;
    std::filesystem::create_directories(folder);
    return folder;
}

#pragma once
// A temporary folder of the running test's own: ctest runs tests at once,
// each in a process of its own, so files must not be shared between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include "tests/support/scratch_folder.h"

inline std::filesystem::path TestFolder()
{
    return test::MakeTestScratchFolder();
}

#pragma once
// A folder of the test process's own under the temporary directory, made by
// mkdtemp: two test runs at once (ctest runs tests in parallel, developers run
// whole suites side by side) never share a file.
#include <filesystem>
#include <string_view>

namespace test {

// "/tmp/LABEL-XXXXXX", made fresh; LABEL keeps letters, digits, '-' and '_'.
std::filesystem::path MakeScratchFolder(std::string_view label);

// A scratch folder named after the running GoogleTest test.
std::filesystem::path MakeTestScratchFolder();

}  // namespace test

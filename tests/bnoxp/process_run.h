#pragma once
// Runs a real program and waits for it: its exit code and everything it
// wrote to standard output and standard error.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bnoxp_test {

struct ProcessResult {
    int ExitCode;  // 128 + the signal when it was killed by one
    std::string Output;
};

struct ProcessSetup {
    std::filesystem::path Folder;
    // Changes to the test's own environment; std::nullopt removes a variable.
    std::map<std::string, std::optional<std::string>> Environment;
};

ProcessResult RunProcess(const std::vector<std::string>& arguments, const ProcessSetup& setup);

// The test's own PATH with `folder` in front.
std::string PathStartingWith(const std::filesystem::path& folder);

}  // namespace bnoxp_test

/*
 * A run is a fork and exec: the child takes its settings from environment variables, and its
 * standard output goes to a file in the run's folder. The parent waits for it to end, then gathers
 * the exit code and the text. Pictures stay on disk until Frame decodes one.
 */
#pragma once
// Runs the intro executable headless as its own process and reads what it left.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "machine/host/picture.h"
#include "machine/host/png_image.h"

struct IntroRun {
    int ExitCode = -1;
    std::string Output;  // standard output
    std::filesystem::path Folder;

    // Frame 42 is read from frame-000042.png; a later run under the same name deletes it.
    std::optional<host::Picture> Frame(int frame) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        return host::ReadPng(Folder / name);
    }
};

using Settings = std::vector<std::pair<std::string, std::string>>;

// FrameList(0, 3) gives "0,1,2,3"; a first above last gives an empty string.
inline std::string FrameList(int first, int last)
{
    std::string list;
    for (int frame = first; frame <= last; ++frame) {
        if (!list.empty()) {
            list += ',';
        }
        list += std::to_string(frame);
    }
    return list;
}

// `name` gives the run its own folder under the test's temporary directory.
inline IntroRun RunIntro(const std::string& name, const Settings& settings)
{
    IntroRun run;
    run.Folder = std::filesystem::path(testing::TempDir()) / ("intro-" + name);
    std::filesystem::remove_all(run.Folder);
    std::filesystem::create_directories(run.Folder);
    std::filesystem::path output = run.Folder / "stdout.txt";
    pid_t child = fork();
    if (child == 0) {
        // Cleared before the settings go in, so the caller's environment cannot change the run but
        // a setting can still name these.
        for (const char* inherited : {"PC_KEYS", "PC_SNAPSHOTS", "PC_RECORD", "PC_STOP_AFTER", "PC_SPEED", "PC_MEMORY"}) {
            unsetenv(inherited);
        }
        setenv("PC_DISPLAY", "none", 1);
        setenv("PC_OUT", run.Folder.c_str(), 1);
        for (const auto& [variable, value] : settings) {
            setenv(variable.c_str(), value.c_str(), 1);
        }
        std::FILE* redirected = std::freopen(output.c_str(), "w", stdout);
        if (redirected == nullptr) {
            // _exit skips the exit handlers and unflushed stdio buffers copied from the test
            // process.
            _exit(126);
        }
        execl(INTRO_EXECUTABLE, INTRO_EXECUTABLE, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code and counts as -1.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    run.Output = text.str();
    return run;
}

#pragma once
// Runs a program executable headless as its own process, with PC_* settings,
// and reads the exit code, its output and the snapshots it left.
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

#include "machine/host/pc/picture.h"
#include "machine/host/capture/png_image.h"
#include "tests/support/scratch_folder.h"

struct ProgramRun {
    int ExitCode = -1;
    std::string Output;  // standard output
    std::string Errors;  // standard error
    std::filesystem::path Folder;

    std::filesystem::path Snapshot(const std::string& frame, const char* ending) const
    {
        return Folder / ("frame-" + frame + ending);
    }
    static std::string Number(int frame)
    {
        char name[16];
        std::snprintf(name, sizeof name, "%06d", frame);
        return name;
    }
    std::optional<host::Picture> Frame(int frame) const { return host::ReadPng(Snapshot(Number(frame), ".png")); }
    // The text snapshot's rows, UTF-8; empty when there is none.
    std::vector<std::string> TextRows(const std::string& frame) const
    {
        std::ifstream in(Snapshot(frame, ".txt"), std::ios::binary);
        std::vector<std::string> rows;
        for (std::string row; std::getline(in, row);) {
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> TextRows(int frame) const { return TextRows(Number(frame)); }
};

using ProgramSettings = std::vector<std::pair<std::string, std::string>>;

inline std::string FrameRange(int first, int last)
{
    std::string list;
    for (int frame = first; frame <= last; ++frame) {
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    }
    return list;
}

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `name` gives the run its own folder under the test's temporary directory.
inline ProgramRun RunProgram(const char* executable, const std::string& name, const ProgramSettings& settings)
{
    ProgramRun run;
    run.Folder = test::MakeScratchFolder(name);
    const std::filesystem::path output = run.Folder / "stdout.txt";
    const std::filesystem::path errors = run.Folder / "stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        for (const char* inherited : {"PC_KEYS", "PC_SNAPSHOTS", "PC_RECORD", "PC_STOP_AFTER", "PC_SPEED", "PC_MEMORY"}) {
            unsetenv(inherited);
        }
        setenv("PC_DISPLAY", "none", 1);
        setenv("PC_OUT", run.Folder.c_str(), 1);
        setenv("PC_STOP_AFTER", "20000", 1);
        for (const auto& [variable, value] : settings) {
            setenv(variable.c_str(), value.c_str(), 1);
        }
        if (std::freopen(output.c_str(), "w", stdout) == nullptr || std::freopen(errors.c_str(), "w", stderr) == nullptr) {
            _exit(126);
        }
        execl(executable, executable, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Output = ReadWhole(output);
    run.Errors = ReadWhole(errors);
    return run;
}

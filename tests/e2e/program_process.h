#pragma once
// Runs a program executable headless as its own process, with PC_* settings,
// and reads the exit code, its output and the snapshots it left.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "machine/host/pc/render/picture.h"
#include "machine/host/capture/png_image.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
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
        return test::FileLines(Snapshot(frame, ".txt"));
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

// `name` gives the run its own folder under the test's temporary directory.
inline ProgramRun RunProgram(const char* executable, const std::string& name, const ProgramSettings& settings)
{
    ProgramRun run;
    run.Folder = test::MakeScratchFolder(name);
    test::ProcessSetup setup{{}, {}, run.Folder / "stdout.txt", run.Folder / "stderr.txt"};
    for (const char* inherited : {"PC_KEYS", "PC_SNAPSHOTS", "PC_RECORD", "PC_STOP_AFTER", "PC_SPEED", "PC_MEMORY"}) {
        setup.Environment[inherited] = std::nullopt;
    }
    setup.Environment["PC_DISPLAY"] = "none";
    setup.Environment["PC_OUT"] = run.Folder.string();
    setup.Environment["PC_STOP_AFTER"] = "20000";
    for (const auto& [variable, value] : settings) {
        setup.Environment[variable] = value;
    }
    run.ExitCode = test::RunProcess({executable}, setup).ExitCode;
    run.Output = test::FileContents(setup.Output);
    run.Errors = test::FileContents(setup.Errors);
    return run;
}

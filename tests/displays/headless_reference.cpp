/*
 * Runs a program without a display and reads back the snapshot it leaves on exit. Everything is
 * steered through environment settings, and the result comes from files in `folder`, whose names
 * are fixed: runs that share a folder overwrite each other's.
 */
#include "tests/displays/headless_reference.h"

#include <gtest/gtest.h>

#include "machine/host/capture/png_image.h"
#include "machine/host/capture/snapshot_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"

namespace test {

using host::ExitSnapshotBaseName;
using host::ReadPng;

Reference HeadlessReference(const std::filesystem::path& program, const std::string& keys,
                            const std::filesystem::path& folder, std::optional<int> stopAfter)
{
    std::filesystem::create_directories(folder);
    std::map<std::string, std::optional<std::string>> settings{
        {"PC_DISPLAY", "none"}, {"PC_KEYS", keys}, {"PC_SNAPSHOTS", "exit"}, {"PC_OUT", folder.string()}};
    if (stopAfter) {
        settings["PC_STOP_AFTER"] = std::to_string(*stopAfter);
    }
    ChildProcess run({program.string()}, {{}, settings, folder / "stdout.txt"});
    // The result is not looked at here; a run that leaves no picture shows up in the width check
    // below.
    run.Wait(std::chrono::seconds(30));
    Reference reference;
    if (auto picture = ReadPng(folder / (std::string(ExitSnapshotBaseName) + ".png"))) {
        reference.Dots = *picture;
    }
    reference.Rows = test::FileLines(folder / (std::string(ExitSnapshotBaseName) + ".txt"));
    // A non-fatal check, since googletest's ASSERT macros cannot be used in a function that
    // returns a value. The caller still gets a Reference after a failure, so it may be empty.
    EXPECT_GT(reference.Dots.Width, 0) << "no headless snapshot in " << folder;
    return reference;
}

}  // namespace test

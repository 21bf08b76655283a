#pragma once
// One DOSBox run for a test: a C: folder of its own, a batch file, and what
// the run left there (files, the exit code through errorlevel markers, the
// VGA dump of the test builds).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/host/pc/vga/vga_state.h"
#include "tests/dosbox/tools/vga_dump_reader.h"

namespace test {

class DosDrive {
public:
    DosDrive();
    ~DosDrive();
    DosDrive(const DosDrive&) = delete;
    DosDrive& operator=(const DosDrive&) = delete;

    const std::filesystem::path& Root() const { return Root_; }
    // A program of the DOS build, copied to `folder` (relative to C:\).
    void AddProgram(const std::string& name, const std::string& folder = "");
    void WriteFile(const std::string& relativePath, const std::string& contents);
    bool Holds(const std::string& relativePath) const;

    // Runs the lines in C:\, records the last one's exit code, then runs the
    // lines `afterwards` in the same session; false when DOSBox did not end
    // in time.
    bool Run(const std::vector<std::string>& lines, const std::vector<std::string>& afterwards = {});
    // RUN.BAT for those lines, for a run started some other way.
    void WriteBatch(const std::vector<std::string>& lines, const std::vector<std::string>& afterwards = {});
    // The exit code of the last line, from the markers; -1 when it is missing.
    int ExitCode() const;
    std::optional<VgaDumpFile> Dump(const std::string& relativePath = "EXIT.VGA") const;

private:
    std::filesystem::path Root_;
};

// The text screen rows of a dump, right-trimmed.
std::vector<std::string> ScreenRows(const host::VgaState& vga);
// The rows joined by line feeds, for readable failures.
std::string ScreenText(const host::VgaState& vga);

}  // namespace test

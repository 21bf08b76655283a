/*
 * Gives each test a scratch folder that DOSBox sees as C:, and reads results back from it.
 * Programs and files go in first, then RUN.BAT is written and DOSBox started on the folder. The
 * exit code comes back through a text file that the batch writes and ExitCode counts, so it means
 * something only after a run. Screen helpers turn a VGA dump into trimmed text.
 */
#include "tests/dosbox/dosbox_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "machine/host/pc/render/text_screen_decoder.h"
#include "machine/host/pc/render/text_snapshot.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/dosbox/tools/vga_dump_reader.h"

namespace test {

namespace {

constexpr const char* CodeFile = "CODE.TXT";

// "if errorlevel N" is true for codes of N and more, so the exit code is the
// number of markers written, counted from 0 to 255.
std::string ExitCodeMarkers()
{
    // A program ending with 7 passes the tests for 1 to 7 and fails the rest, leaving seven lines.
    std::string lines;
    for (int code = 1; code <= 255; ++code) {
        lines += "if errorlevel " + std::to_string(code) + " echo x>> C:\\" + CodeFile + "\r\n";
    }
    return lines;
}

}  // namespace

DosDrive::DosDrive()
{
    Root_ = test::MakeScratchFolder("dosbox");
}

DosDrive::~DosDrive()
{
    // Setting DOSBOX_KEEP, even to an empty value, leaves the folder for inspection.
    if (std::getenv("DOSBOX_KEEP") == nullptr) {
        std::filesystem::remove_all(Root_);
    }
}

void DosDrive::AddProgram(const std::string& name, const std::string& folder)
{
    std::filesystem::create_directories(Root_ / folder);
    std::filesystem::copy_file(std::filesystem::path(DOS_PROGRAM_FOLDER) / name, Root_ / folder / name,
                               std::filesystem::copy_options::overwrite_existing);
}

void DosDrive::WriteFile(const std::string& relativePath, const std::string& contents)
{
    std::filesystem::create_directories((Root_ / relativePath).parent_path());
    // Binary mode keeps the batch's CR LF pairs as they are on any host.
    std::ofstream(Root_ / relativePath, std::ios::binary) << contents;
}

bool DosDrive::Holds(const std::string& relativePath) const
{
    return std::filesystem::exists(Root_ / relativePath);
}

void DosDrive::WriteBatch(const std::vector<std::string>& lines, const std::vector<std::string>& afterwards)
{
    // The markers follow the last line directly, so errorlevel is still its code.
    std::string batch = std::string("echo code> C:\\") + CodeFile + "\r\n";
    for (const std::string& line : lines) {
        batch += line + "\r\n";
    }
    batch += ExitCodeMarkers();
    // These come after the markers, so their own exit codes are not recorded.
    for (const std::string& line : afterwards) {
        batch += line + "\r\n";
    }
    WriteFile("RUN.BAT", batch);
}

bool DosDrive::Run(const std::vector<std::string>& lines, const std::vector<std::string>& afterwards)
{
    WriteBatch(lines, afterwards);
    return test::RunProcess({RUN_DOSBOX, Root_.string()}).ExitCode == 0;
}

int DosDrive::ExitCode() const
{
    std::ifstream file(Root_ / CodeFile);
    std::string line;
    // The first line tells exit code 0 (no markers) from a batch that never started. Only its
    // beginning is compared, since getline leaves the CR on it.
    if (!std::getline(file, line) || line.rfind("code", 0) != 0) {
        return -1;
    }
    int markers = 0;
    while (std::getline(file, line)) {
        ++markers;
    }
    return markers;
}

std::optional<VgaDumpFile> DosDrive::Dump(const std::string& relativePath) const
{
    return ReadVgaDump(Root_ / relativePath);
}

std::vector<std::string> ScreenRows(const host::VgaState& vga)
{
    std::vector<std::string> rows = host::TextScreenRows(host::TextScreenOf(vga));
    for (std::string& row : rows) {
        // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
        // erased.
        row.erase(row.find_last_not_of(' ') + 1);
    }
    return rows;
}

std::string ScreenText(const host::VgaState& vga)
{
    std::ostringstream text;
    for (const std::string& row : ScreenRows(vga)) {
        text << row << '\n';
    }
    return text.str();
}

}  // namespace test

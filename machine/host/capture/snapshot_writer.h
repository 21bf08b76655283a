#pragma once
// Snapshots of frames into the PC_OUT folder: frame-NNNNNN.png (frame number
// in six digits) and, in text modes, frame-NNNNNN.txt with the text screen.
// The snapshot taken when the program exits is frame-exit.png/.txt, so one
// pattern, frame-*, finds every snapshot of a run.
#include <cstdint>
#include <filesystem>
#include <string>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/render/text_screen.h"

namespace host {

// Whether files can be made in `folder`, found out by making one and removing
// it again: a missing folder, a file, a read-only or virtual file system
// (/proc) all fail, whoever runs. Otherwise `reason` says why, in a few words.
bool FolderTakesFiles(const std::filesystem::path& folder, std::string& reason);

// "frame-000042" for frame 42; frames past 999999 get more digits.
std::string SnapshotBaseName(uint64_t frameNumber);
inline constexpr const char* ExitSnapshotBaseName = "frame-exit";

// Writes the picture and, in a text mode, the text screen. On failure says
// which file on standard error and returns false.
bool WriteFrameSnapshot(const std::filesystem::path& folder, uint64_t frameNumber, const Picture& picture,
                        const TextScreen& text);
bool WriteExitSnapshot(const std::filesystem::path& folder, const Picture& picture, const TextScreen& text);

}  // namespace host

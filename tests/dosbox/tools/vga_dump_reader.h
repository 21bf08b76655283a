#pragma once
// Reads the VGA dumps that the DOS test builds write at exit, and draws them
// with the host's own scanline renderer, so a DOSBox run and a host run can be
// compared as pictures.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/vga/vga_state.h"

namespace test {

struct VgaDumpFile {
    host::VgaState Vga;
    std::vector<uint8_t> VideoRom;  // the first 32 KiB at C000h
};

// Nothing when the file is missing, short or not a dump.
std::optional<VgaDumpFile> ReadVgaDump(const std::filesystem::path& path);

// The whole frame the state shows; `frame` sets the cursor and blink phases.
host::Picture RenderVgaDump(const host::VgaState& vga, uint64_t frame);

}  // namespace test

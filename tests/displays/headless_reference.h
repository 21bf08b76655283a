#pragma once
// What a test program (the key echo program, or the pixel steps program in
// mode 13h) shows without a display: its last screen after scripted keys, the
// picture and (in text modes) text a live display must also show.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "machine/host/pc/render/picture.h"

namespace test {

struct Reference {
    host::Picture Dots;
    std::vector<std::string> Rows;  // the .txt snapshot, one string a row; none in mode 13h
};

// Runs `program` headless with `keys` (PC_KEYS) until it waits for one more
// key, or until `stopAfter` frames (PC_STOP_AFTER) where given, and returns
// that screen.
Reference HeadlessReference(const std::filesystem::path& program, const std::string& keys,
                            const std::filesystem::path& folder, std::optional<int> stopAfter = std::nullopt);

}  // namespace test

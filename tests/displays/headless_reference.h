#pragma once
// What a test program shows without a display: its last screen after
// scripted keys, the picture and (in text modes) text a live display must
// also show.
#include <filesystem>
#include <string>
#include <vector>

#include "machine/host/pc/render/picture.h"

namespace test {

struct Reference {
    host::Picture Dots;
    std::vector<std::string> Rows;  // the .txt snapshot, one string a row; none in mode 13h
};

// Runs `program` headless with `keys` (PC_KEYS) until it waits for one more
// key, and returns that screen.
Reference HeadlessReference(const std::filesystem::path& program, const std::string& keys,
                            const std::filesystem::path& folder);

}  // namespace test

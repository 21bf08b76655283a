#pragma once
// Whole files read at once and replaced in one step.
#include <string>

namespace dosenv {

// False with `error` set when the file exists but cannot be read; a missing
// file gives true, `exists` false and no contents.
bool ReadWholeFile(const std::string& path, std::string& contents, bool& exists, std::string& error);

// Writes a temporary file beside `path` and renames it over `path`, so the
// file is either wholly old or wholly new. Returns an empty text on success,
// else why it failed (the old file then stands as it was).
std::string ReplaceFile(const std::string& path, const std::string& contents);

}  // namespace dosenv

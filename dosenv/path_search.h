#pragma once
// Finding a program on PATH the way DOS finds one: by name, letter case ignored.
#include <string>

namespace dosenv {

// The path of the first executable regular file named `name` (any letter
// case; the exact case first within a folder) in the folders of `path`, in
// order; empty when there is none. A name holding "/" is never looked up.
std::string FindOnPath(const std::string& name, const std::string& path);

}  // namespace dosenv

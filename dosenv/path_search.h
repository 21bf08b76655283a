#pragma once
// Finding a program on PATH the way DOS finds one: by name, letter case ignored.
#include <string>

namespace dosenv {

// The path of the first executable regular file named exactly `name` in the
// folders of `path`, in order; where none is, the first whose name differs
// only in letter case; empty when there is none. A name holding "/" is never
// looked up.
std::string FindOnPath(const std::string& name, const std::string& path);

}  // namespace dosenv

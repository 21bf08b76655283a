#pragma once
// The intro's one fatal error, reported the way its Pascal-era runtime would.
#include <cstdint>

namespace RuntimeErrorCode {
inline constexpr uint8_t HeapOverflow = 203;
}

// Writes "Runtime error NNN at PLACE." and a line end to standard output and
// exits with the code. The display is left as it is.
[[noreturn]] void RuntimeError(uint8_t code, const char* place);

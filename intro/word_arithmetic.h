#pragma once
// 16-bit arithmetic that wraps modulo 65536, as the intro's coordinates do on
// a 16-bit machine: the stars and the mirrored logo rely on the wrap.
#include <cstdint>

constexpr uint16_t AddWords(uint16_t a, uint16_t b)
{
    return static_cast<uint16_t>(a + b);
}

constexpr uint16_t MultiplyWords(uint16_t a, uint16_t b)
{
    // Widened first: two 16-bit values promoted to a 32-bit int can overflow it.
    return static_cast<uint16_t>(static_cast<uint32_t>(a) * b);
}

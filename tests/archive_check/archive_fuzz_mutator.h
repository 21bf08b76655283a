#pragma once
// The archive fuzzer's mutations: libFuzzer's own, on the whole archive or on
// the packed data of its first entry alone, then repairs that let them reach
// past the formats' own guards. ARJ's header CRCs are made right again, and
// where the data grew or shrank, the headers' sizes and offsets follow it.
#include <cstddef>
#include <cstdint>

namespace test {

size_t MutateArchive(uint8_t* data, size_t size, size_t maxSize, unsigned int seed);

}  // namespace test

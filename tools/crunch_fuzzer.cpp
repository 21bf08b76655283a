// libFuzzer entry for crunch's readers of untrusted files.
#include <cstddef>
#include <cstdint>

#include "tools/crunch_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    crunch::CheckUntrustedInput(data, size);
    return 0;
}

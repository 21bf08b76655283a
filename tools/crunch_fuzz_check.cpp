/*
 * Sends the same bytes through two round trips: as a stream, decoded, written as ANSI and reread;
 * and as ANSI art, encoded and decoded again.
 */
#include "tools/crunch_fuzz_check.h"

#include <cstdlib>
#include <string_view>

#include "tools/crunch_ansi.h"
#include "tools/crunch_decoder.h"
#include "tools/crunch_encoder.h"

namespace crunch {
namespace {

void Require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

}  // namespace

void CheckUntrustedInput(const uint8_t* data, size_t size)
{
    const Screen decoded = DecodeStream({data, size});
    const Screen reread = ParseAnsi(WriteAnsi(decoded));
    for (size_t i = 0; i < decoded.Cells.size(); ++i) {
        // Only the flags are compared, because WriteAnsi blanks some characters.
        Require(reread.Cells[i].Written == decoded.Cells[i].Written);
    }
    const Screen art = ParseAnsi(std::string_view(reinterpret_cast<const char*>(data), size));
    Require(Shows(DecodeStream(EncodeScreen(art)), art));
}

}  // namespace crunch

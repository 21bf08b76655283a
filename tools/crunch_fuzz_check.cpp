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

// A gap (an unwritten cell before a row's last written one) may come back as
// any blank on black; every other cell exactly.
bool Shows(const Screen& decoded, const Screen& wanted)
{
    for (int row = 0; row < ScreenRows; ++row) {
        int end = ScreenColumns;
        while (end > 0 && !wanted.At(row, end - 1).Written) {
            --end;
        }
        for (int column = 0; column < ScreenColumns; ++column) {
            const Cell& got = decoded.At(row, column);
            const Cell& want = wanted.At(row, column);
            const bool fits = want.Written  ? got == want
                              : column < end ? got.Written && got.Character == ' ' && (got.Attribute & 0xF0) == 0
                                             : !got.Written;
            if (!fits) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void CheckUntrustedInput(const uint8_t* data, size_t size)
{
    const Screen decoded = DecodeStream({data, size});
    const Screen reread = ParseAnsi(WriteAnsi(decoded));
    for (size_t i = 0; i < decoded.Cells.size(); ++i) {
        Require(reread.Cells[i].Written == decoded.Cells[i].Written);
    }
    const Screen art = ParseAnsi(std::string_view(reinterpret_cast<const char*>(data), size));
    Require(Shows(DecodeStream(EncodeScreen(art)), art));
}

}  // namespace crunch

// The scanline renderer alone: whole frames of 400 RenderLine calls.
#include <benchmark/benchmark.h>

#include "machine/host/pc/render/scanline_renderer.h"
#include "tests/machine/vga_fixture.h"

namespace host {
namespace {

// The caller fills vga before the timed loop, so setting up the picture costs nothing here.
// Renderer and picture live across the passes, as BeginFrame starts each new frame on them.
void RenderFrames(benchmark::State& state, VgaState& vga)
{
    ScanlineRenderer renderer;
    Picture picture;
    uint64_t frame = 0;
    for (auto _ : state) {
        renderer.BeginFrame(vga, picture);
        for (int line = 0; line < 400; ++line) {
            renderer.RenderLine(vga, line, frame, 80 * 12 + 40, picture);
        }
        ++frame;
        benchmark::DoNotOptimize(picture.Dots.data());
    }
    // kIsRate divides the iterations by the measured time, and one iteration is one frame.
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void TextFrame(benchmark::State& state)
{
    VgaState vga = test::TextModeState();
    // 7 and 13 are odd, so characters and attributes each run through all 256 values before
    // repeating: cell 37 gives 259, stored as 3.
    for (int cell = 0; cell < 80 * 25; ++cell) {
        test::PutCell(vga, cell, static_cast<uint8_t>(cell * 7), static_cast<uint8_t>(cell * 13));
    }
    RenderFrames(state, vga);
}
BENCHMARK(TextFrame);

void Mode13Frame(benchmark::State& state)
{
    VgaState vga = test::Mode13State();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            test::PutPixel(vga, x, y, static_cast<uint8_t>(x ^ y));
        }
    }
    RenderFrames(state, vga);
}
BENCHMARK(Mode13Frame);

}  // namespace
}  // namespace host

BENCHMARK_MAIN();

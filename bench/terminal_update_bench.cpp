// What the terminal display sends for INTRO's swing in a 100x52 terminal:
// the update from each frame's half blocks to the next, the frames made
// beforehand (bench/display_bench.cpp times making them), in the three
// colour depths. The counter is the bytes of a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "machine/host/terminal/half_block_canvas.h"
#include "machine/host/terminal/terminal_canvas.h"
#include "tests/machine/vga_fixture.h"

namespace host {
namespace {

constexpr int Frames = 64;

// 150 stars one pixel on and a 100x80 pixel square drawn anew each frame,
// over a pattern of all 256 colours.
std::vector<TerminalCanvas> SwingFrames(ColourDepth depth)
{
    VgaState vga = test::Mode13State();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            test::PutPixel(vga, x, y, static_cast<uint8_t>(x ^ y));
        }
    }
    ScanlineRenderer renderer;
    Picture picture;
    HalfBlockCanvas halfBlocks;
    std::vector<TerminalCanvas> frames;
    for (int step = 1; step <= Frames; ++step) {
        for (int star = 0; star < 150; ++star) {
            test::PutPixel(vga, (star * 83 + step) % 320, star * 4 / 3, static_cast<uint8_t>(step));
        }
        for (int y = 50; y < 130; ++y) {
            for (int x = 108; x < 208; ++x) {
                test::PutPixel(vga, x, y, static_cast<uint8_t>(x + step));
            }
        }
        renderer.BeginFrame(vga, picture);
        for (int line = 0; line < 400; ++line) {
            renderer.RenderLine(vga, line, 0, 0xFFFF, picture);
        }
        halfBlocks.Note(picture);
        frames.push_back(halfBlocks.Update(picture, 100, 52));
        ReduceColours(frames.back(), depth);
    }
    return frames;
}

void SendSwingFrame(benchmark::State& state, ColourDepth depth)
{
    const std::vector<TerminalCanvas> frames = SwingFrames(depth);
    std::string out;
    size_t bytes = 0;
    size_t sent = 0;
    for (auto _ : state) {
        const size_t frame = sent % (Frames - 1);
        out.clear();
        AppendCanvasUpdate(frames[frame], frames[frame + 1], depth, out);
        benchmark::DoNotOptimize(out.data());
        bytes += out.size();
        ++sent;
    }
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(sent);
}
BENCHMARK_CAPTURE(SendSwingFrame, TrueColour, ColourDepth::TrueColour);
BENCHMARK_CAPTURE(SendSwingFrame, Palette256, ColourDepth::Palette256);
BENCHMARK_CAPTURE(SendSwingFrame, Palette16, ColourDepth::Palette16);

}  // namespace
}  // namespace host

BENCHMARK_MAIN();

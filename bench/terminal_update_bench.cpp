// What the terminal display sends for INTRO's swing in a 100x52 terminal:
// the update from each frame's half blocks to the next, the frames made
// beforehand (bench/display_bench.cpp times making them), in the three
// colour depths. The counter is the bytes of a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "machine/host/terminal/half_block_canvas.h"
#include "machine/host/terminal/terminal_canvas.h"
#include "bench/swing_frame.h"

namespace host {
namespace {

constexpr int Frames = 64;

// The swing's frames (bench/swing_frame.h) as the terminal meets them.
std::vector<TerminalCanvas> SwingFrames(ColourDepth depth)
{
    VgaState vga = Mode13Pattern();
    ScanlineRenderer renderer;
    Picture picture;
    HalfBlockCanvas halfBlocks;
    std::vector<TerminalCanvas> frames;
    for (int step = 1; step <= Frames; ++step) {
        DrawSwingStep(vga, static_cast<uint8_t>(step));
        RenderFrame(vga, renderer, picture);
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

// Emulated frames per host second, headless: a text-mode scene that waits for
// the vertical retrace and rewrites all 2000 cells of the screen every frame,
// through the program interface as a program does it.
#include <benchmark/benchmark.h>

#include "tests/support/test_pc.h"
#include "machine/pc.h"
#include "machine/vga.h"

namespace {

void WaitForRetraceStart()
{
    while (In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace) {
    }
    while (!(In8(VgaPort::InputStatus1) & InputStatus::VerticalRetrace)) {
    }
}

void RewriteScreen(uint16_t frame)
{
    for (uint16_t cell = 0; cell < 80 * 25; ++cell) {
        const auto character = static_cast<uint8_t>(cell + frame);
        const auto attribute = static_cast<uint8_t>((cell >> 4) + frame);
        PokeWord(FarPointer{ColourTextSegment, static_cast<uint16_t>(cell * 2)},
                 static_cast<uint16_t>(attribute << 8 | character));
    }
}

void RunTextScene(benchmark::State& state, bool renderEveryFrame)
{
    test::TestPc pc;
    pc.CaptureEveryFrame(renderEveryFrame);
    const uint64_t firstFrame = pc.FramesCompleted();
    uint16_t frame = 0;
    for (auto _ : state) {
        WaitForRetraceStart();
        RewriteScreen(frame++);
    }
    const auto frames = static_cast<double>(pc.FramesCompleted() - firstFrame);
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    if (renderEveryFrame) {
        benchmark::DoNotOptimize(pc.LastFrame().Dots.data());
    }
}

void TextSceneNoCapture(benchmark::State& state)
{
    RunTextScene(state, false);
}
BENCHMARK(TextSceneNoCapture)->Unit(benchmark::kMicrosecond);

void TextSceneEveryFrameRendered(benchmark::State& state)
{
    RunTextScene(state, true);
}
BENCHMARK(TextSceneEveryFrameRendered)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

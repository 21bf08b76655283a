// The terminal display's work per frame, apart from the renderer: decoding an
// 80x50 text frame and making the terminal's cells of it, sending what
// changed, and scaling a mode 13h picture into half blocks.
#include <benchmark/benchmark.h>

#include "machine/host/pc/render/text_screen_decoder.h"
#include "machine/host/terminal/half_block_canvas.h"
#include "machine/host/terminal/terminal_canvas.h"
#include "machine/host/terminal/text_mode_canvas.h"
#include "bench/swing_frame.h"
#include "tests/machine/vga_fixture.h"

namespace host {
namespace {

Picture Rendered(const VgaState& vga)
{
    ScanlineRenderer renderer;
    Picture picture;
    RenderFrame(vga, renderer, picture);
    return picture;
}

VgaState FilledText80x50()
{
    VgaState vga = test::Text80x50State();
    for (int cell = 0; cell < 80 * 50; ++cell) {
        test::PutCell(vga, cell, static_cast<uint8_t>(cell * 7), static_cast<uint8_t>(cell * 13));
    }
    return vga;
}

void TextCells80x50(benchmark::State& state)
{
    const VgaState vga = FilledText80x50();
    const Picture picture = Rendered(vga);
    TextScreen screen;
    for (auto _ : state) {
        DecodeTextScreen(vga, picture, 0, screen);
        benchmark::DoNotOptimize(TextModeCanvas(screen).Cells.data());
    }
}
BENCHMARK(TextCells80x50);

// A scroller's frame: eight rows of 80 cells changed.
void SendEightChangedRows(benchmark::State& state)
{
    const VgaState vga = FilledText80x50();
    const TerminalCanvas before = TextModeCanvas(TextScreenOf(vga));
    TerminalCanvas after = before;
    for (int row = 38; row < 46; ++row) {
        for (int column = 0; column < 80; ++column) {
            after.At(column, row).Character ^= 1;
        }
    }
    std::string out;
    for (auto _ : state) {
        out.clear();
        AppendCanvasUpdate(before, after, ColourDepth::TrueColour, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(SendEightChangedRows);

// The first frame, or any after a resize: every pixel worked out.
void HalfBlocks100x52(benchmark::State& state)
{
    const Picture picture = Rendered(Mode13Pattern());
    for (auto _ : state) {
        HalfBlockCanvas canvas;
        benchmark::DoNotOptimize(canvas.Update(picture, 100, 52).Cells.data());
    }
}
BENCHMARK(HalfBlocks100x52);

// A frame of INTRO's swing as the terminal meets it: 150 stars one pixel on
// and a 100x80 pixel square drawn anew, the frame rendered and then put
// into half blocks where it changed.
void SwingFrameInHalfBlocks100x52(benchmark::State& state)
{
    VgaState vga = Mode13Pattern();
    ScanlineRenderer renderer;
    Picture picture;
    HalfBlockCanvas canvas;
    uint8_t step = 0;
    for (auto _ : state) {
        DrawSwingStep(vga, ++step);
        RenderFrame(vga, renderer, picture);
        benchmark::DoNotOptimize(canvas.Update(picture, 100, 52).Cells.data());
    }
}
BENCHMARK(SwingFrameInHalfBlocks100x52);

}  // namespace
}  // namespace host

BENCHMARK_MAIN();

/*
 * Turns the beam's frames into timed GIF frames by holding one picture back, since its delay is
 * known only when a different one arrives. FrameDone and ProgramEnded both feed Record, which
 * scales into Incoming and swaps that with Pending when the picture is to be kept. Finish writes
 * the last held picture and closes the writer; after it, Record ignores further pictures.
 */
#include "machine/host/capture/gif_recorder.h"

#include <algorithm>
#include <cstdio>

#include "machine/host/pc/one_line_text.h"

namespace host {
namespace {

uint64_t Centiseconds(Ticks time)
{
    // Rounded down from the absolute time, so delays taken as differences do not gather rounding
    // errors.
    return time * 100 / TicksPerSecond;
}

}  // namespace

std::unique_ptr<GifRecorder> GifRecorder::Open(const std::string& path, std::string& error)
{
    auto recorder = std::unique_ptr<GifRecorder>(new GifRecorder);
    if (!recorder->Writer.Open(path, Width, Height, error)) {
        return nullptr;
    }
    recorder->Path = path;
    return recorder;
}

void GifRecorder::FrameDone(const Frame& frame)
{
    Record(frame.Dots, frame.Time);
}

bool GifRecorder::ProgramEnded(const Frame& last)
{
    Record(last.Dots, last.Time);
    if (!Finish(last.Time + TicksPerFrame)) {
        std::fprintf(stderr, "pc: PC_RECORD: cannot write \"%s\"\n", OneLineText(Path).c_str());
        return false;
    }
    return true;
}

// Nearest dot, so a 640-dot picture's every eighth dot shows twice.
void GifRecorder::FitToScreen(const Picture& picture, std::vector<uint32_t>& screen) const
{
    screen.assign(static_cast<size_t>(Width) * Height, 0);
    if (picture.Width <= 0 || picture.Height <= 0) {
        return;
    }
    for (int y = 0; y < Height; ++y) {
        const uint32_t* source = picture.Line(y * picture.Height / Height);
        uint32_t* target = screen.data() + static_cast<size_t>(y) * Width;
        for (int x = 0; x < Width; ++x) {
            // With a picture 640 wide, columns 0 and 1 both give 0 and column 8 gives 7, before
            // DotWidth divides the result.
            target[x] = source[x * picture.Width / Width / picture.DotWidth];
        }
    }
}

void GifRecorder::Record(const Picture& picture, Ticks time)
{
    if (Finished) {
        return;
    }
    FitToScreen(picture, Incoming);
    const uint64_t now = Centiseconds(time);
    if (Pending.empty()) {
        Pending.swap(Incoming);
        PendingSince = now;
    } else if (Incoming == Pending) {
        // The same picture shows on.
    } else if (now - PendingSince < ShortestDelayCentiseconds) {
        // PendingSince stays, so the newcomer takes over the dropped picture's time and the total
        // is kept.
        Pending.swap(Incoming);
    } else {
        Writer.WriteFrame(Pending, static_cast<int>(now - PendingSince));
        Pending.swap(Incoming);
        PendingSince = now;
    }
}

bool GifRecorder::Finish(Ticks time)
{
    if (Finished) {
        return false;
    }
    Finished = true;
    if (!Pending.empty()) {
        // The min keeps the unsigned difference at zero if the end time lies before PendingSince.
        const uint64_t shown = Centiseconds(time) - std::min(Centiseconds(time), PendingSince);
        Writer.WriteFrame(Pending, static_cast<int>(std::max<uint64_t>(shown, ShortestDelayCentiseconds)));
    }
    return Writer.Close();
}

}  // namespace host

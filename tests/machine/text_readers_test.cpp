// The machine works the text screen out of video memory only for a display
// that reads it; a display that reads it on some frames gets it whole on
// those, and an empty one on the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/host/pc/render/display.h"
#include "tests/support/test_pc.h"

namespace {

using host::Display;
using host::Frame;
using host::HostKey;

// Reads the text of even frames only, and keeps what each frame brought.
class EvenFramesRead final : public Display {
public:
    bool ReadsText(uint64_t frame) const override { return frame % 2 == 0; }
    void FrameDone(const Frame& frame) override
    {
        std::string top;
        for (int column = 0; frame.Text.IsText() && column < frame.Text.Columns; ++column) {
            top += static_cast<char>(frame.Text.At(column, 0).Character);
        }
        Frames.push_back({frame.Number, frame.Text.Rows, top});
    }
    void PollInput(std::vector<HostKey>&) override {}
    bool ProgramEnded(const Frame&) override { return true; }

    struct Seen {
        uint64_t Number;
        int Rows;
        std::string TopRow;
    };
    std::vector<Seen> Frames;
};

TEST(TextReaders, GetTheTextScreenOnTheFramesTheyReadIt)
{
    EvenFramesRead display;
    test::TestPc pc{{}, true, &display};
    WriteText("top row");
    pc.PassTime(4 * 14'300);  // four frames of 14.3 ms
    ASSERT_GE(display.Frames.size(), 3u);
    for (const EvenFramesRead::Seen& frame : display.Frames) {
        SCOPED_TRACE(frame.Number);
        if (frame.Number % 2 == 0) {
            EXPECT_EQ(frame.Rows, 25);
            EXPECT_EQ(frame.TopRow, "top row" + std::string(80 - 7, ' '));
        } else {
            EXPECT_EQ(frame.Rows, 0) << "not read: not worked out";
        }
    }
}

}  // namespace

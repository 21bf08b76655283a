/*
 * Starts an emulated machine from a test's settings and passes the test's questions and actions on
 * to it. Time moves only when a call advances the machine, so a test decides how far it runs
 * between two looks at its state.
 */
#include "tests/support/test_pc.h"

#include <cstdio>
#include <cstdlib>

#include "machine/host/capture/snapshot_taker.h"
#include "machine/host/pc/keys/key_names.h"
#include "machine/host/pc/machine.h"
#include "machine/host/pc/render/text_screen_decoder.h"
#include "machine/host/pc/render/text_snapshot.h"

namespace test {

using host::HostKey;
using host::KeyEventsNamed;
using host::MachineOptions;
using host::Picture;
using host::ReadSettings;
using host::Settings;
using host::SnapshotTaker;
using host::StartMachine;
using host::TicksFromMicroseconds;
using host::TicksPerLine;
using host::VgaState;

TestPc::TestPc(SettingValues settings, bool startConsole, host::Display* display)
{
    std::string error;
    std::optional<Settings> read = ReadSettings(
        [&settings](const std::string& name) -> std::optional<std::string> {
            std::optional<std::string> value;
            // The search runs to the end, so of two settings with one name the later wins.
            for (const Setting& setting : settings) {
                if (setting.Name == name) {
                    value = setting.Value;
                }
            }
            return value;
        },
        error);
    if (!read) {
        std::fprintf(stderr, "pc: %s\n", error.c_str());
        std::exit(host::RunEnd::BadSetting);
    }
    // This must come before the settings are moved into the machine below.
    if (SnapshotTaker::Wanted(*read)) {
        Snapshots = std::make_unique<SnapshotTaker>(*read);
    }
    host::Display* screen = display != nullptr ? display : Snapshots.get();
    Pc = StartMachine(std::move(*read), MachineOptions{.Screen = screen}, startConsole);
    Pc->KeepLastDrawnFrame();
}

// Defined here, where the types behind the unique_ptrs are complete. Members go in reverse order,
// so the machine is destroyed before the snapshot taker whose raw pointer it was given.
TestPc::~TestPc() = default;

uint64_t TestPc::FramesCompleted() const
{
    return Pc->FramesCompleted();
}

DacColour TestPc::Dac(uint8_t index) const
{
    return Pc->Vga().Dac[index];
}

const VgaState& TestPc::Vga() const
{
    return Pc->Vga();
}

uint8_t TestPc::PlaneByte(int plane, uint16_t offset) const
{
    // The mask keeps the plane within 0 to 3: plane 5 reads plane 1.
    return Pc->Vga().Planes[plane & 3][offset];
}

std::vector<std::string> TestPc::TextRows() const
{
    return TextScreenRows(TextScreenOf(Pc->Vga()));
}

uint64_t TestPc::Beeps() const
{
    return Pc->Beeps();
}

uint64_t TestPc::MachineTicks() const
{
    return Pc->CurrentTime();
}

void TestPc::PassTime(uint32_t microseconds)
{
    Pc->Advance(TicksFromMicroseconds(microseconds));
}

Picture TestPc::RenderNextFrame()
{
    Pc->DrawNextFrame();
    // The frame after the current one is the first that starts from now on.
    uint64_t wanted = Pc->FramesCompleted() + 1;
    // With 7 frames completed, `wanted` is 8: the frame under way ends as the 8th, and the loop
    // stops once the 9th, drawn from its start, is complete. Steps of one line keep the overrun
    // small.
    while (Pc->FramesCompleted() <= wanted) {
        Pc->Advance(TicksPerLine);
    }
    return Pc->LastDrawnFrame();
}

void TestPc::CaptureEveryFrame(bool on)
{
    Pc->DrawEveryFrame(on);
}

const Picture& TestPc::LastFrame() const
{
    return Pc->LastDrawnFrame();
}

Picture TestPc::RenderNow()
{
    return Pc->DrawNow();
}

void TestPc::PressKey(std::string_view name)
{
    std::optional<std::vector<HostKey>> events = KeyEventsNamed(name);
    if (!events) {
        // A string_view need not end in a null, so the length is passed as the precision.
        std::fprintf(stderr, "TestPc: no key is named \"%.*s\"\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }
    // One name may stand for several events, pressed in the order given.
    for (const HostKey& key : *events) {
        Pc->PressNow(key);
    }
}

}  // namespace test

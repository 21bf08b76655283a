#pragma once
// A fresh headless emulated PC for one in-process test: the program's
// environment is set up as the runtime sets it up (vectors saved, handlers
// installed, console started), and the program interface of machine/*.h
// reaches this PC until it is destroyed. Exit() ends the process, so test it
// with EXPECT_EXIT.
//
//   test::TestPc pc({{"PC_KEYS", "5:a"}});
//   SetTextMode(3);
//   WriteText("hello");
//   EXPECT_EQ(pc.TextRows()[0].substr(0, 5), "hello");
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host/pc/render/picture.h"
#include "machine/host/pc/vga/vga_state.h"
#include "machine/vga.h"

namespace host {
class Display;
class Machine;
class SnapshotTaker;
}  // namespace host

namespace test {

class TestPc {
public:
    struct Setting {
        std::string Name;
        std::string Value;
    };
    using SettingValues = std::initializer_list<Setting>;

    // PC_* settings by name, e.g. {{"PC_MEMORY", "100"}}; a bad one ends the
    // process with its message and exit code 2. Without `startConsole` the PC
    // is left in its power-on state (mode 3) for the test to change before it
    // calls ConsoleStart() itself. `display`, the test's own, is fed the
    // frames it wants in place of PC_SNAPSHOTS.
    explicit TestPc(SettingValues settings = {}, bool startConsole = true, host::Display* display = nullptr);
    ~TestPc();
    TestPc(const TestPc&) = delete;
    TestPc& operator=(const TestPc&) = delete;

    uint64_t FramesCompleted() const;
    DacColour Dac(uint8_t index) const;
    const host::VgaState& Vga() const;
    uint8_t PlaneByte(int plane, uint16_t offset) const;
    // The text screen of the current mode, one UTF-8 string a row.
    std::vector<std::string> TextRows() const;
    uint64_t Beeps() const;
    // Machine time since power-on, in ticks of virtual_time.h.
    uint64_t MachineTicks() const;

    // Lets the machine run on (the beam, frames, scripted keys) for that long.
    void PassTime(uint32_t microseconds);
    // Draws the next frame that starts from now on, running the machine until
    // it is complete, and returns it.
    host::Picture RenderNextFrame();
    // Draw every frame from now on (or stop); LastFrame() is the latest drawn.
    void CaptureEveryFrame(bool on);
    const host::Picture& LastFrame() const;
    // The whole picture at once from the state in force now.
    host::Picture RenderNow();

    // Presses a key now, by its PC_KEYS name ("a", "Enter", "Esc-down", "Ctrl-Break").
    void PressKey(std::string_view name);

private:
    std::unique_ptr<host::SnapshotTaker> Snapshots;  // PC_SNAPSHOTS, when set
    std::unique_ptr<host::Machine> Pc;
};

}  // namespace test

#pragma once
// The emulated PC: address space, VGA, beam, video BIOS, keyboard, DOS memory
// and virtual time, behind the program interface of machine/*.h. One machine
// is active at a time: the one the runtime or a test made.
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/host/pc/time/access_costs.h"
#include "machine/host/pc/memory/address_space.h"
#include "machine/host/pc/render/beam.h"
#include "machine/host/pc/bios/bios_keyboard.h"
#include "machine/host/pc/render/display.h"
#include "machine/host/pc/render/text_screen.h"
#include "machine/host/pc/memory/memory_arena.h"
#include "machine/host/pc/settings.h"
#include "machine/host/pc/transcript.h"
#include "machine/host/pc/vga/vga_attribute_controller.h"
#include "machine/host/pc/vga/vga_crtc.h"
#include "machine/host/pc/vga/vga_dac.h"
#include "machine/host/pc/vga/vga_graphics_controller.h"
#include "machine/host/pc/vga/vga_memory.h"
#include "machine/host/pc/vga/vga_sequencer.h"
#include "machine/host/pc/vga/vga_state.h"
#include "machine/host/pc/bios/video_bios.h"

namespace host {

// What ends a run besides the program's own exit.
namespace RunEnd {
inline constexpr int BadSetting = 2;
inline constexpr int NoKeyLeft = 3;
inline constexpr int StopAfterReached = 4;
// A snapshot or the recording could not be written; it replaces the code the
// run would have ended with, since what the run was asked to keep is not there.
inline constexpr int OutputLost = 5;
}  // namespace RunEnd

struct MachineOptions {
    // A headless run: a key wait with no scripted key left ends the run.
    bool EndWhenNoKeyIsLeft = false;
    // When the rows that scroll off the text screen, and the final screen's
    // rows in use, go to standard output.
    TranscriptTiming Transcript = TranscriptTiming::None;
    // Fed at every retrace with the frames it wants drawn, from frame 0 on;
    // its keys arrive like scripted ones.
    Display* Screen = nullptr;
    // A live display shows the run as it happens: while a command runs,
    // machine time follows the wall clock, so that the display goes on and the
    // person's keys reach the command. Otherwise a command takes a fixed span
    // of machine time (Machine::CommandStarts).
    bool Live = false;
};

class Machine;
extern Machine* ActiveMachine;

class Machine final : private BeamListener, private ScrollListener {
public:
    Machine(Settings settings, MachineOptions options);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    static Machine& Active() { return *ActiveMachine; }

    void Advance(Ticks ticks)
    {
        Now += ticks;
        if (Now >= Beam_.NextEvent()) {
            Beam_.Catch(Now);
        }
    }
    Ticks CurrentTime() const { return Now; }

    uint8_t ReadByte(uint32_t linear)
    {
        Advance(CostOf(linear));
        return Addresses.Read(linear);
    }
    void WriteByte(uint32_t linear, uint8_t value)
    {
        Advance(CostOf(linear));
        Addresses.Write(linear, value);
    }
    uint16_t ReadWord(FarPointer address);
    void WriteWord(FarPointer address, uint16_t value);
    // REP MOVSW, REP STOSW and the near<->far copies: the same accesses at the
    // same costs as word by word or byte by byte, in runs between beam events.
    void CopyWords(FarPointer destination, FarPointer source, uint16_t count);
    void FillWords(FarPointer destination, uint16_t value, uint16_t count);
    void CopyToFar(FarPointer destination, const uint8_t* source, uint16_t bytes);
    void CopyFromFar(uint8_t* destination, FarPointer source, uint16_t bytes);
    bool FarBytesEqual(FarPointer far, const uint8_t* near, uint16_t bytes);

    uint8_t In(uint16_t port);
    void Out(uint16_t port, uint8_t value);

    void BiosCall() { Advance(Costs.BiosCall); }
    void ModeSetCall() { Advance(Costs.ModeSet); }
    VideoBios& Video() { return Bios; }
    MemoryArena& DosMemory() { return Arena; }
    AddressSpace& Memory() { return Addresses; }
    const VgaState& Vga() const { return State; }
    const Settings& Setup() const { return Settings_; }

    void SetInterruptsEnabled(bool enabled);
    void Beep();
    uint64_t Beeps() const { return BeepCount; }

    // The keyboard as INT 16h and INT 1Bh see it.
    bool KeyWaiting();
    uint16_t WaitForKey();
    void FlushKeys() { Keyboard.Flush(); }
    bool TakeProgramBreak() { return Keyboard.TakeProgramBreak(); }
    bool TakeSystemBreak() { return Keyboard.TakeSystemBreak(); }
    void PressNow(const HostKey& key);

    // INT 21h AH=25h. A Ctrl-Break the system holds passes to the program's
    // own INT 1Bh handler as it comes into force.
    void SetVector(uint8_t interrupt, FarPointer handler);
    // DOS's look for a held Ctrl-Break as it starts a program, before the
    // program has handlers of its own: "^C" and exit code 255 if there is one.
    void EndOnBreakHeldAtStart();

    // A command (a child process the DOS services run) starts, runs for this
    // long on the wall clock, and ends; see machine.cpp for machine time then.
    void CommandStarts();
    void CommandRan(Ticks wallClock);
    void CommandEnded();

    uint64_t FramesCompleted() const { return Beam_.FramesCompleted(); }
    // Frames to draw besides those the display wants: every one, or the next one.
    void DrawEveryFrame(bool on) { EveryFrameWanted = on; }
    void DrawNextFrame() { NextFrameWanted = true; }
    // Keeps each drawn frame for LastDrawnFrame(), as tests read it. Without
    // it the beam draws every frame over the last, redrawing only what changed.
    void KeepLastDrawnFrame() { KeepsLastDrawn = true; }
    const Picture& LastDrawnFrame() const { return LastDrawn; }
    Picture DrawNow() { return Beam_.DrawNow(); }

    // Ends the run: the display's last frame, the final screen, then the process.
    [[noreturn]] void End(uint8_t code);

private:
    Ticks CostOf(uint32_t linear) const { return IsVideoMemory(linear) ? Costs.VideoAccess : Costs.RamAccess; }
    // How many accesses of this cost can pass before the beam's next event is due.
    uint32_t AccessesBeforeEvent(Ticks cost) const;
    // Where `bytes` from `at` on lie in RAM, within their segment, and can all
    // be accessed before the beam's next event: their RAM, to be charged for
    // at once; else nullptr.
    uint8_t* RamBeforeEvent(FarPointer at, uint16_t bytes);
    struct Burst {
        uint32_t Plain;  // units that take the fast path
        Ticks Cost;      // of each of them
    };
    template <class Plan, class Fast, class Slow>
    void InBursts(uint32_t count, Plan plan, Fast fast, Slow slow);
    uint8_t ReadInputStatus();
    void RunToNextRetrace();
    void PowerOn();
    void DeliverDueKeys();
    bool ProgramBreakHandlerInForce() const;
    [[noreturn]] void EndWaitingForKey();

    void FrameDrawn(uint64_t frame, Picture& picture) override;
    void RetraceStarted(uint64_t framesCompleted) override;
    bool WantsFrame(uint64_t frame) override;
    void RowsScrollingOff(int rows) override;
    // How many rows a block move scrolls the text screen up by: one that
    // moves every row but the top ones to the top (the console's scroll).
    int RowsScrolledBy(FarPointer destination, FarPointer source, uint16_t count) const;

    Settings Settings_;
    // What each access costs now: the settings' costs, or none while machine time stands still.
    AccessCosts Costs;
    MachineOptions Options;
    Display* Screen;
    Transcript Transcript_;
    Ticks Now = 0;

    VgaState State;
    VgaMemory VideoMemory{State};
    AddressSpace Addresses{VideoMemory};
    VgaSequencer Sequencer{State, VideoMemory};
    VgaGraphicsController Graphics{State, VideoMemory};
    VgaCrtc Crtc{State};
    VgaAttributeController Attribute{State};
    VgaDac Dac{State};
    Beam Beam_{State, Crtc, *this};
    VideoBios Bios{State, VideoMemory, Addresses, *this};
    BiosKeyboard Keyboard;
    MemoryArena Arena;

    uint8_t LastStatusRead = 0xFF;
    size_t NextScriptedKey = 0;
    bool InterruptsEnabled = true;
    uint64_t BeepCount = 0;
    bool EveryFrameWanted = false;
    bool NextFrameWanted = false;
    bool KeepsLastDrawn = false;
    Picture LastDrawn;
    TextScreen Decoded;                  // of the last frame a display was given
    std::vector<ScreenRow> ScrolledOff;  // since the last retrace started
    std::vector<HostKey> HostKeys;       // from the display, not delivered yet
};

// Makes a machine and starts the program's environment on it, as the runtime
// does before ProgramMain: the system's vectors saved, the program's handlers
// installed, and (when asked) the console started.
std::unique_ptr<Machine> StartMachine(Settings settings, MachineOptions options, bool startConsole);

}  // namespace host

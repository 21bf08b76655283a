#include "machine/host/pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

#include "machine/console.h"
#include "machine/dos.h"
#include "machine/host/pc/memory/handler_stubs.h"
#include "machine/host/pc/render/text_screen_decoder.h"
#include "machine/keyboard.h"
#include "machine/portable/vectors.h"
#include "machine/vga.h"

namespace host {

Machine* ActiveMachine = nullptr;

Machine::Machine(Settings settings, MachineOptions options)
    : Settings_(std::move(settings)), Costs(Settings_.Costs), Options(options), Screen(options.Screen),
      Transcript_(options.Transcript, stdout, isatty(STDOUT_FILENO) != 0),
      Arena(Addresses, static_cast<uint16_t>(Settings_.MemoryKiB * 64))
{
    ActiveMachine = this;
    PowerOn();
}

Machine::~Machine()
{
    if (ActiveMachine == this) {
        ActiveMachine = nullptr;
    }
}

void Machine::PowerOn()
{
    for (int vector = 0; vector < 256; ++vector) {
        FarPointer stub = SystemHandlerStub(static_cast<uint8_t>(vector));
        Addresses.SetBiosRomByte(stub.Offset, IretInstruction);
        Addresses.SetBiosRomByte(ProgramHandlerStub(static_cast<uint8_t>(vector)).Offset, IretInstruction);
        Addresses.SetRamWord(vector * 4, stub.Offset);
        Addresses.SetRamWord(vector * 4 + 2, stub.Segment);
    }
    Bios.SetMode(VideoMode::Colour80x25);
    DeliverDueKeys();
}

uint16_t Machine::ReadWord(FarPointer address)
{
    uint32_t linear = LinearAddress(address);
    Advance(CostOf(linear));
    if (address.Offset == 0xFFFF || linear == 0xFFFFF) {
        return static_cast<uint16_t>(Addresses.Read(linear) | (Addresses.Read(LinearAddress(FarAdd(address, 1))) << 8));
    }
    return Addresses.ReadWord(linear);
}

void Machine::WriteWord(FarPointer address, uint16_t value)
{
    uint32_t linear = LinearAddress(address);
    Advance(CostOf(linear));
    if (address.Offset == 0xFFFF || linear == 0xFFFFF) {
        Addresses.Write(linear, static_cast<uint8_t>(value));
        Addresses.Write(LinearAddress(FarAdd(address, 1)), static_cast<uint8_t>(value >> 8));
        return;
    }
    Addresses.WriteWord(linear, value);
}

// Every port of the machine, in one place. Ports nobody answers read FFh.
uint8_t Machine::In(uint16_t port)
{
    if (port == VgaPort::InputStatus1) {
        return ReadInputStatus();
    }
    Advance(Costs.PortAccess);
    switch (port) {
    case KeyboardDataPort:
        return Keyboard.DataPort();
    case VgaPort::AttributeController:
        return Attribute.ReadIndex();
    case VgaPort::AttributeRead:
        return Attribute.ReadData();
    case VgaPort::SequencerIndex:
        return Sequencer.ReadIndex();
    case VgaPort::SequencerData:
        return Sequencer.ReadData();
    case VgaPort::DacMask:
        return Dac.ReadMask();
    case VgaPort::DacReadIndex:
        return Dac.ReadState();
    case VgaPort::DacWriteIndex:
        return Dac.ReadWriteIndex();
    case VgaPort::DacData:
        return Dac.ReadData();
    case VgaPort::MiscOutputRead:
        return State.MiscOutput;
    case VgaPort::GraphicsIndex:
        return Graphics.ReadIndex();
    case VgaPort::GraphicsData:
        return Graphics.ReadData();
    case VgaPort::CrtcIndex:
        return Crtc.ReadIndex();
    case VgaPort::CrtcData:
        return Crtc.ReadData();
    default:
        return 0xFF;
    }
}

void Machine::Out(uint16_t port, uint8_t value)
{
    Advance(Costs.PortAccess);
    switch (port) {
    case VgaPort::AttributeController:
        Attribute.Write(value);
        break;
    case VgaPort::MiscOutputWrite:
        State.MiscOutput = value;
        break;
    case VgaPort::SequencerIndex:
        Sequencer.WriteIndex(value);
        break;
    case VgaPort::SequencerData:
        Sequencer.WriteData(value);
        break;
    case VgaPort::DacMask:
        Dac.WriteMask(value);
        break;
    case VgaPort::DacReadIndex:
        Dac.WriteReadIndex(value);
        break;
    case VgaPort::DacWriteIndex:
        Dac.WriteWriteIndex(value);
        break;
    case VgaPort::DacData:
        Dac.WriteData(value);
        break;
    case VgaPort::GraphicsIndex:
        Graphics.WriteIndex(value);
        break;
    case VgaPort::GraphicsData:
        Graphics.WriteData(value);
        break;
    case VgaPort::CrtcIndex:
        Crtc.WriteIndex(value);
        break;
    case VgaPort::CrtcData:
        Crtc.WriteData(value);
        break;
    default:
        break;
    }
}

// The status is sampled as the read starts. A poll that reads the same value
// twice skips to the value's next change, so a retrace wait costs a few reads
// a line, not one per microsecond, and still sees every change.
uint8_t Machine::ReadInputStatus()
{
    Attribute.ResetFlipFlop();
    uint8_t value = Beam_.Status(Now);
    Ticks changesAt = Beam_.StatusChangesAt();
    Advance(Costs.PortAccess);
    if (value == LastStatusRead && changesAt > Now) {
        Advance(changesAt - Now);
    }
    LastStatusRead = value;
    return value;
}

void Machine::SetInterruptsEnabled(bool enabled)
{
    InterruptsEnabled = enabled;
    if (enabled) {
        DeliverDueKeys();
    }
}

void Machine::Beep()
{
    BiosCall();
    ++BeepCount;
}

bool Machine::ProgramBreakHandlerInForce() const
{
    FarPointer stub = ProgramHandlerStub(0x1B);
    return Addresses.RamWord(0x1B * 4) == stub.Offset && Addresses.RamWord(0x1B * 4 + 2) == stub.Segment;
}

void Machine::PressNow(const HostKey& key)
{
    Keyboard.Receive(key, ProgramBreakHandlerInForce());
}

// Keys wait for the keyboard interrupt: while interrupts are off they stay queued.
void Machine::DeliverDueKeys()
{
    const std::vector<ScriptedKey>& keys = Settings_.Keys;
    while (InterruptsEnabled && NextScriptedKey < keys.size() && keys[NextScriptedKey].Frame <= FramesCompleted()) {
        PressNow(keys[NextScriptedKey++].Key);
    }
    if (InterruptsEnabled && !HostKeys.empty()) {
        for (const HostKey& key : HostKeys) {
            PressNow(key);
        }
        HostKeys.clear();
    }
}

bool Machine::KeyWaiting()
{
    if (Keyboard.HasKey()) {
        return true;
    }
    // Only the program's own polling counts as waiting; the host DOS services
    // also look at the buffer while the system's vectors are in force.
    if (Options.EndWhenNoKeyIsLeft && NextScriptedKey == Settings_.Keys.size() && ProgramBreakHandlerInForce()) {
        EndWaitingForKey();
    }
    return false;
}

uint16_t Machine::WaitForKey()
{
    SetInterruptsEnabled(true);  // INT 16h waits with interrupts on
    while (!Keyboard.HasKey()) {
        // Without a live display no other key can come: waiting would never end.
        bool keysCanCome = Screen != nullptr && !Options.EndWhenNoKeyIsLeft;
        if (!keysCanCome && NextScriptedKey == Settings_.Keys.size()) {
            EndWaitingForKey();
        }
        RunToNextRetrace();
    }
    return Keyboard.TakeKey();
}

// To the start of the next retrace, where the due keys arrive.
void Machine::RunToNextRetrace()
{
    Ticks inFrame = Now % TicksPerFrame;
    Ticks retrace = Now - inFrame + RetraceStartLine * TicksPerLine;
    Advance((retrace > Now ? retrace : retrace + TicksPerFrame) - Now);
}

void Machine::SetVector(uint8_t interrupt, FarPointer handler)
{
    Addresses.SetRamWord(interrupt * 4u, handler.Offset);
    Addresses.SetRamWord(interrupt * 4u + 2, handler.Segment);
    if (ProgramBreakHandlerInForce()) {
        Keyboard.PassSystemBreakToProgram();
    }
}

void Machine::EndOnBreakHeldAtStart()
{
    if (!Keyboard.TakeSystemBreak()) {
        return;
    }
    Keyboard.Flush();
    for (char c : {'^', 'C', '\r', '\n'}) {
        BiosTeletype(static_cast<uint8_t>(c));
    }
    End(255);
}

// Where a key lands while a command runs. With a live display machine time
// follows the wall clock and a key arrives at the retrace the clock reaches,
// wherever the command is then. Headless, where a scripted run must come out
// the same every time, the command's wall-clock time does not count: a
// command takes two retraces of machine time, whatever it takes on the wall
// clock. Its start runs on to the next retrace, whose keys go to the command
// before it does anything: typed ahead, or a Ctrl-Break that interrupts it
// at once. Machine time then stands still (showing its output costs nothing)
// until the command has ended, and runs on to the retrace after, whose keys
// come with no command running: a Ctrl-Break then is held, as DOS holds it,
// for the next command or for the program's own handler.
void Machine::CommandStarts()
{
    if (Options.Live) {
        return;
    }
    RunToNextRetrace();
    Costs = AccessCosts{};
}

void Machine::CommandRan(Ticks wallClock)
{
    if (Options.Live) {
        Advance(wallClock);
    }
}

void Machine::CommandEnded()
{
    if (Options.Live) {
        return;
    }
    Costs = Settings_.Costs;
    RunToNextRetrace();
}

void Machine::EndWaitingForKey()
{
    std::fprintf(stderr, "pc: the program waits for a key at frame %llu and no scripted key is left (PC_KEYS)\n",
                 static_cast<unsigned long long>(FramesCompleted()));
    End(RunEnd::NoKeyLeft);
}

bool Machine::WantsFrame(uint64_t frame)
{
    bool wanted = EveryFrameWanted || NextFrameWanted || (Screen != nullptr && Screen->WantsFrame(frame));
    NextFrameWanted = false;
    return wanted;
}

void Machine::FrameDrawn(uint64_t frame, Picture& picture)
{
    if (Screen != nullptr) {
        static const TextScreen NotRead{};
        const bool readsText = Screen->ReadsText(frame);
        if (readsText) {
            DecodeTextScreen(State, picture, frame, Decoded);
            Decoded.ScrolledOff = ScrolledOff;
        }
        Screen->FrameDone(Frame{picture, readsText ? Decoded : NotRead, frame,
                                frame * TicksPerFrame + RetraceStartLine * TicksPerLine});
    }
    if (KeepsLastDrawn) {
        // The dots travel with the record of what drew them.
        std::swap(LastDrawn, picture);
    }
}

void Machine::RetraceStarted(uint64_t framesCompleted)
{
    Transcript_.RowsScrolledOff(ScrolledOff);
    ScrolledOff.clear();
    if (Screen != nullptr) {
        Screen->PollInput(HostKeys);
    }
    DeliverDueKeys();
    if (Settings_.StopAfterFrames && framesCompleted >= *Settings_.StopAfterFrames) {
        std::fprintf(stderr, "pc: stopped after %llu frames (PC_STOP_AFTER)\n",
                     static_cast<unsigned long long>(framesCompleted));
        End(RunEnd::StopAfterReached);
    }
}

void Machine::RowsScrollingOff(int rows)
{
    for (int row = 0; row < rows; ++row) {
        ScrolledOff.push_back(ScreenRowOf(State, row));
    }
}

void Machine::End(uint8_t code)
{
    bool outputLost = false;
    const Picture last = Beam_.DrawNow();
    DecodeTextScreen(State, last, FramesCompleted(), Decoded);
    Decoded.ScrolledOff = std::move(ScrolledOff);
    if (Screen != nullptr) {
        outputLost = !Screen->ProgramEnded(Frame{last, Decoded, FramesCompleted(), Now});
    }
    Transcript_.ProgramEnded(Decoded);
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(outputLost ? RunEnd::OutputLost : code);
}

std::unique_ptr<Machine> StartMachine(Settings settings, MachineOptions options, bool startConsole)
{
    auto machine = std::make_unique<Machine>(std::move(settings), options);
    SaveSystemVectors();
    // A Ctrl-Break from before the start (a key for frame 0) is the system's:
    // DOS acts on it as it starts the program, which ends before its first step.
    machine->EndOnBreakHeldAtStart();
    for (uint8_t vector : ProgramVectors) {
        DosSetVector(vector, ProgramHandlerStub(vector));
    }
    if (startConsole) {
        ConsoleStart();
    }
    return machine;
}

}  // namespace host

// The DOS program's life around ProgramMain: the system's vectors saved and
// the program's own handlers installed at start, and the system's put back on
// every way out, so DOS never points into the memory it is about to free.
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/far_data.h"
#include "machine/real_dos/handlers.h"
#include "machine/real_dos/registers.h"
#include "machine/real_dos/startup.h"
#include "machine/program.h"
#include "machine/portable/vectors.h"

namespace {

constexpr uint8_t DivideErrorInterrupt = 0x00;
constexpr uint8_t CtrlBreakInterrupt = 0x1B;
constexpr uint8_t CtrlCInterrupt = 0x23;
constexpr uint8_t CriticalErrorInterrupt = 0x24;
constexpr uint8_t DivideErrorExitCode = 200;

FarPointer ProgramCode(void (*handler)())
{
    return FarPointer{ProgramSegment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler))};
}

void InstallProgramHandlers()
{
    DosSetVector(DivideErrorInterrupt, ProgramCode(DivideErrorHandler));
    DosSetVector(CtrlBreakInterrupt, ProgramCode(CtrlBreakHandler));
    DosSetVector(CtrlCInterrupt, ProgramCode(CtrlCHandler));
    DosSetVector(CriticalErrorInterrupt, ProgramCode(CriticalErrorHandler));
}

// The program's handlers are in force exactly when INT 1Bh is its own; around
// a child process SwapVectors has put the system's back already.
bool ProgramHandlersInForce()
{
    FarPointer inForce = DosGetVector(CtrlBreakInterrupt);
    FarPointer own = ProgramCode(CtrlBreakHandler);
    return inForce.Segment == own.Segment && inForce.Offset == own.Offset;
}

}  // namespace

void DosRuntimeMain()
{
    SaveSystemVectors();
    InstallProgramHandlers();
    ConsoleStart();
    ProgramMain();
    Exit(0);
}

void DosExit(uint8_t code)
{
    if (ProgramHandlersInForce()) {
        SwapVectors();
    }
    Registers& registers = FreshRegisters();
    registers.Eax = Function(0x4C, code);
    CallInterrupt21(&registers);
    __builtin_unreachable();
}

void DivideError()
{
    constexpr char Message[] = "Runtime error 200.\r\n";
    DosWriteStandardOutput(Message, sizeof Message - 1);
    DosExit(DivideErrorExitCode);
}

// Programs without far data; B-NOXP defines its own.
extern "C" [[gnu::weak]] const uint16_t FarDataBytes = 0;

uint16_t FarDataSegment()
{
    return ProgramFarDataSegment;
}

// REP MOVSW, REP STOSW and the near<->far copies on the emulated PC. Each
// access costs what ReadWord/WriteWord or ReadByte/WriteByte charge, and the
// beam still sees memory as it stands at each of its events; between two
// events the accesses run without the per-access bookkeeping.
#include <algorithm>

#include "machine/host/pc/machine.h"

namespace host {
namespace {

// Where the cost of an access changes (RAM, video memory, ROM) or the
// address space wraps.
constexpr uint32_t CostBoundaries[] = {0xA0000, 0xC0000, 0x100000};

// Units (bytes or words) from `at` on that neither wrap their segment nor
// the address space and whose first bytes all lie before the next cost
// boundary: each of them costs what the first one costs.
uint32_t PlainRun(FarPointer at, uint32_t unitBytes)
{
    const uint32_t linear = LinearAddress(at);
    const uint32_t boundary = *std::upper_bound(std::begin(CostBoundaries), std::end(CostBoundaries), linear);
    const uint32_t inSegment = (0x10000u - at.Offset) / unitBytes;
    uint32_t beforeBoundary = boundary - linear;
    if (unitBytes == 2) {
        // A word across a cost boundary costs as its first byte; the word at
        // FFFFFh wraps, and takes the slow path.
        beforeBoundary = boundary == 0x100000 ? beforeBoundary / 2 : (beforeBoundary + 1) / 2;
    }
    return std::min(inSegment, beforeBoundary);
}

}  // namespace

uint32_t Machine::AccessesBeforeEvent(Ticks cost) const
{
    const Ticks next = TheBeam.NextEvent();
    return next > Now ? static_cast<uint32_t>(std::min<Ticks>((next - Now - 1) / cost, 0x10000)) : 0;
}

void Machine::CopyWords(FarPointer destination, FarPointer source, uint16_t count)
{
    uint32_t done = 0;
    while (done < count) {
        const auto offset = static_cast<uint16_t>(done * 2);
        const FarPointer from = FarAdd(source, offset);
        const FarPointer to = FarAdd(destination, offset);
        const uint32_t fromLinear = LinearAddress(from);
        const uint32_t toLinear = LinearAddress(to);
        const Ticks cost = CostOf(fromLinear) + CostOf(toLinear);
        uint32_t run = std::min({count - done, PlainRun(from, 2), PlainRun(to, 2), AccessesBeforeEvent(cost)});
        if (run == 0) {
            // The next access reaches an event of the beam, or the segment's end.
            WriteWord(to, ReadWord(from));
            ++done;
            continue;
        }
        if (IsVideoMemory(toLinear) && fromLinear + run * 2 <= RamBytes) {
            const uint8_t* ram = Addresses.RamAt(fromLinear);
            VideoMemory.WriteRun(toLinear, run * 2, [ram](uint32_t i) { return ram[i]; });
        } else {
            for (uint32_t i = 0; i < run * 2; i += 2) {
                Addresses.WriteWord(toLinear + i, Addresses.ReadWord(fromLinear + i));
            }
        }
        Now += run * cost;
        done += run;
    }
}

void Machine::FillWords(FarPointer destination, uint16_t value, uint16_t count)
{
    uint32_t done = 0;
    while (done < count) {
        const FarPointer to = FarAdd(destination, static_cast<uint16_t>(done * 2));
        const uint32_t toLinear = LinearAddress(to);
        const Ticks cost = CostOf(toLinear);
        uint32_t run = std::min({count - done, PlainRun(to, 2), AccessesBeforeEvent(cost)});
        if (run == 0) {
            WriteWord(to, value);
            ++done;
            continue;
        }
        if (IsVideoMemory(toLinear)) {
            const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
            VideoMemory.WriteRun(toLinear, run * 2, [&bytes](uint32_t i) { return bytes[i & 1]; });
        } else {
            for (uint32_t i = 0; i < run * 2; i += 2) {
                Addresses.WriteWord(toLinear + i, value);
            }
        }
        Now += run * cost;
        done += run;
    }
}

void Machine::CopyToFar(FarPointer destination, const uint8_t* source, uint16_t bytes)
{
    uint32_t done = 0;
    while (done < bytes) {
        const FarPointer to = FarAdd(destination, static_cast<uint16_t>(done));
        const uint32_t toLinear = LinearAddress(to);
        const Ticks cost = CostOf(toLinear);
        uint32_t run = std::min({bytes - done, PlainRun(to, 1), AccessesBeforeEvent(cost)});
        if (run == 0) {
            WriteByte(toLinear, source[done++]);
            continue;
        }
        if (IsVideoMemory(toLinear)) {
            const uint8_t* from = source + done;
            VideoMemory.WriteRun(toLinear, run, [from](uint32_t i) { return from[i]; });
        } else {
            for (uint32_t i = 0; i < run; ++i) {
                Addresses.Write(toLinear + i, source[done + i]);
            }
        }
        Now += run * cost;
        done += run;
    }
}

void Machine::CopyFromFar(uint8_t* destination, FarPointer source, uint16_t bytes)
{
    uint32_t done = 0;
    while (done < bytes) {
        const FarPointer from = FarAdd(source, static_cast<uint16_t>(done));
        const uint32_t fromLinear = LinearAddress(from);
        const Ticks cost = CostOf(fromLinear);
        uint32_t run = std::min({bytes - done, PlainRun(from, 1), AccessesBeforeEvent(cost)});
        if (run == 0) {
            destination[done++] = ReadByte(fromLinear);
            continue;
        }
        for (uint32_t i = 0; i < run; ++i) {
            destination[done + i] = Addresses.Read(fromLinear + i);
        }
        Now += run * cost;
        done += run;
    }
}

}  // namespace host

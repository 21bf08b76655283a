// REP MOVSW, REP STOSW and the near<->far copies on the emulated PC. Each
// access costs what ReadWord/WriteWord or ReadByte/WriteByte charge, and the
// beam still sees memory as it stands at each of its events; between two
// events the accesses run without the per-access bookkeeping.
#include <algorithm>
#include <cstring>

#include "machine/host/pc/machine.h"
#include "machine/host/pc/render/text_geometry.h"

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
    if (cost == 0) {
        return 0x10000;  // machine time stands still: no event can come
    }
    const Ticks next = Beam_.NextEvent();
    return next > Now ? static_cast<uint32_t>(std::min<Ticks>((next - Now - 1) / cost, 0x10000)) : 0;
}

uint8_t* Machine::RamBeforeEvent(FarPointer at, uint16_t bytes)
{
    const uint32_t linear = LinearAddress(at);
    if (at.Offset + bytes > 0x10000u || linear + bytes > RamBytes ||
        Now + Costs.RamAccess * bytes >= Beam_.NextEvent()) {
        return nullptr;
    }
    return Addresses.RamAt(linear);
}

// `count` units in order: plan(done) tells how many from `done` on are plain
// and what each costs; fast(done, run) does that many without bookkeeping,
// up to the beam's next event; slow(done) does one the ordinary way.
template <class Plan, class Fast, class Slow>
void Machine::InBursts(uint32_t count, Plan plan, Fast fast, Slow slow)
{
    uint32_t done = 0;
    while (done < count) {
        const auto [plain, cost] = plan(done);
        const uint32_t run = std::min({count - done, plain, AccessesBeforeEvent(cost)});
        if (run == 0) {
            slow(done++);
            continue;
        }
        fast(done, run);
        Now += run * cost;
        done += run;
    }
}

int Machine::RowsScrolledBy(FarPointer destination, FarPointer source, uint16_t count) const
{
    if (IsGraphicsMode(State)) {
        return 0;
    }
    const TextGeometry geometry = TextGeometryOf(State);
    const int32_t to = VideoMemory.CellAddressOf(LinearAddress(destination));
    const int32_t from = VideoMemory.CellAddressOf(LinearAddress(source));
    if (to != geometry.StartAddress || from <= to || geometry.RowPitch == 0 || (from - to) % geometry.RowPitch != 0) {
        return 0;
    }
    const int rows = (from - to) / geometry.RowPitch;
    return rows < geometry.Rows && count == (geometry.Rows - rows) * geometry.RowPitch ? rows : 0;
}

void Machine::CopyWords(FarPointer destination, FarPointer source, uint16_t count)
{
    if (const int rows = RowsScrolledBy(destination, source, count)) {
        RowsScrollingOff(rows);
    }
    const auto from = [source](uint32_t done) { return FarAdd(source, static_cast<uint16_t>(done * 2)); };
    const auto to = [destination](uint32_t done) { return FarAdd(destination, static_cast<uint16_t>(done * 2)); };
    InBursts(
        count,
        [&](uint32_t done) {
            return Burst{std::min(PlainRun(from(done), 2), PlainRun(to(done), 2)),
                         CostOf(LinearAddress(from(done))) + CostOf(LinearAddress(to(done)))};
        },
        [&](uint32_t done, uint32_t run) {
            const uint32_t fromLinear = LinearAddress(from(done));
            const uint32_t toLinear = LinearAddress(to(done));
            if (IsVideoMemory(toLinear) && fromLinear + run * 2 <= RamBytes) {
                VideoMemory.WriteBytes(toLinear, Addresses.RamAt(fromLinear), run * 2);
                return;
            }
            for (uint32_t i = 0; i < run * 2; i += 2) {
                Addresses.WriteWord(toLinear + i, Addresses.ReadWord(fromLinear + i));
            }
        },
        [&](uint32_t done) { WriteWord(to(done), ReadWord(from(done))); });
}

void Machine::FillWords(FarPointer destination, uint16_t value, uint16_t count)
{
    const auto to = [destination](uint32_t done) { return FarAdd(destination, static_cast<uint16_t>(done * 2)); };
    InBursts(
        count,
        [&](uint32_t done) {
            return Burst{PlainRun(to(done), 2), CostOf(LinearAddress(to(done)))};
        },
        [&](uint32_t done, uint32_t run) {
            const uint32_t toLinear = LinearAddress(to(done));
            if (IsVideoMemory(toLinear)) {
                const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
                VideoMemory.WriteRun(toLinear, run * 2, [&bytes](uint32_t i) { return bytes[i & 1]; });
                return;
            }
            if (toLinear + run * 2 <= RamBytes) {
                // The host is little-endian, as the PC is: low byte first.
                uint8_t* const ram = Addresses.RamAt(toLinear);
                for (uint32_t i = 0; i < run; ++i) {
                    std::memcpy(ram + 2 * i, &value, 2);
                }
                return;
            }
            for (uint32_t i = 0; i < run * 2; i += 2) {
                Addresses.WriteWord(toLinear + i, value);
            }
        },
        [&](uint32_t done) { WriteWord(to(done), value); });
}

// Most near<->far copies are of program data in RAM, done at once.
void Machine::CopyToFar(FarPointer destination, const uint8_t* source, uint16_t bytes)
{
    if (uint8_t* ram = RamBeforeEvent(destination, bytes)) {
        std::memcpy(ram, source, bytes);
        Now += Costs.RamAccess * bytes;
        return;
    }
    const auto to = [destination](uint32_t done) {
        return LinearAddress(FarAdd(destination, static_cast<uint16_t>(done)));
    };
    InBursts(
        bytes,
        [&](uint32_t done) {
            return Burst{PlainRun(FarAdd(destination, static_cast<uint16_t>(done)), 1), CostOf(to(done))};
        },
        [&](uint32_t done, uint32_t run) {
            const uint8_t* from = source + done;
            if (IsVideoMemory(to(done))) {
                VideoMemory.WriteBytes(to(done), from, run);
                return;
            }
            if (to(done) + run <= RamBytes) {
                std::memcpy(Addresses.RamAt(to(done)), from, run);
                return;
            }
            for (uint32_t i = 0; i < run; ++i) {
                Addresses.Write(to(done) + i, from[i]);
            }
        },
        [&](uint32_t done) { WriteByte(to(done), source[done]); });
}

void Machine::CopyFromFar(uint8_t* destination, FarPointer source, uint16_t bytes)
{
    if (const uint8_t* ram = RamBeforeEvent(source, bytes)) {
        std::memcpy(destination, ram, bytes);
        Now += Costs.RamAccess * bytes;
        return;
    }
    const auto from = [source](uint32_t done) { return LinearAddress(FarAdd(source, static_cast<uint16_t>(done))); };
    InBursts(
        bytes,
        [&](uint32_t done) {
            return Burst{PlainRun(FarAdd(source, static_cast<uint16_t>(done)), 1), CostOf(from(done))};
        },
        [&](uint32_t done, uint32_t run) {
            if (from(done) + run <= RamBytes) {
                std::memcpy(destination + done, Addresses.RamAt(from(done)), run);
                return;
            }
            for (uint32_t i = 0; i < run; ++i) {
                destination[done + i] = Addresses.Read(from(done) + i);
            }
        },
        [&](uint32_t done) { destination[done] = ReadByte(from(done)); });
}

// CMPSB reads up to the first byte that differs, each read at its cost.
bool Machine::FarBytesEqual(FarPointer far, const uint8_t* near, uint16_t bytes)
{
    if (const uint8_t* ram = RamBeforeEvent(far, bytes)) {
        const bool equal = std::memcmp(ram, near, bytes) == 0;
        const auto read = equal ? bytes : std::mismatch(ram, ram + bytes, near).first - ram + 1;
        Now += Costs.RamAccess * read;
        return equal;
    }
    for (uint16_t i = 0; i < bytes; ++i) {
        if (ReadByte(LinearAddress(FarAdd(far, i))) != near[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace host

#include "tests/archive_check/archive_fuzz_mutator.h"

#include <zlib.h>

#include <optional>
#include <string_view>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace test {
namespace {

using Bytes = std::vector<uint8_t>;

struct Region {
    size_t Start;
    size_t Length;
};

bool Fits(const Bytes& bytes, size_t at, size_t size)
{
    return at <= bytes.size() && size <= bytes.size() - at;
}

// A little-endian field, or 0 where it would lie outside the archive.
uint32_t Word(const Bytes& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0 && Fits(bytes, at, size); --i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

void SetWord32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4 && Fits(bytes, at, 4); ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

bool IsArj(const Bytes& bytes)
{
    return bytes.size() >= 2 && bytes[0] == 0x60 && bytes[1] == 0xEA;
}

// `size` bytes at `at` get their CRC-32 after them; false when that runs past the end.
bool RepairCrc(Bytes& bytes, size_t at, size_t size)
{
    if (!Fits(bytes, at, size + 4)) {
        return false;
    }
    SetWord32(bytes, at + size, static_cast<uint32_t>(crc32(0, bytes.data() + at, static_cast<uInt>(size))));
    return true;
}

// ARJ's extended headers from `at` (each a size, its data and a CRC-32, to a
// size of 0), repaired or only skipped; `at` is left after them.
bool WalkExtendedHeaders(Bytes& bytes, size_t& at, bool repair)
{
    for (;;) {
        if (!Fits(bytes, at, 2)) {
            return false;
        }
        size_t extended = Word(bytes, at, 2);
        at += 2;
        if (extended == 0) {
            return true;
        }
        if (repair ? !RepairCrc(bytes, at, extended) : !Fits(bytes, at, extended + 4)) {
            return false;
        }
        at += extended + 4;
    }
}

// Follows the chain of ARJ headers (each "60 EA", a size, the basic header
// and its CRC-32, extended headers, then the packed data, whose size is at
// +12 of every header but the archive's own, the first).
void RepairArjHeaderCrcs(Bytes& bytes)
{
    size_t at = 0;
    for (bool first = true; Fits(bytes, at, 4) && bytes[at] == 0x60 && bytes[at + 1] == 0xEA; first = false) {
        size_t basic = Word(bytes, at + 2, 2);
        if (basic == 0 || !RepairCrc(bytes, at + 4, basic)) {
            return;
        }
        size_t packed = first ? 0 : Word(bytes, at + 4 + 12, 4);
        at += 4 + basic + 4;
        if (!WalkExtendedHeaders(bytes, at, true)) {
            return;
        }
        at += packed;
    }
}

// The data of the first file in an ARJ archive, after the archive's header.
std::optional<Region> ArjFirstData(Bytes& bytes, size_t& header)
{
    header = 4 + Word(bytes, 2, 2) + 4;
    if (!WalkExtendedHeaders(bytes, header, false) || Word(bytes, header, 2) != 0xEA60) {
        return std::nullopt;
    }
    size_t start = header + 4 + Word(bytes, header + 2, 2) + 4;
    if (!WalkExtendedHeaders(bytes, start, false)) {
        return std::nullopt;
    }
    return Region{start, Word(bytes, header + 4 + 12, 4)};
}

// The data of a ZIP archive's first entry, where its local header begins the file.
std::optional<Region> ZipFirstData(const Bytes& bytes)
{
    if (Word(bytes, 0, 4) != 0x04034B50u || Word(bytes, 18, 4) == 0) {  // no sizes when they follow the data
        return std::nullopt;
    }
    return Region{30 + Word(bytes, 26, 2) + Word(bytes, 28, 2), Word(bytes, 18, 4)};
}

// After the first entry's data changed its length by `delta`: its packed size
// in both headers, and every offset behind it (the other local headers, the
// directory's own in the end record).
void FitZipHeaders(Bytes& bytes, const Region& data, int64_t delta)
{
    SetWord32(bytes, 18, static_cast<uint32_t>(data.Length + delta));
    size_t end = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).rfind("PK\x05\x06");
    if (end == std::string_view::npos) {
        return;
    }
    size_t at = Word(bytes, end + 16, 4) + delta;
    SetWord32(bytes, end + 16, static_cast<uint32_t>(at));
    for (uint32_t entry = 0; entry < Word(bytes, end + 10, 2) && Word(bytes, at, 4) == 0x02014B50u; ++entry) {
        uint32_t offset = Word(bytes, at + 42, 4);
        if (offset == 0) {
            SetWord32(bytes, at + 20, static_cast<uint32_t>(data.Length + delta));
        } else if (offset > data.Start) {
            SetWord32(bytes, at + 42, static_cast<uint32_t>(offset + delta));
        }
        at += 46 + Word(bytes, at + 28, 2) + Word(bytes, at + 30, 2) + Word(bytes, at + 32, 2);
    }
}

// Mutates the region alone; false where it does not lie inside the archive.
bool MutateRegion(Bytes& bytes, const Region& region, size_t maxSize)
{
    if (!Fits(bytes, region.Start, region.Length) || bytes.size() >= maxSize) {
        return false;
    }
    Bytes data(bytes.begin() + region.Start, bytes.begin() + region.Start + region.Length);
    data.resize(region.Length + (maxSize - bytes.size()));
    data.resize(LLVMFuzzerMutate(data.data(), region.Length, data.size()));
    bytes.erase(bytes.begin() + region.Start, bytes.begin() + region.Start + region.Length);
    bytes.insert(bytes.begin() + region.Start, data.begin(), data.end());
    return true;
}

bool MutateFirstEntryData(Bytes& bytes, size_t maxSize)
{
    size_t header = 0;
    std::optional<Region> data = IsArj(bytes) ? ArjFirstData(bytes, header) : ZipFirstData(bytes);
    size_t before = bytes.size();
    if (!data || !MutateRegion(bytes, *data, maxSize)) {
        return false;
    }
    int64_t delta = static_cast<int64_t>(bytes.size()) - static_cast<int64_t>(before);
    if (IsArj(bytes)) {
        SetWord32(bytes, header + 4 + 12, static_cast<uint32_t>(data->Length + delta));
    } else {
        FitZipHeaders(bytes, *data, delta);
    }
    return true;
}

}  // namespace

size_t MutateArchive(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    Bytes bytes(data, data + size);
    bool dataOnly = seed % 2 == 0 && MutateFirstEntryData(bytes, maxSize);
    if (!dataOnly) {
        bytes.resize(maxSize);
        bytes.resize(LLVMFuzzerMutate(bytes.data(), size, maxSize));
    }
    if (seed % 8 != 1) {  // one in eight keeps what the mutation broke
        RepairArjHeaderCrcs(bytes);
    }
    std::copy(bytes.begin(), bytes.end(), data);
    return bytes.size();
}

}  // namespace test

// The DOS file handles' reading through their read-ahead buffers: every mix
// of seeks and reads gives the file's own bytes, across the buffer's edges,
// behind it and at the file's end.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "machine/dos.h"
#include "machine/host/dos_services/read_ahead_file.h"
#include "tests/support/test_folder.h"

namespace {

using host::ReadAheadFile;
using test::InFolder;
using test::TestFolder;

constexpr uint32_t FileBytes = 3 * ReadAheadFile::Capacity + 1234;

std::string Contents()
{
    std::mt19937 random(7);
    std::string bytes(FileBytes, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

struct Step {
    uint8_t Origin;
    int32_t Offset;
    uint16_t Bytes;
};

class DosFileReadAheadTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_.Write("DATA.BIN", contents_);
        ASSERT_EQ(DosOpenForReading("DATA.BIN", handle_), DosError::None);
    }
    void TearDown() override { DosClose(handle_); }

    // Seeks, reads, and expects what the file holds there (short at its end).
    void ReadsTheFile(const Step& step)
    {
        uint32_t position = 0;
        ASSERT_EQ(DosSeek(handle_, step.Offset, step.Origin, position), DosError::None);
        ExpectRead(position, step.Bytes);
    }
    void ExpectRead(uint32_t position, uint16_t bytes)
    {
        std::string read(bytes, '\0');
        uint16_t got = 0;
        ASSERT_EQ(DosRead(handle_, read.data(), bytes, got), DosError::None);
        read.resize(got);
        std::string expected = position < contents_.size() ? contents_.substr(position, bytes) : "";
        ASSERT_EQ(read, expected) << "at " << position << ", " << bytes << " bytes";
    }

    std::string contents_ = Contents();
    TestFolder folder_;
    InFolder inside_{folder_.Path()};
    uint16_t handle_ = 0;
};

TEST_F(DosFileReadAheadTest, GivesTheFilesBytesWhereverItSeeks)
{
    constexpr int32_t Capacity = ReadAheadFile::Capacity;
    constexpr int32_t Lookback = ReadAheadFile::Lookback;
    // clang-format off
    const Step steps[] = {
        {SeekFromStart, 0, 256},                       // the first fill
        {SeekFromCurrent, 0, 65535},                   // the longest DOS read, straight on
        {SeekFromStart, Capacity - 100, 256},          // across the buffer's end
        {SeekFromCurrent, -Lookback, 256},             // back to where the new fill starts
        {SeekFromCurrent, -Lookback - 4096, 512},      // before it
        {SeekFromStart, 10, 300},                      // far back, to the file's start
        {SeekFromStart, 2 * Capacity + 1, 40000},      // far ahead
        {SeekFromEnd, -100, 256},                      // short at the end
        {SeekFromCurrent, 0, 256},                     // at the end: nothing
        {SeekFromCurrent, -300, 50},                   // back from the end
        {SeekFromEnd, 10, 256},                        // past the end: nothing
        {SeekFromEnd, -1, 1},                          // the last byte
        {SeekFromStart, Capacity, 1},                  // one byte at the first fill's end
    };
    // clang-format on
    for (const Step& step : steps) {
        ReadsTheFile(step);
    }
}

// A fresh handle's buffer starts small and grows once a fill finds the file
// longer: the reads that start it at the end, as an archive's check does, or
// ask for more than it holds, still get every byte.
TEST_F(DosFileReadAheadTest, GivesEveryByteWhileItsBufferIsSmall)
{
    constexpr int32_t Small = ReadAheadFile::FirstCapacity;
    // clang-format off
    const Step steps[] = {
        {SeekFromEnd, -22, 22},                        // an end record first: a fill that is not full
        {SeekFromStart, Small - 10, 20},               // across the small buffer's end
        {SeekFromStart, 0, 65535},                     // the longest DOS read, from the start
        {SeekFromStart, 3 * Small + 7, 256},           // on, in the grown buffer
    };
    // clang-format on
    for (const Step& step : steps) {
        ReadsTheFile(step);
    }
}

// As the archive check reads a source: block after block, each block once
// sought, with reads up to 32 KiB behind between them.
TEST_F(DosFileReadAheadTest, GivesTheFilesBytesToBlocksWithReadsBehind)
{
    for (uint32_t block = 0; block < FileBytes; block += 256) {
        ReadsTheFile({SeekFromStart, static_cast<int32_t>(block), 256});
        uint32_t behind = block > 32768 ? block - 32768 + block % 1000 : block / 2;
        ReadsTheFile({SeekFromStart, static_cast<int32_t>(behind), 258});
    }
}

TEST_F(DosFileReadAheadTest, SeesBytesAddedAfterItReachedTheEnd)
{
    ReadsTheFile({SeekFromEnd, -10, 256});
    std::string more = "added while the handle was open";
    std::ofstream(folder_ / "DATA.BIN", std::ios::binary | std::ios::app) << more;
    contents_ += more;
    ExpectRead(FileBytes, 256);
}

TEST_F(DosFileReadAheadTest, KeepsEachHandlesPositionApart)
{
    uint16_t other = 0;
    ASSERT_EQ(DosOpenForReading("DATA.BIN", other), DosError::None);
    uint32_t position = 0;
    ASSERT_EQ(DosSeek(other, 5000, SeekFromStart, position), DosError::None);
    ReadsTheFile({SeekFromStart, 100, 256});
    char byte = 0;
    uint16_t got = 0;
    ASSERT_EQ(DosRead(other, &byte, 1, got), DosError::None);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(byte, contents_[5000]);
    DosClose(other);
    ExpectRead(356, 256);
}

}  // namespace

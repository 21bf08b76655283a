// The executables as built. B-NOXP.EXE's header: loaded as one image without relocations, entered in
// its own segment, and asking DOS for exactly what code, data, the 8192-byte
// stack and the file table need, minimum equal to maximum, so the rest of
// conventional memory stays free for the commands it runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "bnoxp/directory_scan.h"

namespace test {
namespace {

constexpr uint32_t Paragraph = 16;
constexpr uint32_t StackBytes = 8192;

std::vector<uint8_t> Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

uint16_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// A symbol's value in the linker's map: "0x... name = ...".
uint32_t MapValue(const std::string& map, const std::string& name)
{
    std::smatch found;
    std::regex line("0x([0-9a-f]+) +" + name + " = ");
    return std::regex_search(map, found, line) ? static_cast<uint32_t>(std::stoul(found[1], nullptr, 16)) : 0;
}

uint32_t Paragraphs(uint32_t bytes)
{
    return (bytes + Paragraph - 1) / Paragraph;
}

TEST(ExeHeaderTest, AsksForExactlyWhatBnoxpNeeds)
{
    std::string exe = std::string(DOS_PROGRAM_FOLDER) + "/B-NOXP.EXE";
    std::vector<uint8_t> header = Contents(exe);
    std::vector<uint8_t> mapBytes = Contents(exe + ".map");
    std::string map(mapBytes.begin(), mapBytes.end());
    ASSERT_GE(header.size(), 32u);
    ASSERT_EQ(header[0], 'M');
    ASSERT_EQ(header[1], 'Z');

    uint32_t fileBytes = (Word(header, 4) - 1) * 512u + (Word(header, 2) == 0 ? 512u : Word(header, 2));
    EXPECT_EQ(fileBytes, header.size());
    EXPECT_EQ(Word(header, 6), 0) << "relocations";
    uint32_t headerParagraphs = Word(header, 8);
    uint32_t imageParagraphs = Paragraphs(fileBytes - headerParagraphs * Paragraph);
    EXPECT_EQ(Word(header, 10), Word(header, 12)) << "minimum and maximum extra paragraphs";
    EXPECT_EQ(Word(header, 14), 0) << "SS";
    EXPECT_EQ(Word(header, 22), 0) << "CS";

    uint32_t stackTop = MapValue(map, "__stack_top");
    ASSERT_NE(stackTop, 0u);
    EXPECT_EQ(Word(header, 16), stackTop) << "SP";
    EXPECT_GE(stackTop - MapValue(map, "__bss_end"), StackBytes);
    EXPECT_LT(stackTop - MapValue(map, "__bss_end"), StackBytes + Paragraph);
    uint32_t tableBytes = FileTableSize * sizeof(FileEntry);
    EXPECT_EQ(imageParagraphs + Word(header, 10), Paragraphs(stackTop) + Paragraphs(tableBytes));
}

// The size limits of the shipped programs, the advert's picture included.
struct SizeLimit {
    const char* Program;
    size_t MostBytes;
};

void PrintTo(const SizeLimit& limit, std::ostream* out)
{
    *out << limit.Program;
}

const SizeLimit SizeLimits[] = {
    {"ADVERT.COM", 10 * 1024},
    {"INTRO.COM", 8 * 1024},
};

class DosSizeTest : public testing::TestWithParam<SizeLimit> {};

TEST_P(DosSizeTest, StaysWithinItsLimit)
{
    std::vector<uint8_t> program = Contents(std::string(DOS_PROGRAM_FOLDER) + "/" + GetParam().Program);
    ASSERT_FALSE(program.empty());
    EXPECT_LE(program.size(), GetParam().MostBytes);
}

INSTANTIATE_TEST_SUITE_P(Programs, DosSizeTest, testing::ValuesIn(SizeLimits),
                         [](const testing::TestParamInfo<SizeLimit>& info) {
                             std::string name = info.param.Program;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace test

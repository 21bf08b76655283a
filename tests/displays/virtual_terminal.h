#pragma once
// A real terminal emulator for tests (libvterm) of a given size: it takes
// the bytes a terminal would get and keeps the cells they leave, each with
// the character and the colours the terminal would draw it in.
#include <cstdint>
#include <string_view>

struct VTerm;

namespace test {

struct VirtualCell {
    char32_t Character = ' ';  // an erased cell: a blank
    uint32_t Foreground = 0;   // 0xRRGGBB, palette entries as the terminal's palette gives them
    uint32_t Background = 0;
};

class VirtualTerminal {
public:
    VirtualTerminal(int columns, int rows);
    ~VirtualTerminal();
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void Write(std::string_view bytes);
    VirtualCell At(int column, int row) const;

private:
    VTerm* Terminal;
};

}  // namespace test

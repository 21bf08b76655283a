// vga-dump DUMP [OUT.png]: writes the dump's picture as a PNG and its text
// screen (in text modes) to standard output. Exit code 1 for a bad dump.
#include <cstdio>
#include <iostream>

#include "machine/host/capture/png_image.h"
#include "machine/host/pc/render/text_screen_decoder.h"
#include "machine/host/pc/render/text_snapshot.h"
#include "tests/dosbox/tools/vga_dump_reader.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: vga-dump DUMP [OUT.png]\n";
        return 2;
    }
    auto dump = test::ReadVgaDump(argv[1]);
    if (!dump) {
        std::cerr << "vga-dump: " << argv[1] << " is not a VGA dump\n";
        return 1;
    }
    if (argc == 3 && !host::WritePng(test::RenderVgaDump(dump->Vga, 0), argv[2])) {
        return 1;
    }
    std::cout << host::TextScreenText(host::TextScreenOf(dump->Vga));
    return 0;
}

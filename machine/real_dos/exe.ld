/* An MZ .EXE whose code, data, .bss and stack share one 64 KiB segment
   (CS = SS = DS, linked at offset 0), followed in memory by the far data
   segment. Only code, constants and data are in the file; the header asks
   for the rest. Load addresses equal link addresses, as the image starts at
   offset 0. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)
STACK_SIZE = 8192;

SECTIONS
{
    . = 0;
    .text : AT(0) { *(.text.entry) *(.text .text.*) }
    .rodata : AT(ADDR(.rodata)) { *(.rodata .rodata.*) }
    .init_array : AT(ADDR(.init_array)) {
        __init_array_start = .;
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : AT(ADDR(.data)) { *(.data .data.*) }
    __image_bytes = LOADADDR(.data) + SIZEOF(.data);
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    . = ALIGN(16);
    . = . + STACK_SIZE;
    __stack_top = .;
    __stack_paragraphs = __stack_top / 16;
    ASSERT(__stack_top <= 0xFFF0, "the program, its data and its stack exceed one 64 KiB segment")

    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) }
}

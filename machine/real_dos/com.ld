/* A .COM: one 64 KiB segment, loaded at offset 100h after the program
   segment prefix; code, constants and data are the file, .bss and the stack
   follow it in memory, then the far data segment. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)
STACK_SIZE = 8192;

SECTIONS
{
    . = 0x100;
    .text : { *(.text.entry) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : { *(.data .data.*) }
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

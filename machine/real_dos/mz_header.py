#!/usr/bin/env python3
"""Puts a 32-byte MZ header without relocations in front of a flat image.

mz_header.py PROGRAM.ELF IMAGE OUTPUT.EXE

CS = SS = the image's first paragraph, IP = _start, SP = the stack top; the
minimum and maximum extra allocation are equal and cover .bss, the stack and
the far data segment (FarDataBytes, read from the image), so DOS gives the program exactly the memory it needs and
leaves the rest to the programs it starts."""
import struct
import subprocess
import sys

HEADER_BYTES = 32
PAGE = 512
PARAGRAPH = 16


def symbols(elf):
    table = {}
    listing = subprocess.run(["nm", elf], check=True, capture_output=True, text=True).stdout
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3:
            table[fields[2]] = int(fields[0], 16)
    return table


def main():
    elf, image_path, output = sys.argv[1:4]
    image = open(image_path, "rb").read()
    found = symbols(elf)
    image_bytes = found["__image_bytes"]
    if len(image) != image_bytes:
        sys.exit(f"mz_header.py: the image holds {len(image)} bytes, the link says {image_bytes}")
    image_paragraphs = (image_bytes + PARAGRAPH - 1) // PARAGRAPH
    image = image.ljust(image_paragraphs * PARAGRAPH, b"\0")
    far_data_at = found["FarDataBytes"]
    far_data_bytes = struct.unpack_from("<H", image, far_data_at)[0]
    far_data_paragraphs = (far_data_bytes + PARAGRAPH - 1) // PARAGRAPH
    extra = found["__stack_paragraphs"] - image_paragraphs + far_data_paragraphs
    file_bytes = HEADER_BYTES + len(image)
    header = struct.pack(
        "<2s13H",
        b"MZ",
        file_bytes % PAGE,
        (file_bytes + PAGE - 1) // PAGE,
        0,  # relocations
        HEADER_BYTES // PARAGRAPH,
        extra,  # minimum extra paragraphs
        extra,  # maximum: the same, nothing more
        0,  # SS, relative to the image
        found["__stack_top"],  # SP
        0,  # checksum
        found["_start"],  # IP
        0,  # CS, relative to the image
        HEADER_BYTES,  # relocation table offset
        0,  # overlay
    )
    header = header.ljust(HEADER_BYTES, b"\0")
    open(output, "wb").write(header + image)


main()

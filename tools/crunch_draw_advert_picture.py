#!/usr/bin/env python3
"""Draws the advert's picture and writes it as ANSI art (code page 437).

The .ans it writes, advert/picture.ans, is the picture's source: edit either
this drawing or the .ans in an ANSI editor. Usage: crunch_draw_advert_picture.py OUT.ans
"""
import random
import sys

COLUMNS, ROWS = 80, 50
BLUE, CYAN, LIGHT_GREY, DARK_GREY, LIGHT_BLUE, YELLOW, WHITE = 1, 3, 7, 8, 9, 14, 15
PHI, DOT, INFINITY, DEGREE, CENT = 0xED, 0xFA, 0xEC, 0xF8, 0x9B
CROSS, LINE = 0xC5, 0xC4
LIGHT_SHADE, MEDIUM_SHADE, DARK_SHADE = 0xB0, 0xB1, 0xB2
FULL, LOWER_HALF, LEFT_HALF, RIGHT_HALF, UPPER_HALF = 0xDB, 0xDC, 0xDD, 0xDE, 0xDF

# cell: (character, foreground) or None where nothing is written
screen = [[None] * COLUMNS for _ in range(ROWS)]


def put(row, column, character, colour):
    """Rows and columns from 1."""
    screen[row - 1][column - 1] = (character if isinstance(character, int) else ord(character), colour)


def text(row, column, line, colour):
    for i, c in enumerate(line):
        put(row, column + i, c, colour)


def shaded_words(row, column, line):
    """Each word runs white, light blue, blue; the signs are yellow."""
    codes = [c if isinstance(c, int) else ord(c) for c in line]
    i = 0
    while i < len(codes):
        if codes[i] in (PHI, INFINITY):
            put(row, column + i, codes[i], YELLOW)
            i += 1
        elif codes[i] == ord(' '):
            put(row, column + i, ' ', WHITE)
            i += 1
        else:
            end = i
            while end < len(codes) and codes[end] not in (ord(' '), PHI, INFINITY):
                end += 1
            length = end - i
            for k in range(length):
                put(row, column + i + k, codes[i + k], (WHITE, LIGHT_BLUE, BLUE)[k * 3 // length])
            i = end


def cp437(line):
    """A line with the signs spelled as φ, · and ∞."""
    return [{'φ': PHI, '·': DOT, '∞': INFINITY}.get(c, c) for c in line]


# Row 1: where the file came from.
shaded_words(1, 28, cp437("ThiZ FiLe WaS LeeChed ofF"))

# Rows 3-14: the lattice, crossings every third column, with ragged ends.
LATTICE = {
    3: [(5, 44), (53, 74)],
    4: [(5, 71)],
    5: [(5, 74)],
    6: [(8, 74)],
    7: [(5, 74)],
    8: [(5, 68)],
    9: [(5, 74)],
    10: [(8, 71)],
    11: [(5, 74)],
    12: [(5, 74)],
    13: [(11, 74)],
    14: [(24, 32), (38, 54), (62, 74)],
}
for row, spans in LATTICE.items():
    for first, last in spans:
        for column in range(first, last + 1):
            put(row, column, CROSS if column % 3 == 2 else LINE, DARK_GREY)
# A few crossings catch the light.
for row, column, colour in [(3, 20, WHITE), (3, 59, LIGHT_GREY), (6, 74, LIGHT_GREY), (9, 5, WHITE),
                            (11, 74, WHITE), (12, 5, LIGHT_GREY), (14, 44, WHITE), (14, 68, LIGHT_GREY)]:
    put(row, column, CROSS, colour)

# Rows 4-13: NORVIK in '$' strokes; 'o' stands for the degree sign, 'c' for the cent sign.
LETTERS = [
    (9, [
        "$$$,   $$$",
        "$$$$,  $$$",
        "$$$'$, $$$",
        "$$$ '$,$$$",
        "$$$  '$$$$",
        "$$$   '$$$",
        "$$$    $$$",
        "$$$    $$$",
        "$$$    $$$",
        "'$'    '$'",
    ]),
    (21, [
        "  o$$$$o  ",
        " .$$''$$. ",
        "$$$'  '$$$",
        "$$$    $$$",
        "$$$    $$$",
        "$$$    $$$",
        "$$$    $$$",
        "$$$.  .$$$",
        " '$$..$$' ",
        "  '$$$$'  ",
    ]),
    (33, [
        "$$$$$$$.  ",
        "$$$''''$$.",
        "$$$    $$$",
        "$$$    $$$",
        "$$$...$$$'",
        "$$$$$$$c  ",
        "$$$ '$$.  ",
        "$$$  '$$. ",
        "$$$   '$$.",
        "'$'    '$'",
    ]),
    (45, [
        "$$$    $$$",
        "$$$    $$$",
        "$$$    $$$",
        "$$$    $$$",
        "'$$.  .$$'",
        " $$$  $$$ ",
        " '$$..$$' ",
        "  $$$$$$  ",
        "  '$$$$'  ",
        "   'oo'   ",
    ]),
    (57, [
        "$$$$",
        "'$$'",
        " $$ ",
        " $$ ",
        " $$ ",
        " $$ ",
        " $$ ",
        " $$ ",
        ".$$.",
        "$$$$",
    ]),
    (63, [
        "$$$   .$$$",
        "$$$  .$$' ",
        "$$$ .$$'  ",
        "$$$.$$'   ",
        "$$$$$'    ",
        "$$$c$.    ",
        "$$$ '$$.  ",
        "$$$  '$$. ",
        "$$$   '$$.",
        "'$'    '$'",
    ]),
]
SHAPES = {'o': DEGREE, 'c': CENT}
for index, (first, rows) in enumerate(LETTERS):
    for r, strokes in enumerate(rows):
        cells = [(first + k, SHAPES.get(c, ord(c))) for k, c in enumerate(strokes) if c != ' ']
        # Inside a letter the lattice gives way, so the strokes read clearly.
        for column in range(cells[0][0], cells[-1][0] + 1):
            screen[4 + r - 1][column - 1] = None
        for column, character in cells:
            put(4 + r, column, character, WHITE)
        # The outer edges of the first and last letter are cyan.
        if index == 0:
            put(4 + r, cells[0][0], cells[0][1], CYAN)
        if index == len(LETTERS) - 1:
            put(4 + r, cells[-1][0], cells[-1][1], CYAN)

# Rows 16-18: the board.
shaded_words(16, 10, cp437("φ K-LabS  World Hq"))
shaded_words(16, 50, cp437("QUORiX MemBer BoArd φ"))
shaded_words(17, 8, cp437("φ iNcRediBLe 1 Node SyStem RunNinG oN PCB 15.2   SySop : Tornex φ"))
shaded_words(18, 14, cp437("∞ CaLL +999 55 501234 EveRy FriDay & SaTurDay From 22h ∞"))

# Row 20 and rows 23-29: the file areas, brightest in the middle.
text(20, 38, "Get:", LIGHT_GREY)
FILE_AREAS = [
    (2, DARK_GREY, "φ PPEs·PCboard StuFF·Do0Rs·PaScAL, C++, Visual Basic, Assembler proGraMMing φ"),
    (3, DARK_GREY, "φ TeChno·HarDcore·Rave·Rock·MeTal·Pop moDuLes in MOD·S3M·XM·IT·STM·OthEr· φ"),
    (2, LIGHT_GREY, "φ SOuNds in VOC, WAV & othEr FOrmAts·InStRuMeNts For MoDuLeS·H/P/A/V·TeXts· φ"),
    (2, WHITE, "φ MaNy COnFeReNces·SHaReWaRe·X-Files·AdULt PiCtuRes·RouMoRs·ANSI·ASCII·RIP· φ"),
    (3, LIGHT_GREY, "φ ELeCtrOniCs·JOkEs·GAmEs·CHEaTs·TraiNers·PatChes·SoLuTionS·LyRiCs·TABs·  φ"),
    (4, DARK_GREY, "φ ChoRds·QUORiX·RZV ReLeaSes·DOS UtiLs·ProGrams·WInDows 95·MoDem sTuff· φ"),
    (3, DARK_GREY, "φ LeVeLs For Games·TUN·RTS·TuToriALs·BoMbS·ViRi·TRojAn·InTeRnEt·IRC·More! φ"),
]
for row, (column, colour, line) in enumerate(FILE_AREAS, start=23):
    text(row, column, cp437(line), colour)

# Rows 34-38 and 47-48: ragged borders of shading above and below the band.
# Heights wander in short plateaus, and each depth has one character and
# colour, so that the stream can still use runs.
random.seed(1997)


def plateaus(levels, shortest, longest):
    """One level a column, each held for a few columns."""
    out = []
    while len(out) < COLUMNS:
        out += [random.choice(levels)] * random.randint(shortest, longest)
    return out[:COLUMNS]


# From the top edge down: a lit rim, then shading that thins towards the band.
UPPER_FILL = [(LOWER_HALF, LIGHT_BLUE), (DARK_SHADE, LIGHT_BLUE), (MEDIUM_SHADE, BLUE), (LIGHT_SHADE, BLUE)]
tops = plateaus((34, 35, 35, 36), 1, 5)
for column in range(1, COLUMNS + 1):
    top = tops[column - 1]
    for row in range(top, 38):
        put(row, column, *UPPER_FILL[min(row - top, 3)] if row < 37 else UPPER_FILL[3])
    if top > 34 and random.random() < 0.3:
        put(top - 1, column, random.choice((LIGHT_SHADE, LOWER_HALF)), BLUE)
    if random.random() < 0.35:
        put(38, column, random.choice((UPPER_HALF, LIGHT_SHADE)), BLUE)

# Rows 39-46: the scroller's band; its colours by column colour the dots.
for column in range(1, COLUMNS + 1):
    colour = (DARK_GREY if column <= 10 else LIGHT_GREY if column <= 29 else WHITE if column <= 48
              else LIGHT_GREY if column <= 68 else DARK_GREY)
    for row in range(39, 46):
        put(row, column, DOT, colour)
for column in range(1, 73):
    put(46, column, ' ', DARK_GREY if column <= 60 else LIGHT_GREY)
for column in (61, 71, 72):
    put(46, column, UPPER_HALF, LIGHT_GREY)

lows = plateaus((False, False, True), 2, 6)
for column in range(1, COLUMNS + 1):
    low = lows[column - 1]
    put(47, column, DARK_SHADE if low else UPPER_HALF, BLUE if low else LIGHT_BLUE)
    if low:
        put(48, column, UPPER_HALF, BLUE)
    elif random.random() < 0.2:
        put(48, column, LIGHT_SHADE, BLUE)


def ansi():
    vga_to_ansi = [0, 4, 2, 6, 1, 5, 3, 7]
    out = bytearray(b"\x1b[0m\x1b[2J")
    colour = None
    for r, cells in enumerate(screen):
        written = [c for c, cell in enumerate(cells) if cell]
        if not written:
            continue
        out += b"\x1b[%d;1H" % (r + 1)
        column = 0
        for c in written:
            character, fg = cells[c]
            if c > column:
                out += b"\x1b[%dC" % (c - column)
            if fg != colour:
                out += b"\x1b[0;%s3%d;40m" % (b"1;" if fg & 8 else b"", vga_to_ansi[fg & 7])
                colour = fg
            out.append(character)
            column = c + 1
    out += b"\x1b[0m\r\n"
    return bytes(out)


def sauce(size):
    def field(value, width):
        return value.encode("cp437").ljust(width, b" ")
    record = b"SAUCE00" + field("NORVIK", 35) + field("TorNeX", 20) + field("K-LabS", 20) + b"19970101"
    record += size.to_bytes(4, "little") + bytes([1, 1]) + (80).to_bytes(2, "little") + (50).to_bytes(2, "little")
    record += bytes(4) + bytes([0, 0x04]) + b"IBM VGA50".ljust(22, b"\0")  # 9-dot letter spacing
    return b"\x1a" + record


art = ansi()
with open(sys.argv[1], "wb") as out:
    out.write(art + sauce(len(art)))

/*
 * Maps a program's name to its fixed entry of display preference and help texts. Start-up looks
 * the entry up once, then passes it to the option handling and takes the display preference from
 * it. The entries are constant and last the whole run, so a reference to one stays valid.
 */
#include "machine/host/runtime/program_about.h"

#include <algorithm>
#include <iterator>

namespace host {
namespace {

// Values go by position, in the order of ProgramAbout's fields, so each entry must keep all six in
// place. A text that a program lacks is "", not null: the help builder reads its first character
// to decide whether to print that part.
constexpr ProgramAbout Programs[] = {
    {"advert", DisplayPreference::WindowFirst, "",
     "A bulletin board's advert on an emulated VGA PC: its picture in 80x50 text with\n"
     "a scroller of large letters below it, then a title screen that fades in under\n"
     "a colour gradient. It takes no arguments.\n",
     "Any key fades the scroller out to the title screen; a second key ends it.\n"
     "Ctrl-Break (Ctrl-C in a terminal, Ctrl+Pause or Ctrl+F12 in a window) ends it\n"
     "at once, exit code 255.\n",
     "man advert"},
    {"intro", DisplayPreference::WindowFirst, "",
     "A 320x200 intro in 256 colours on an emulated VGA PC: a star field behind a\n"
     "word and a swinging X-shaped logo, drawn in balls. It takes no arguments.\n",
     "Any key folds it up; it ends in 80x25 text with a one-line credit.\n"
     "Ctrl-Break (Ctrl-C in a terminal) folds it up too; it then ends with exit\n"
     "code 255.\n",
     "man 6norvik intro"},
    {"b-noxp", DisplayPreference::TerminalFirst, "[-d] [-arj] ['?']",
     "Packs each file of the current folder into an archive of its own, through the\n"
     "command interpreter named by COMSPEC (unset: NORVIK's command and pkzip), and\n"
     "ends with a count line. It runs on an emulated DOS PC, which lists only what a\n"
     "DOS folder could hold: regular files with 8.3 names.\n"
     "  -d     delete each file once its archive gives it back byte for byte\n"
     "  -arj   make ARJ archives (arj a) in place of ZIP ones (pkzip)\n"
     "  '?'    B-NOXP's own help screen, exit code 1 (quoted: the shell expands ?)\n"
     "An archive is named after the file less its last four characters: REPORT.TXT\n"
     "goes into REPORT.ZIP, README into RE.ZIP, ABCD and A.BC into .ZIP; a name of\n"
     "three characters or fewer is kept whole (A.B into A.B.ZIP). REPORT.TXT and\n"
     "REPORT.DOC both go into REPORT.ZIP, added to it where it is already there.\n",
     "Esc held down as a file's commands end stops the run there.\n"
     "Ctrl-C (Ctrl-Break) interrupts the command that runs; that file is kept.\n",
     "man b-noxp"},
};

}  // namespace

const ProgramAbout& ProgramAboutNamed(std::string_view name)
{
    // Compares the characters, not the pointers, and case counts: "b-noxp" is found, "B-NOXP"
    // falls through to the plain entry.
    const auto* found = std::find_if(std::begin(Programs), std::end(Programs),
                                     [name](const ProgramAbout& program) { return name == program.Name; });
    if (found != std::end(Programs)) {
        return *found;
    }
    // Static, because the caller gets a reference that must outlive this call. Its empty texts
    // leave the keys and manual parts out of the help.
    static const ProgramAbout Plain{"program", DisplayPreference::WindowFirst, "", "", "", ""};
    return Plain;
}

}  // namespace host

#pragma once
// The text screen as text: every cell's character in UTF-8, one string a
// screen row, nothing trimmed. Used for the .txt snapshots, the transcript
// of a run, the page's final screen and by tests.
#include <string>
#include <vector>

#include "machine/host/pc/render/text_screen.h"

namespace host {

std::string RowText(const ScreenCell* cells, int columns);
std::string RowText(const ScreenRow& row);

// None in a graphics mode.
std::vector<std::string> TextScreenRows(const TextScreen& screen);

// The same rows, each ended by a line feed.
std::string TextScreenText(const TextScreen& screen);

// A row as a line: `trimmed`, without its trailing blanks (for a terminal,
// where 80 cells would wrap in a narrower one), else 80 cells, as scripts
// read them; ended by a line feed.
std::string RowLine(const std::string& rowText, bool trimmed);

// The screen's rows in use (TextScreen::RowsInUse) as lines.
std::string UsedTextScreenText(const TextScreen& screen, bool trimmed = false);

}  // namespace host

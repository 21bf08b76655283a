#include "machine/host/web/page_bridge.h"

#include <emscripten.h>

namespace {

// clang-format off
// The page's display (sharp_canvas.js) scales the rows onto the canvas at the
// browser's next animation frame (the display's refresh, 60 a second on most
// screens), as many machine frames as came since in one put of the latest dots.
EM_JS(void, ShowDots, (const uint32_t* rgba, int width, int height, int firstRow, int rows), {
    Module["display"].show(HEAPU32, rgba >> 2, width, height, firstRow, rows);
});

// What waits for the next animation frame goes onto the canvas now.
EM_JS(void, FlushDots, (), { Module["display"].flush(); });

// Returns 0 for an empty queue, else 1 | down 2 | ctrl 4 | alt 8.
EM_JS(int, TakeKey, (char* code, char* key, int size), {
    var event = Module["keys"].shift();
    if (!event) return 0;
    stringToUTF8(event.code, code, size);
    stringToUTF8(event.key, key, size);
    return 1 | (event.type == "keydown") << 1 | event.ctrlKey << 2 | event.altKey << 3;
});

// The value's length in UTF-8, stored when it fits; -1 when not set.
EM_JS(int, Setting, (const char* name, char* value, int size), {
    var text = Module["settings"].get(UTF8ToString(name));
    if (text == null) return -1;
    var length = lengthBytesUTF8(text);
    if (length < size) stringToUTF8(text, value, size);
    return length;
});

EM_JS(void, FrameShown, (double number, int held), { Module["frameShown"](number, held); });
EM_JS(void, ProgramEnded, (const char* text), { Module["ended"](UTF8ToString(text)); });
// clang-format on

}  // namespace

namespace host {

void PageShowDots(const uint32_t* rgba, int width, int height, int firstRow, int rows)
{
    ShowDots(rgba, width, height, firstRow, rows);
}

std::optional<PageKey> PageTakeKey()
{
    char code[32];
    char key[32];
    const int flags = TakeKey(code, key, sizeof code);
    if (flags == 0) {
        return std::nullopt;
    }
    return PageKey{(flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0, code, key};
}

std::optional<std::string> PageSetting(const char* name)
{
    std::string value(256, '\0');
    int length = Setting(name, value.data(), static_cast<int>(value.size()));
    if (length >= static_cast<int>(value.size())) {
        value.assign(static_cast<size_t>(length) + 1, '\0');
        length = Setting(name, value.data(), static_cast<int>(value.size()));
    }
    if (length < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<size_t>(length));
    return value;
}

void PageFrameShown(uint64_t number, bool held)
{
    if (held) {
        FlushDots();
    }
    FrameShown(static_cast<double>(number), held ? 1 : 0);
}

void PageProgramEnded(const std::string& screenText)
{
    FlushDots();
    ProgramEnded(screenText.c_str());
}

double PageNowMilliseconds()
{
    return emscripten_get_now();
}

void PageYield(int milliseconds)
{
    emscripten_sleep(static_cast<unsigned>(milliseconds));
}

}  // namespace host

#include "machine/host/web/page_bridge.h"

#include <emscripten.h>

namespace {

// clang-format off
// The rows go to the canvas at the browser's next animation frame (the
// display's refresh, 60 a second on most screens), as many machine frames as
// came since in one put of the latest dots.
EM_JS(void, ShowDots, (const uint32_t* rgba, int width, int height, int firstRow, int rows), {
    var dots = Module["dots"];
    if (!dots) {
        dots = Module["dots"] = {first: 0, end: 0, scheduled: false};
        dots.flush = function() {
            if (dots.end <= dots.first) return;
            var canvas = Module["canvas"];
            if (canvas.width != dots.width || canvas.height != dots.height) {
                canvas.width = dots.width;  // the page's style keeps it 4:3 at any width
                canvas.height = dots.height;
            }
            // An image of the changed rows alone: the browser converts no more than them.
            var bytes = dots.width * 4;
            var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, dots.rgba + dots.first * bytes,
                                                            (dots.end - dots.first) * bytes), dots.width);
            canvas.getContext("2d").putImageData(image, 0, dots.first);
            dots.first = dots.end = 0;
        };
    }
    if (dots.rgba != rgba || dots.width != width || dots.height != height) {
        dots.flush();
        Object.assign(dots, {rgba: rgba, width: width, height: height});
    }
    dots.first = dots.end > dots.first ? Math.min(dots.first, firstRow) : firstRow;
    dots.end = Math.max(dots.end, firstRow + rows);
    if (!dots.scheduled) {
        dots.scheduled = true;
        requestAnimationFrame(function() { dots.scheduled = false; dots.flush(); });
    }
});

// What waits for the next animation frame goes onto the canvas now.
EM_JS(void, FlushDots, (), {
    if (Module["dots"]) Module["dots"].flush();
});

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

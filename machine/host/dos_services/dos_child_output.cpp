// What a child writes to its pseudo-terminal, made fit for the text console.
#include "machine/host/pc/render/cp437.h"
#include "machine/host/dos_services/dos_services.h"

namespace host {
namespace {

// Turns a child's raw terminal bytes into single-byte CP437 text, appended to the caller's string.
// Each byte goes to the escape parser while a sequence is open, else to the UTF-8 decoder, else
// through the plain ASCII filter. State, code point and continuation count outlive a call, so a
// sequence split between two reads still decodes.
constexpr uint8_t EscapeCode = 0x1B;
constexpr uint8_t BellCode = 0x07;

// The tab passes unchanged; ShowOnScreen expands it to spaces from the cursor column.
bool IsShownControl(uint8_t byte)
{
    return byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 13;
}

}  // namespace

void ChildOutputFilter::Feed(std::string_view bytes, std::string& shown)
{
    for (char c : bytes) {
        FeedByte(static_cast<uint8_t>(c), shown);
    }
}

void ChildOutputFilter::FeedByte(uint8_t byte, std::string& shown)
{
    if (state_ != State::Text) {
        FeedEscape(byte);
        return;
    }
    // ASCII goes there too while continuation bytes are due, so that a cut sequence is noticed.
    if (byte >= 0x80 || continuationsLeft_ > 0) {
        FeedUtf8(byte, shown);
        return;
    }
    if (byte == EscapeCode) {
        state_ = State::Escape;
    } else if (byte >= 32 && byte < 127) {
        shown += static_cast<char>(byte);
    } else if (IsShownControl(byte)) {
        shown += static_cast<char>(byte);
    }
}

void ChildOutputFilter::FeedUtf8(uint8_t byte, std::string& shown)
{
    bool continuation = (byte & 0xC0) == 0x80;
    if (continuationsLeft_ > 0 && continuation) {
        // Each continuation byte adds six bits: E2 94 80 gives 0x02, 0x94, then 0x2500.
        codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
        if (--continuationsLeft_ == 0) {
            int character = UnicodeToCp437(codePoint_);
            shown += character < 0 ? '?' : static_cast<char>(character);
        }
        return;
    }
    if (continuationsLeft_ > 0) {
        // A sequence cut short: show that something was there, then start over.
        continuationsLeft_ = 0;
        shown += '?';
        // The count must be zero by now, or this call would recurse without end. The byte may
        // itself begin a character or an escape.
        FeedByte(byte, shown);
        return;
    }
    if ((byte & 0xE0) == 0xC0) {
        codePoint_ = byte & 0x1F;
        continuationsLeft_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        codePoint_ = byte & 0x0F;
        continuationsLeft_ = 2;
    } else if ((byte & 0xF8) == 0xF0) {
        codePoint_ = byte & 0x07;
        continuationsLeft_ = 3;
    } else {
        // A stray continuation byte or one from 0xF8 up: one question mark for each.
        shown += '?';
    }
}

// ESC [ parameters... final (CSI), ESC ] ... BEL or ESC \ (OSC), ESC
// intermediates... final; all of them dropped.
void ChildOutputFilter::FeedEscape(uint8_t byte)
{
    switch (state_) {
    case State::Escape:
        state_ = byte == '['                      ? State::ControlSequence
                 : byte == ']'                    ? State::OperatingSystemCommand
                 : (byte >= 0x20 && byte <= 0x2F) ? State::EscapeIntermediate
                                                  : State::Text;
        break;
    case State::EscapeIntermediate:
        // In ESC ( B the parenthesis is the intermediate and B ends it.
        if (byte >= 0x30) {
            state_ = State::Text;
        }
        break;
    case State::ControlSequence:
        // In ESC [ 1 ; 3 1 m the digits and semicolon lie below 0x40, so only m ends it.
        if (byte >= 0x40 && byte <= 0x7E) {
            state_ = State::Text;
        }
        break;
    case State::OperatingSystemCommand:
        state_ = byte == BellCode ? State::Text : byte == EscapeCode ? State::OscEscape : state_;
        break;
    case State::OscEscape:
        // Without the backslash the ESC counts as part of the string, which goes on.
        state_ = byte == '\\' ? State::Text : State::OperatingSystemCommand;
        break;
    case State::Text:
        break;
    }
}

}  // namespace host

#pragma once
// Text of at most Capacity (<= 255) characters held with its length. Storing a
// longer text keeps its first Capacity characters. Always zero-terminated too,
// so it can be handed to services that want a C string.
#include <cstdint>

template <uint8_t Capacity>
struct ShortString {
    uint8_t Length;
    char Text[Capacity + 1];

    void Clear()
    {
        Length = 0;
        Text[0] = 0;
    }
    void Append(char c)
    {
        if (Length < Capacity) {
            Text[Length++] = c;
        }
        Text[Length] = 0;
    }
    void Append(const char* text, uint16_t length)
    {
        for (uint16_t i = 0; i < length; ++i) {
            Append(text[i]);
        }
    }
    void Append(const char* text)
    {
        while (*text != 0) {
            Append(*text++);
        }
    }
    template <uint8_t Other>
    void Append(const ShortString<Other>& text)
    {
        Append(text.Text, text.Length);
    }
    void Assign(const char* text)
    {
        Clear();
        Append(text);
    }
    template <uint8_t Other>
    void Assign(const ShortString<Other>& text)
    {
        Clear();
        Append(text);
    }
    // Removes `count` characters from index `start` (from 0) on.
    void Erase(uint8_t start, uint8_t count)
    {
        if (start >= Length) {
            return;
        }
        uint8_t end = (count > Length - start) ? Length : static_cast<uint8_t>(start + count);
        uint8_t to = start;
        for (uint8_t from = end; from < Length; ++from) {
            Text[to++] = Text[from];
        }
        Length = to;
        Text[Length] = 0;
    }
    bool Equals(const char* text) const
    {
        uint16_t i = 0;
        for (; i < Length; ++i) {
            if (text[i] != Text[i]) {
                return false;
            }
        }
        return text[i] == 0;
    }
    // The text occurs anywhere, compared byte for byte.
    bool Contains(const char* text) const
    {
        for (uint16_t start = 0; start < Length; ++start) {
            uint16_t i = 0;
            while (text[i] != 0 && start + i < Length && Text[start + i] == text[i]) {
                ++i;
            }
            if (text[i] == 0) {
                return true;
            }
        }
        return text[0] == 0;
    }
    const char* CString() const { return Text; }
};

// Decimal, without leading blanks or zeros.
template <uint8_t Capacity>
void AppendDecimal(ShortString<Capacity>& text, int32_t value)
{
    char digits[11];
    uint8_t count = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[sizeof(digits) - 1 - count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        digits[sizeof(digits) - 1 - count++] = '-';
    }
    text.Append(digits + sizeof(digits) - count, count);
}

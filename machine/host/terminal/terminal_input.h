#pragma once
// Turns the bytes a terminal sends in raw mode into PC keys: ASCII and UTF-8
// characters (as code page 437), control keys, and the escape sequences of
// arrows and F-keys. An Esc byte alone is the Esc key only once no sequence
// has followed it for EscTimeoutMs; Ctrl-C stands for Ctrl-Break.
// A terminal reports no releases, so only press codes reach port 60h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/host/pc/keys/host_key.h"

namespace host {

class TerminalInput {
public:
    static constexpr uint64_t EscTimeoutMs = 40;

    // Bytes read at `nowMs`; complete keys are appended to `keys`.
    void Feed(std::string_view bytes, uint64_t nowMs, std::vector<HostKey>& keys);
    // Called at each poll: an Esc left waiting past the timeout becomes the key.
    void Flush(uint64_t nowMs, std::vector<HostKey>& keys);

private:
    // Decodes keys from the front of Pending; stops at an incomplete sequence.
    void Decode(std::vector<HostKey>& keys);
    // Length of the complete item at the front of Pending, 0 if incomplete.
    size_t DecodeOne(std::vector<HostKey>& keys) const;

    std::string Pending;
    uint64_t PendingSinceMs = 0;
};

}  // namespace host

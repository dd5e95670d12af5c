// Fuzzes the headless runner's script reader: any text gives commands or the first bad line, and
// every command it gives stays inside the reader's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/desktop/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vn::desktop::Script script =
        vn::desktop::parseScript({reinterpret_cast<const char*>(data), size});
    for (const vn::desktop::ScriptCommand& command : script.commands) {
        if (command.seconds < 0 || command.seconds > 86400 || command.moves < 1) std::abort();
    }
    if (script.error) {
        for (const char c : script.error->message) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte >= 0x7f) std::abort();
        }
    }
    return 0;
}

// Fuzzes PNG decoding from memory: any bytes are refused with a log line or give a texture of
// their declared size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "engine/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const eng::Ref<eng::Texture> texture = eng::decodePng(bytes, "fuzz.png");
    if (texture && texture->width() > 0) (void)texture->pixel(texture->width() - 1, 0);
    return 0;
}

// Fuzzes the chain that turns a picture embedded in a description into a texture. Every stage is
// given the input, so that seeds of base64 text, gzip and zlib data and TIFF and PNG files each
// reach the stage they are for: base64, inflate, TIFF, and the whole chain (which ends in PNG or
// TIFF).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/detail/embedded_image.h"
#include "engine/log.h"
#include "engine/particles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    namespace embedded = eng::embedded;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string why;
    (void)embedded::decodeBase64(text);
    if (embedded::isCompressed(bytes)) (void)embedded::inflate(bytes, 1u << 20, why);
    (void)embedded::decodeTiff(bytes, "fuzz.tiff", eng::kMaxEmbeddedTextureBytes, why);
    (void)embedded::decodeImageData(text, "fuzz.plist#", eng::kMaxEmbeddedTextureBytes, why);
    return 0;
}

// Pictures carried inside text files, as particle descriptions embed their textures: base64 text
// of a PNG or TIFF file, optionally gzip- or zlib-compressed. Every step is bounded by a byte limit
// so that a hostile file cannot make the engine allocate without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/texture.h"

namespace eng::embedded {

// Standard base64 (whitespace ignored, padding optional); nullopt on any other character.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);
// True when the bytes start like gzip or zlib data.
[[nodiscard]] bool isCompressed(const std::vector<std::uint8_t>& bytes);
// Unpacks gzip or zlib data; nullopt with `why` set when it is broken or unpacks to more than
// `limit` bytes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> inflate(
    const std::vector<std::uint8_t>& bytes, std::size_t limit, std::string& why);
// Decodes a TIFF file held in memory through libtiff; null with `why` set on failure or when the
// picture needs more than `limit` bytes of pixels or exceeds kMaxTextureSide.
[[nodiscard]] Ref<Texture> decodeTiff(const std::vector<std::uint8_t>& bytes, std::string_view name,
                                      std::size_t limit, std::string& why);
// The whole chain: base64, optional decompression, then PNG or TIFF by signature.
[[nodiscard]] Ref<Texture> decodeImageData(std::string_view base64, std::string_view name,
                                           std::size_t limit, std::string& why);

}  // namespace eng::embedded

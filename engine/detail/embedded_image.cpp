// Embedded pictures: base64, gzip or zlib inflation and TIFF decoding, every step held to the
// caller's byte limit.
#include "engine/detail/embedded_image.h"

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace eng::embedded {
namespace {

constexpr std::array<int, 256> kBase64Values = [] {
    // The fill with -1 matters because the zeros of `table{}` would make each unknown character
    // decode like 'A', whose value is 0. The last character, '/', gets 63.
    std::array<int, 256> table{};
    table.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}();

bool startsWith(const std::vector<std::uint8_t>& bytes,
                std::initializer_list<std::uint8_t> prefix) {
    // The size is tested first, since std::equal walks the whole prefix and would read past the
    // end of a shorter input.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// libtiff reads through these callbacks from a buffer in memory.
struct MemoryFile {
    // Borrowed, so the vector has to outlive the reader.
    const std::vector<std::uint8_t>& bytes;
    toff_t position = 0;
};

tsize_t readMemory(thandle_t handle, tdata_t buffer, tsize_t size) {
    auto& file = *static_cast<MemoryFile*>(handle);
    // The position may lie beyond the end after a seek. Returning 0 here also keeps the unsigned
    // subtraction below from wrapping around.
    if (size <= 0 || file.position >= file.bytes.size()) return 0;
    const auto count = std::min<toff_t>(toff_t(size), file.bytes.size() - file.position);
    std::memcpy(buffer, file.bytes.data() + file.position, count);
    file.position += count;
    return tsize_t(count);
}
tsize_t writeNothing(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(handle);
    // The result is not clamped to the buffer, as readMemory checks it on the next read. With 100
    // bytes, SEEK_END and offset 0 give position 100, where a read returns 0.
    const toff_t base = whence == SEEK_CUR   ? file.position
                        : whence == SEEK_END ? file.bytes.size()
                                             : 0;
    file.position = base + offset;
    return file.position;
}
// There is nothing to release, because the bytes belong to the caller of decodeTiff.
int closeNothing(thandle_t) { return 0; }
toff_t sizeOfMemory(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes.size(); }
// Returning 0 tells libtiff that no mapping is available, so it reads through readMemory instead.
int mapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapNothing(thandle_t, tdata_t, toff_t) {}

// libtiff reports problems through process-wide handlers; while we decode, the first error is
// kept for our own log line instead of being printed.
thread_local std::string* tiffError = nullptr;
void keepTiffError(const char* module, const char* format, va_list args) {
    // A null pointer means that no decode is running on this thread. Later errors are dropped
    // because they tend to follow from the first.
    if (!tiffError || !tiffError->empty()) return;
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    *tiffError = std::string(module ? module : "libtiff") + ": " + text;
}
void ignoreTiffWarning(const char*, const char*, va_list) {}

// Installs both handlers for one scope and puts the previous ones back on every way out of
// decodeTiff. The string passed in must outlive the object, since keepTiffError writes to it.
class TiffHandlers {
  public:
    explicit TiffHandlers(std::string& error)
        : error_(TIFFSetErrorHandler(keepTiffError)),
          warning_(TIFFSetWarningHandler(ignoreTiffWarning)) {
        tiffError = &error;
    }
    ~TiffHandlers() {
        TIFFSetErrorHandler(error_);
        TIFFSetWarningHandler(warning_);
        tiffError = nullptr;
    }
    TiffHandlers(const TiffHandlers&) = delete;
    TiffHandlers& operator=(const TiffHandlers&) = delete;

  private:
    TIFFErrorHandler error_, warning_;
};

}  // namespace

// Collects six bits per character and emits a byte whenever eight are there. "TWFu" has the values
// 19, 22, 5 and 46: after two characters 12 bits are held, the upper eight give 77 ('M') and four
// stay for the next byte. Bits left at the end are dropped, so "TQ==" yields the single byte 'M'.
// Empty text gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        // Without the cast, a byte of 0x80 or more could be a negative index where char is signed.
        const int value = kBase64Values[static_cast<unsigned char>(c)];
        // Once a '=' has been seen, only whitespace and further '=' may follow.
        if (value < 0 || padding) return std::nullopt;
        bits = (bits << 6) | std::uint32_t(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(std::uint8_t(bits >> bitCount));
        }
    }
    return out;
}

bool isCompressed(const std::vector<std::uint8_t>& bytes) {
    if (startsWith(bytes, {0x1f, 0x8b})) return true;
    // A zlib header has 8 (deflate) in the low four bits of its first byte, and its two bytes,
    // read as a big-endian number, are a multiple of 31: 0x78 0x9c is 30876 = 31 * 996. The first
    // bytes of PNG and TIFF data end in 9 or 13, so neither is mistaken for it.
    return bytes.size() >= 2 && (bytes[0] & 0x0f) == 8 && ((bytes[0] << 8) | bytes[1]) % 31 == 0;
}

// Unpacks through a fixed 64 KiB chunk, so the output grows only after each piece has passed the
// limit. On failure `why` holds the reason and partial output is discarded.
std::optional<std::vector<std::uint8_t>> inflate(const std::vector<std::uint8_t>& bytes,
                                                 std::size_t limit, std::string& why) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {  // 15 + 32: zlib or gzip header, detected
        why = "cannot start decompression";
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    int status = Z_OK;
    std::array<std::uint8_t, std::size_t{64} * 1024> chunk;
    while (status != Z_STREAM_END) {
        stream.next_out = chunk.data();
        stream.avail_out = uInt(chunk.size());
        // The leading :: selects zlib's function, which the function of the same name in this
        // namespace would otherwise hide.
        status = ::inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            why = std::string("broken compressed data (") +
                  (stream.msg ? stream.msg : "truncated") + ")";
            break;
        }
        const std::size_t produced = chunk.size() - stream.avail_out;
        if (out.size() + produced > limit) {
            why = "unpacks to more than " + std::to_string(limit >> 20) + " MiB";
            // Overwrites a possible Z_STREAM_END, so that the test after the loop also refuses
            // data whose last chunk crossed the limit.
            status = Z_DATA_ERROR;
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
            why = "broken compressed data (truncated)";
            status = Z_DATA_ERROR;
            break;
        }
    }
    // Every exit from the loop passes here, which releases zlib's state exactly once.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

Ref<Texture> decodeTiff(const std::vector<std::uint8_t>& bytes, std::string_view name,
                        std::size_t limit, std::string& why) {
    std::string tiffMessage;
    // Must exist before the file is opened, so that errors from opening also reach `tiffMessage`.
    const TiffHandlers handlers(tiffMessage);
    MemoryFile file{bytes};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // Caps each single allocation inside libtiff, which the size check further down does not
    // cover.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(limit));
    TIFF* tiff = TIFFClientOpenExt(std::string(name).c_str(), "rm", &file, readMemory, writeNothing,
                                   seekMemory, closeNothing, sizeOfMemory, mapNothing, unmapNothing,
                                   options);
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        why = "unreadable TIFF" + (tiffMessage.empty() ? "" : " (" + tiffMessage + ")");
        return nullptr;
    }
    // The zeros remain if a tag is missing, and the check below then refuses the picture.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // Counts four bytes per pixel in 64 bits, before the pixel buffer is allocated. Exactly
    // reaching the limit is allowed: 4096 x 4096 pixels need 64 MiB.
    if (width == 0 || height == 0 || width > std::uint32_t(kMaxTextureSide) ||
        height > std::uint32_t(kMaxTextureSide) || std::uint64_t(width) * height * 4 > limit) {
        why =
            "TIFF of " + std::to_string(width) + " x " + std::to_string(height) + " pixels refused";
        TIFFClose(tiff);
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    // The final 0 lets libtiff carry on after a decoding error instead of stopping at the first
    // one.
    const int ok =
        TIFFReadRGBAImageOriented(tiff, width, height, pixels.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tiff);
    if (!ok) {
        why = "unreadable TIFF" + (tiffMessage.empty() ? "" : " (" + tiffMessage + ")");
        return nullptr;
    }
    // libtiff hands out premultiplied ABGR (red in the low byte); the engine keeps ARGB.
    for (std::uint32_t& p : pixels) {
        // Alpha and green stay in place while red and blue change sides: 0x80102030 becomes
        // 0x80302010.
        p = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
    }
    return Texture::fromPremultiplied(int(width), int(height), std::move(pixels),
                                      std::string(name));
}

// Removes base64, then at most one layer of compression, and picks the decoder by the leading
// bytes; `name` plays no part in that choice. Each failure returns null with the reason in `why`.
Ref<Texture> decodeImageData(std::string_view base64, std::string_view name, std::size_t limit,
                             std::string& why) {
    std::optional<std::vector<std::uint8_t>> bytes = decodeBase64(base64);
    if (!bytes) {
        why = "embedded texture is not base64";
        return nullptr;
    }
    if (bytes->size() > limit) {
        why = "embedded texture larger than " + std::to_string(limit >> 20) + " MiB";
        return nullptr;
    }
    if (isCompressed(*bytes)) {
        std::string inflateWhy;
        bytes = inflate(*bytes, limit, inflateWhy);
        if (!bytes) {
            why = "embedded texture " + inflateWhy;
            return nullptr;
        }
    }
    if (startsWith(*bytes, {0x89, 'P', 'N', 'G'})) {
        // The header chunk's size fields come first; refuse before libpng allocates anything.
        if (bytes->size() >= 24) {
            // Reads four bytes as a big-endian number: 0, 0, 2, 128 gives 640. Width is at offset
            // 16 and height at 20, after the 8-byte signature and the chunk's length and type.
            const auto field = [&](std::size_t at) {
                return std::uint64_t((*bytes)[at]) << 24 | std::uint64_t((*bytes)[at + 1]) << 16 |
                       std::uint64_t((*bytes)[at + 2]) << 8 | (*bytes)[at + 3];
            };
            if (field(16) * field(20) * 4 > limit) {
                why = "embedded PNG of " + std::to_string(field(16)) + " x " +
                      std::to_string(field(20)) + " pixels refused";
                return nullptr;
            }
        }
        Ref<Texture> texture = decodePng(*bytes, name);
        if (!texture) why = "embedded PNG unreadable";
        return texture;
    }
    // "II" marks little-endian and "MM" big-endian files, so the number 42 that follows has its
    // bytes in either order.
    if (startsWith(*bytes, {'I', 'I', 42, 0}) || startsWith(*bytes, {'M', 'M', 0, 42})) {
        std::string tiffWhy;
        Ref<Texture> texture = decodeTiff(*bytes, name, limit, tiffWhy);
        if (!texture) why = "embedded texture: " + tiffWhy;
        return texture;
    }
    why = "embedded texture is neither PNG nor TIFF";
    return nullptr;
}

}  // namespace eng::embedded

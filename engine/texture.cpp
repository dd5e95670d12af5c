// PNG decoding and encoding through libpng, premultiplication, opaque-bounds measurement and the
// texture cache. libpng reports errors by longjmp, so the functions that call setjmp hold only
// plain data; every buffer with a destructor lives in the caller's frame, which the jump never
// crosses.
#include "engine/texture.h"

#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"

namespace eng {

namespace {

constexpr std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }

// Shared by all textures; measure() takes the next number, so each new content of any texture has
// a version of its own.
std::atomic<std::uint64_t> lastTextureVersion{0};

// Finds the smallest rectangle holding every pixel whose alpha is not 0, so even a faint pixel
// counts. Each row is scanned inwards from both ends; a picture with no such pixel gives an empty
// rectangle.
PixelRect measureOpaqueBounds(int width, int height, const std::uint32_t* pixels) {
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + std::size_t(y) * width;
        int first = 0;
        while (first < width && alphaOf(row[first]) == 0) ++first;
        if (first == width) continue;
        // Needs no lower bound: the row has a visible pixel at first, where the scan stops at the
        // latest.
        int last = width - 1;
        while (alphaOf(row[last]) == 0) --last;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Plain state shared with libpng's call-backs; safe to keep across a longjmp.
struct PngReader {
    // Borrowed from decodePng's caller, whose bytes must stay in place until reading ends.
    const std::uint8_t* data;
    std::size_t size;
    // Stays at or below size, so the subtraction in readFromMemory cannot wrap.
    std::size_t offset;
    png_structp png;
    png_infop info;
    png_uint_32 width;
    png_uint_32 height;
    std::uint64_t sourceRowBits;  // one row as the file stores it, before any transformation
    char error[160];
};

// zlib's deflate unpacks at most about 1032 bytes from each byte it reads; a file declaring more
// pixel data than its size could unpack to is refused before the pixels are allocated.
constexpr std::uint64_t kMostDeflateUnpacksPerByte = 1032;

// The chunks a picture may carry that drawing never reads: texts, colour profiles, suggested
// palettes and other metadata. libpng reads each of them whole, into a block of the size the chunk
// declares, before it can see that the file is shorter (a file of a few dozen bytes could ask for
// 2 GB), and only warns when that size is past its limit; so they are skipped unread.
constexpr png_byte kUnreadChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL";
// The last name's NUL is the one that ends the literal: 8 names of 5 bytes make 40 bytes, hence 8.
constexpr int kUnreadChunkCount = int(sizeof kUnreadChunks / 5);  // four letters and a NUL each

// libpng requires its error handler not to return. The message is copied, cut to the buffer if
// need be, and the jump lands in whichever setjmp was made last.
void onPngError(png_structp png, png_const_charp message) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->error, sizeof reader->error, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped: a picture that only causes these still loads.
void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when enough bytes are left.
    if (reader->size - reader->offset < length) png_error(png, "file is truncated");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// Reads the header and sets the transformations that turn every colour type into 8-bit RGBA.
bool readPngHeader(PngReader& r) {
    // Returns 0 when set and non-zero when an error jumps back, with the message in r.error. Each
    // reading step sets its own, because a jump into a function that has returned is undefined.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &r, readFromMemory);
    png_read_info(r.png, r.info);
    r.width = png_get_image_width(r.png, r.info);
    r.height = png_get_image_height(r.png, r.info);
    const int colourType = png_get_color_type(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info);
    // Taken before the transformations below change the row layout. A row of 100 RGB pixels at 8
    // bits is 100 x 3 x 8 = 2400 bits.
    r.sourceRowBits = std::uint64_t(r.width) * png_get_channels(r.png, r.info) * unsigned(depth);
    png_set_expand(r.png);  // palette to RGB, grey below 8 bits to 8 bits, tRNS to alpha
    if (depth == 16) png_set_scale_16(r.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(r.png);
    // Pictures with neither an alpha channel nor a tRNS chunk get an opaque fourth byte; for those
    // with tRNS, png_set_expand already makes the alpha.
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_set_filler(r.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    // The rows are later read straight into a buffer of four bytes a pixel, so any other row size
    // would write past its row.
    if (png_get_rowbytes(r.png, r.info) != std::size_t(r.width) * 4) {
        std::snprintf(r.error, sizeof r.error, "unexpected row layout");
        return false;
    }
    return true;
}

bool readPngRows(PngReader& r, png_bytep* rows) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_read_image(r.png, rows);
    // Reads on to the end of the file, so one cut short after its last row fails as well.
    png_read_end(r.png, nullptr);
    return true;
}

// RGBA bytes, read into the pixel buffer itself, become premultiplied ARGB words in place.
void premultiplyRgbaInPlace(std::vector<std::uint32_t>& pixels) {
    for (std::uint32_t& word : pixels) {
        std::uint8_t rgba[4];
        // Copying bytes takes red, green, blue and alpha in memory order, whatever the machine's
        // byte order.
        std::memcpy(rgba, &word, 4);
        const std::uint32_t a = rgba[3];
        // Rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255 leaves a
        // channel unchanged, and no result exceeds the alpha.
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        word = a << 24 | mul(rgba[0]) << 16 | mul(rgba[1]) << 8 | mul(rgba[2]);
    }
}

struct PngWriter {
    png_structp png;
    png_infop info;
    // Belongs to the TemporaryFile in writePng; the writer only borrows it.
    std::FILE* file;
    char error[160];
};

void onPngWriteError(png_structp png, png_const_charp message) {
    auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
    std::snprintf(writer->error, sizeof writer->error, "%s", message);
    png_longjmp(png, 1);
}

// Alpha must not be 0. Premultiplying loses precision, so a round trip may be off: 200 at alpha
// 128 is stored as 100 and comes back as (25500 + 64) / 128 = 199. The min covers a channel larger
// than its alpha.
constexpr std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    return std::uint8_t(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Converts and writes one row at a time through the caller's buffer, which must hold width x 4
// bytes. On an error the jump returns false with the message in w.error.
bool writePngRows(PngWriter& w, int width, int height, const std::uint32_t* argb, png_bytep row) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A low zlib level spends less time on compression, at the price of a larger file.
    png_set_compression_level(w.png, 3);
    png_write_info(w.png, w.info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = argb + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = src[x], a = p >> 24;
            png_bytep out = row + std::size_t(x) * 4;
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                std::memset(out, 0, 4);
                continue;
            }
            out[0] = unpremultiply((p >> 16) & 0xff, a);
            out[1] = unpremultiply((p >> 8) & 0xff, a);
            out[2] = unpremultiply(p & 0xff, a);
            out[3] = std::uint8_t(a);
        }
        png_write_row(w.png, row);
    }
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

// Takes over the pixels and keeps the whole picture, at first with one point for each pixel. A
// side outside 1..kMaxTextureSide, or a pixel count that does not match the sides, gives null.
Ref<Texture> Texture::fromPremultiplied(int width, int height, std::vector<std::uint32_t> pixels,
                                        std::string name) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide ||
        pixels.size() != std::size_t(width) * std::size_t(height))
        return nullptr;
    Ref<Texture> texture(new Texture());
    texture->width_ = width;
    texture->height_ = height;
    texture->stored_ = {0, 0, width, height};
    texture->points_ = {float(width), float(height)};
    texture->name_ = std::move(name);
    texture->pixels_ = std::move(pixels);
    // makeImages() comes first because it leaves image_ null, and measure() then makes that image
    // in the format the pixels call for.
    texture->makeImages();
    texture->measure();
    return texture;
}

// Needed whenever pixels_ gets new storage or stored_ changes, as the old images would point at
// the former memory. measure() has to follow, since image_ is left null here.
void Texture::makeImages() {
    if (transformable_) pixman_image_unref(transformable_);
    transformable_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, stored_.width, stored_.height,
                                              pixels_.data(), stored_.width * 4);
    // measure() makes the untransformed image, whose format follows the pixels.
    if (image_) pixman_image_unref(image_);
    image_ = nullptr;
    if (partImage_) pixman_image_unref(partImage_);
    // Cleared so that partImage() cannot hand out a view of the former pixels.
    partImage_ = nullptr;
}

// Keeps the visible part and a margin of one pixel, clipped to the picture: visible bounds
// {10,10,20,20} in a 64 x 64 picture keep {9,9,22,22}. width_ and height_ do not change, so the
// picture's size stays the same and only stored_ shrinks. It relies on opaque_, so measure() must
// have run.
void Texture::dropTransparentBorder() {
    // A picture with nothing to show keeps one transparent pixel, so its images stay valid.
    const PixelRect keep =
        opaque_.empty()
            ? PixelRect{0, 0, 1, 1}
            : intersect({opaque_.x - 1, opaque_.y - 1, opaque_.width + 2, opaque_.height + 2},
                        {0, 0, width_, height_});
    if (keep == stored_) return;
    std::vector<std::uint32_t> kept(std::size_t(keep.width) * std::size_t(keep.height));
    for (int y = 0; y < keep.height; ++y) {
        // Bounds are in whole-picture coordinates, while pixels_ begins at the corner of stored_,
        // hence the subtractions.
        const std::uint32_t* from =
            pixels_.data() + std::size_t(keep.y - stored_.y + y) * std::size_t(stored_.width) +
            std::size_t(keep.x - stored_.x);
        std::copy(from, from + keep.width, kept.begin() + std::ptrdiff_t(y) * keep.width);
    }
    // The old buffer goes here, so the images over it are made again and everything measured from
    // it is measured anew.
    pixels_ = std::move(kept);
    stored_ = keep;
    makeImages();
    measure();
}

// Rebuilds the full width_ x height_ picture, with the dropped border as transparent pixels around
// the kept part.
std::vector<std::uint32_t> Texture::wholePixels() const {
    std::vector<std::uint32_t> whole(std::size_t(width_) * std::size_t(height_), 0);
    for (int y = 0; y < stored_.height; ++y) {
        const std::uint32_t* from = pixels_.data() + std::size_t(y) * std::size_t(stored_.width);
        std::copy(from, from + stored_.width,
                  whole.begin() + std::ptrdiff_t(std::size_t(stored_.y + y) * std::size_t(width_) +
                                                 std::size_t(stored_.x)));
    }
    return whole;
}

// Makes a new texture at another density, with this one's name and size in points. Only the kept
// part is resampled, and the result is trimmed again; this texture stays as it is.
Ref<Texture> Texture::resampledTo(float pixelsPerPoint) const {
    // Going from 2 to 1.5 pixels a point gives 0.75: a side of 101 pixels becomes 75.75, rounded
    // to 76. The clamp below keeps very small pictures at one pixel or more.
    const float factor = pixelsPerPoint / pixelsPerPoint_;
    const int width = std::clamp(int(std::lround(float(width_) * factor)), 1, kMaxTextureSide);
    const int height = std::clamp(int(std::lround(float(height_) * factor)), 1, kMaxTextureSide);
    // Each side is stretched on its own to whole pixels, so the edges of the two pictures meet.
    const double stepX = double(width_) / width, stepY = double(height_) / height;
    // Only the new pixels the kept ones reach are made: those over the kept part and two more on
    // each side, past the filters' reach; the others are transparent.
    const auto low = [](int kept, double step) { return std::max(0, int(kept / step) - 2); };
    const auto high = [](int kept, double step, int side) {
        return std::min(side, int(std::ceil(kept / step)) + 2);
    };
    // With a kept part starting at column 10 and a step of 2, the first column made is 10 / 2 - 2
    // = 3.
    const int x0 = low(stored_.x, stepX), y0 = low(stored_.y, stepY);
    const PixelRect made{x0, y0, high(stored_.x + stored_.width, stepX, width) - x0,
                         high(stored_.y + stored_.height, stepY, height) - y0};
    std::vector<std::uint32_t> pixels(std::size_t(made.width) * std::size_t(made.height));
    // A separate image over the same pixels takes the transform and filter, so the texture's own
    // images keep their settings. The pixels are only read, which is why the const_cast does no
    // harm.
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, stored_.width, stored_.height,
                                 const_cast<std::uint32_t*>(pixels_.data()), stored_.width * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, made.width, made.height,
                                                  pixels.data(), made.width * 4);
    // A new pixel's place in the picture, then in the kept part.
    const pixman_f_transform toKept{{{stepX, 0, stepX * made.x - stored_.x},
                                     {0, stepY, stepY * made.y - stored_.y},
                                     {0, 0, 1}}};
    // pixman maps destination to source. With step 2, made.x 3 and stored_.x 10, the new column 0
    // starts at 6 - 10 = -4, left of the kept part.
    pixman_transform_t transform;
    (void)pixman_transform_from_pixman_f_transform(&transform, &toKept);
    pixman_image_set_transform(from, &transform);
    // Samples outside the kept part repeat its nearest edge pixel. Where a border was dropped that
    // pixel is transparent; where the kept part reaches the picture's edge, its colour carries on
    // instead of fading out.
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    // When either side shrinks, each new pixel averages the old ones it covers, so none are
    // skipped; a side that does not shrink uses a scale of 1 there. Otherwise bilinear filtering
    // is enough.
    if (stepX > 1 || stepY > 1) {
        int count = 0;
        pixman_fixed_t* kernel = pixman_filter_create_separable_convolution(
            &count, pixman_double_to_fixed(std::max(stepX, 1.0)),
            pixman_double_to_fixed(std::max(stepY, 1.0)), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
            PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
        pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, kernel, count);
        // pixman keeps its own copy of the filter values, so the kernel can go at once.
        std::free(kernel);
    } else {
        pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, made.width,
                             made.height);
    pixman_image_unref(to);
    pixman_image_unref(from);
    Ref<Texture> texture(new Texture());
    texture->width_ = width;
    texture->height_ = height;
    texture->stored_ = made;
    texture->name_ = name_;
    texture->pixels_ = std::move(pixels);
    texture->pixelsPerPoint_ = pixelsPerPoint;
    texture->points_ = points_;
    texture->resampled_ = true;
    // The order matters: the images need the new pixels, measure() finds the visible bounds, and
    // dropTransparentBorder() trims by them.
    texture->makeImages();
    texture->measure();
    texture->dropTransparentBorder();
    return texture;
}

namespace {

// The run of transparent pixels through the middle of the middle row, grown up and down over the
// rows transparent all along it; kept when it holds at least a quarter of the picture.
PixelRect measureClearMiddle(int width, int height, const std::uint32_t* pixels) {
    // Pictures under 4 pixels on a side are not worth a clear middle.
    if (width < 4 || height < 4) return {};
    const auto clear = [&](int x, int y) { return pixels[std::size_t(y) * width + x] >> 24 == 0; };
    const int cy = height / 2;
    int x0 = width / 2, x1 = width / 2;
    // The search grows from the centre, so a visible pixel there ends it, even if a large clear
    // area lies elsewhere.
    if (!clear(x0, cy)) return {};
    while (x0 > 0 && clear(x0 - 1, cy)) --x0;
    while (x1 < width && clear(x1, cy)) ++x1;
    // Only the columns found on the middle row are tested, so the rectangle's width is fixed
    // before it grows up and down.
    const auto rowClear = [&](int y) {
        const std::uint32_t* row = pixels + std::size_t(y) * width;
        return std::all_of(row + x0, row + x1, [](std::uint32_t p) { return p >> 24 == 0; });
    };
    int y0 = cy, y1 = cy + 1;
    while (y0 > 0 && rowClear(y0 - 1)) --y0;
    while (y1 < height && rowClear(y1)) ++y1;
    const PixelRect middle{x0, y0, x1 - x0, y1 - y0};
    // In a 100 x 80 picture a middle of 60 x 40 passes, as 4 x 2400 = 9600 is at least 8000, while
    // 40 x 40 gives 6400 and is dropped. The products are taken in 64 bits so that large sides do
    // not overflow.
    if (4LL * middle.width * middle.height < (long long)width * height) return {};
    return middle;
}

}  // namespace

// Derives everything that depends on the pixels: version, visible bounds, opaque runs, clear
// middle and the untransformed image. It must run after every change of the pixels. Scans use
// coordinates of the kept part, and results are shifted by stored_ into whole-picture coordinates.
void Texture::measure() {
    version_ = ++lastTextureVersion;
    const int w = stored_.width, h = stored_.height;
    const PixelRect opaque = measureOpaqueBounds(w, h, pixels_.data());
    opaque_ = opaque.empty() ? PixelRect{}
                             : PixelRect{opaque.x + stored_.x, opaque.y + stored_.y, opaque.width,
                                         opaque.height};
    opaqueRuns_.assign(std::size_t(h), {0, 0});
    // A picture with a dropped border has transparent pixels that are not stored, so it cannot
    // count as opaque whatever its kept rows hold.
    bool opaqueEverywhere = stored_ == PixelRect{0, 0, width_, height_};
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = pixels_.data() + std::size_t(y) * std::size_t(w);
        std::pair<int, int> longest{0, 0};
        for (int x = 0; x < w;) {
            if (alphaOf(row[x]) != 255) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < w && alphaOf(row[x]) == 255) ++x;
            // The first of equally long runs wins. Alphas 255, 255, 0, 255, 255, 255 give {3,6},
            // end excluded, which is stored as {7,10} when stored_.x is 4.
            if (x - from > longest.second - longest.first) longest = {from, x};
        }
        opaqueEverywhere = opaqueEverywhere && longest == std::pair{0, w};
        opaqueRuns_[std::size_t(y)] = {longest.first + stored_.x, longest.second + stored_.x};
    }
    const PixelRect middle =
        opaqueEverywhere ? PixelRect{} : measureClearMiddle(w, h, pixels_.data());
    clearMiddle_ = middle.empty() ? PixelRect{}
                                  : PixelRect{middle.x + stored_.x, middle.y + stored_.y,
                                              middle.width, middle.height};
    // The emptiness test must come before the lambda, which reads the first pixel.
    opaqueUniform_ = opaqueEverywhere && !pixels_.empty() &&
                     std::all_of(pixels_.begin(), pixels_.end(),
                                 [first = pixels_.front()](std::uint32_t p) { return p == first; });
    // An image that exists still points at the current pixels, because makeImages() clears it
    // whenever they move. It is replaced only when the picture turns opaque or stops being so.
    if (image_ && opaqueEverywhere == opaqueEverywhere_) return;
    opaqueEverywhere_ = opaqueEverywhere;
    if (image_) pixman_image_unref(image_);
    // Untransformed, an opaque picture needs no blending: without an alpha channel pixman draws it
    // as a copy. Transformed draws keep the alpha, so that samples past the edge stay transparent.
    image_ = pixman_image_create_bits(opaqueEverywhere ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, w, h,
                                      pixels_.data(), w * 4);
}

// Takes an area in whole-picture coordinates. True means that every pixel in it is opaque; false
// may also mean it lies in a shorter run than the longest one recorded for a row. An empty area,
// or one reaching outside the kept part, gives false.
bool Texture::opaqueOver(const PixelRect& area) const {
    if (area.empty() || intersect(area, stored_) != area) return false;
    for (int y = area.y; y < area.y + area.height; ++y) {
        const auto [from, to] = opaqueRuns_[std::size_t(y - stored_.y)];
        if (from > area.x || to < area.x + area.width) return false;
    }
    return true;
}

// Copies in new pixels of the same size; the source must hold width x height words. Another size
// returns false and changes nothing.
bool Texture::refill(int width, int height, const std::uint32_t* premultiplied) {
    if (width != width_ || height != height_) return false;
    // A trimmed texture first gets room for the whole picture again, as the new pixels may be
    // visible where the old border was.
    if (stored_ != PixelRect{0, 0, width_, height_}) {
        stored_ = {0, 0, width_, height_};
        pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
        makeImages();
    }
    std::copy(premultiplied, premultiplied + pixels_.size(), pixels_.begin());
    measure();
    // derived_ is reset on each replacement of the pixels, here and in exchangePixels.
    derived_.reset();
    return true;
}

// Swaps buffers without copying, so the caller's vector ends up with the former pixels. It needs
// an untrimmed texture and an equal pixel count; otherwise both sides stay unchanged. Images the
// caller holds over its own vector must be made again, as Surface::exchangePixels does.
bool Texture::exchangePixels(std::vector<std::uint32_t>& pixels) {
    if (pixels.size() != pixels_.size() || stored_ != PixelRect{0, 0, width_, height_})
        return false;
    pixels_.swap(pixels);
    // The images point into the pixels: they are made again over the new ones.
    makeImages();
    measure();
    derived_.reset();
    return true;
}

Texture::~Texture() {
    if (image_) pixman_image_unref(image_);
    if (transformable_) pixman_image_unref(transformable_);
    if (partImage_) pixman_image_unref(partImage_);
}

// Keeps one image for the part asked for last, so repeated draws of the same part reuse it. The
// texture owns the result, which lasts until another part is requested or makeImages() runs.
pixman_image_t* Texture::partImage(const PixelRect& part) const {
    const PixelRect kept = intersect(part, stored_);
    if (partImage_ && kept == part_) return partImage_;
    if (partImage_) pixman_image_unref(partImage_);
    part_ = kept;
    // The image is a window into pixels_, with no copy: it starts at the part's first pixel and
    // steps by the full stored row. With stored_.x 4 and a part at x 10, it begins 6 columns in.
    partImage_ = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, kept.width, kept.height,
        const_cast<std::uint32_t*>(pixels_.data() +
                                   std::size_t(kept.y - stored_.y) * std::size_t(stored_.width) +
                                   std::size_t(kept.x - stored_.x)),
        stored_.width * 4);
    return partImage_;
}

// Checks the signature, reads the header, weighs the declared size, and only then allocates and
// reads the pixels. Each failure returns null after a log line that names the picture.
Ref<Texture> decodePng(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    const std::string label(name);
    // The length is tested first because the signature check reads 8 bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        logOnce("texture", label, "cannot load picture " + label + ": not a PNG file");
        return nullptr;
    }
    PngReader reader{};
    reader.data = bytes.data();
    reader.size = bytes.size();
    // libpng keeps the address of reader for its call-backs, so it must stay where it is until the
    // read struct is destroyed.
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onPngError, onPngWarning);
    if (reader.png) reader.info = png_create_info_struct(reader.png);
    if (!reader.png || !reader.info) {
        png_destroy_read_struct(&reader.png, &reader.info, nullptr);
        logOnce("texture", label, "cannot load picture " + label + ": out of memory");
        return nullptr;
    }
    // Has to come before the header is read, since that is when libpng first meets these chunks.
    png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, kUnreadChunks,
                                kUnreadChunkCount);

    std::string failure;
    std::vector<std::uint32_t> pixels;
    // The sides are bounded before they are multiplied, so the size estimate cannot overflow.
    if (!readPngHeader(reader)) {
        failure = reader.error;
    } else if (reader.width == 0 || reader.height == 0 ||
               reader.width > png_uint_32(kMaxTextureSide) ||
               reader.height > png_uint_32(kMaxTextureSide)) {
        failure = std::to_string(reader.width) + " x " + std::to_string(reader.height) +
                  " pixels is larger than " + std::to_string(kMaxTextureSide) + " a side";
    } else if ((reader.sourceRowBits + 7) / 8 * reader.height >
               kMostDeflateUnpacksPerByte * bytes.size()) {
        // An 8-bit RGBA picture of 100 x 100 needs 400 x 100 = 40000 bytes. A file of 38 bytes
        // could unpack to 39216 at most and is refused; one of 39 bytes could reach 40248 and
        // passes this test.
        failure = "it declares " + std::to_string(reader.width) + " x " +
                  std::to_string(reader.height) + " pixels, more than its " +
                  std::to_string(bytes.size()) + " bytes can hold";
    } else {
        pixels.resize(std::size_t(reader.width) * reader.height);
        std::vector<png_bytep> rows(reader.height);
        // Each row pointer aims into the final buffer, so the picture is decoded without a second
        // copy and then converted in place.
        for (png_uint_32 y = 0; y < reader.height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(pixels.data() + std::size_t(y) * reader.width);
        if (!readPngRows(reader, rows.data())) failure = reader.error;
    }
    // Runs for success and failure alike. The width and height used below are plain copies in
    // reader and outlive the libpng structs.
    png_destroy_read_struct(&reader.png, &reader.info, nullptr);
    if (!failure.empty()) {
        logOnce("texture", label, "cannot load picture " + label + ": " + failure);
        return nullptr;
    }
    premultiplyRgbaInPlace(pixels);
    Ref<Texture> texture =
        Texture::fromPremultiplied(int(reader.width), int(reader.height), std::move(pixels), label);
    if (texture) texture->dropTransparentBorder();
    return texture;
}

// Encodes into a temporary file and commits it only when every row and the end of the PNG were
// written. On false, failure holds the reason; on true it is empty.
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::uint32_t* premultipliedArgb, std::string& failure) {
    failure.clear();
    if (width <= 0 || height <= 0 || !premultipliedArgb) {
        failure = "the picture is empty";
        return false;
    }
    files::TemporaryFile temporary(path);
    if (!temporary.file()) {
        failure = temporary.failure();
        return false;
    }
    PngWriter writer{};
    writer.file = temporary.file();
    writer.png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, onPngWriteError, onPngWarning);
    if (writer.png) writer.info = png_create_info_struct(writer.png);
    // Stands unless both libpng structs were made; then the result of writing replaces it.
    failure = "out of memory";
    if (writer.png && writer.info) {
        std::vector<png_byte> row(std::size_t(width) * 4);
        failure =
            writePngRows(writer, width, height, premultipliedArgb, row.data()) ? "" : writer.error;
    }
    // Accepts null members, so it also cleans up when only the first struct could be made.
    png_destroy_write_struct(&writer.png, &writer.info);
    if (failure.empty() && !temporary.commit()) failure = temporary.failure();
    return failure.empty();
}

// The same, but the reason goes to the log instead of to the caller.
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::uint32_t* premultipliedArgb) {
    std::string failure;
    if (writePng(path, width, height, premultipliedArgb, failure)) return true;
    logLine("texture", "cannot write " + path.string() + ": " + failure);
    return false;
}

// textures::get marks the textures it loads through this; decodePng, resampledTo and
// fromPremultiplied leave the mark unset.
struct PackPictures {
    static void mark(Texture& texture) { texture.packPicture_ = true; }
};

namespace textures {
namespace {

struct Cached {
    // This reference counts as one, so a reference count of 1 means that only the cache holds the
    // texture.
    Ref<Texture> texture;
    std::uint64_t lastShown = 0;  // the last load at which something besides the cache held it
};

// Built on first use. The transparent comparison lets a lookup use a string_view without building
// a string.
std::map<std::string, Cached, std::less<>>& cache() {
    static std::map<std::string, Cached, std::less<>> loaded;
    return loaded;
}

// 1 or 2; at 2 load() looks in the 2x folder first.
int wantedDensity = 1;
float wantedScale = 1;      // the pack's density, or the scale its pictures are resampled to
std::size_t budgetSet = 0;  // 0: the density's default
// Serves as a clock for lastShown: it advances with each budget check, not with time.
std::uint64_t loads = 0;

// Every picture something holds counts as shown now; then the ones only the cache holds go,
// shown longest ago first, until the cache fits its budget.
void keepWithinBudget() {
    auto& loaded = cache();
    ++loads;
    std::size_t total = 0;
    for (auto& [name, cached] : loaded) {
        total += cached.texture->storedBytes();
        if (cached.texture->referenceCount() > 1) cached.lastShown = loads;
    }
    const std::size_t budget = byteBudget();
    if (total <= budget) return;
    // Erasing from a map leaves its other iterators valid, so they can be gathered and sorted
    // first and erased one by one after.
    std::vector<std::map<std::string, Cached, std::less<>>::iterator> idle;
    for (auto it = loaded.begin(); it != loaded.end(); ++it)
        if (it->second.texture->referenceCount() == 1) idle.push_back(it);
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        return a->second.lastShown < b->second.lastShown;
    });
    for (const auto& it : idle) {
        // With a budget of 100, a total of 130 and idle pictures of 20, 25 and 40, oldest first,
        // the first two go and 85 remains. The total can stay over budget when the rest is held
        // elsewhere.
        if (total <= budget) break;
        total -= it->second.texture->storedBytes();
        loaded.erase(it);
    }
}

// At a pack's own density its pictures (and the 1x stand-ins of missing 2x ones) are drawn as
// they are; at any other scale each is resampled once to it.
Ref<Texture> atWantedScale(Ref<Texture> texture) {
    if (!texture || wantedScale == float(wantedDensity) || texture->pixelsPerPoint() == wantedScale)
        return texture;
    return texture->resampledTo(wantedScale);
}

// Tries the dense picture first at density 2. If that file exists but cannot be read or decoded,
// control falls through to the 1x picture without the line about a missing 2x one.
Ref<Texture> load(std::string_view picture) {
    if (wantedDensity == 2) {
        const std::string dense = "2x/" + std::string(picture);
        if (files::fullPath(dense)) {
            if (auto bytes = files::readAsset(dense)) {
                if (Ref<Texture> texture = decodePng(*bytes, picture)) {
                    // Must be set before scaling, because resampledTo() works out its factor from
                    // the texture's present density.
                    texture->setPixelsPerPoint(2);
                    return atWantedScale(std::move(texture));
                }
            }
        } else {
            logOnce(
                "texture", dense,
                "no 2x picture of " + std::string(picture) + ": the 1x picture is drawn scaled");
        }
    }
    auto bytes = files::readAsset(picture);
    if (!bytes) {
        logOnce("texture", picture, "missing picture " + std::string(picture));
        return nullptr;
    }
    return atWantedScale(decodePng(*bytes, picture));
}

}  // namespace

void setPixelsPerPoint(int pixelsPerPoint) { setPictureScale(pixelsPerPoint >= 2 ? 2.0f : 1.0f); }

int pixelsPerPoint() { return wantedDensity; }

// Scales of 1 or less, and NaN, become 1; anything above 1 uses the 2x pictures, so 1.5 gives
// density 2 and scale 1.5.
void setPictureScale(float pixelsPerPoint) {
    const float scale = pixelsPerPoint > 1 ? pixelsPerPoint : 1.0f;
    const int density = scale > 1 ? 2 : 1;
    if (density == wantedDensity && scale == wantedScale) return;
    wantedDensity = density;
    wantedScale = scale;
    // Cached pictures were made for the former scale. Textures held elsewhere live on, and their
    // holders have to ask again, as Sprite::reloadPictures does.
    cache().clear();
}

float pictureScale() { return wantedScale; }

// Returns the cached picture or loads, marks and caches it. A failed load is not cached, so the
// next call tries again.
Ref<Texture> get(std::string_view picture) {
    auto& loaded = cache();
    if (auto it = loaded.find(picture); it != loaded.end()) return it->second.texture;
    Ref<Texture> texture = load(picture);
    if (texture) {
        PackPictures::mark(*texture);
        loaded.emplace(std::string(picture), Cached{texture, loads});
        // The local reference still holds the new picture, so it cannot be evicted by its own
        // arrival.
        keepWithinBudget();
    }
    return texture;
}

// Nothing but the cache holds the picture afterwards, so a later budget check or purgeUnused() may
// drop it before it is shown.
bool preload(std::string_view picture) { return bool(get(picture)); }

// Applies at once, and may evict idle pictures; 0 brings back the default.
void setByteBudget(std::size_t bytes) {
    budgetSet = bytes;
    keepWithinBudget();
}

std::size_t byteBudget() {
    if (budgetSet > 0) return budgetSet;
    // The default grows with the square of the scale, as pixel counts do: 4 times at scale 2, 2.25
    // times at 1.5.
    return std::size_t(double(kDefaultBudget1x) * double(wantedScale) * double(wantedScale));
}

void purgeUnused() {
    auto& loaded = cache();
    for (auto it = loaded.begin(); it != loaded.end();) {
        if (it->second.texture->referenceCount() == 1)
            it = loaded.erase(it);
        else
            ++it;
    }
}

// Textures still held elsewhere survive, but a later get() loads the picture again as a separate
// texture.
void clear() { cache().clear(); }

bool contains(std::string_view picture) { return cache().contains(picture); }

std::size_t count() { return cache().size(); }

// Counts the pixels kept after trimming, not the full size of each picture.
std::size_t bytesInUse() {
    std::size_t bytes = 0;
    for (const auto& [name, cached] : cache()) bytes += cached.texture->storedBytes();
    return bytes;
}

// The part of bytesInUse() that eviction cannot free, because something besides the cache holds
// those textures.
std::size_t bytesHeldElsewhere() {
    std::size_t bytes = 0;
    for (const auto& [name, cached] : cache())
        if (cached.texture->referenceCount() > 1) bytes += cached.texture->storedBytes();
    return bytes;
}

}  // namespace textures

}  // namespace eng

// Labels: a UTF-8 line laid out with the font's advances and kerning and rendered into a texture in
// the label's colour. Fonts are read once per name and kept for the process with every glyph they
// have rendered; a font that cannot be read is tried again next time (and logged once).
#include "engine/label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/dump.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render.h"

namespace eng {

namespace {

// A rendered glyph: its coverage bitmap and where it sits against the pen.
struct Glyph {
    std::vector<std::uint8_t> coverage;  // rows x width, one byte a pixel
    int width = 0, rows = 0, left = 0, top = 0;
    FT_Pos advance = 0;  // 26.6 pixels
    bool drawable = false;
};

struct Font {
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from this memory while it lives
    FT_Face face = nullptr;
    FT_F26Dot6 charSize = 0;  // the size last set on the face
    // Glyphs rendered once per size and kept, so that a label showing a new text of known
    // characters (a counter) renders without FreeType and without allocating.
    std::map<std::pair<FT_F26Dot6, FT_UInt>, Glyph> glyphs;
    ~Font() {
        if (face) FT_Done_Face(face);
    }
    [[nodiscard]] bool setCharSize(FT_F26Dot6 size) {
        if (size == charSize) return true;
        if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0) return false;
        charSize = size;
        return true;
    }
    const Glyph& glyph(FT_UInt index) {
        const auto [it, fresh] = glyphs.try_emplace({charSize, index});
        Glyph& g = it->second;
        if (!fresh) return g;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return g;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        g.advance = slot->advance.x;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.drawable = true;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
        g.width = int(bitmap.width);
        g.rows = int(bitmap.rows);
        g.coverage.resize(std::size_t(g.width) * std::size_t(g.rows));
        for (int row = 0; row < g.rows; ++row)
            std::copy_n(bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch, g.width,
                        g.coverage.begin() + std::ptrdiff_t(row) * g.width);
        return g;
    }
};

FT_Library freeType() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// An asset font, or null (logged once) when it cannot be read.
Font* loadFont(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
    auto font = std::make_unique<Font>();
    auto bytes = files::readAsset(name);
    const char* problem = nullptr;
    if (!bytes) {
        problem = "missing font file";
    } else if (!freeType()) {
        problem = "FreeType did not start";
    } else {
        font->bytes = std::move(*bytes);
        if (FT_New_Memory_Face(freeType(), font->bytes.data(), FT_Long(font->bytes.size()), 0,
                               &font->face) != 0) {
            font->face = nullptr;
            problem = "not a font FreeType can read";
        }
    }
    if (problem) {
        logOnce("label", name, std::string("cannot load font ") + name + ": " + problem);
        return nullptr;
    }
    return fonts.emplace(name, std::move(font)).first->second.get();
}

// Decodes the UTF-8 code point at `i` and moves past it; malformed bytes become U+FFFD so a bad
// string still shows where it breaks.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80         ? 0
                      : (lead >> 5) == 6  ? 1
                      : (lead >> 4) == 14 ? 2
                      : (lead >> 3) == 30 ? 3
                                          : -1;
    if (extra < 0 || i + std::size_t(extra) >= text.size()) {
        ++i;
        return 0xfffd;
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = cp << 6 | (next & 0x3f);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

// Calls place(glyph, penX) for each glyph of the line, kerned; returns the pen's end (26.6).
template <class Place>
FT_Pos layOut(Font& font, std::string_view text, Place place) {
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const FT_UInt index = FT_Get_Char_Index(font.face, nextCodePoint(text, i));
        if (previous && index && FT_HAS_KERNING(font.face)) {
            FT_Vector kern{};
            FT_Get_Kerning(font.face, previous, index, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        const Glyph& g = font.glyph(index);
        if (!g.drawable) continue;
        place(g, pen);
        pen += g.advance;
        previous = index;
    }
    return pen;
}

}  // namespace

Ref<Label> Label::create(std::string_view text, std::string_view fontFile, float pointSize) {
    Ref<Label> label = make<Label>(fontFile, pointSize);
    label->setString(text);
    return label;
}

Label::Label(std::string_view fontFile, float pointSize) : font_(fontFile), size_(pointSize) {
    setAnchorPoint({0.5f, 0.5f});
}

void Label::setString(std::string_view text) {
    if (texture_ && text == text_) return;
    text_.assign(text);
    render();
}

void Label::setColor(Color3B colour) {
    colour_ = colour;
    render();
}

void Label::render() {
    textWidth_ = 0;
    setContentSize({});
    Font* font = loadFont(font_);
    if (!font || size_ <= 0) return;
    // Rendered at the frame's pixel density so that text stays sharp on dense screens.
    const float pixelsPerPoint = std::max(Director::get().options().pixelsPerPoint, 0.01f);
    if (!font->setCharSize(FT_F26Dot6(std::lround(size_ * pixelsPerPoint * 64)))) return;
    const auto& metrics = font->face->size->metrics;
    const int ascent = int(std::ceil(double(metrics.ascender) / 64));
    const int height = ascent + int(std::ceil(double(-metrics.descender) / 64));
    if (text_.empty() || height <= 0) return;

    const int width =
        int(std::ceil(double(layOut(*font, text_, [](const Glyph&, FT_Pos) {})) / 64));
    if (width <= 0) return;
    if (width > kMaxTextureSide || height > kMaxTextureSide) {
        const std::string start = text_.substr(0, 24);
        logOnce("label", font_ + "\n" + start,
                "cannot draw \"" + start + "...\" in " + font_ + ": " + std::to_string(width) +
                    " x " + std::to_string(height) + " pixels is larger than " +
                    std::to_string(kMaxTextureSide) + " a side");
        return;
    }

    // A text that fits the texture of an earlier one is drawn into its top-left corner, so a label
    // that keeps changing (a counter) reuses one texture and its memory. A new texture has a line's
    // height to spare, room for a counter to gain a digit or two.
    const bool reuse = texture_ && texture_->pixelsPerPoint() == pixelsPerPoint &&
                       texture_->width() >= width && texture_->height() == height;
    const int stride = reuse ? texture_->width() : std::min(width + height, kMaxTextureSide);
    pixels_.assign(std::size_t(stride) * std::size_t(height), 0);
    layOut(*font, text_, [&](const Glyph& g, FT_Pos penX) {
        const int originX = int(std::lround(double(penX) / 64)) + g.left;
        const int originY = ascent - g.top;
        for (int row = 0; row < g.rows; ++row) {
            const int y = originY + row;
            if (y < 0 || y >= height) continue;
            const std::uint8_t* coverage = g.coverage.data() + std::ptrdiff_t(row) * g.width;
            for (int col = 0; col < g.width; ++col) {
                const int x = originX + col;
                if (x < 0 || x >= width || coverage[col] == 0) continue;
                std::uint32_t& p = pixels_[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
                const std::uint32_t a = std::max<std::uint32_t>(p >> 24, coverage[col]);
                auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                p = a << 24 | mul(colour_.r) << 16 | mul(colour_.g) << 8 | mul(colour_.b);
            }
        }
    });
    if (!reuse) {
        texture_ = Texture::fromPremultiplied(stride, height, pixels_);
        if (!texture_) return;
        texture_->setPixelsPerPoint(pixelsPerPoint);
    } else {
        (void)texture_->refill(stride, height, pixels_.data());
    }
    textWidth_ = width;
    setContentSize({float(width) / pixelsPerPoint, float(height) / pixelsPerPoint});
}

void Label::draw(RenderContext& ctx, const Affine& world) const {
    if (!texture_ || textWidth_ <= 0) return;
    ctx.drawTexture(*texture_, {0, 0, textWidth_, texture_->height()}, {{0, 0}, contentSize()},
                    world, opacity(), Blend::Normal, flipX());
}

void Label::appendDumpFields(std::string& json) const {
    Node::appendDumpFields(json);
    json += ",\"text\":\"";
    json += jsonEscape(text_);
    json += '"';
}

}  // namespace eng

// Labels: a UTF-8 line laid out with the font's advances and kerning and rendered by FreeType into
// a texture in the label's colour. Fonts are read once per name and kept for the process; a font
// that cannot be read is tried again next time (and logged once).
#include "engine/label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/dump.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render.h"

namespace eng {

namespace {

struct Font {
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from this memory while it lives
    FT_Face face = nullptr;
    ~Font() {
        if (face) FT_Done_Face(face);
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

// The face of an asset font, or null (logged once) when it cannot be read.
FT_Face fontFace(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    if (auto it = fonts.find(name); it != fonts.end()) return it->second->face;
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
    return fonts.emplace(name, std::move(font)).first->second->face;
}

// Decodes UTF-8; malformed bytes become U+FFFD so a bad string still shows where it breaks.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80         ? 0
                          : (lead >> 5) == 6  ? 1
                          : (lead >> 4) == 14 ? 2
                          : (lead >> 3) == 30 ? 3
                                              : -1;
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? lead : lead & (0x3f >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) valid = false;
            cp = cp << 6 | (next & 0x3f);
        }
        if (!valid) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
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
    text_ = std::string(text);
    render();
}

void Label::setColor(Color3B colour) {
    colour_ = colour;
    render();
}

void Label::render() {
    texture_ = nullptr;
    setContentSize({});
    FT_Face face = fontFace(font_);
    if (!face || size_ <= 0) return;
    // Rendered at the frame's pixel density so that text stays sharp on dense screens.
    const float pixelsPerPoint = std::max(Director::get().options().pixelsPerPoint, 0.01f);
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size_ * pixelsPerPoint * 64)), 72, 72) !=
        0)
        return;
    const auto& metrics = face->size->metrics;
    const int ascent = int(std::ceil(double(metrics.ascender) / 64));
    const int height = ascent + int(std::ceil(double(-metrics.descender) / 64));
    const std::vector<char32_t> text = codePoints(text_);
    if (text.empty() || height <= 0) return;

    // First pass: glyph positions and the line's width, in 26.6 pixels.
    struct Placed {
        FT_UInt glyph;
        FT_Pos penX;
    };
    std::vector<Placed> placed;
    placed.reserve(text.size());
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    for (char32_t cp : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern{};
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            pen += kern.x;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) continue;
        placed.push_back({glyph, pen});
        pen += face->glyph->advance.x;
        previous = glyph;
    }
    const int width = int(std::ceil(double(pen) / 64));
    if (width <= 0) return;
    if (width > kMaxTextureSide || height > kMaxTextureSide) {
        const std::string start = text_.substr(0, 24);
        logOnce("label", font_ + "\n" + start,
                "cannot draw \"" + start + "...\" in " + font_ + ": " + std::to_string(width) +
                    " x " + std::to_string(height) + " pixels is larger than " +
                    std::to_string(kMaxTextureSide) + " a side");
        return;
    }

    std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0);
    for (const Placed& g : placed) {
        if (FT_Load_Glyph(face, g.glyph, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
        const int originX = int(std::lround(double(g.penX) / 64)) + slot->bitmap_left;
        const int originY = ascent - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = originY + int(row);
            if (y < 0 || y >= height) continue;
            const unsigned char* coverage = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = originX + int(col);
                if (x < 0 || x >= width || coverage[col] == 0) continue;
                std::uint32_t& p = pixels[std::size_t(y) * width + x];
                const std::uint32_t a = std::max<std::uint32_t>(p >> 24, coverage[col]);
                auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                p = a << 24 | mul(colour_.r) << 16 | mul(colour_.g) << 8 | mul(colour_.b);
            }
        }
    }
    texture_ = Texture::fromPremultiplied(width, height, std::move(pixels));
    if (!texture_) return;
    texture_->setPixelsPerPoint(pixelsPerPoint);
    setContentSize(texture_->size());
}

void Label::draw(RenderContext& ctx, const Affine& world) const {
    if (!texture_) return;
    ctx.drawTexture(*texture_, {0, 0, texture_->width(), texture_->height()},
                    {{0, 0}, contentSize()}, world, opacity(), Blend::Normal, flipX());
}

void Label::appendDumpFields(std::string& json) const {
    Node::appendDumpFields(json);
    json += ",\"text\":\"";
    json += jsonEscape(text_);
    json += '"';
}

}  // namespace eng

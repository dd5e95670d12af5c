// The compositor through canvases: blend functions, the alpha-only mask, opacity, tint, flips,
// scaling and pixel density, probed pixel by pixel.
#include "engine/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "tests/support/engine_test.h"

namespace {

using eng::Blend;
using eng::Color4B;
using eng::Ref;

// Left half red, right half blue, both opaque.
Ref<eng::Texture> redBlue(int width, int height) {
    // Widening to size_t comes before the multiplication, so the product is not formed in int.
    // Pixels are ARGB words, and an odd width gives the extra column to blue, as width / 2 rounds
    // down.
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[std::size_t(y) * width + x] = x < width / 2 ? 0xffff0000 : 0xff0000ff;
    return eng::Texture::fromPremultiplied(width, height, std::move(pixels));
}

using vn::test::canvasPixel;
using vn::test::paint;
using vn::test::solidTexture;

// Allows each channel to be off by 2, because a straight colour worked back from premultiplied
// 8-bit storage has been rounded more than once. A wanted 128 accepts 126 to 130.
void expectColour(Color4B got, Color4B want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
    EXPECT_NEAR(got.a, want.a, 2) << what;
}

class Render : public vn::test::EngineTest {};

// One stamp on a plain ground. The ground and the expected colour are straight but the brush is
// premultiplied, so half-transparent white is written 0x80808080, not 0x80ffffff.
struct BlendCase {
    const char* name;
    Color4B ground;       // the canvas before the stamp
    std::uint32_t brush;  // premultiplied
    // Scales the whole brush, alpha and colour together: opaque white at 128 acts like 0x80808080
    // at 255.
    std::uint8_t opacity;
    Blend blend;
    bool alphaOnly;
    Color4B expected;  // straight colour under the brush
};

// Under premultiplied storage, erase scales every channel by one minus the brush alpha; alpha-only
// writes keep the straight colour and take the blend's alpha, which for erase is the same result.
const BlendCase kBlends[] = {
    {"normal half white over red",
     {255, 0, 0, 255},
     0x80808080,
     255,
     Blend::Normal,
     false,
     {255, 128, 128, 255}},
    {"normal at half opacity",
     {0, 0, 0, 255},
     0xffffffff,
     128,
     Blend::Normal,
     false,
     {128, 128, 128, 255}},
    {"additive half green over red",
     {255, 0, 0, 255},
     0x80008000,
     255,
     Blend::Additive,
     false,
     {255, 128, 0, 255}},
    {"erase with a half-transparent brush",
     {255, 0, 0, 255},
     0x80808080,
     255,
     Blend::Erase,
     false,
     {255, 0, 0, 127}},
    {"erase with an opaque brush",
     {0, 255, 0, 255},
     0xffffffff,
     255,
     Blend::Erase,
     false,
     {0, 0, 0, 0}},
    {"erase at half opacity",
     {0, 0, 255, 255},
     0xffffffff,
     128,
     Blend::Erase,
     false,
     {0, 0, 255, 127}},
    {"alpha-only erase, half brush",
     {255, 0, 0, 255},
     0x80808080,
     255,
     Blend::Erase,
     true,
     {255, 0, 0, 127}},
    {"alpha-only normal keeps the colour",
     {0, 255, 0, 128},
     0x800000ff,
     255,
     Blend::Normal,
     true,
     {0, 255, 0, 192}},
    {"alpha-only additive keeps the colour",
     {0, 0, 255, 100},
     0x64640000,
     255,
     Blend::Additive,
     true,
     {0, 0, 255, 200}},
};

// Worked from the table: half white over red leaves red at 128 + 255 * 127 / 255 = 255 and green
// at 128. Erasing with the same brush leaves alpha 127. With alpha only, normal takes a ground
// alpha of 128 to 128 + 128 * 127 / 255, about 192, and additive takes 100 to 200, while the
// ground's colour stays.
TEST_F(Render, BlendFunctionsAndTheAlphaOnlyMask) {
    for (const BlendCase& c : kBlends) {
        Ref<eng::Canvas> canvas = eng::Canvas::create(64, 64);
        // The ground goes down before the mask is set, while colour can still be written.
        canvas->clear(c.ground);
        canvas->setAlphaOnlyWrite(c.alphaOnly);
        Ref<eng::Sprite> brush = eng::Sprite::create(solidTexture(16, 16, c.brush));
        // The sprite is placed by its centre, so the 16-pixel brush covers 24 to 40 on both axes.
        // The probe at 32 lies under it and the one at 4 well clear of it.
        brush->setPosition(32, 32);
        brush->setOpacity(c.opacity);
        brush->setBlend(c.blend);
        paint(*canvas, *brush);
        expectColour(canvasPixel(*canvas, 32, 32), c.expected, c.name);
        // The ground must survive wherever the brush does not reach, whatever the blend or mask.
        expectColour(canvasPixel(*canvas, 4, 4), c.ground,
                     std::string(c.name) + " (outside the brush)");
    }
}

TEST_F(Render, EraserMakesThePaintedCanvasTransparentWhereItPasses) {
    Ref<eng::Canvas> canvas = eng::Canvas::create(64, 64);
    canvas->clear({200, 40, 90, 255});
    canvas->setAlphaOnlyWrite(true);
    Ref<eng::Sprite> eraser = eng::Sprite::create(solidTexture(8, 8, 0xffffffff));
    eraser->setBlend(Blend::Erase);
    // One begin and end pair holds the whole stroke; each visit in between adds a stamp to the
    // open canvas.
    canvas->begin();
    // The eraser is 8 wide and moves by 4, so neighbouring stamps overlap by half and the strip
    // from 4 to 60 has no gaps. It spans 16 to 24 in height, which puts the probe at 20 inside and
    // the one at 40 outside.
    for (int x = 8; x <= 56; x += 4) {
        eraser->setPosition(float(x), 20);
        eraser->visit();
    }
    canvas->end();
    EXPECT_EQ(canvasPixel(*canvas, 30, 20).a, 0);
    EXPECT_EQ(canvasPixel(*canvas, 30, 40).a, 255);
}

TEST_F(Render, PlacementScaleRotationAndFlip) {
    struct Case {
        const char* name;
        float scale, rotation;
        bool flip;
        // probes in canvas points (y up) and the colour each should show
        struct Probe {
            int x, y;
            Color4B colour;
        } probes[3];
    };
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{};
    const Case cases[] = {
        {"plain", 1, 0, false, {{26, 32, red}, {37, 32, blue}, {50, 32, clear}}},
        {"mirrored", 1, 0, true, {{26, 32, blue}, {37, 32, red}, {50, 32, clear}}},
        {"doubled", 2, 0, false, {{15, 32, red}, {48, 32, blue}, {32, 53, clear}}},
        // a quarter turn clockwise puts the left (red) half on top
        {"quarter turn", 1, 90, false, {{32, 38, red}, {32, 26, blue}, {40, 32, clear}}},
    };
    for (const Case& c : cases) {
        // Nothing clears the canvas here: a new one starts fully transparent, which the clear
        // probes rely on.
        Ref<eng::Canvas> canvas = eng::Canvas::create(64, 64);
        Ref<eng::Sprite> sprite = eng::Sprite::create(redBlue(20, 10));
        // Centred at (32, 32), the 20 by 10 picture covers 22 to 42 across and 27 to 37 up, with
        // the colours meeting at 32. Doubled, it covers 12 to 52 and 22 to 42, so 15 is red, 48 is
        // blue and a height of 53 is just outside. After the quarter turn it covers 27 to 37
        // across, so 40 is clear.
        sprite->setPosition(32, 32);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flip);
        paint(*canvas, *sprite);
        for (const auto& p : c.probes)
            expectColour(
                canvasPixel(*canvas, p.x, p.y), p.colour,
                std::string(c.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
}

TEST_F(Render, TintMultipliesTheColour) {
    Ref<eng::Canvas> canvas = eng::Canvas::create(32, 32);
    canvas->clear({0, 0, 0, 255});
    // Premultiplied half white times the tint gives red 128, green 0 and blue 128 * 128 / 255,
    // about 64. The tint leaves alpha alone, so over opaque black the sum is again opaque.
    Ref<eng::Sprite> sprite = eng::Sprite::create(solidTexture(8, 8, 0x80808080));
    sprite->setPosition(16, 16);
    sprite->setColor({255, 0, 128});
    paint(*canvas, *sprite);
    expectColour(canvasPixel(*canvas, 16, 16), {128, 0, 64, 255},
                 "half white tinted magenta over black");
}

TEST_F(Render, OnlyTheOpaqueBoundsAreDrawnAndTheRestStaysUntouched) {
    // A picture whose border is transparent but not black: the compositor must not write there.
    std::vector<std::uint32_t> pixels(16 * 16, 0);
    // Fills the 8 by 8 block from 4 to 11 on both axes and leaves zeros around it, hence the
    // bounds of x 4 and width 8 checked below.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) pixels[y * 16 + x] = 0xff00ff00;
    Ref<eng::Texture> framed = eng::Texture::fromPremultiplied(16, 16, std::move(pixels));
    EXPECT_EQ(framed->opaqueBounds().x, 4);
    EXPECT_EQ(framed->opaqueBounds().width, 8);
    Ref<eng::Canvas> canvas = eng::Canvas::create(32, 32);
    canvas->clear({10, 20, 30, 255});
    Ref<eng::Sprite> sprite = eng::Sprite::create(framed);
    // The picture covers 8 to 24 on the canvas but its opaque block only 12 to 20. The probe at 9
    // is thus inside the picture and outside its bounds.
    sprite->setPosition(16, 16);
    paint(*canvas, *sprite);
    expectColour(canvasPixel(*canvas, 16, 16), {0, 255, 0, 255}, "inside");
    expectColour(canvasPixel(*canvas, 9, 16), {10, 20, 30, 255}, "transparent border");
}

TEST_F(Render, CanvasFollowsThePixelDensity) {
    // Two pixels to a point. The canvas below is made in pixels but reports its size in points, so
    // 64 becomes 32.
    setVisibleSize({768, 1024}, 2);
    Ref<eng::Canvas> canvas = eng::Canvas::create(64, 64);
    EXPECT_EQ(canvas->contentSize(), (eng::Size{32, 32}));
    Ref<eng::Sprite> sprite = eng::Sprite::create(solidTexture(10, 10, 0xffffffff));
    // Puts the sprite's bottom-left corner, not its centre, at the position, which makes the
    // covered range easy to work out.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(2, 2);
    paint(*canvas, *sprite);
    // 10 points from (2, 2) cover pixels 4..23 counted from the bottom-left.
    EXPECT_EQ(canvasPixel(*canvas, 4, 4).a, 255);
    // Checking the last covered pixel and the first one beyond it, at both corners, catches a
    // picture that is one pixel off or drawn at the wrong density.
    EXPECT_EQ(canvasPixel(*canvas, 23, 23).a, 255);
    EXPECT_EQ(canvasPixel(*canvas, 24, 24).a, 0);
    EXPECT_EQ(canvasPixel(*canvas, 3, 3).a, 0);
}

TEST_F(Render, VisitDrawsUnderTheNodesWorldTransformAndNothingOutsideBeginEnd) {
    Ref<eng::Canvas> canvas = eng::Canvas::create(64, 64);
    Ref<eng::Node> parent = eng::Node::create();
    parent->setPosition(20, 10);
    // The parent holds the sprite and addChild returns a plain pointer to it, so child is good
    // only while parent keeps it.
    eng::Sprite* child = parent->addChild(eng::Sprite::create(solidTexture(4, 4, 0xffffffff)));
    child->setPosition(10, 10);
    // With no canvas begun, a visit has nowhere to draw and must leave this canvas as it was.
    child->visit();  // no canvas is open
    EXPECT_EQ(canvasPixel(*canvas, 30, 20).a, 0);
    canvas->begin();
    // Only the child is visited, so its place must be worked out through its parent: (20, 10) plus
    // (10, 10) is (30, 20). Were the parent left out, the square would land at (10, 10), which is
    // probed last.
    child->visit();
    canvas->end();
    EXPECT_EQ(canvasPixel(*canvas, 30, 20).a, 255);
    EXPECT_EQ(canvasPixel(*canvas, 10, 10).a, 0);
}

TEST_F(Render, CanvasDrawsItsContentAsANode) {
    Ref<eng::Canvas> inner = eng::Canvas::create(16, 16);
    inner->clear({0, 0, 255, 255});
    // At scale 1 the inner canvas covers 24 to 40, so (20, 20) stays clear. At scale 2 it covers
    // 16 to 48 and takes that point in.
    inner->setPosition(32, 32);
    Ref<eng::Canvas> outer = eng::Canvas::create(64, 64);
    paint(*outer, *inner);
    expectColour(canvasPixel(*outer, 32, 32), {0, 0, 255, 255}, "centre");
    EXPECT_EQ(canvasPixel(*outer, 20, 20).a, 0);
    inner->setScale(2);
    paint(*outer, *inner);
    expectColour(canvasPixel(*outer, 20, 20), {0, 0, 255, 255}, "scaled");
}

// A canvas shown as a node is drawn over what was drawn into it since it was made or cleared
// transparent, not over all of its pixels: an empty makeup canvas over the face costs nothing.
TEST_F(Render, ACanvasIsDrawnOnlyWhereSomethingWasDrawnIntoIt) {
    Ref<eng::Canvas> canvas = eng::Canvas::create(200, 100);
    // Centred in a frame of its own size, the canvas covers it exactly, so positions in the canvas
    // and in the frame agree.
    canvas->setPosition(100, 50);
    // Draws the canvas as a node into a fresh frame and returns the draw operations this caused.
    // An empty list means that nothing was sent to the compositor, which looking at pixels could
    // not tell from drawing transparent ones.
    const auto recorded = [&] {
        eng::Surface frame(200, 100);
        // The transform turns points with y up into rows counted from the top: y becomes 100 - y.
        eng::RenderContext ctx(frame, {1, 0, 0, -1, 0, 100});
        std::vector<eng::DrawOp> draws;
        ctx.record(&draws);
        canvas->visitInto(ctx, eng::Affine{});
        // Recording is switched off before the list is returned, so the context no longer points
        // at it.
        ctx.record(nullptr);
        return draws;
    };
    EXPECT_TRUE(recorded().empty()) << "nothing drawn into it yet";

    Ref<eng::Sprite> stamp = eng::Sprite::create(solidTexture(20, 10, 0xffffffff));
    stamp->setPosition(40, 70);
    paint(*canvas, *stamp);
    std::vector<eng::DrawOp> draws = recorded();
    ASSERT_EQ(draws.size(), 1u);
    // The stamp covers 30 to 50 across and 65 to 75 up. Counted from the top, its first row is 100
    // - 75 = 25, which gives the box.
    EXPECT_EQ(draws[0].box, (eng::PixelRect{30, 25, 20, 10}));

    // A transparent clear must also forget the area drawn so far, or the old stamp's box would
    // still be drawn. A clear to a visible colour instead makes the whole canvas count as drawn.
    canvas->clear({0, 0, 0, 0});
    EXPECT_TRUE(recorded().empty()) << "cleared transparent";
    canvas->clear({10, 20, 30, 255});
    draws = recorded();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].box, (eng::PixelRect{0, 0, 200, 100}));
}

// A canvas hands what was drawn into it to a texture of its size without a copy, taking the
// texture's pixels in their place; both draw what they now hold.
TEST_F(Render, ACanvasAndATextureTradeTheirPixels) {
    Ref<eng::Canvas> canvas = eng::Canvas::create(40, 30);
    canvas->clear({255, 0, 0, 255});
    const Ref<eng::Texture> picture = redBlue(40, 30);
    // Taken before the exchange, to show that the version moves when the pixels are swapped and
    // not only when they are painted.
    const std::uint64_t before = picture->version();
    ASSERT_TRUE(canvas->surface().exchangePixels(*picture));
    // Column 35 lies in the right half, which was blue in the picture, so red here can only have
    // come from the canvas.
    EXPECT_EQ(picture->pixel(35, 10), 0xffff0000u) << "the canvas's red, also where it was blue";
    EXPECT_TRUE(picture->isOpaque());
    EXPECT_NE(picture->version(), before) << "frames see the texture changed";
    expectColour(canvasPixel(*canvas, 35, 10), {0, 0, 255, 255}, "the texture's blue");

    Ref<eng::Sprite> shown = eng::Sprite::create(picture);
    // The sprite fills the 40 by 30 target exactly, so a target pixel shows the picture's pixel of
    // the same column.
    shown->setPosition(20, 15);
    Ref<eng::Canvas> target = eng::Canvas::create(40, 30);
    paint(*target, *shown);
    expectColour(canvasPixel(*target, 35, 10), {255, 0, 0, 255}, "drawn from its new pixels");
    canvas->setPosition(20, 15);
    // Painted over the red left by the sprite; both are opaque, so blue shows that the canvas drew
    // the pixels it received.
    paint(*target, *canvas);
    expectColour(canvasPixel(*target, 35, 10), {0, 0, 255, 255}, "the canvas drawn as a node");

    // Both hold 1200 pixels, but 30 by 40 is not 40 by 30: the sides must match, not just the
    // amount of memory. A refused exchange leaves the texture's own pixels in place.
    const Ref<eng::Texture> other = redBlue(30, 40);
    EXPECT_FALSE(canvas->surface().exchangePixels(*other)) << "another size";
    EXPECT_EQ(other->pixel(25, 5), 0xff0000ffu);
}

TEST_F(Render, AnAbsurdCanvasIsEmptyAndHarmless) {
    // One pixel over the limit in width is enough for refusal. The caller still gets a canvas
    // object, with zero size, and the reason goes to the log.
    Ref<eng::Canvas> canvas = eng::Canvas::create(eng::kMaxTextureSide + 1, 100000);
    EXPECT_EQ(canvas->surface().width(), 0);
    EXPECT_EQ(canvas->contentSize(), (eng::Size{0, 0}));
    EXPECT_TRUE(logged("larger than 8192"));
    Ref<eng::Sprite> sprite = eng::Sprite::create(solidTexture(4, 4, 0xffffffff));
    // Drawing into the empty canvas must do nothing and not fail; saving it reports false, as
    // there is no picture to write.
    paint(*canvas, *sprite);
    EXPECT_FALSE(canvas->saveToFile("absurd.png"));
}

// Every factor pair particle editors write, on a half-transparent ground so that the destination's
// alpha counts: result = source x source factor + destination x destination factor, source and
// result premultiplied, the source's alpha already in its colour.
TEST_F(Render, BlendFactorPairsCompositeAsTheirFormula) {
    using enum eng::BlendFactor;
    struct Case {
        const char* name;
        eng::BlendFactors factors;
        std::uint32_t expected;  // premultiplied ARGB
    };
    // With factors one and one minus source alpha, the ground is scaled by 63 / 255: alpha is 192
    // + 32 = 224 and red 160 + 16 = 176, the 0xe0b0 of the result. One and one gives alpha 192 +
    // 128 = 320, which stops at 255. Source alpha as a source factor gives the same results as
    // one, because the brush's colour already carries it.
    const std::uint32_t ground = 0x80402010, brush = 0xc0a06020;
    const Case cases[] = {
        {"source alpha, one minus source alpha", {SourceAlpha, OneMinusSourceAlpha}, 0xe0b06824},
        {"one, one minus source alpha", {One, OneMinusSourceAlpha}, 0xe0b06824},
        {"source alpha, one", {SourceAlpha, One}, 0xffe08030},
        {"one, one", {One, One}, 0xffe08030},
        {"zero, one minus source alpha", {Zero, OneMinusSourceAlpha}, 0x20100804},
        {"source alpha, destination alpha", {SourceAlpha, DestinationAlpha}, 0xffc07028},
        {"one, destination alpha", {One, DestinationAlpha}, 0xffc07028},
        {"destination alpha, one", {DestinationAlpha, One}, 0xe0905020},
        {"destination alpha, one minus source alpha",
         {DestinationAlpha, OneMinusSourceAlpha},
         0x80603814},
        {"destination colour, one minus source alpha",
         {DestinationColour, OneMinusSourceAlpha},
         0x80381406},
        {"one, one minus source colour", {One, OneMinusSourceColour}, 0xe0b8742e},
        {"zero, source colour", {Zero, SourceColour}, 0x60280c02},
        {"one minus destination alpha, one", {OneMinusDestinationAlpha, One}, 0xe0905020},
        {"one minus destination colour, one", {OneMinusDestinationColour, One}, 0xe0b8742e},
        {"one, zero", {One, Zero}, brush},
        {"zero, one", {Zero, One}, ground},
    };
    Ref<eng::Texture> picture = solidTexture(16, 16, brush);
    for (const Case& c : cases) {
        eng::Surface target(64, 64);
        // Writes the premultiplied words straight into the surface, so no colour conversion alters
        // the ground before the blend.
        std::fill(target.data(), target.data() + 64 * 64, ground);
        eng::RenderContext ctx(target, {1, 0, 0, -1, 0, 64});
        // The rectangle runs from 24 to 40 on both axes and is symmetric about the middle, so
        // turning y over leaves it in place. Row 32 is inside it and row 8 outside.
        ctx.drawTexture(*picture, {0, 0, 16, 16}, {{24, 24}, {16, 16}}, {}, 255, c.factors);
        const std::uint32_t got = target.pixel(32, 32);
        // Each byte may be off by one for rounding. Outside the picture the ground must match
        // exactly, because nothing may be written there.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xff), int((c.expected >> shift) & 0xff), 1)
                << c.name << ": got " << std::hex << got << ", expected " << c.expected;
        EXPECT_EQ(target.pixel(8, 8), ground) << c.name << " (outside the picture)";
    }
}

// Positions and scales far beyond int's range in pixels (a key dragged to 3e9 points) are placed
// without converting out of range: far-off pictures draw nothing, one that covers the target fills
// it.
TEST_F(Render, PicturesPlacedFarBeyondTheTargetDrawWhatTheyCover) {
    struct Case {
        const char* name;
        eng::Vec2 position;
        float scale, rotation;
        Color4B centre;  // what the middle of the canvas shows
    };
    const Color4B red{255, 0, 0, 255}, clear{};
    const Case cases[] = {
        {"untransformed far up and right", {3e9f, 3e9f}, 1, 0, clear},
        {"rotated far to the left", {-3e9f, 32}, 0.7f, 120, clear},
        {"scaled to cover the target", {32, 32}, 1e9f, 0, red},
        {"scaled past the range of float", {32, 32}, 3e38f, 0, clear},
    };
    for (const Case& c : cases) {
        Ref<eng::Canvas> canvas = eng::Canvas::create(64, 64);
        Ref<eng::Sprite> sprite = eng::Sprite::create(solidTexture(16, 16, 0xffff0000));
        sprite->setPosition(c.position);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        paint(*canvas, *sprite);
        expectColour(canvasPixel(*canvas, 32, 32), c.centre, c.name);
    }
}

// A canvas begun cleared ends as if cleared and then drawn into, whether its first picture covers
// it opaquely (the clear is then saved), covers only part of it, or nothing is drawn at all.
TEST_F(Render, ACanvasBegunClearedEndsAsIfClearedThenDrawn) {
    // A null texture stands for drawing nothing, which leaves the clear alone to be checked.
    struct Case {
        const char* what;
        Ref<eng::Texture> first;  // drawn at the canvas's centre, then a small red square
    };
    const Case cases[] = {
        {"an opaque picture over all of it", solidTexture(64, 64, 0xff2080c0)},
        {"an opaque picture over part of it", solidTexture(32, 32, 0xff2080c0)},
        {"a translucent picture over all of it", solidTexture(64, 64, 0x80104060)},
        {"nothing", nullptr},
    };
    for (const Case& c : cases) {
        // Visits into whichever canvas is open, so the same drawing serves both canvases. It must
        // be called between a begin and its end.
        const auto drawInto = [&] {
            if (!c.first) return;
            auto picture = eng::Sprite::create(c.first);
            picture->setPosition(32, 32);
            picture->visit();
            // The square covers 8 to 12, inside the 64-pixel pictures but outside the 32-pixel
            // one, which spans 16 to 48. It shows that a later draw lands correctly both on the
            // first picture and on bare cleared ground.
            auto square = eng::Sprite::create(solidTexture(4, 4, 0xffff0000));
            square->setPosition(10, 10);
            square->visit();
        };
        auto canvas = eng::Canvas::create(64, 64);
        // Opaque green goes in first so that a clear wrongly left out shows: green would remain
        // around the small picture, through the translucent one, or everywhere when nothing is
        // drawn.
        canvas->clear({0, 255, 0, 255});
        canvas->beginCleared({0, 0, 0, 0});
        drawInto();
        canvas->end();

        // A new canvas is already transparent, so a plain begin gives the result that the cleared
        // one has to reach.
        auto expected = eng::Canvas::create(64, 64);
        expected->begin();
        drawInto();
        expected->end();
        // Counts the differing pixels, so a bad case gives one failure and not up to 4096. The
        // match must be exact.
        int different = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                different += canvas->surface().pixel(x, y) != expected->surface().pixel(x, y);
        EXPECT_EQ(different, 0) << c.what;
    }
}

// A picture with a transparent middle (a snapshot's border) is drawn around its middle only: under
// every blend its pixels are those of the mirrored picture drawn mirrored, which takes the
// compositor's transformed path and draws every pixel.
TEST_F(Render, APictureWithAClearMiddleDrawsAsItWouldWhole) {
    constexpr int kWidth = 60, kHeight = 50, kBand = 8;
    std::vector<std::uint32_t> ring(std::size_t(kWidth) * kHeight, 0), mirrored(ring.size(), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Distance to the nearest side, 0 on the outermost pixels. Those at 8 or deeper keep
            // their zeros, leaving a clear middle of 44 by 34.
            const int edge = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
            if (edge >= kBand) continue;
            // Alpha falls from 255 at the rim to 45 at distance 7, so the band holds opaque and
            // translucent pixels. The colours are fractions of alpha and never exceed it, as
            // premultiplied pixels require: at the rim they are 170, 85 and 85.
            const std::uint32_t a = 255 - std::uint32_t(edge) * 30, c = a * 2 / 3;
            const std::uint32_t word = a << 24 | c << 16 | (a - c) << 8 | c / 2;
            ring[std::size_t(y) * kWidth + x] = word;
            mirrored[std::size_t(y) * kWidth + std::size_t(kWidth - 1 - x)] = word;
        }
    const Ref<eng::Texture> plain = eng::Texture::fromPremultiplied(kWidth, kHeight, ring);
    const Ref<eng::Texture> flipped = eng::Texture::fromPremultiplied(kWidth, kHeight, mirrored);
    // If no clear middle were found, both pictures would be drawn whole and the comparison would
    // prove nothing about skipping it.
    ASSERT_FALSE(plain->clearMiddle().empty());
    struct Way {
        std::uint8_t opacity;
        Blend blend;
        eng::Color3B tint;
        bool alphaOnly;
    };
    for (const Way& way :
         {Way{255, Blend::Normal, {}, false}, Way{130, Blend::Normal, {}, false},
          Way{200, Blend::Additive, {}, false}, Way{255, Blend::Normal, {250, 100, 30}, false},
          Way{90, Blend::Erase, {}, false}, Way{180, Blend::Normal, {}, true}}) {
        eng::Surface a(120, 100), b(120, 100);
        for (eng::Surface* s : {&a, &b}) {
            std::uint32_t* pixels = s->data();
            // Both surfaces get the same uneven ground, with alpha from 60 to 249 and colours
            // below it. The pattern repeats every 190 pixels while a row has 120, so it shifts
            // from row to row and a misplaced pixel is likely to show.
            for (int i = 0; i < 120 * 100; ++i) {
                const std::uint32_t alpha = 60 + std::uint32_t(i % 190);
                pixels[i] = alpha << 24 | (alpha / 2) << 16 | (alpha / 3) << 8 | alpha / 4;
            }
        }
        eng::RenderContext ca(a, {1, 0, 0, -1, 0, 100}), cb(b, {1, 0, 0, -1, 0, 100});
        ca.setAlphaOnly(way.alphaOnly);
        cb.setAlphaOnly(way.alphaOnly);
        // Covers 20 to 80 across and 30 to 80 up, wholly inside the surface, so no edge is cut
        // off.
        const eng::Rect at{{20, 30}, {float(kWidth), float(kHeight)}};
        ca.drawTexture(*plain, {0, 0, kWidth, kHeight}, at, {}, way.opacity, way.blend, false,
                       way.tint);
        // The picture is stored mirrored and drawn with the flip on, so the two cancel and it
        // should look just like the plain one.
        cb.drawTexture(*flipped, {0, 0, kWidth, kHeight}, at, {}, way.opacity, way.blend, true,
                       way.tint);
        // No tolerance here: the two ways of drawing must round alike in every pixel, including
        // the clear middle and the ground around the picture.
        int different = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x) different += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(different, 0) << "opacity " << int(way.opacity) << ", blend " << int(way.blend)
                                << (way.alphaOnly ? ", alpha only" : "");
    }
}

// A surface keeps its latest changes, so that a frame showing it draws again only where it changed:
// each stamp is one change, and a dozen stamps since a version, untransformed or turned, still say
// where they fell.
TEST_F(Render, StampsIntoASurfaceSayWhereTheyChangedIt) {
    const Ref<eng::Texture> stamp = solidTexture(6, 6, 0x80402010);
    for (const float degrees : {0.0f, 30.0f}) {
        eng::Surface target(100, 40);
        const std::uint64_t before = target.version();
        eng::RenderContext ctx(target, {1, 0, 0, -1, 0, 40});
        const float c = std::cos(degrees * 3.14159265f / 180);
        const float s = std::sin(degrees * 3.14159265f / 180);
        for (int i = 0; i < 12; ++i)
            ctx.drawTexture(*stamp, {0, 0, 6, 6}, {{-3, -3}, {6, 6}},
                            {c, -s, s, c, float(13 + i * 6), 13}, 255, Blend::Normal, false, {});
        const std::optional<eng::PixelRect> changed = target.changedSince(before);
        ASSERT_TRUE(changed.has_value()) << degrees << " degrees";
        if (degrees == 0) {
            EXPECT_EQ(*changed, (eng::PixelRect{10, 24, 72, 6}));
        }
    }
}

}  // namespace

// Frames drawn through damage tracking against the same frames drawn whole: random scenes of
// sprites that move, turn, fade, change picture and z-order, appear and disappear (with a scroll
// view, a canvas painted into, a label and particles among them, some under a fading flash, some
// under a panel that flickers every frame), many frames each, many seeds, must match pixel for
// pixel, and so must captures of them drawn from the last frame; and a frame where nothing changes
// draws nothing.
#include "engine/detail/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

using eng::Ref;

// A disc of one colour with a soft edge inside a transparent square.
Ref<eng::Texture> disc(int side, std::uint32_t rgb) {
    std::vector<std::uint32_t> pixels(std::size_t(side) * side, 0);
    const float c = float(side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            const auto a = std::uint32_t(std::clamp(c - d, 0.0f, 1.0f) * 255);
            const auto mul = [a](std::uint32_t v) { return v * a / 255; };
            pixels[std::size_t(y) * side + x] = a << 24 | mul((rgb >> 16) & 0xff) << 16 |
                                                mul((rgb >> 8) & 0xff) << 8 | mul(rgb & 0xff);
        }
    return eng::Texture::fromPremultiplied(side, side, std::move(pixels));
}

void expectSamePixels(const eng::Surface& tracked, const eng::Surface& whole,
                      const std::string& what) {
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < tracked.height(); ++y)
        for (int x = 0; x < tracked.width(); ++x)
            if (tracked.pixel(x, y) != whole.pixel(x, y) && wrong++ == 0) {
                firstX = x;
                firstY = y;
            }
    ASSERT_EQ(wrong, 0) << what << ": first at pixel (" << firstX << ", " << firstY << ")";
}

// The frame as damage tracking left it, pixel for pixel against the same picture drawn whole.
void expectSameAsWholeFrame(int frameNumber) {
    const eng::Surface& tracked = eng::director().frame();
    eng::Surface whole(tracked.width(), tracked.height());
    eng::director().drawWholeFrame(whole);
    expectSamePixels(tracked, whole, "frame " + std::to_string(frameNumber));
}

// A frame-sized picture with a transparent middle, as a snapshot's border.
Ref<eng::Texture> border(int width, int height, int band) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            if (edge < band)
                pixels[std::size_t(y) * width + x] = edge < band / 2 ? 0xffc04080u : 0x80402060u;
        }
    return eng::Texture::fromPremultiplied(width, height, std::move(pixels));
}

struct Case {
    std::uint32_t seed;
    float pixelsPerPoint;
    friend std::ostream& operator<<(std::ostream& out, const Case& c) {
        return out << "seed " << c.seed << " at " << c.pixelsPerPoint << " px/pt";
    }
};

class FrameDamageTest : public EngineTest, public testing::WithParamInterface<Case> {
  protected:
    std::mt19937 random;
    std::vector<Ref<eng::Texture>> pictures;
    eng::Layer* layer = nullptr;
    std::vector<Ref<eng::Node>> nodes;  // held, so that a removed subtree stays safe to touch

    int below(int n) { return int(random() % std::uint32_t(n)); }
    float between(float lo, float hi) {
        return lo + (hi - lo) * float(random() % 10000) / 10000.0f;
    }

    void addSprite(eng::Node& parent) {
        auto sprite = eng::Sprite::create(pictures[std::size_t(below(int(pictures.size())))]);
        sprite->setPosition(between(-50, 818), between(-50, 1074));
        // Half of them on whole points, where a picture is drawn untransformed and its opaque
        // middle hides what is under it.
        if (below(2) == 0)
            sprite->setPosition(std::round(sprite->position().x), std::round(sprite->position().y));
        if (below(3) == 0) sprite->setRotation(between(0, 360));
        if (below(3) == 0) sprite->setScale(between(0.3f, 2.5f));
        if (below(4) == 0) sprite->setOpacity(std::uint8_t(below(256)));
        if (below(5) == 0) sprite->setFlipX(true);
        nodes.emplace_back(parent.addChild(std::move(sprite), below(20) - 5));
    }

    // One random change to the scene.
    void change() {
        eng::Node* node =
            nodes.empty() ? nullptr : nodes[std::size_t(below(int(nodes.size())))].get();
        switch (below(13)) {
            case 0:
                addSprite(below(4) == 0 && node ? *node : static_cast<eng::Node&>(*layer));
                break;
            case 1:
                if (node && node->parent()) node->removeFromParent();
                break;
            case 2:
                if (node)
                    node->setPosition(node->position() +
                                      eng::Vec2{float(below(61) - 30), float(below(61) - 30)});
                break;
            case 3:
                if (node) node->setRotation(node->rotation() + between(-20, 20));
                break;
            case 4:
                if (node) node->setOpacity(std::uint8_t(below(256)));
                break;
            case 5:
                if (node) node->setVisible(!node->isVisible());
                break;
            case 6:
                if (node) node->setZOrder(below(20) - 5);
                break;
            case 7:
                if (auto* sprite = dynamic_cast<eng::Sprite*>(node))
                    sprite->setTexture(pictures[std::size_t(below(int(pictures.size())))]);
                break;
            case 8:
                if (node) node->setScale(between(0.3f, 2.5f), between(0.3f, 2.5f));
                break;
            case 9:
                if (auto* sprite = dynamic_cast<eng::Sprite*>(node))
                    sprite->setColor({std::uint8_t(below(256)), std::uint8_t(below(256)),
                                      std::uint8_t(below(256))});
                break;
            case 10:
                if (node) node->setFlipX(!node->flipX());
                break;
            case 11:
                if (node) node->setAnchorPoint({between(0, 1), between(0, 1)});
                break;
            default:
                break;  // a frame without a change
        }
    }

    // The layer as a snapshot takes it: a few nodes and the flash hidden, a border over all of
    // it, captured into a canvas kept from one capture to the next, against the same drawn whole.
    void expectCaptureSameAsDrawnWhole(int frameNumber, eng::Canvas& captured, eng::Node& border,
                                       eng::Node* flash) {
        std::vector<eng::Node*> hidden;
        if (flash && flash->isVisible()) hidden.push_back(flash);
        for (int k = below(4); k > 0 && !nodes.empty(); --k) {
            eng::Node* node = nodes[std::size_t(below(int(nodes.size())))].get();
            if (node->isVisible()) hidden.push_back(node);
        }
        for (eng::Node* node : hidden) node->setVisible(false);
        border.setVisible(true);
        captured.capture(*layer, {0, 0, 0, 0});
        const eng::Surface& pixels = captured.surface();
        const Ref<eng::Canvas> drawn = eng::Canvas::create(pixels.width(), pixels.height());
        drawn->beginCleared({0, 0, 0, 0});
        layer->visit();
        drawn->end();
        border.setVisible(false);
        for (eng::Node* node : hidden) node->setVisible(true);
        expectSamePixels(pixels, drawn->surface(),
                         "capture before frame " + std::to_string(frameNumber));
    }
};

TEST_P(FrameDamageTest, EveryFrameEqualsTheFrameDrawnWhole) {
    const Case& c = GetParam();
    setVisibleSize({768, 1024}, c.pixelsPerPoint);
    random.seed(c.seed);
    pictures = {disc(40, 0xe04060), disc(96, 0x40a0e0), disc(150, 0xf0c030),
                solidTexture(120, 60, 0xff60d080), solidTexture(300, 20, 0x80202080)};
    layer = runPlainLayer("Damage");
    // Half the scenes stand on an opaque backdrop, which replaces the clear where it comes first.
    if (c.seed % 2 == 0) {
        std::vector<std::uint32_t> stripes(768 * 1024);
        for (std::size_t i = 0; i < stripes.size(); ++i)
            stripes[i] = (i / 768) % 64 < 32 ? 0xffe8d0f0u : 0xffb0c8e8u;
        auto backdrop =
            eng::Sprite::create(eng::Texture::fromPremultiplied(768, 1024, std::move(stripes)));
        backdrop->setPosition(384, 512);
        layer->addChild(std::move(backdrop), -10);
    }
    for (int i = 0; i < 25; ++i) addSprite(*layer);

    auto view = eng::ScrollView::create({200, 300});
    view->setPosition(450, 300);
    eng::ScrollView* scroll = layer->addChild(std::move(view), 8);
    for (int i = 0; i < 5; ++i) {
        auto item = eng::Sprite::create(pictures[std::size_t(i % 3)]);
        item->setPosition(100, float(60 + 120 * i));
        scroll->addItem(std::move(item));
    }
    auto canvasNode = eng::Canvas::create(200, 200);
    canvasNode->setPosition(150, 750);
    eng::Canvas* canvas = layer->addChild(std::move(canvasNode), 3);
    auto labelNode = eng::Label::create("0", "fonts/arial.ttf", 40);
    labelNode->setPosition(600, 900);
    eng::Label* label = layer->addChild(std::move(labelNode), 12);
    Ref<eng::ParticleSystem> sparks = eng::ParticleSystem::create("touch_tool.plist");
    sparks->setPosition(384, 400);
    layer->addChild(sparks, 14);

    // A third of the scenes get a flash over everything now and then, fading out frame by frame
    // (a camera's flash), or a screen-wide veil that stays put while the scene under it changes.
    eng::Sprite* flash = nullptr;
    if (c.seed % 3 == 0) {
        auto cover = eng::Sprite::create(solidTexture(768, 1024, 0xffffffff));
        cover->setPosition(384, 512);
        cover->setOpacity(0);
        flash = layer->addChild(std::move(cover), 40);
    }

    // A quarter of them get a translucent panel that flickers every frame, so that most frames
    // change above the same draws and start from the cached backdrop of those.
    eng::Sprite* flicker = nullptr;
    if (c.seed % 4 == 1) {
        auto panel = eng::Sprite::create(solidTexture(240, 320, 0x80402060));
        panel->setPosition(384, 512);
        flicker = layer->addChild(std::move(panel), 30);
    }
    auto frameBorder = eng::Sprite::create(border(768, 1024, 30));
    frameBorder->setPosition(384, 512);
    frameBorder->setVisible(false);
    eng::Sprite* snapshotBorder = layer->addChild(std::move(frameBorder), 45);
    const Ref<eng::Canvas> captured =
        eng::Canvas::create(eng::director().frameWidth(), eng::director().frameHeight());

    for (int f = 0; f < 120; ++f) {
        for (int k = below(4); k > 0; --k) change();
        if (flicker) flicker->setOpacity(f % 2 ? 200 : 120);
        if (flash) {
            if (f % 40 == 5)
                flash->setOpacity(250);
            else if (f % 40 == 30)
                flash->setOpacity(90);
            else if (f % 40 < 25 && flash->opacity() > 0)
                flash->setOpacity(std::uint8_t(std::max(0, flash->opacity() - 17)));
        }
        if (f % 10 == 3) scroll->jumpToTop();
        if (f % 15 == 7) label->setString(std::to_string(f));
        if (f % 20 == 11 || f % 7 == 2) {
            auto stamp = eng::Sprite::create(pictures[0]);
            stamp->setPosition(between(0, 200), between(0, 200));
            paint(*canvas, *stamp);
        }
        if (f % 9 == 5) {
            // An eraser stamp through alpha-only writes, as the makeup canvas is rubbed.
            auto eraser = eng::Sprite::create(pictures[1]);
            eraser->setBlend(eng::Blend::Erase);
            eraser->setPosition(between(0, 200), between(0, 200));
            canvas->setAlphaOnlyWrite(true);
            paint(*canvas, *eraser);
            canvas->setAlphaOnlyWrite(false);
        }
        if (f % 30 == 0) sparks->setPosition(between(100, 668), between(100, 924));
        if (f % 6 == 4) {
            expectCaptureSameAsDrawnWhole(f, *captured, *snapshotBorder, flash);
            if (HasFatalFailure()) return;
        }
        frame();
        expectSameAsWholeFrame(f);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(RandomScenes, FrameDamageTest,
                         testing::Values(Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{5, 1},
                                         Case{6, 2}, Case{7, 0.7f}, Case{8, 1}, Case{9, 0.7f},
                                         Case{12, 1}));

// A panel flickering over a stack of pictures, redrawn from the cached backdrop under it, while the
// frame changes its pixel scale and back: every frame as if drawn whole.
TEST_F(EngineTest, AChangeAboveTheSameDrawsIsRightAcrossAChangeOfPixelScale) {
    eng::Layer* layer = runPlainLayer("Flicker");
    const std::uint32_t colours[] = {0xffe8d0f0, 0xc040a0e0, 0x80f0c030, 0xff60d080};
    for (int i = 0; i < 4; ++i) {
        auto picture = eng::Sprite::create(solidTexture(500 - 100 * i, 700 - 120 * i, colours[i]));
        picture->setPosition(384 + 10 * float(i), 512 - 8 * float(i));
        layer->addChild(std::move(picture));
    }
    auto panelSprite = eng::Sprite::create(solidTexture(240, 320, 0x80402060));
    panelSprite->setPosition(384, 512);
    eng::Sprite* panel = layer->addChild(std::move(panelSprite));
    for (int f = 0; f < 18; ++f) {
        if (f == 6) eng::director().setPixelsPerPoint(2);
        if (f == 12) eng::director().setPixelsPerPoint(1);
        panel->setOpacity(f % 2 ? 200 : 120);
        frame();
        expectSameAsWholeFrame(f);
        if (HasFatalFailure()) return;
    }
}

// An opaque picture is drawn by pixman as a copy; every way of drawing it must give the pixels of
// the same picture carrying an alpha channel.
TEST_F(EngineTest, AnOpaquePictureDrawsAsThePictureWithAlphaDoes) {
    std::vector<std::uint32_t> pixels(100 * 80), padded(101 * 80, 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const std::uint32_t word = 0xff000000u | std::uint32_t(x * 2) << 16 |
                                       std::uint32_t(y * 3) << 8 | std::uint32_t(x + y);
            pixels[std::size_t(y) * 100 + x] = word;
            padded[std::size_t(y) * 101 + x] = word;
        }
    const Ref<eng::Texture> opaque = eng::Texture::fromPremultiplied(100, 80, pixels);
    const Ref<eng::Texture> withAlpha = eng::Texture::fromPremultiplied(101, 80, padded);
    ASSERT_TRUE(opaque->isOpaque());
    ASSERT_FALSE(withAlpha->isOpaque());
    struct Way {
        std::uint8_t opacity;
        eng::Blend blend;
        bool flipX;
        eng::Color3B tint;
    };
    for (const Way& way :
         {Way{255, eng::Blend::Normal, false, {}}, Way{120, eng::Blend::Normal, false, {}},
          Way{255, eng::Blend::Normal, true, {}}, Way{200, eng::Blend::Additive, false, {}},
          Way{255, eng::Blend::Normal, false, {250, 100, 30}},
          Way{90, eng::Blend::Erase, false, {}}}) {
        eng::Surface a(300, 200), b(300, 200);
        a.clear({40, 90, 160, 200});
        b.clear({40, 90, 160, 200});
        eng::RenderContext ca(a, {1, 0, 0, -1, 0, 200}), cb(b, {1, 0, 0, -1, 0, 200});
        const eng::Rect at{{50, 60}, {100, 80}};
        ca.drawTexture(*opaque, {0, 0, 100, 80}, at, {}, way.opacity, way.blend, way.flipX,
                       way.tint);
        cb.drawTexture(*withAlpha, {0, 0, 100, 80}, at, {}, way.opacity, way.blend, way.flipX,
                       way.tint);
        int different = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) different += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(different, 0) << "opacity " << int(way.opacity) << ", blend " << int(way.blend)
                                << (way.flipX ? ", flipped" : "");
    }
}

TEST_F(EngineTest, AFrameWhereNothingChangedDrawsNothing) {
    eng::Layer* layer = runPlainLayer("Still");
    auto sprite = eng::Sprite::create(solidTexture(100, 100, 0xff3060c0));
    sprite->setPosition(384, 512);
    eng::Sprite* held = layer->addChild(std::move(sprite));
    frame();
    frame();
    EXPECT_TRUE(eng::director().frameDamage().empty());
    held->setPosition(400, 512);
    frame();
    ASSERT_EQ(eng::director().frameDamage().size(), 1u);
    const eng::PixelRect damaged = eng::director().frameDamage()[0];
    // The old and the new place of the 100-point square, and nothing else.
    EXPECT_EQ(damaged.width, 116);
    EXPECT_EQ(damaged.height, 100);
}

// Small pictures moving far apart, as a burst's particles fly, damage their own places: the
// frame is not drawn again between them, and it still equals the frame drawn whole.
TEST_F(EngineTest, ScatteredMovingPicturesDamageTheirOwnPlacesOnly) {
    eng::Layer* layer = runPlainLayer("Scattered");
    auto ground = eng::Sprite::create(solidTexture(768, 1024, 0xffe0d0c0));
    ground->setPosition(384, 512);
    layer->addChild(std::move(ground));
    std::vector<eng::Sprite*> sparks;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 6; ++column) {
            auto spark = eng::Sprite::create(solidTexture(20, 20, 0xff4080e0));
            spark->setPosition(float(64 + 128 * column), float(64 + 128 * row));
            sparks.push_back(layer->addChild(std::move(spark)));
        }
    frame();
    for (int f = 0; f < 3; ++f) {
        for (eng::Sprite* spark : sparks) spark->setPosition(spark->position() + eng::Vec2{3, 2});
        frame();
        long long damaged = 0;
        for (const eng::PixelRect& r : eng::director().frameDamage())
            damaged += (long long)r.width * r.height;
        // 48 sparks, each over its old and new place: 23 x 22 points.
        EXPECT_LE(damaged, 48 * 23 * 22) << "frame " << f;
        const eng::Surface& tracked = eng::director().frame();
        eng::Surface whole(tracked.width(), tracked.height());
        eng::director().drawWholeFrame(whole);
        int wrong = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                wrong += tracked.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(wrong, 0) << "frame " << f;
    }
}

// A transform reached through another order of products may hold -0 where the frame's holds 0;
// the draws are the same and must not count as changed.
TEST_F(EngineTest, ADrawUnderATransformWithMinusZeroIsTheSameDraw) {
    const Ref<eng::Texture> picture = solidTexture(50, 40, 0xff3060c0);
    eng::Surface target(200, 200);
    eng::RenderContext ctx(target, {1, 0, 0, -1, 0, 200});
    std::vector<eng::DrawOp> plain, minusZero;
    for (auto [list, zero] : {std::pair{&plain, 0.0f}, std::pair{&minusZero, -0.0f}}) {
        ctx.record(list);
        ctx.drawTexture(*picture, {0, 0, 50, 40}, {{0, 0}, {50, 40}}, {1, zero, zero, 1, 20, 30},
                        255, eng::Blend::Normal, false);
        ctx.record(nullptr);
    }
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(minusZero.size(), 1u);
    eng::FrameDamage damage;
    damage.compare(plain, minusZero);
    EXPECT_TRUE(damage.rects().empty());
}

// A flash or a fade's fill over the whole frame is laid over the cached backdrop in one pass:
// its pixels must be the compositor's, at every opacity, over every kind of pixel.
TEST_F(EngineTest, AColourLaidOverAKeptPictureInOnePassGivesTheCompositorsPixels) {
    constexpr int kWidth = 67, kHeight = 31;  // not a multiple of the four-pixel steps
    std::mt19937 random(5);
    eng::Surface beneath(kWidth, kHeight);
    std::uint32_t* pixels = beneath.data();
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const std::uint32_t a = i < 256 ? std::uint32_t(i) : random() % 256;
        const auto channel = [&] { return a == 0 ? 0 : random() % (a + 1); };
        pixels[i] = a << 24 | channel() << 16 | channel() << 8 | channel();
    }
    const Ref<eng::Texture> white = solidTexture(kWidth, kHeight, 0xffffffff);
    const Ref<eng::Texture> rose = solidTexture(kWidth, kHeight, 0xffe07090);
    const eng::Affine toPixels{1, 0, 0, -1, 0, float(kHeight)};
    const eng::PixelRect whole{0, 0, kWidth, kHeight};
    for (int opacity = 1; opacity < 256; ++opacity) {
        for (int way = 0; way < 3; ++way) {
            eng::Surface expected(kWidth, kHeight);
            std::copy_n(std::as_const(beneath).data(), kWidth * kHeight, expected.data());
            std::vector<eng::DrawOp> ops;
            for (std::vector<eng::DrawOp>* list :
                 {static_cast<std::vector<eng::DrawOp>*>(nullptr), &ops}) {
                eng::RenderContext ctx(expected, toPixels);
                ctx.record(list);
                if (way == 2)
                    ctx.fill({20, 30, 200, std::uint8_t(opacity)});
                else
                    ctx.drawTexture(way == 0 ? *white : *rose, whole,
                                    {{0, 0}, {float(kWidth), float(kHeight)}}, {},
                                    std::uint8_t(opacity), eng::Blend::Normal, false);
            }
            ASSERT_EQ(ops.size(), 1u);
            const std::optional<std::uint32_t> colour = ops[0].solidColourOver(whole);
            ASSERT_TRUE(colour) << "way " << way;
            eng::Surface fused(kWidth, kHeight);
            ASSERT_TRUE(fused.fillOver(beneath, *colour));
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(fused.pixel(x, y), expected.pixel(x, y))
                        << "way " << way << ", opacity " << opacity << ", pixel (" << x << ", " << y
                        << ") over " << std::hex << beneath.pixel(x, y);
        }
    }
}

// A picture refilled in place (a snapshot's preview, a label's text) is a change even where the
// sprite showing it stays put, and a refill that brings transparency draws it blended, not copied.
TEST_F(EngineTest, APictureRefilledInPlaceIsDrawnAgainWithItsNewPixels) {
    eng::Layer* layer = runPlainLayer("Refill");
    auto ground = eng::Sprite::create(solidTexture(200, 200, 0xffffffff));
    ground->setPosition(384, 512);
    layer->addChild(std::move(ground));
    const Ref<eng::Texture> picture = solidTexture(100, 100, 0xff3060c0);
    auto sprite = eng::Sprite::create(picture);
    sprite->setPosition(384, 512);
    layer->addChild(std::move(sprite));
    frame();
    const std::vector<std::uint32_t> halfRed(100 * 100, 0x80800000);
    ASSERT_TRUE(picture->refill(100, 100, halfRed.data()));
    frame();
    // Half-transparent red over white.
    EXPECT_EQ(eng::director().frame().pixel(384, 512), 0xffff7f7fu);
    EXPECT_FALSE(eng::director().frameDamage().empty());
}

}  // namespace
}  // namespace vn::test

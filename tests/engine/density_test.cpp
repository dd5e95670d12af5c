// Pictures of the 2x pack: a sprite measures the same in points whichever pack served its picture
// (size, box, hit test), draws the same picture over the same pixels, and a picture missing from
// the 2x pack stands in from the 1x pack with one log line; a frame that changes its pixel scale
// while running takes its pictures again from the pack that suits it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "tests/engine/widget_stage.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

// A w x h picture: blue left half, red right half, opaque.
void writeHalves(const std::filesystem::path& file, int w, int h) {
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y) * w + x] = x < w / 2 ? 0xff2040e0u : 0xffe02040u;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(eng::writePng(file, w, h, pixels.data()));
}

class DensityTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A folder of its own, made exclusively: ctest runs these tests side by side in processes
        // whose fixtures can sit at the same address and, in the browser build, share a process id.
        std::string folder =
            (std::filesystem::temp_directory_path() / "vn-density-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        pack = folder;
        writeHalves(pack / "halves.png", 60, 40);
        writeHalves(pack / "2x" / "halves.png", 120, 80);
        writeHalves(pack / "only1x.png", 60, 40);
        eng::files::setSearchPaths({pack, assetFolder()});
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(pack);
    }
    // The sprite of `picture` at (300, 200) on a plain layer, drawn from the pack of `density`.
    eng::Sprite* place(const std::string& picture, int density) {
        eng::DirectorOptions options;
        options.pixelsPerPoint = float(density);
        options.pictureDensity = density;
        eng::director().reset(options);
        eng::Layer* layer = runPlainLayer("Density");
        auto sprite = eng::Sprite::create(picture);
        sprite->setPosition(300, 200);
        eng::Sprite* held = layer->addChild(std::move(sprite));
        frame();
        return held;
    }
    // The same on a director that takes the pack and the scale pictures are drawn at from the
    // frame's pixel scale; not yet drawn.
    eng::Sprite* placeAtTheFramesScale(const std::string& picture) {
        eng::DirectorOptions options;
        options.pictureDensity = 0;
        eng::director().reset(options);
        eng::Layer* layer = runPlainLayer("Density");
        eng::Sprite* sprite = layer->addChild(eng::Sprite::create(picture));
        sprite->setPosition(300, 200);
        return sprite;
    }
    std::filesystem::path pack;
};

TEST_F(DensityTest, ASpriteMeasuresTheSameInPointsFromEitherPack) {
    for (const int density : {1, 2}) {
        SCOPED_TRACE(testing::Message() << density << "x pack");
        eng::Sprite* sprite = place("halves.png", density);
        ASSERT_TRUE(sprite->texture());
        EXPECT_EQ(sprite->texture()->width(), 60 * density);
        EXPECT_EQ(sprite->contentSize(), (eng::Size{60, 40}));
        const eng::Rect box = sprite->boundingBox();
        EXPECT_EQ(box.origin, (eng::Vec2{270, 180}));
        EXPECT_EQ(box.size, (eng::Size{60, 40}));
        EXPECT_EQ(sprite->picture(), "halves.png");
        // Both halves where the points say, one point inside each edge.
        EXPECT_TRUE(near(framePixel({271, 200}), {0x20, 0x40, 0xe0, 255}, 2));
        EXPECT_TRUE(near(framePixel({328, 200}), {0xe0, 0x20, 0x40, 255}, 2));
        EXPECT_FALSE(logged("2x picture"));
    }
}

TEST_F(DensityTest, AMissingTwoXPictureStandsInFromTheOneXPackWithOneLogLine) {
    oneXStandInsExpected = true;
    eng::Sprite* sprite = place("only1x.png", 2);
    ASSERT_TRUE(sprite->texture());
    EXPECT_EQ(sprite->texture()->width(), 60);
    EXPECT_EQ(sprite->contentSize(), (eng::Size{60, 40}));
    EXPECT_TRUE(near(framePixel({271, 200}), {0x20, 0x40, 0xe0, 255}, 2));
    auto again = eng::Sprite::create("only1x.png");
    frame();
    EXPECT_EQ(std::count_if(logs().begin(), logs().end(),
                            [](const std::string& line) {
                                return line.find("no 2x picture of only1x.png") !=
                                       std::string::npos;
                            }),
              1);
}

// A window dragged to a denser screen: the frame's pixel scale changes while the scene runs, and
// every picture of the pack it shows comes again from the pack that suits the new scale, its size
// in points, its box and its place on the frame unchanged; a picture made in the game stays as it
// is.
TEST_F(DensityTest, APixelScaleChangeTakesThePicturesAgainFromTheMatchingPack) {
    eng::Sprite* sprite = placeAtTheFramesScale("halves.png");
    eng::Layer* layer = eng::director().runningScene()->layer();
    eng::Button* button = layer->addChild(eng::Button::create("halves.png"));
    button->setPosition(500, 600);
    eng::ParticleSystem* sparks = layer->addChild(eng::ParticleSystem::create("Earrings.plist"));
    ASSERT_TRUE(sparks->setTexture("halves.png"));
    const eng::Ref<eng::Texture> made = solidTexture(30, 30, 0xff00ff00u);
    eng::Sprite* madeSprite = layer->addChild(eng::Sprite::create(made, "made"));
    madeSprite->setPosition(100, 100);
    frame();

    for (const int density : {2, 1}) {
        SCOPED_TRACE(testing::Message() << density << " pixels a point");
        eng::director().setPixelsPerPoint(float(density));
        frame();
        EXPECT_EQ(eng::director().frameWidth(), 768 * density);
        EXPECT_EQ(eng::textures::pixelsPerPoint(), density);
        for (const eng::Texture* shown :
             {sprite->texture(), button->texture(), sparks->texture()}) {
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->width(), 60 * density);
            EXPECT_EQ(shown->pixelsPerPoint(), float(density));
        }
        EXPECT_EQ(sprite->contentSize(), (eng::Size{60, 40}));
        EXPECT_EQ(sprite->boundingBox().origin, (eng::Vec2{270, 180}));
        EXPECT_EQ(button->contentSize(), (eng::Size{60, 40}));
        EXPECT_EQ(madeSprite->texture(), made.get());
        EXPECT_TRUE(near(framePixel({271, 200}), {0x20, 0x40, 0xe0, 255}, 2));
        EXPECT_TRUE(near(framePixel({328, 200}), {0xe0, 0x20, 0x40, 255}, 2));
        EXPECT_TRUE(near(framePixel({100, 100}), {0, 255, 0, 255}, 2));
    }
}

// A frame of 1.40625 pixels a point (a 1080-pixel-wide phone): the picture comes from the 2x pack,
// resampled once to 84 x 56 pixels and kept so in the cache, which counts its bytes; it measures
// what it does in points, and it is copied pixel for pixel into the frame (a row of the frame holds
// a row of the picture unchanged), wherever its node stands.
TEST_F(DensityTest, AtAScaleBetweenThePacksAPictureIsResampledOnceAndCopied) {
    eng::Sprite* sprite = placeAtTheFramesScale("halves.png");
    frame();
    eng::director().setPixelsPerPoint(1.40625f);
    for (const eng::Vec2 at : {eng::Vec2{300, 200}, eng::Vec2{301.3f, 203.7f}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        sprite->setPosition(at);
        frame();
        const eng::Texture* shown = sprite->texture();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width(), 84);
        EXPECT_EQ(shown->height(), 56);
        EXPECT_TRUE(shown->isResampled());
        EXPECT_EQ(eng::textures::get("halves.png").get(), shown);
        EXPECT_EQ(eng::textures::bytesInUse(), std::size_t(84 * 56 * 4));
        EXPECT_EQ(sprite->contentSize(), (eng::Size{60, 40}));
        EXPECT_TRUE(near(framePixel(at + eng::Vec2{-29, 0}), {0x20, 0x40, 0xe0, 255}, 2));
        EXPECT_TRUE(near(framePixel(at + eng::Vec2{28, 0}), {0xe0, 0x20, 0x40, 255}, 2));

        const eng::Surface& f = eng::director().frame();
        const long y = std::lround(float(f.height()) - at.y * 1.40625f);
        const std::uint32_t* row = f.data() + std::size_t(y) * std::size_t(f.width());
        const std::vector<std::uint32_t> picture = shown->wholePixels();
        const std::uint32_t* pictureRow = picture.data() + std::size_t(28) * 84;
        EXPECT_NE(std::search(row, row + f.width(), pictureRow, pictureRow + 84), row + f.width());
    }
}

// The pack is the nearest at or above the frame's pixel scale (the 2x pack past 2), and the
// pictures are drawn at that scale; below one pixel a point the 1x pack is drawn as it is.
TEST_F(EngineTest, TheFramesPixelScaleChoosesThePackWhenAskedTo) {
    struct Case {
        eng::Size visible;
        float pixelsPerPoint;
        int density;
        float pictureScale;
    };
    for (const Case& c :
         {Case{{768, 1024}, 1, 1, 1}, Case{{768, 1024}, 2, 2, 2}, Case{{1536, 2048}, 1, 2, 2},
          Case{{768, 1024}, 1.4f, 2, 1.4f}, Case{{1080, 1920}, 1, 2, 1.40625f},
          Case{{1536, 2048}, 0.7f, 2, 1.4f}, Case{{768, 1024}, 2048.0f / 768, 2, 2048.0f / 768},
          Case{{720, 1280}, 1, 1, 1}, Case{{768, 1024}, 0.5f, 1, 1}}) {
        eng::DirectorOptions options;
        options.visibleSize = c.visible;
        options.pixelsPerPoint = c.pixelsPerPoint;
        options.pictureDensity = 0;
        eng::director().reset(options);
        SCOPED_TRACE(testing::Message()
                     << c.visible.width << " x " << c.visible.height << " at " << c.pixelsPerPoint);
        EXPECT_EQ(eng::director().pictureDensity(), c.density);
        EXPECT_EQ(eng::textures::pixelsPerPoint(), c.density);
        EXPECT_FLOAT_EQ(eng::director().pictureScale(), c.pictureScale);
        EXPECT_FLOAT_EQ(eng::textures::pictureScale(), c.pictureScale);
    }
    eng::director().reset();
}

}  // namespace
}  // namespace vn::test

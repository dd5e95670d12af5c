// The engine fixture: every test starts from a fresh director, folder, seed and log.
#include "tests/support/engine_test.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/texture.h"

namespace vn::test {
namespace fs = std::filesystem;

fs::path assetFolder() {
    // An empty VN_ASSETS counts as unset, so a blank export still falls back to the path compiled
    // in.
    if (const char* env = std::getenv("VN_ASSETS"); env && *env) return env;
    return VN_DEFAULT_ASSETS;
}

fs::path fixtureFolder() { return VN_TEST_FIXTURES; }

namespace {

fs::path makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "vn-test-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer it is given, so `pattern` itself holds the real
    // folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        // This does not stop the test: the empty path goes on to SetUp, and TearDown checks for it
        // before deleting.
        ADD_FAILURE() << "cannot create a temporary folder";
        return {};
    }
    return pattern;
}

}  // namespace

eng::Ref<eng::Texture> solidTexture(int width, int height, std::uint32_t argb) {
    // Both sides are widened before the multiplication, so the pixel count is not computed in int.
    return eng::Texture::fromPremultiplied(
        width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), argb));
}

eng::Ref<eng::Sprite> cornerSprite(int width, int height, std::uint32_t argb) {
    eng::Ref<eng::Sprite> sprite = eng::Sprite::create(solidTexture(width, height, argb));
    sprite->setAnchorPoint({0, 0});
    return sprite;
}

void paint(eng::Canvas& canvas, eng::Node& node) {
    canvas.begin();
    node.visit();
    canvas.end();
}

eng::Color4B canvasPixel(const eng::Canvas& canvas, int x, int yFromBottom) {
    // Surface rows count from the top: on a canvas 10 pixels high, yFromBottom 0 reads row 9 and 9
    // reads row 0.
    return canvas.surface().colourAt(x, canvas.surface().height() - 1 - yFromBottom);
}

void EngineTest::SetUp() {
    logs_.clear();
    // Installed before the rest of the set-up so that its log lines are captured too. The sink
    // holds `this`, so TearDown has to replace it before the fixture goes away.
    eng::setLogSink([this](std::string_view tag, std::string_view text) {
        logs_.push_back(std::string(tag) + ": " + std::string(text));
    });
    eng::resetLogOnce();
    writable = makeTemporaryFolder();
    eng::files::setSearchPaths({assetFolder(), fixtureFolder()});
    EXPECT_TRUE(eng::files::setWritableFolder(writable));
    eng::textures::clear();
    // The engine is given the address of a fixture member, which is why TearDown sets it back to
    // null.
    eng::setAudio(&audio);
    eng::seedRandom(seed);
    touchId_ = 0;
    // The director starts last, once the folders, audio and seed are this test's own.
    startDirector(eng::Director::designSize(), 1);
}

void EngineTest::TearDown() {
    // Every picture the game shows has a 2x one; a stand-in is a hole in the pack.
    if (!oneXStandInsExpected) {
        for (const std::string& line : logs_) {
            EXPECT_EQ(line.find("no 2x picture"), std::string::npos) << line;
        }
    }
    // Saves are finished while the writable folder is still set and on disk; both end further
    // down.
    eng::director().finishPendingSaves();
    eng::director().reset();
    eng::director().setObserver({});
    eng::textures::clear();
    eng::setAudio(nullptr);
    (void)eng::files::setWritableFolder({});
    eng::files::setPackArrivalQuery({});
    eng::files::setSearchPaths({});
    eng::setLogSink({});
    eng::resetLogOnce();
    std::error_code ec;
    // The error_code overload keeps a failed deletion from throwing out of TearDown. The path is
    // empty when SetUp could not make a folder.
    if (!writable.empty()) fs::remove_all(writable, ec);
}

void EngineTest::startDirector(eng::Size size, float pixelsPerPoint) {
    eng::DirectorOptions options;
    options.visibleSize = size;
    options.pixelsPerPoint = pixelsPerPoint;
    options.pictureDensity = 0;
    options.finishSavesEachFrame = true;
    eng::director().reset(options);
}

void EngineTest::setVisibleSize(eng::Size size, float pixelsPerPoint) {
    startDirector(size, pixelsPerPoint);
}

void EngineTest::run(eng::Ref<eng::Scene> scene) {
    eng::director().runWithScene(std::move(scene));
    frame();
}

eng::Layer* EngineTest::runPlainLayer(std::string_view sceneName) {
    eng::Ref<eng::Layer> layer = eng::Layer::create();
    // Taken before the move below empties `layer`. The returned pointer does not keep the layer
    // alive.
    eng::Layer* raw = layer.get();
    run(eng::Scene::create(std::move(layer), sceneName));
    return raw;
}

void EngineTest::frame() { eng::director().tick(kFrame); }

void EngineTest::advance(float seconds) {
    // The small subtraction stops float rounding from adding a frame: a quotient of 30.000002
    // gives 30, not 31. A real remainder still rounds up, so 0.01 s (0.6 of a frame) runs one, and
    // zero or negative time runs none.
    const int frames = int(std::ceil(seconds / kFrame - 1e-3f));
    for (int i = 0; i < frames; ++i) frame();
}

void EngineTest::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

void EngineTest::down(float x, float y) {
    // Each press gets a new id, and move, up and cancel reuse the latest one, so these helpers
    // follow one finger at a time.
    ++touchId_;
    eng::director().touchBegan(touchId_, {x, y});
    frame();
}

void EngineTest::move(float x, float y) {
    eng::director().touchMoved(touchId_, {x, y});
    frame();
}

void EngineTest::up(float x, float y) {
    eng::director().touchEnded(touchId_, {x, y});
    frame();
}

void EngineTest::cancel(float x, float y) {
    eng::director().touchCancelled(touchId_, {x, y});
    frame();
}

void EngineTest::drag(eng::Vec2 a, eng::Vec2 b, float seconds, int moves) {
    down(a.x, a.y);
    // At least one move, because the count divides both the path and the time.
    moves = std::max(moves, 1);
    for (int i = 1; i <= moves; ++i) {
        const eng::Vec2 p = a + (b - a) * (float(i) / float(moves));
        eng::director().touchMoved(touchId_, p);
        frame();
        // The frame above already used 1/60 s of this move's share. Over 0.5 s with 10 moves each
        // share is 3 frames, so 2 remain here. A share shorter than a frame leaves nothing to
        // advance, so a drag takes at least one frame a move.
        advance(seconds / float(moves) - kFrame);
    }
    up(b.x, b.y);
}

void EngineTest::key(int code) {
    // Only the release is sent; no press comes before it.
    eng::director().keyReleased(code);
    frame();
}

eng::Scene* EngineTest::scene() const { return eng::director().runningScene(); }

std::string EngineTest::sceneName() const {
    const eng::Scene* s = scene();
    return s ? s->name() : std::string();
}

eng::Color4B EngineTest::framePixel(eng::Vec2 p) const {
    const eng::Surface& f = eng::director().frame();
    const float ppp = eng::director().options().pixelsPerPoint;
    const int x = std::clamp(int(std::floor(p.x * ppp)), 0, f.width() - 1);
    // y is flipped because the frame's rows run downwards. Clamping keeps edge points inside: at
    // one pixel a point in a frame 480 high, y = 0 gives 480 and reads row 479.
    const int y = std::clamp(int(std::floor(float(f.height()) - p.y * ppp)), 0, f.height() - 1);
    return f.colourAt(x, y);
}

bool EngineTest::logged(std::string_view fragment) const {
    // The search covers the joined "tag: text" line, so a fragment may include the tag.
    for (const std::string& line : logs_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace vn::test

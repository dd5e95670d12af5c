#include "tests/kit/kit_fixture.h"

#include <array>
#include <string_view>

#include "app/scene_registry.h"
#include "engine/director.h"
#include "engine/files.h"

namespace vn::test {

std::string classNameOf(const ::testing::TestParamInfo<const LevelDescription*>& info) {
    return std::string(info.param->className);
}

namespace {

constexpr std::array<std::string_view, 3> kOtherScenes = {"LevelScreen", "HelloWorld",
                                                          "LoadingScreen"};

// The index is a template argument, so each instantiation is a separate factory that takes no
// arguments and still knows its own description.
template <std::size_t I>
eng::Ref<eng::Scene> levelStandIn() {
    return testLevelScene(*kAllLevels[I]);
}

template <std::size_t I>
eng::Ref<eng::Scene> otherStandIn() {
    return eng::Scene::create(eng::Layer::create(), kOtherScenes[I]);
}

template <std::size_t... I>
constexpr std::array<SceneFactory, sizeof...(I)> levelFactories(std::index_sequence<I...>) {
    return {&levelStandIn<I>...};
}

template <std::size_t... I>
constexpr std::array<SceneFactory, sizeof...(I)> otherFactories(std::index_sequence<I...>) {
    return {&otherStandIn<I>...};
}

bool registered(std::string_view name) {
    for (const SceneEntry& e : registeredScenes()) {
        if (e.name == name) return true;
    }
    return false;
}

}  // namespace

void TestLevel::buildContent() {
    eng::Sprite* background = addChild(centredSolid(768, 1024, kBackground), -1);
    background->setScale(sx, sy);
    background->setPosition(at(384, 512));
    sceneControl = addChild(centredSolid(60, 60, kControlColour), 5);
    sceneControl->setScale(sx, sy);
    sceneControl->setPosition(at(384, 300));
    hideForSnapshot(sceneControl);
    heldBack = addChild(centredSolid(60, 60, kHeldBackColour), 5);
    heldBack->setScale(sx, sy);
    heldBack->setPosition(at(250, 420));
    hideForSnapshotUntilClosed(heldBack);
}

// A failed init gives an empty scene without the class name, so a check of the scene's name shows
// the failure.
eng::Ref<eng::Scene> testLevelScene(const LevelDescription& description) {
    eng::Ref<TestLevel> layer = eng::make<TestLevel>(description);
    if (!layer->init()) return eng::Scene::create();
    return eng::Scene::create(std::move(layer), description.className);
}

// Names already in the table are left alone. That keeps real scenes in place and makes the call in
// every later SetUp add nothing.
void registerStandIns() {
    static const auto levelsMade = levelFactories(std::make_index_sequence<kAllLevels.size()>());
    static const auto othersMade = otherFactories(std::make_index_sequence<kOtherScenes.size()>());
    for (std::size_t i = 0; i < kAllLevels.size(); ++i) {
        if (!registered(kAllLevels[i]->className))
            registerScene(kAllLevels[i]->className, levelsMade[i]);
    }
    for (std::size_t i = 0; i < kOtherScenes.size(); ++i) {
        if (!registered(kOtherScenes[i])) registerScene(kOtherScenes[i], othersMade[i]);
    }
}

eng::Ref<eng::Sprite> centredSolid(int width, int height, std::uint32_t colour) {
    return eng::Sprite::create(solidTexture(width, height, colour));
}

void KitTest::SetUp() {
    GameTest::SetUp();
    registerStandIns();
}

LevelScene* KitTest::start(const LevelDescription& description) {
    runNamed(description.className);
    audio.clear();  // whatever the scene plays when it starts is not the kit's
    return level();
}

// Bypasses the scene table, so the layer is a TestLevel even when the table holds another scene
// for this class. Unlike start, it leaves the recorded audio as it is.
TestLevel* KitTest::startTest(const LevelDescription& description) {
    run(testLevelScene(description));
    return layerAs<TestLevel>();
}

void KitTest::openSettings() {
    tapOn(level()->settingsButton);
    advance(0.6f);
}

void KitTest::takeSnapshot() {
    captureOnly();
    advance(0.9f);
}

// The wait comes from the description because cameraPopDelay is set per level. Finishing the
// pending saves means the file can be read as soon as this returns.
void KitTest::captureOnly() {
    LevelScene* l = level();
    advance(l->description().settings.cameraPopDelay + 0.6f);
    tapOn(l->cameraButton);  // the picture is drawn on the frame after the press
    eng::director().finishPendingSaves();
}

void KitTest::closePreview() {
    tapOn(level()->closeButton);
    advance(0.6f);
}

void KitTest::sharePreview() { tapOn(level()->shareButton); }

eng::Ref<eng::Texture> KitTest::savedPicture(int number) const {
    const auto bytes = eng::files::readFile(LevelScene::snapshotPath(number));
    return bytes ? eng::decodePng(*bytes, "saved snapshot") : nullptr;
}

// Design points count y up from the bottom and pixel rows count down from the top, hence the flip:
// in a picture 1024 high, y = 300 is row 723. Fractions are cut off, not rounded.
std::uint32_t KitTest::pictureAt(const eng::Texture& picture, eng::Vec2 p) {
    return picture.pixel(int(p.x), picture.height() - 1 - int(p.y));
}

std::uint32_t KitTest::screenAt(eng::Vec2 p) const {
    const eng::Surface& f = eng::director().frame();
    return f.pixel(int(p.x), f.height() - 1 - int(p.y));
}

}  // namespace vn::test

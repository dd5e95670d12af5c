#include "scenes/shell/level_screen.h"

#include <cstdio>

#include "app/build_constants.h"
#include "app/host/host.h"
#include "app/scene_registry.h"
#include "engine/particles.h"

namespace vn {
namespace {

constexpr float kMoreGamesLockSeconds = 1.1f;
constexpr float kToLoadingSeconds = 0.5f;
constexpr float kLoadingFadeSeconds = 1.0f;
constexpr float kBackFadeSeconds = 0.5f;
constexpr int kBurstZ = 150;

// Each button swings about the point where it hangs, given by its anchor.
struct LevelButtonPlace {
    eng::Vec2 position, anchor, burst;
};
constexpr std::array<LevelButtonPlace, LevelScreen::kLevels> kLevelButtons = {{
    {{192, 633}, {0.8f, 0.8f}, {80, 582}},
    {{209, 703}, {0.8f, 0.2f}, {143, 814}},
    {{387, 748}, {0.5f, 0.2f}, {373, 870}},
    {{532, 720}, {0.3f, 0.2f}, {586, 838}},
    {{547, 597}, {0.2f, 0.3f}, {660, 658}},
}};

}  // namespace

eng::Ref<eng::Scene> LevelScreen::createScene() {
    eng::Ref<LevelScreen> layer = create();
    if (!layer) return eng::Scene::create();
    return eng::Scene::create(std::move(layer), "LevelScreen");
}

eng::Ref<LevelScreen> LevelScreen::create() {
    auto layer = eng::make<LevelScreen>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool LevelScreen::init() {
    scale_ = ScreenScale::ofVisibleSize();
    const ScreenScale& s = scale_;
    const eng::Size visible = eng::director().visibleSize();
    using namespace eng::act;

    auto add = [&](std::string_view picture, eng::Vec2 at) {
        eng::Sprite* sprite = addChild(eng::Sprite::create(picture));
        sprite->setPosition(at);
        sprite->setScale(s.sx, s.sy);
        return sprite;
    };
    const eng::Vec2 centre{visible.width / 2, visible.height / 2};
    add("levelscreenbg.png", centre);
    add("Levelscreen_close_eye.png", centre)->runAction(repeatForever(blink(2, 1)));

    for (int i = 1; i <= kLevels; ++i) {
        const LevelButtonPlace& place = kLevelButtons[std::size_t(i - 1)];
        char picture[32];
        std::snprintf(picture, sizeof picture, "LevelButton_%d.png", i);
        eng::Sprite* button = add(picture, s.at(place.position.x, place.position.y));
        button->setAnchorPoint(place.anchor);
        button->runAction(repeatForever(sequence(rotateTo(1, -10), rotateTo(1, 10))));
        levelButtons_[std::size_t(i)] = button;
    }

    moreGames_ = add("More_games.png", s.at(55, 865));
    moreGames_->setScale(s.avg());
    constexpr float kWobbleStep = 0.1f;
    moreGames_->runAction(repeatForever(
        sequence(delay(1), scaleTo(kWobbleStep, 0.7f * s.sx, 0.8f * s.sy),
                 scaleTo(kWobbleStep, 0.8f * s.sx, 0.7f * s.sy),
                 scaleTo(kWobbleStep, 0.7f * s.sx, 0.8f * s.sy),
                 scaleTo(kWobbleStep, 0.8f * s.sx, 0.7f * s.sy),
                 scaleTo(kWobbleStep, 0.8f * s.sx, 0.7f * s.sy), scaleTo(kWobbleStep, s.sx, s.sy),
                 scaleTo(kWobbleStep, 0.8f * s.avg()))));

    home_ = add("home.png", s.at(700, 865));
    home_->setScale(s.avg());
    home_->runAction(repeatForever(sequence(delay(2), rotateBy(0.5f, -5), rotateBy(0.5f, 5))));

    enableTouch();
    enableKeys();
    return true;
}

void LevelScreen::TapSound() { playGuardedEffect("tapbutton.mp3"); }

void LevelScreen::moreEnable(float) { moreGamesEnabled_ = true; }

void LevelScreen::replaceScreen(float) {
    eng::director().replaceScene(createSceneNamed("LoadingScreen"), kLoadingFadeSeconds);
}

bool LevelScreen::onTouchBegan(const eng::Touch& touch) {
    const ScreenScale& s = scale_;
    const eng::Vec2 at = convertToNodeSpace(touch.location);
    using namespace eng::act;

    if (moreGames_->boundingBox().contains(at) && moreGamesEnabled_) {
        moreGames_->runAction(sequence(scaleTo(0.2f, 0.8f * s.avg()), scaleTo(0.2f, s.avg())));
        TapSound();
        moreGamesEnabled_ = false;
        scheduleOnce(&LevelScreen::moreEnable, kMoreGamesLockSeconds);
        host().openURL("moreshow");
    }
    if (home_->boundingBox().contains(at)) {
        TapSound();
        LevelNo = 0;
        eng::director().replaceScene(createSceneNamed("LoadingScreen"));
    }
    for (int i = 1; i <= kLevels; ++i) {
        eng::Sprite* button = levelButtons_[std::size_t(i)];
        if (!button->boundingBox().contains(at)) continue;
        TapSound();
        LevelNo = i;
        TapSound();  // the two taps sound together
        button->runAction(
            sequence(scaleTo(0.2f, 1.1f * s.sx, 1.1f * s.sy), scaleTo(0.2f, s.sx, s.sy)));
        if (eng::Ref<eng::ParticleSystem> burst = eng::ParticleSystem::create("Earrings.plist")) {
            const eng::Vec2 point = kLevelButtons[std::size_t(i - 1)].burst;
            burst->setScale(s.sx, s.sy);
            burst->setPosition(s.at(point.x, point.y));
            addChild(std::move(burst), kBurstZ);
        }
        host().openURL(build::kAdUnitId);
        scheduleOnce(&LevelScreen::replaceScreen, kToLoadingSeconds);
    }
    return true;
}

void LevelScreen::onKeyReleased(int keyCode) {
    if (keyCode == eng::kKeyBack) {
        eng::director().replaceScene(createSceneNamed("HelloWorld"), kBackFadeSeconds);
    }
}

}  // namespace vn

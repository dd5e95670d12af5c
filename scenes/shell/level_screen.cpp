/*
 * Lets the player choose a level and passes the choice on through the global LevelNo. A touch
 * writes LevelNo first and then brings in the loading screen, which reads the number only when its
 * bar is full; nothing else is handed over. init fills the button array and scale_, which the
 * touch handler needs. Level buttons delay the change through replaceScreen, while home and the
 * back key change scene at once.
 */
#include "scenes/shell/level_screen.h"

#include "app/build_constants.h"
#include "app/game_state.h"
#include "app/host/host.h"
#include "app/scene_registry.h"
#include "engine/director.h"

namespace vn {
namespace {

constexpr float kToLoadingSeconds = 0.5f;
constexpr float kLoadingFadeSeconds = 1.0f;
constexpr float kBackFadeSeconds = 0.5f;

// Each button swings about the point where it hangs, given by its anchor.
struct LevelButtonPlace {
    // position is where the anchor point lands, in design points; anchor is a fraction of the
    // picture's size. burst is a separate design point for the particles, not an offset from the
    // button.
    eng::Vec2 position, anchor, burst;
};
// Rows are in level order, so level i reads row i - 1. The row count is tied to kLevels, and each
// level also needs its LevelButton picture.
constexpr std::array<LevelButtonPlace, LevelScreen::kLevels> kLevelButtons = {{
    {{192, 633}, {0.8f, 0.8f}, {80, 582}},
    {{209, 703}, {0.8f, 0.2f}, {143, 814}},
    {{387, 748}, {0.5f, 0.2f}, {373, 870}},
    {{532, 720}, {0.3f, 0.2f}, {586, 838}},
    {{547, 597}, {0.2f, 0.3f}, {660, 658}},
}};

}  // namespace

eng::Ref<eng::Scene> LevelScreen::createScene() {
    return sceneWithLayer<LevelScreen>("LevelScreen");
}

bool LevelScreen::init() {
    scale_ = ScreenScale::ofVisibleSize();
    const ScreenScale& s = scale_;
    using namespace eng::act;

    auto add = [&](std::string_view picture, eng::Vec2 design) {
        return s.addSprite(*this, picture, design);
    };
    constexpr eng::Vec2 kCentre{384, 512};
    add("levelscreenbg.png", kCentre);
    add("Levelscreen_close_eye.png", kCentre)->runAction(repeatForever(blink(2, 1)));

    for (int i = 1; i <= kLevels; ++i) {
        const LevelButtonPlace& place = kLevelButtons[std::size_t(i - 1)];
        eng::Sprite* button = add(numberedName("LevelButton_%d.png", {i}), place.position);
        // The anchor is both the pivot of the swing and the point placed at position. For level 1
        // an anchor of 0.8 puts four fifths of the picture's width to the left of x 192.
        button->setAnchorPoint(place.anchor);
        button->runAction(repeatForever(sequence(rotateTo(1, -10), rotateTo(1, 10))));
        // Slot 0 stays null, so loops over this array must start at 1.
        levelButtons_[std::size_t(i)] = button;
    }

    moreGames_ = add("More_games.png", {55, 865});
    moreGames_->setScale(s.avg());
    moreGames_->runAction(
        wobble(1, {{0.7f, 0.8f}, {0.8f, 0.7f}, {0.7f, 0.8f}, {0.8f, 0.7f}, {0.8f, 0.7f}, {1, 1}}, s,
               0.8f));

    home_ = add("home.png", {700, 865});
    home_->setScale(s.avg());
    // The two relative turns cancel out, so the button is upright again after each round and does
    // not creep.
    home_->runAction(repeatForever(sequence(delay(2), rotateBy(0.5f, -5), rotateBy(0.5f, 5))));

    enableTouch();
    enableKeys();
    return true;
}

void LevelScreen::replaceScreen(float) {
    eng::director().replaceScene(createSceneNamed("LoadingScreen"), kLoadingFadeSeconds);
}

bool LevelScreen::onTouchBegan(const eng::Touch& touch) {
    const ScreenScale& s = scale_;
    const eng::Vec2 at = convertToNodeSpace(touch.location);
    using namespace eng::act;

    moreGamesCheck(at);
    if (home_->boundingBox().contains(at)) {
        TapSound();
        // Set before the loading screen takes over, since the routing step depends on it; 0 leads
        // to the main menu.
        LevelNo = 0;
        eng::director().replaceScene(createSceneNamed("LoadingScreen"));
    }
    // The loop goes on after a hit, so if two swinging buttons overlap under the finger, the
    // higher number is the one left in LevelNo.
    for (int i = 1; i <= kLevels; ++i) {
        eng::Sprite* button = levelButtons_[std::size_t(i)];
        if (!button->boundingBox().contains(at)) continue;
        TapSound();
        LevelNo = i;
        TapSound();  // the two taps sound together
        // Only the scale is animated, so the swing carries on beneath it. The pulse takes 0.4 s
        // and is over before the change of scene at 0.5 s.
        button->runAction(
            sequence(scaleTo(0.2f, 1.1f * s.sx, 1.1f * s.sy), scaleTo(0.2f, s.sx, s.sy)));
        addBurst(*this, "Earrings.plist", kLevelButtons[std::size_t(i - 1)].burst, s);
        host().openURL(build::kAdUnitId);
        eng::scheduleOnce(*this, &LevelScreen::replaceScreen, kToLoadingSeconds);
    }
    return true;
}

void LevelScreen::onKeyReleased(int keyCode) {
    if (keyCode == eng::kKeyBack) {
        eng::director().replaceScene(createSceneNamed("HelloWorld"), kBackFadeSeconds);
    }
}

}  // namespace vn

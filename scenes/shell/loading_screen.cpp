/*
 * Builds the loading page once and then lets a repeating timer drive it. init() lays out the
 * pictures and creates the bar and label, whose pointers the timer callback uses on each tick. The
 * bar's own percentage is the progress counter, so no separate count decides when loading ends.
 * Once it is full, a one-shot callback hands control to the routing code.
 */
#include "scenes/shell/loading_screen.h"

#include <array>
#include <string>

#include "app/game_state.h"
#include "app/routing.h"
#include "engine/files.h"
#include "engine/sprite.h"
#include "scenes/scene_basics.h"

namespace vn {
namespace {

constexpr float kStepSeconds = 0.1f;

// The dots appear one after another and vanish together: delay, show, delay, hide.
struct DotTiming {
    float x, beforeShow, shown;
};
// Each row's two times add up to 1.5 s (0.5 + 1.0, 0.8 + 0.7, 1.0 + 0.5), so the repeating dots
// stay in step; keep the sums equal when changing one.
constexpr std::array<DotTiming, 3> kDots = {
    {{523, 0.5f, 1.0f}, {564, 0.8f, 0.7f}, {614, 1.0f, 0.5f}}};

}  // namespace

eng::Ref<eng::Scene> LoadingScreen::createScene() {
    return sceneWithLayer<LoadingScreen>("LoadingScreen");
}

bool LoadingScreen::init() {
    const ScreenScale s = ScreenScale::ofVisibleSize();
    auto add = [&](std::string_view picture, eng::Vec2 design) {
        return s.addSprite(*this, picture, design);
    };
    add("Loading_bg.png", {384, 512});
    add("Loading_book.png", {319, 697});

    eng::Sprite* pen = add("Loading_pen.png", {619, 498});
    pen->setAnchorPoint({0.7f, 0.3f});
    pen->runAction(eng::act::repeatForever(
        eng::act::sequence(eng::act::rotateTo(2, -15), eng::act::rotateTo(2, 15))));

    // setScale replaces the scale addSprite set, so the screen factors are multiplied in again.
    add("loading_Text.png", {342, 149})->setScale(0.7f * s.sx, 0.7f * s.sy);

    for (const DotTiming& dot : kDots) {
        eng::Sprite* sprite = add("Loadinddot.png", {dot.x, 123});
        sprite->setScale(0.7f * s.avg());
        // The sequence opens with a delay, so without this the dot would show during its first
        // wait.
        sprite->setVisible(false);
        sprite->runAction(eng::act::repeatForever(
            eng::act::sequence(eng::act::delay(dot.beforeShow), eng::act::show(),
                               eng::act::delay(dot.shown), eng::act::hide())));
    }

    label_ = addChild(eng::Label::create("0  %", "fonts/arial.ttf", 30));
    label_->setPosition(s.at(384, 457));
    label_->setScale(s.sx, s.sy);

    add("Loadindbar_1.png", {384, 329});
    bar_ = addChild(eng::ProgressBar::create("Loadindbar_2.png"));
    bar_->setMidpoint({0, 0});
    bar_->setBarChangeRate({1, 0});
    bar_->setPercentage(0);
    bar_->setPosition(s.at(384, 329));
    bar_->setScale(s.sx, s.sy);

    eng::schedule(*this, &LoadingScreen::loadingProcess, kStepSeconds);
    enableTouch();
    return true;
}

void LoadingScreen::loadingProcess(float) {
    const float percent = bar_->percentage();
    // Exact comparison works because whole steps of 1 from 0 have no rounding error in a float.
    if (percent != 100) {
        shownPercentage_ = std::int32_t(percent);
        label_->setString(std::to_string(shownPercentage_) + " %");
        bar_->setPercentage(percent + 1);
        return;
    }
    // A pack still arriving (the web page's) holds the full bar, the dots running, until the next
    // scene's pictures are all in.
    if (!eng::files::packHasArrived()) return;
    // Stopping the timer first keeps a later tick from scheduling the routing twice.
    eng::unschedule(*this, &LoadingScreen::loadingProcess);
    eng::scheduleOnce(*this, &LoadingScreen::replaceScreen, 0);
}

void LoadingScreen::replaceScreen(float) { routeToLevel(LevelNo); }

}  // namespace vn

/*
 * Runs the main menu as a small drag puzzle. init builds the nodes that the touch handlers rely on
 * and must succeed before input arrives. A touch on the key sets draggingKey_, moves then carry
 * the key until its leading point enters the keyhole's box, and that starts the opening animation
 * and the timer for ReplaceScene. Lifting the finger earlier just ends the drag. The sound switch
 * and the more-games button are handled at touch-down, apart from the drag.
 */
#include "scenes/shell/hello_world.h"

#include "app/game_state.h"
#include "app/host/host.h"
#include "app/scene_registry.h"
#include "engine/director.h"

namespace vn {
namespace {

// Counted from the moment the key reaches the lock. The turning part swings at 2.0 s, which leaves
// the open lock 1.3 s on show before the fade begins.
constexpr float kUnlockToPageSeconds = 3.3f;
constexpr float kPageFadeSeconds = 1.0f;
// Off screen: where the hint hand and the spent keyhole are parked.
constexpr eng::Vec2 kParked{10000, 10000};
// The key follows the finger at this offset, and reaches the lock when this further point does.
constexpr eng::Vec2 kKeyGrip{70, 80};
constexpr eng::Vec2 kKeyTip{140, 160};

}  // namespace

eng::Ref<eng::Scene> HelloWorld::createScene() { return sceneWithLayer<HelloWorld>("HelloWorld"); }

bool HelloWorld::init() {
    scale_ = ScreenScale::ofVisibleSize();
    const ScreenScale& s = scale_;
    auto add = [&](std::string_view picture, eng::Vec2 design) {
        return s.addSprite(*this, picture, design);
    };
    add("MainScreen_bg.png", {384, 512});
    add("main_diary.png", {374, 436});
    add("VelvetNoteTitle.png", {374, 466});
    lock_ = add("Lock_Close.png", {606, 483});
    lockTurn_ = add("Lock_Button.png", {628, 516});
    lockTurn_->setVisible(false);

    key_ = add("main_Key.png", {253, 275});
    key_->setScale(0.7f * s.sx, 0.7f * s.sy);
    key_->setRotation(120);

    keyhole_ = add("CloseNormal.png", {625, 510});
    keyhole_->setScale(0.8f * s.sx, 0.8f * s.sy);
    // Fully transparent, as the sprite serves only as the hit area for the key: its bounding box
    // is tested, its picture is not meant to be seen.
    keyhole_->setOpacity(0);

    hintHand_ = add("Indication Hand.png", {225, 380});
    // The hand glides from the key to the lock in 3 s and darts back in 0.2 s. Both moves go to
    // absolute points, so repeating them does not drift.
    hintHand_->runAction(eng::act::repeatForever(eng::act::sequence(
        eng::act::moveTo(3, s.at(589, 633)), eng::act::moveTo(0.2f, s.at(225, 380)))));

    moreGames_ = add("More_games.png", {691, 77});
    moreGames_->setScale(s.avg());
    moreGames_->runAction(eng::act::repeatForever(
        eng::act::sequence(eng::act::scaleTo(1, 0.8f * s.avg()), eng::act::scaleTo(1, s.avg()))));

    sound_ = add(MUSIC == 1 ? "sound.png" : "mute.png", {704, 852});
    sound_->setScale(s.avg());

    enableTouch();
    enableKeys();
    return true;
}

void HelloWorld::LockChange() {
    lock_->setPicture("Lock_Open.png");
    lock_->setPosition(scale_.at(617, 488));
}

void HelloWorld::ReplaceScene(float) {
    eng::director().replaceScene(createSceneNamed("WrittingPage"), kPageFadeSeconds);
}

void HelloWorld::call_java_func() { host().exitByBackKey(); }

bool HelloWorld::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 at = convertToNodeSpace(touch.location);

    // The checks do not exclude one another: a touch that lies in several boxes acts on each of
    // them.
    moreGamesCheck(at);
    if (sound_->boundingBox().contains(at)) {
        pressPulse(sound_, 0.9f, scale_.uniform());
        // Before the switch, so the tap is heard when sound goes off and not when it comes on.
        TapSound();
        sound_->setPicture(toggleMusic() ? "Main_sound.png" : "Main_mute.png");
    }
    if (key_->boundingBox().contains(at)) {
        TapSound();
        draggingKey_ = true;
        // The repeating glide must stop first, or its next step would bring the hand back from the
        // parking place.
        hintHand_->stopAllActions();
        hintHand_->setPosition(kParked);
    }
    return true;
}

void HelloWorld::onTouchMoved(const eng::Touch& touch) {
    if (!draggingKey_) return;
    const ScreenScale& s = scale_;
    const eng::Vec2 at = convertToNodeSpace(touch.location);
    // At scale 1 a finger at (485, 350) puts the key at (555, 430) and tests the point (625, 510),
    // which is exactly where the keyhole sits.
    key_->setPosition(at + s.at(kKeyGrip.x, kKeyGrip.y));
    if (!keyhole_->boundingBox().contains(at + s.at(kKeyTip.x, kKeyTip.y))) return;

    // The key has reached the lock: it opens once per visit.
    draggingKey_ = false;
    // With its box moved far off screen the keyhole can't be hit again, so a second drag starts
    // neither the animation nor another scene change.
    keyhole_->setPosition(kParked);
    key_->runAction(eng::act::sequence(eng::act::delay(0.3f), eng::act::scaleTo(0, 0)));
    // Timeline from the hit: the turning part appears at 0.5 s, snaps to 90 degrees at 2.0 s as
    // LockChange swaps the padlock picture, and is due to hide at 3.5 s.
    lockTurn_->runAction(eng::act::sequence(
        eng::act::delay(0.5f), eng::act::show(), eng::act::delay(1.5f), eng::act::rotateTo(0, 90),
        eng::act::call([this] { LockChange(); }), eng::act::delay(1.5f), eng::act::hide()));
    eng::scheduleOnce(*this, &HelloWorld::ReplaceScene, kUnlockToPageSeconds);
}

// A key released short of the lock stays where it was dropped and can be picked up again from
// there.
void HelloWorld::onTouchEnded(const eng::Touch&) { draggingKey_ = false; }

void HelloWorld::onKeyReleased(int keyCode) {
    if (keyCode == eng::kKeyBack) call_java_func();
}

}  // namespace vn

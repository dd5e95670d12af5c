#include "scenes/letters/mail_view.h"

#include "app/game_state.h"
#include "engine/action.h"

namespace vn {

namespace {

using eng::act::moveTo;
using eng::act::scaleTo;
using eng::act::sequence;

constexpr eng::Vec2 kBoxAt{598, 390};
constexpr eng::Vec2 kMailStart{161, 544};
constexpr float kMailStartScale = 1.2f;
// The lips print sits on the mail's lower left, in the mail's own unscaled points; the mail
// carries the screen's scale, so the print's own scale is a share of the mail.
constexpr eng::Vec2 kLipsOnMail{63, 40};
constexpr float kLipsScale = 0.3f;
constexpr eng::Vec2 kHandAt{591, 376};
constexpr eng::Vec2 kHandLow{591, 356};
// The box's tap area, and later the slot the mail must be dragged into: the same place.
constexpr eng::Vec2 kSlotAt{552, 452};
constexpr float kTargetScaleX = 1.6f, kTargetScaleY = 1.2f;
// Far outside the screen, so no touch lands in the box of anything put here.
constexpr eng::Vec2 kParked{10000, 10000};
constexpr eng::Vec2 kMailIntoSlotFrom{549, 395};
constexpr int kHeldMailZ = 100;
// Once posted the mail passes between the box and its lid.
constexpr int kPostedBoxZ = 4, kPostedMailZ = 5, kPostedLidZ = 6;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kPostedDelay = 0.6f;
// These two opacities look alike and act as a flag: the mail can be picked up only at 254, which
// holds from openBox until post.
constexpr std::uint8_t kClosedOrPosted = 255;
constexpr std::uint8_t kDraggable = 254;

}  // namespace

eng::Ref<eng::Scene> MailView::createScene() { return createLevelScene<MailView>(); }

MailView::MailView() : LevelScene(description()) {}

// Numbers outside 1 to 6 fall back to print 1, so 0 and 7 both give 1 while 4 stays 4.
int MailView::lipsPrint() { return MAILLIPS >= 1 && MAILLIPS <= 6 ? MAILLIPS : 1; }

void MailView::buildContent() {
    addSprite("MailBox_bg.png", kDesignCentre);
    box = addSprite("Box.png", kBoxAt);
    lid = addSprite("Box_close.png", kBoxAt);
    mail = addSprite("Mail.png", kMailStart);
    mail->setScale(kMailStartScale * sx, kMailStartScale * sy);
    eng::Sprite* lips =
        mail->addChild(eng::Sprite::create(numberedName("Use_MailLips_%d.png", {lipsPrint()})));
    lips->setPosition(kLipsOnMail);
    lips->setScale(kLipsScale);
    hintHand = addSprite("HandHint.png", kHandAt);
    bobHintHand();
    auto target = [this](eng::Vec2 design) {
        eng::Sprite* t = addSprite("CloseNormal.png", design);
        t->setScale(kTargetScaleX * sx, kTargetScaleY * sy);
        t->setOpacity(0);
        return t;
    };
    boxTarget = target(kSlotAt);
    slotTarget = target(kParked);
}

void MailView::bobHintHand() {
    hintHand->runAction(
        eng::act::repeatForever(sequence(moveTo(1, at(kHandAt)), moveTo(1, at(kHandLow)))));
}

void MailView::park(eng::Node* node) const {
    // Stops the actions first, since a running move would pull the node back from its parking
    // place.
    node->stopAllActions();
    node->setPosition(at(kParked));
}

bool MailView::onTouchBegan(const eng::Touch& touch) {
    beganTouch = touch.id;
    return LevelScene::onTouchBegan(touch);
}

void MailView::sceneTouchBegan(eng::Vec2 location) {
    // Tested before the mail, and openBox makes the mail draggable at once, so a touch inside both
    // opens the box and starts the drag.
    if (boxTarget->boundingBox().contains(location)) openBox();
    if (mail->boundingBox().contains(location) && mail->opacity() == kDraggable) pickUpMail();
}

void MailView::openBox() {
    park(hintHand);
    // Parking its own tap area means the box opens just once.
    boxTarget->setPosition(at(kParked));
    lid->setPicture("Box_Open.png");
    // An endless pulse that invites a tap on the mail; it runs until pickUpMail or post stops or
    // replaces it.
    mail->runAction(
        eng::act::repeatForever(sequence(scaleTo(1, 1.1f * sx, 1.1f * sy), scaleTo(1, sx, sy))));
    mail->setOpacity(kDraggable);
}

void MailView::pickUpMail() {
    TapSound();
    mailHeldBy = beganTouch;
    mail->setZOrder(kHeldMailZ);
    slotTarget->setPosition(at(kSlotAt));
    mail->stopAllActions();
    mail->setScale(sx, sy);
    hintHand->stopAllActions();
    hintHand->setPosition(at(kHandAt));
    bobHintHand();
}

void MailView::onTouchMoved(const eng::Touch& touch) {
    if (mailHeldBy != touch.id) return;
    const eng::Vec2 p = convertToNodeSpace(touch.location);
    mail->setPosition(p);
    if (slotTarget->boundingBox().contains(p)) post();
}

void MailView::onTouchEnded(const eng::Touch& touch) {
    if (mailHeldBy == touch.id) mailHeldBy.reset();
}

void MailView::post() {
    mailHeldBy.reset();
    slotTarget->setPosition(at(kParked));
    mail->setOpacity(kClosedOrPosted);
    box->setZOrder(kPostedBoxZ);
    mail->setZOrder(kPostedMailZ);
    lid->setZOrder(kPostedLidZ);
    mail->runAction(eng::act::spawn(moveTo(0, at(kMailIntoSlotFrom)),
                                    moveTo(kShrinkSeconds, at(kSlotAt)),
                                    scaleTo(kShrinkSeconds, 0)));
    park(hintHand);
    eng::scheduleOnce(*this, &MailView::MailPosted, kPostedDelay);
}

void MailView::MailPosted(float /*elapsed*/) {
    lid->setPicture("Box_close.png");
    bringInNextLevel();
    playGuarded("UseDress.mp3");
    addBurst(*this, "beauty_bg.plist", kDesignCentre, screenScale());
}

}  // namespace vn

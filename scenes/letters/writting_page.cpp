#include "scenes/letters/writting_page.h"

#include "app/scene_registry.h"
#include "engine/director.h"
#include "engine/texture.h"

namespace vn {
namespace {

constexpr float kEraserStepSeconds = 0.2f;
constexpr float kEraserStep = 5;  // design points the strip sinks per step
constexpr float kEraserEnd = 90;  // below this the page is written
constexpr float kPenLineSeconds = 2;
constexpr float kPenLineInterval = 2.001f;
constexpr float kLineSpacing = 55;
constexpr float kPenLeft = 236, kPenRight = 600;
constexpr int kTextZ = 2;
constexpr int kCanvasZ = 3;
constexpr int kEraserZ = -100;  // behind the opaque background: only ever drawn into the canvas
constexpr int kFrontZ = 100;

}  // namespace

WrittingPage::WrittingPage() : LevelScene(description()) {}

eng::Ref<eng::Scene> WrittingPage::createScene() { return createLevelScene<WrittingPage>(); }

void WrittingPage::buildContent() {
    const eng::Director& director = eng::director();
    background_ = addSprite("Writtingpage_bg.png", kDesignCentre);
    dotLines_ = addSprite("WrittingPage_Dot.png", {384, 819});
    dotLines_->setAnchorPoint({0.5f, 1});
    text_ = addSprite("WrittingPage_text.png", {384, 819});
    text_->setAnchorPoint({0.5f, 1});
    text_->setVisible(false);

    canvas_ =
        addChild(eng::Canvas::create(director.frameWidth(), director.frameHeight()), kCanvasZ);
    canvas_->setPosition(at(kDesignCentre));

    eraser_ = addSprite("CloseNormal.png", {384, 810}, kEraserZ);
    eraser_->setScale(20 * sx, sy);
    eraser_->setBlend(eng::Blend::Erase);

    clearTexture();

    pen_ = addSprite("Writting_pen.png", {236, 672}, kFrontZ);
    pen_->setRotation(30);
    penSweep_ = eng::act::moveBy(kPenLineSeconds, {(kPenRight - kPenLeft) * sx, 0});
    skip_ = addSprite("skip.png", {685, 870}, kFrontZ);

    eng::schedule(*this, &WrittingPage::MoveBackBrush, kEraserStepSeconds);
    startPenLine();
    eng::schedule(*this, &WrittingPage::MovePen, kPenLineInterval);
}

void WrittingPage::clearTexture() {
    eng::textures::purgeUnused();
    canvas_->clear({0, 0, 0, 255});
    text_->setVisible(false);
    canvas_->begin();
    background_->visit();
    dotLines_->visit();
    canvas_->end();
}

void WrittingPage::drawTexture() {
    eng::textures::purgeUnused();
    text_->setZOrder(kTextZ);
    canvas_->begin();
    canvas_->setAlphaOnlyWrite(true);
    eraser_->visit();
    canvas_->setAlphaOnlyWrite(false);
    canvas_->end();
}

void WrittingPage::startPenLine() {
    // Each line starts at the left margin one line below the last and sweeps to the right margin;
    // the one sweep action serves every line.
    pen_->setPosition(kPenLeft * sx, pen_->position().y - kLineSpacing * sy);
    pen_->runAction(penSweep_);
}

void WrittingPage::MovePen(float) {
    if (pen_->position().y < 0) {
        pen_->stopAllActions();
        eng::unschedule(*this, &WrittingPage::MovePen);
        return;
    }
    startPenLine();
}

void WrittingPage::MoveBackBrush(float) {
    text_->setVisible(true);
    // The strip erases where it stands and then sinks a step, as a zero-second move would put it
    // only after this call.
    drawTexture();
    const bool written = eraser_->position().y < kEraserEnd * sy;
    eraser_->setPosition(eraser_->position() - eng::Vec2{0, kEraserStep * sy});
    if (written) {
        eng::unschedule(*this, &WrittingPage::MoveBackBrush);
        eng::director().replaceScene(createSceneNamed("LevelScreen"));
    }
}

void WrittingPage::sceneTouchBegan(eng::Vec2 location) {
    if (skip_->boundingBox().contains(location)) {
        TapSound();
        skip_->runAction(eng::act::sequence(eng::act::scaleTo(0.2f, 0.9f * sx, 0.9f * sy),
                                            eng::act::scaleTo(0.2f, sx, sy)));
        eng::director().replaceScene(createSceneNamed("LevelScreen"));
    }
}

}  // namespace vn

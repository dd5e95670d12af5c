#include "scenes/kit/snapshot_flow.h"

#include <string>

#include "app/build_constants.h"
#include "app/game_state.h"
#include "app/host/host.h"
#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace vn {

namespace {

using eng::act::scaleTo;
using eng::act::sequence;

constexpr int kPreviewZ = 100;
constexpr int kFrameZ = 101;
constexpr int kFlashZ = 150;
constexpr float kPreviewScale = 0.7f;

std::string snapshotName(int number) { return "screenshot" + std::to_string(number) + ".png"; }

}  // namespace

void SnapshotFlow::makeSnapshotSprites() {
    snapFrame = frame_.addSprite("frame.png", kDesignCentre, kFrameZ);
    snapFrame->setVisible(false);
    flashSprite = frame_.addSprite("flash.png", kDesignCentre, kFlashZ);
    flashSprite->setOpacity(0);
}

void SnapshotFlow::hideForSnapshot(eng::Node* node) { snapshotHidden_.push_back(node); }

void SnapshotFlow::hideForSnapshotUntilClosed(eng::Node* node) {
    snapshotHiddenUntilClosed_.push_back(node);
}

void SnapshotFlow::hideForSnapshotWhen(std::function<eng::Node*()> current,
                                       std::function<bool()> condition) {
    snapshotHiddenWhen_.push_back({std::move(current), std::move(condition)});
}

std::string SnapshotFlow::snapshotPath(int number) {
    return (eng::files::writableFolder() / snapshotName(number)).string();
}

void SnapshotFlow::cameraCheck(eng::Vec2 p) {
    eng::Sprite* camera = settings_.cameraButton;
    if (!hits(camera, p) || camera->opacity() != 255) return;
    frame_.pressPulse(camera, 0.9f);
    camera->setOpacity(254);
    frame_.TapSound();
    if (frame_.description().sidePanels.count > 0) {
        panels_.currentPanel = frame_.description().sidePanels.cameraPanelNumber;
        panels_.outSidePanel();
    }
    frame_.scheduleOnce("createScreenshot", 0, [this](float e) { createScreenshot(e); });
}

void SnapshotFlow::createScreenshot(float) {
    eng::Director& director = eng::director();
    eng::Ref<eng::Canvas> canvas =
        eng::Canvas::create(director.frameWidth(), director.frameHeight());
    const eng::Size window = director.visibleSize();
    canvas->setPosition(window.width / 2, window.height / 2);

    const auto corner = settings_.cornerButtons();
    std::vector<eng::Node*> hidden(corner.begin(), corner.end());
    const SnapshotStyle& style = frame_.description().snapshot;
    if (style.hidesNextLevel) hidden.push_back(settings_.nextLevelButton);
    for (int k = 1; k <= frame_.description().sidePanels.count; ++k) {
        if (style.hidesPanelBackgrounds) hidden.push_back(panels_.sidePanels[std::size_t(k)]);
        if (style.hidesItemLists) hidden.push_back(panels_.itemLists[std::size_t(k)]);
    }
    hidden.insert(hidden.end(), snapshotHidden_.begin(), snapshotHidden_.end());
    for (const ConditionalHide& c : snapshotHiddenWhen_) {
        if (eng::Node* node = c.current(); node && c.condition()) hidden.push_back(node);
    }

    snapFrame->setVisible(true);
    flashSprite->setVisible(false);
    for (eng::Node* n : hidden) n->setVisible(false);
    for (eng::Node* n : snapshotHiddenUntilClosed_) n->setVisible(false);

    SNAP = SNAP + 1;
    const std::string name = snapshotName(SNAP);
    canvas->begin();
    frame_.visit();
    canvas->end();
    // A save that cannot start is logged by the canvas; setFrame then finds no file.
    (void)canvas->saveToFile(name);

    snapFrame->setVisible(false);
    // Shown again whatever they were before: a control hidden before the capture shows afterwards.
    for (eng::Node* n : hidden) n->setVisible(true);
    flashSprite->setVisible(true);
    flashSprite->setOpacity(250);
    flashSprite->runAction(eng::act::fadeTo(0.3f, 0));
    frame_.scheduleOnce("setFrame", 0.5f, [this](float e) { setFrame(e); });
}

void SnapshotFlow::setFrame(float) {
    LevelFrame::playGuarded("camera_sound.mp3");
    const std::string path = snapshotPath(SNAP);
    // Read from the file itself, not through the texture cache: a number reused after a restart of
    // the app names a new picture, and the cache would still hold the old one.
    const auto bytes = eng::files::readFile(path);
    eng::Ref<eng::Texture> picture = bytes ? eng::decodePng(*bytes, path) : nullptr;
    if (!picture) {
        eng::logLine("snapshot", "cannot read " + path + "; no preview");
        returnToNormal();
        return;
    }
    const std::string name = snapshotName(SNAP);
    if (!snapPreview) {
        snapPreview = frame_.addChild(eng::Sprite::create(picture, name), kPreviewZ);
        snapPreview->setPosition(frame_.at(kDesignCentre));
        const eng::Size size = snapPreview->contentSize();
        closeButton = snapPreview->addChild(eng::Sprite::create("cancle.png"), 1);
        closeButton->setPosition(size.width - 40, size.height - 40);
        shareButton = snapPreview->addChild(eng::Sprite::create("share.png"), 1);
        shareButton->setPosition(size.width / 2, frame_.description().snapshot.share.buttonY);
    } else {
        snapPreview->setTexture(picture, name);
        snapPreview->setPosition(frame_.at(kDesignCentre));
    }
    snapPreview->stopAllActions();
    snapPreview->runAction(eng::act::easeBackOut(scaleTo(0.3f, kPreviewScale)));
    // One pulse at a time: the pulse of an earlier preview would otherwise keep running.
    shareButton->stopAllActions();
    shareButton->runAction(eng::act::repeatForever(
        sequence(scaleTo(0.5f, 1), scaleTo(0.5f, frame_.description().snapshot.share.pulseScale),
                 eng::act::delay(1))));
}

void SnapshotFlow::previewChecks(eng::Vec2 world) {
    if (!snapPreview) return;
    const eng::Vec2 q = snapPreview->convertToNodeSpace(world);
    if (shareButton->boundingBox().contains(q)) shareTapped();
    if (closeButton->boundingBox().contains(q)) closeTapped();
}

void SnapshotFlow::shareTapped() {
    const ShareStyle& share = frame_.description().snapshot.share;
    if (share.tapSoundFirst) frame_.TapSound();
    LevelFrame::playGuarded(share.sound);
    const float base = frame_.avg();
    shareButton->runAction(
        sequence(scaleTo(0.1f, base * share.pressFirst), scaleTo(0.1f, base * share.pressSecond)));
    host().share(build::kTitle, build::kStoreLink, "", "", snapshotPath(SNAP));
}

void SnapshotFlow::closeTapped() {
    LevelFrame::playGuarded("closecamera.mp3");
    for (eng::Node* n : snapshotHiddenUntilClosed_) n->setVisible(true);
    // Stopped first, so the parked button stays at 0 and grows back with the next preview.
    shareButton->stopAllActions();
    shareButton->runAction(sequence(scaleTo(0, 0), scaleTo(0.1f, 0)));
    settings_.cameraButton->setOpacity(255);
    snapPreview->runAction(eng::act::easeBackOut(
        eng::act::moveTo(0.5f, {1500 * frame_.sx, snapPreview->position().y})));
}

void SnapshotFlow::returnToNormal() {
    for (eng::Node* n : snapshotHiddenUntilClosed_) n->setVisible(true);
    settings_.cameraButton->setOpacity(255);
}

}  // namespace vn

#include "scenes/kit/snapshot_flow.h"

#include <cmath>
#include <string>

#include "app/build_constants.h"
#include "app/game_state.h"
#include "app/host/host.h"
#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/files.h"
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
    // The capture's buffers are made in the scene's first frame rather than on the first tap.
    frame_.scheduleOnce("prepareCapture", 0, [this](float) { prepareCapture(); });
}

void SnapshotFlow::prepareCapture() {
    // The canvas is kept from one snapshot to the next (in frame pixels, so its content size is
    // the window in points at any density), and so is the buffer it takes at a capture: fresh
    // full-screen buffers cost their zero fill and page faults on the tap's frame.
    const eng::Director& director = eng::director();
    const int width = director.frameWidth(), height = director.frameHeight();
    if (!canvas_ || canvas_->surface().width() != width || canvas_->surface().height() != height)
        canvas_ = eng::Canvas::create(width, height);
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    if (spareCapture_.size() != pixels) spareCapture_.assign(pixels, 0);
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
    prepareCapture();
    const eng::Size window = eng::director().visibleSize();
    canvas_->setPosition(window.width / 2, window.height / 2);
    pictureSize_ = {std::floor(window.width), std::floor(window.height)};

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
    // An earlier preview may still be sliding off after its close.
    if (snapPreview) hidden.push_back(snapPreview);

    // Each control gets back its own visibility: one that was hidden before stays hidden.
    std::vector<std::pair<eng::Node*, bool>> before;
    before.reserve(hidden.size());
    for (eng::Node* n : hidden) before.emplace_back(n, n->isVisible());
    heldBack_.clear();
    for (eng::Node* n : snapshotHiddenUntilClosed_) heldBack_.emplace_back(n, n->isVisible());

    snapFrame->setVisible(true);
    flashSprite->setVisible(false);
    for (eng::Node* n : hidden) n->setVisible(false);
    for (eng::Node* n : snapshotHiddenUntilClosed_) n->setVisible(false);

    SNAP = SNAP + 1;
    // Mostly the last frame: drawn again only where the hidden controls and the frame differ.
    canvas_->capture(frame_, {0, 0, 0, 0});
    save_ = Save::Writing;
    previewDue_ = false;
    const int number = SNAP;
    // The canvas's pixels go to the save without a copy and come back for the preview, which
    // waits for the whole file; the flow may be gone by the time the save reports.
    const bool started =
        canvas_->saveToFileHandingOver(snapshotName(number), std::move(spareCapture_),
                                       [alive = std::weak_ptr<SnapshotFlow*>(alive_), number](
                                           bool ok, std::vector<std::uint32_t>& pixels) {
                                           if (const auto flow = alive.lock())
                                               (*flow)->saveFinished(number, ok, pixels);
                                       });
    if (!started) save_ = Save::Failed;

    snapFrame->setVisible(false);
    // Last hidden first, so a node listed twice ends as it was before the first hide.
    for (std::size_t i = before.size(); i-- > 0;) before[i].first->setVisible(before[i].second);
    flashSprite->setVisible(true);
    flashSprite->setOpacity(250);
    flashSprite->runAction(eng::act::fadeTo(0.3f, 0));
    frame_.scheduleOnce("setFrame", 0.5f, [this](float e) { setFrame(e); });
}

void SnapshotFlow::setFrame(float) {
    LevelFrame::playGuarded("camera_sound.mp3");
    previewDue_ = true;
    showPreviewWhenSaved();
}

void SnapshotFlow::saveFinished(int number, bool ok, std::vector<std::uint32_t>& pixels) {
    if (number != SNAP || save_ != Save::Writing) return;
    save_ = ok ? Save::Written : Save::Failed;
    captured_.swap(pixels);
    showPreviewWhenSaved();
}

void SnapshotFlow::showPreviewWhenSaved() {
    if (!previewDue_ || save_ == Save::Writing) return;
    previewDue_ = false;
    // The canvas has logged why the file could not be written; without a whole file there is
    // nothing to share, so the scene goes back to normal.
    if (save_ == Save::Failed) {
        spareCapture_ = std::move(captured_);
        returnToNormal();
        return;
    }
    // Built from the saved pixels. From the second preview on, they trade places with the
    // preview's earlier picture instead of being copied; what comes back is the canvas's buffer
    // for the next capture, which is drawn over whole.
    const eng::Surface& canvasPixels = canvas_->surface();
    if (!previewPicture_ || !previewPicture_->exchangePixels(captured_))
        previewPicture_ =
            eng::Texture::fromPremultiplied(canvasPixels.width(), canvasPixels.height(), captured_);
    spareCapture_ = std::move(captured_);
    const std::string name = snapshotName(SNAP);
    // The picture is in frame pixels; the preview is the window's size in points.
    const eng::Size points = pictureSize_;
    if (!snapPreview) {
        snapPreview = frame_.addChild(eng::Sprite::create(previewPicture_, name), kPreviewZ);
        snapPreview->setContentSize(points);
        snapPreview->setPosition(frame_.at(kDesignCentre));
        // The preview is 0.7 of the screen at any visible size; its buttons carry the screen's
        // mean scale, so that they keep their size on it.
        closeButton = snapPreview->addChild(eng::Sprite::create("cancle.png"), 1);
        closeButton->setPosition(points.width - 40, points.height - 40);
        closeButton->setScale(frame_.avg());
        shareButton = snapPreview->addChild(eng::Sprite::create("share.png"), 1);
        shareButton->setPosition(points.width / 2, frame_.description().snapshot.share.buttonY);
        shareButton->setScale(frame_.avg());
    } else {
        snapPreview->setTexture(previewPicture_, name);
        snapPreview->setContentSize(points);
        snapPreview->setPosition(frame_.at(kDesignCentre));
    }
    snapPreview->setVisible(true);
    snapPreview->stopAllActions();
    snapPreview->runAction(eng::act::easeBackOut(scaleTo(0.3f, kPreviewScale)));
    // One pulse at a time: the pulse of an earlier preview would otherwise keep running.
    shareButton->stopAllActions();
    const float base = frame_.avg();
    shareButton->runAction(eng::act::repeatForever(sequence(
        scaleTo(0.5f, base), scaleTo(0.5f, base * frame_.description().snapshot.share.pulseScale),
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
    showHeldBack();
    // Stopped first, so the parked button stays at 0 and grows back with the next preview.
    shareButton->stopAllActions();
    shareButton->runAction(sequence(scaleTo(0, 0), scaleTo(0.1f, 0)));
    settings_.cameraButton->setOpacity(255);
    snapPreview->runAction(eng::act::easeBackOut(
        eng::act::moveTo(0.5f, {1500 * frame_.sx, snapPreview->position().y})));
}

void SnapshotFlow::returnToNormal() {
    showHeldBack();
    settings_.cameraButton->setOpacity(255);
}

void SnapshotFlow::showHeldBack() {
    for (const auto& [node, visible] : heldBack_) node->setVisible(visible);
    heldBack_.clear();
}

}  // namespace vn

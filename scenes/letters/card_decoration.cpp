#include "scenes/letters/card_decoration.h"

#include <string>

#include "engine/action.h"
#include "engine/particles.h"

namespace vn {

namespace {

using eng::act::delay;
using eng::act::easeBackOut;
using eng::act::moveTo;
using eng::act::scaleTo;
using eng::act::sequence;

constexpr eng::Vec2 kCardAt{384, 461};
constexpr eng::Vec2 kMarkerStart{1396, 504};
constexpr int kToolZ = 12;
constexpr int kBarZ = 10;
// Paging changes only the height: a hidden tool keeps its x and waits below the screen.
constexpr float kToolShownY = 71, kToolHiddenY = -171;
// The incoming page starts 0.2 s after the outgoing one and settles at 0.6 s, well inside the
// one-second arrow lock.
constexpr float kPageSeconds = 0.4f, kArrivingDelay = 0.2f;
constexpr float kArrowsPopDelay = 0.8f, kArrowsPopSeconds = 0.5f;
constexpr std::uint8_t kArrowDimmed = 150;
constexpr float kLockSeconds = 1.0f;

// Tools 1-4 make page 0, tools 5-7 page 1; each tool shows one face of the card.
struct ToolPlace {
    float x;
    int page;
    int face;
};
// Indexed by tool number minus 1. Places on the two pages may overlap in x, since only one page is
// up at a time.
constexpr std::array<ToolPlace, CardDecoration::kTools> kToolPlaces{{
    {170, 0, 0},
    {330, 0, 0},
    {480, 0, 0},
    {612, 0, 0},
    {230, 1, 1},
    {405, 1, 1},
    {566, 1, 2},
}};

using Layer = CardDecoration::Layer;

// A face: its cover picture and the layers seen on it.
struct Face {
    // The picture number does not follow the face number: face 1 uses Cover_3 and face 2 uses
    // Cover_2.
    std::string_view cover;
    std::array<bool, CardDecoration::kLayers> shows;
};
// The flags follow the order of the Layer enum, so reordering the enum means reordering these
// columns. Face 1, for instance, shows Stamp and Seal, the fourth and fifth.
constexpr std::array<Face, 3> kFaces{{
    {"Cover_1.png", {true, true, true, false, false, false}},
    {"Cover_3.png", {false, false, false, true, true, false}},
    {"Cover_2.png", {false, false, false, false, false, true}},
}};

// What an item does besides putting its picture on its layer: a sparkle of that picture, the
// cheer of panelItemTapSound, a pop of the layer; tooltapSound always follows.
struct ItemStep {
    Layer layer;
    bool burst;
    bool cheer;
    bool pop;
};
// Rows go by tool, not by layer: tool 5 works on Seal and tool 6 on Stamp, although Stamp comes
// first in the enum.
constexpr std::array<ItemStep, CardDecoration::kTools> kItemSteps{{
    {Layer::Shade, true, true, true},
    {Layer::Border, true, false, false},
    {Layer::Shade, true, true, false},  // a pattern and a shade take each other's place
    {Layer::Tag, false, true, true},
    {Layer::Seal, false, true, true},
    {Layer::Stamp, false, true, false},
    {Layer::Lips, true, true, false},
}};

}  // namespace

eng::Ref<eng::Scene> CardDecoration::createScene() { return createLevelScene<CardDecoration>(); }

CardDecoration::CardDecoration() : LevelScene(description()) {}

void CardDecoration::buildContent() {
    addSprite("CardView_bg.png", kDesignCentre);
    cover = addSprite("Cover_1.png", kCardAt);
    // The layers are added in enum order, which is their drawing order. They start without a
    // picture and all sit on the card's centre, so each item picture lies over the cover at the
    // same spot.
    for (eng::Sprite*& layer : layers) {
        layer = addChild(eng::Sprite::create());
        layer->setPosition(at(kCardAt));
        layer->setScale(sx, sy);
    }
    for (int k = 1; k <= kTools; ++k) {
        const ToolPlace& place = kToolPlaces[std::size_t(k - 1)];
        eng::Sprite* tool =
            addSprite(numberedName("MainButton_%d.png", {k}),
                      {place.x, place.page == 0 ? kToolShownY : kToolHiddenY}, kToolZ);
        tools[std::size_t(k)] = tool;
        hideForSnapshot(tool);
        // Ties the panel's items to the layer they change. The layers must exist by now, so this
        // loop cannot move above theirs. Panels 1 and 3 are given the same layer, Shade.
        setItemTarget(k, layers[kItemSteps[std::size_t(k - 1)].layer]);
    }
    toolMarker = addChild(eng::Sprite::create());
    // Beyond the right edge of the 768-wide design until the first tool is chosen.
    toolMarker->setPosition(at(kMarkerStart));
    toolMarker->setScale(sx, sy);
    hideForSnapshot(toolMarker);
    parkWhileSettingsOpen(toolMarker);
    showFace(0);

    toolStrip = addSprite("SideColorPanel.png", {384, 70}, kBarZ);
    // Scaling works along the picture's own axes, so after the quarter turn the 1.45 stretches the
    // strip across the screen, not upward.
    toolStrip->setScale(sx, 1.45f * sy);
    toolStrip->setRotation(90);
    auto arrow = [this](eng::Vec2 design) {
        eng::Sprite* a = addSprite("Btm_next.png", design, kBarZ);
        // At scale 0 the arrow has no area to tap. It starts to grow after 0.8 s and is full size
        // at 1.3 s.
        a->setScale(0);
        a->runAction(sequence(delay(kArrowsPopDelay), scaleTo(kArrowsPopSeconds, sx, sy)));
        return a;
    };
    nextPageArrow = arrow({722, 65});
    prevPageArrow = arrow({46, 65});
    prevPageArrow->setFlipX(true);
    // Page 0 is on show at the start, so there is nothing to go back to.
    prevPageArrow->setOpacity(kArrowDimmed);
}

void CardDecoration::sceneTouchBegan(eng::Vec2 location) {
    if (nextPageArrow->boundingBox().contains(location) && !nextPrevLock)
        turnToPage(1, nextPageArrow);
    // If the next arrow has just been hit, the lock is already set and this test fails, so one
    // touch turns at most one page.
    if (prevPageArrow->boundingBox().contains(location) && !nextPrevLock)
        turnToPage(0, prevPageArrow);
    for (int k = 1; k <= kTools; ++k) {
        if (tools[std::size_t(k)]->boundingBox().contains(location) && !toolLock) chooseTool(k);
    }
}

void CardDecoration::turnToPage(int page, eng::Sprite* pressed) {
    nextPrevLock = true;
    // Scheduled before the early return below; otherwise a press on the dimmed arrow would set the
    // lock with no timer to release it.
    eng::scheduleOnce(*this, &LevelScene::nextprevEnabled, kLockSeconds);
    // A press towards the page on show turns nothing.
    if (toolPage_ == page) return;
    toolPage_ = page;
    pressPulse(pressed, 0.9f);
    (page == 1 ? prevPageArrow : nextPageArrow)->setOpacity(255);
    pressed->setOpacity(kArrowDimmed);
    for (int k = 1; k <= kTools; ++k) {
        eng::Sprite* tool = tools[std::size_t(k)];
        // Read from the sprite, where it is already in layer points; the x in kToolPlaces is in
        // design points and would need scaling again.
        const float x = tool->position().x;
        if (kToolPlaces[std::size_t(k - 1)].page == page) {
            tool->runAction(sequence(delay(kArrivingDelay),
                                     easeBackOut(moveTo(kPageSeconds, {x, kToolShownY * sy}))));
        } else {
            tool->runAction(moveTo(kPageSeconds, {x, kToolHiddenY * sy}));
        }
    }
}

void CardDecoration::chooseTool(int tool) {
    eng::Sprite* button = tools[std::size_t(tool)];
    toolMarker->setPosition(button->position());
    pressPulse(button, 1.1f);
    pressPulse(toolMarker, 1.1f);
    toolLock = true;
    // Set before outSidePanel, so the panel that comes in belongs to the tool just tapped.
    currentPanel = tool;
    tooltapSound();
    eng::scheduleOnce(*this, &LevelScene::toolTouchEnabled, kLockSeconds);
    outSidePanel();
    showFace(kToolPlaces[std::size_t(tool - 1)].face);
    // Tapping the last tool is enough; no lips print has to be picked first.
    if (tool == kTools) bringInNextLevel();
}

// Layers of the other faces are hidden, not cleared, so earlier decorations are still there when
// their face returns.
void CardDecoration::showFace(int face) {
    cover->setPicture(kFaces[std::size_t(face)].cover);
    for (int l = 0; l < kLayers; ++l)
        layers[std::size_t(l)]->setVisible(kFaces[std::size_t(face)].shows[std::size_t(l)]);
}

// The flags choose the extras: panel 2 gives a sparkle and no cheer or pop, while panel 4 cheers
// and pops the tag without a sparkle.
void CardDecoration::sidePanelItem(int panel, int item) {
    const ItemStep& step = kItemSteps[std::size_t(panel - 1)];
    if (step.burst) {
        // The sparkle is made of the very picture the item has just put on its layer.
        const PictureName picture = numberedName(
            description().sidePanels.itemEffects[std::size_t(panel - 1)].picture, {item});
        addBurst(*this, "Carddecoration.plist", kCardAt, screenScale())->setTexture(picture);
    }
    if (step.cheer) panelItemTapSound();
    if (step.pop) pressPulse(layers[step.layer], 0.5f, scaleXY());
    tooltapSound();
}

}  // namespace vn

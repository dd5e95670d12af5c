#include "scenes/beauty/dressup_view.h"

#include <string>
#include <string_view>

#include "app/game_state.h"
#include "engine/action.h"
#include "scenes/beauty/made_up_face.h"

namespace vn {

namespace {

// The girl and every garment share one frame at this design point.
constexpr eng::Vec2 kGirlAt{384, 461};
constexpr eng::Vec2 kFaceGroupAt{471, 915};
constexpr eng::Size kFaceGroupSize{768, 1024};
constexpr float kHeadScale = 0.24f;
constexpr eng::Vec2 kHairAt{379, 819};
constexpr eng::Vec2 kEarringAt{379, 793};
constexpr eng::Vec2 kRibbonAt{374, 886};
constexpr int kHairZ = 5;
constexpr int kEarringZ = 6;  // in front of the hair
constexpr int kRibbonZ = 7;
constexpr eng::Vec2 kMarkerPark{1396, 504};
constexpr std::uint8_t kRibbonDraggable = 254;
constexpr std::uint8_t kRibbonFixed = 255;
constexpr float kMainButtonPress = 1.1f;
constexpr float kMainButtonLock = 1.0f;
constexpr std::string_view kBlank = "BlankDress.png";
constexpr std::string_view kFirstTop = "use_Top_1.png";
constexpr std::string_view kFirstSkirt = "use_Skirt_1.png";

// The made-up face's z-orders in the group, in the order of kMadeUpFace: eye shadow, eyeball,
// eyeliner, mascara, eyebrow, blusher, lips.
constexpr std::array<int, kMadeUpLayerCount> kFaceZ = {0, 5, 10, 6, 0, 0, 0};

// A particle burst of an item, in design points.
struct Burst {
    std::string_view plist;
    eng::Vec2 at;
    float scale = 1;
};

// What an item does beside its picture, by panel: whether the cheer comes before the item sound
// or after everything, the bursts that stay until they end, and the one kept effect it replaces.
struct ItemExtras {
    bool cheerFirst = false;
    std::array<Burst, 2> bursts{};
    Burst dressEffect{};
};
const std::array<ItemExtras, DressupView::kMainButtons> kExtras{{
    /* ribbon   */ {true, {}, {}},
    /* earring  */ {true, {{{"Earrings.plist", {333, 800}}, {"Earrings.plist", {412, 799}}}}, {}},
    /* necklace */ {false, {}, {"touch_tool.plist", {373, 737}, 2}},
    /* top      */ {false, {}, {"touch_tool.plist", {389, 664}, 4}},
    /* skirt    */ {false, {}, {"touch_tool.plist", {369, 520}, 4}},
    /* dress    */ {false, {}, {"Dressup.plist", {375, 461}, 1}},
    /* socks    */
    {false, {{{"Tool_Complit.plist", {331, 227}}, {"Tool_Complit.plist", {438, 253}}}}, {}},
    /* shoes    */
    {false, {{{"Tool_Complit.plist", {347, 127}}, {"Tool_Complit.plist", {442, 175}}}}, {}},
}};

// The hair the hair level left: its colour if one was brushed in (or the level was only visited),
// else its style, else the first style.
PictureName hairPicture() {
    if (ColorNo >= 1) return numberedName("use_Dressup_Colorhair_%d.png", {ColorNo});
    return numberedName("use_Dressup_hair_%d.png", {std::max(HairNo, 1)});
}

// A sprite without a picture (it draws nothing until an item gives it one) at the design point,
// scaled (sx, sy).
eng::Sprite* addEmptySprite(LevelScene& scene, eng::Vec2 design) {
    eng::Sprite* sprite = scene.addChild(eng::Sprite::create());
    sprite->setPosition(scene.at(design));
    sprite->setScale(scene.sx, scene.sy);
    return sprite;
}

}  // namespace

eng::Ref<eng::Scene> DressupView::createScene() { return createLevelScene<DressupView>(); }

DressupView::DressupView() : LevelScene(description()) {}

void DressupView::buildContent() {
    buildGirl();
    buildMainButtons();
}

void DressupView::buildGirl() {
    background = addSprite("Dressup_bg.png", kDesignCentre);
    whiteEye = addSprite("Dressup_whiteeye.png", kGirlAt);
    character = addSprite("dressup_character.png", kGirlAt);

    faceGroup = addChild(eng::Layer::create());
    faceGroup->setContentSize(kFaceGroupSize);
    faceGroup->setAnchorPoint({0.5f, 0.5f});
    faceGroup->setPosition(at(kFaceGroupAt));
    // At the group's origin, in the group's own unscaled points.
    addMadeUpFace(*faceGroup, {0, 0}, ScreenScale{1, 1}, kFaceZ);
    faceGroup->setScale(kHeadScale * sx, kHeadScale * sy);

    hair = addSprite(hairPicture(), kHairAt, kHairZ);
    earring = addSprite(numberedName("use_earring_%d.png", {EARRINGNO}), kEarringAt, kEarringZ);
    earring->setScale(kHeadScale * sx, kHeadScale * sy);
    ribbonSprite = addSprite(numberedName("Use_Ribin_%d.png", {RIBINNO}), kRibbonAt, kRibbonZ);
    ribbonSprite->setScale(kHeadScale * sx, kHeadScale * sy);
    top = addSprite(kFirstTop, kGirlAt);
    skirt = addSprite(kFirstSkirt, kGirlAt);
    socks = addEmptySprite(*this, kGirlAt);
    shoes = addEmptySprite(*this, kGirlAt);
    dress = addEmptySprite(*this, kGirlAt);
    necklace = addEmptySprite(*this, kGirlAt);

    setItemTarget(kRibbon, ribbonSprite);
    setItemTarget(kEarring, earring);
    setItemTarget(kNecklace, necklace);
    setItemTarget(kTop, top);
    setItemTarget(kSkirt, skirt);
    setItemTarget(kDress, dress);
    setItemTarget(kSocks, socks);
    setItemTarget(kShoes, shoes);
}

void DressupView::buildMainButtons() {
    for (int k = 1; k <= kMainButtons; ++k) {
        eng::Sprite* button = addSprite(numberedName("Dressup_MainButton_%d.png", {k}),
                                        {80, 755 - 100.0f * float(k - 1)});
        // They pop in one after another from the top; at scale 0 a button cannot be hit.
        button->setScale(0);
        button->runAction(eng::act::sequence(eng::act::delay(0.5f + 0.2f * float(k - 1)),
                                             eng::act::scaleTo(0.5f, avg())));
        hideWhileSettingsOpen(button);
        hideForSnapshot(button);
        mainButtons[std::size_t(k - 1)] = button;
    }
    categoryMarker = addEmptySprite(*this, kMarkerPark);
    parkWhileSettingsOpen(categoryMarker);
    hideForSnapshot(categoryMarker);
}

void DressupView::sceneTouchBegan(eng::Vec2 location) {
    for (int k = 1; k <= kMainButtons; ++k) {
        if (mainButtons[std::size_t(k - 1)]->boundingBox().contains(location) && !toolLock)
            mainButtonTapped(k);
    }
    if (ribbonSprite->boundingBox().contains(location) &&
        ribbonSprite->opacity() == kRibbonDraggable)
        ribbonDragging = true;
}

void DressupView::mainButtonTapped(int k) {
    eng::Sprite* button = mainButtons[std::size_t(k - 1)];
    ribbonSprite->setOpacity(kRibbonFixed);
    categoryMarker->setPosition(button->position());
    pressPulse(button, kMainButtonPress);
    pressPulse(categoryMarker, kMainButtonPress, scaleXY());
    toolLock = true;
    currentPanel = k;
    tooltapSound();
    eng::scheduleOnce(*this, &LevelScene::toolTouchEnabled, kMainButtonLock);
    outSidePanel();
    if (k == kShoes) bringInNextLevel();
}

void DressupView::onTouchMoved(const eng::Touch& touch) {
    if (ribbonDragging) ribbonSprite->setPosition(convertToNodeSpace(touch.location));
}

void DressupView::onTouchEnded(const eng::Touch& /*touch*/) { ribbonDragging = false; }

void DressupView::sidePanelItem(int panel, int item) {
    const ItemExtras& extras = kExtras[std::size_t(panel - 1)];
    if (extras.cheerFirst) playCheer();
    if (panel == kRibbon) ribbonSprite->setOpacity(kRibbonDraggable);
    panelItemTapSound();
    wearTogether(panel, item);
    for (const Burst& burst : extras.bursts) {
        if (!burst.plist.empty()) addBurst(*this, burst.plist, burst.at, screenScale());
    }
    const Burst& effect = extras.dressEffect;
    if (!effect.plist.empty())
        replaceBurst(dressEffect, *this, effect.plist, effect.at, screenScale(), effect.scale);
    if (!extras.cheerFirst) playCheer();
}

void DressupView::wearTogether(int panel, int item) {
    switch (panel) {
        case kTop:
            dress->setPicture(kBlank);
            topNo = item;
            if (skirtNo == 0) skirt->setPicture(kFirstSkirt);
            break;
        case kSkirt:
            dress->setPicture(kBlank);
            skirtNo = item;
            if (topNo == 0) top->setPicture(kFirstTop);
            break;
        case kDress:
            top->setPicture(kBlank);
            skirt->setPicture(kBlank);
            topNo = 0;
            skirtNo = 0;
            break;
        default:
            break;
    }
}

}  // namespace vn

// The sliding side item panels: a mirrored background per panel holding a scrolling list of item
// buttons, slid in and out by panel number.
#include <string>

#include "scenes/kit/level_scene.h"

namespace vn {

namespace {

constexpr int kPanelZ = 15;
constexpr float kCellWidth = 130;
constexpr float kCellHeight = 105;
constexpr float kSlideInSeconds = 1.0f;
constexpr float kSlideOutSeconds = 0.8f;

}  // namespace

void LevelScene::setSidePanel() {
    const SidePanelLayout& layout = desc_.sidePanels;
    for (int k = 1; k <= layout.count; ++k) {
        eng::Sprite* panel = addChild(eng::Sprite::create("HairView_SidePanel.png"), kPanelZ);
        panel->setScale(sx, sy);
        panel->setFlipX(true);
        panel->setPosition(at(layout.outX, layout.y));
        sidePanels[std::size_t(k)] = panel;
    }
    const float containerHeight = kCellHeight * float(layout.itemsPerPanel);
    for (int k = 1; k <= layout.count; ++k) {
        eng::ScrollView* list =
            sidePanels[std::size_t(k)]->addChild(eng::ScrollView::create(layout.listWindow));
        list->setAnchorPoint({0, 0});
        list->setPosition(layout.listAt);
        list->setBounceEnabled(false);
        list->setTouchEnabled(true);
        list->setScrollBarEnabled(layout.scrollBar);
        list->setInnerSize({kCellWidth, containerHeight});
        itemLists[std::size_t(k)] = list;
        float y = containerHeight - kCellHeight / 2 + layout.firstItemOffset;
        for (int row = 0; row < layout.itemsPerPanel; ++row) {
            const int item = itemNumber(row);
            const std::string picture =
                layout.noneItemFirst && row == 0
                    ? std::string("none.png")
                    : numberedName(layout.itemPatterns[std::size_t(k - 1)], {item});
            eng::Button* button = list->addItem(eng::Button::create(picture));
            button->setPosition(kCellWidth / 2, y);
            button->setCallback(
                [this](eng::Button& sender, eng::Button::TouchEvent type) { event(sender, type); });
            itemButtons[std::size_t(k)][std::size_t(row)] = button;
            y -= kCellHeight;
        }
    }
}

void LevelScene::panel_In(eng::Node* panel) {
    auto slide =
        eng::act::moveTo(kSlideInSeconds, {desc_.sidePanels.inX * sx, panel->position().y});
    if (desc_.sidePanels.jumpToTopOnSlideIn) {
        panel->runAction(
            eng::act::sequence(eng::act::call([this] { restartScroll(0); }), std::move(slide)));
    } else {
        panel->runAction(std::move(slide));
    }
}

void LevelScene::panel_Out(eng::Node* panel) {
    panel->runAction(
        eng::act::moveTo(kSlideOutSeconds, {desc_.sidePanels.outX * sx, panel->position().y}));
}

void LevelScene::outSidePanel() {
    for (int k = 1; k <= desc_.sidePanels.count; ++k) {
        if (k == currentPanel) {
            panel_In(sidePanels[std::size_t(k)]);
        } else {
            panel_Out(sidePanels[std::size_t(k)]);
        }
    }
}

void LevelScene::restartScroll(float) { jumpListsToTop(); }

void LevelScene::jumpListsToTop() {
    for (int k = 1; k <= desc_.sidePanels.count; ++k) itemLists[std::size_t(k)]->jumpToTop();
}

void LevelScene::event(eng::Button& sender, eng::Button::TouchEvent type) {
    if (type != eng::Button::TouchEvent::Ended) return;
    for (int k = 1; k <= desc_.sidePanels.count; ++k) {
        for (int row = 0; row < desc_.sidePanels.itemsPerPanel; ++row) {
            if (itemButtons[std::size_t(k)][std::size_t(row)] != &sender) continue;
            applyItemEffect(k, itemNumber(row));
            sidePanelItem(k, itemNumber(row));
        }
    }
}

void LevelScene::setItemTarget(int panel, eng::Sprite* target) {
    itemTargets_[std::size_t(panel)].sprite = target;
}

void LevelScene::setItemTarget(int panel, LayerSet* target) {
    itemTargets_[std::size_t(panel)].layers = target;
}

void LevelScene::applyItemEffect(int panel, int item) {
    const ItemEffect& effect = desc_.sidePanels.itemEffects[std::size_t(panel - 1)];
    const ItemTarget& target = itemTargets_[std::size_t(panel)];
    if (target.sprite && !effect.picture.empty()) {
        target.sprite->setPicture(item == 0 && !effect.itemZeroPicture.empty()
                                      ? std::string(effect.itemZeroPicture)
                                      : numberedName(effect.picture, {item}));
    }
    if (target.layers) {
        if (effect.onLayerSet == OnLayerSet::ShowItem) {
            target.layers->show(item);
        } else {
            target.layers->hideAll();
        }
    }
    for (std::int32_t* global : effect.globals) {
        if (global) *global = item;
    }
}

}  // namespace vn

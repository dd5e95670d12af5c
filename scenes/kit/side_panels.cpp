/*
 * Builds the sliding item panels from the level's description, moves them in and out, and turns a
 * tap on an item into its effect. setSidePanel must run first, since sliding and scrolling use the
 * panel and list pointers it stores without testing them. A tap then goes from event to
 * applyItemEffect, which changes the picture, layer set and globals, and on to the scene's
 * sidePanelItem. Panel numbers start at 1, while the description's lists start at 0.
 */
#include "scenes/kit/side_panels.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vn {

namespace {

constexpr int kPanelZ = 15;
constexpr float kCellWidth = 130;
constexpr float kCellHeight = 105;
constexpr float kSlideInSeconds = 1.0f;
constexpr float kSlideOutSeconds = 0.8f;

// Where a number from a level's description indexes one of the fixed arrays: a number past the
// array is a fault in the description, stopped here in every build instead of written past it.
void requireWithin(int value, int lo, int hi, const char* what) {
    if (value >= lo && value <= hi) return;
    std::fprintf(stderr, "side panels: %s %d is outside %d..%d\n", what, value, lo, hi);
    std::abort();
}

}  // namespace

void SidePanels::setSidePanel() {
    const SidePanelLayout& layout = this->layout();
    // Both checks come before the loops, which use these numbers to index arrays of fixed size. A
    // count of 0 passes and builds nothing.
    requireWithin(layout.count, 0, kMaxSidePanels, "the panel count");
    requireWithin(layout.itemsPerPanel, 0, kMaxPanelItems, "the items per panel");
    for (int k = 1; k <= layout.count; ++k) {
        eng::Sprite* panel =
            frame_.addChild(eng::Sprite::create("HairView_SidePanel.png"), kPanelZ);
        panel->setScale(frame_.sx, frame_.sy);
        panel->setFlipX(true);
        panel->setPosition(frame_.at(layout.outX, layout.y));
        sidePanels[std::size_t(k)] = panel;
    }
    const float containerHeight = kCellHeight * float(layout.itemsPerPanel);
    // Each list is a child of its panel, so moving the panel carries the list and its buttons
    // along.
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
        // Rows are placed by their centre, from the top down. Seven items give a height of 735, so
        // row 0 sits at 735 - 52.5 = 682.5, or 697.5 with an offset of 15, and each further row
        // 105 lower.
        float y = containerHeight - kCellHeight / 2 + layout.firstItemOffset;
        for (int row = 0; row < layout.itemsPerPanel; ++row) {
            const int item = itemNumber(row);
            const PictureName picture = numberedName(layout.noneItemFirst && row == 0
                                                         ? "none.png"
                                                         : layout.itemPatterns[std::size_t(k - 1)],
                                                     {item});
            eng::Button* button = list->addItem(eng::Button::create(picture));
            button->setPosition(kCellWidth / 2, y);
            button->setCallback(
                [this](eng::Button& sender, eng::Button::TouchEvent type) { event(sender, type); });
            itemButtons[std::size_t(k)][std::size_t(row)] = button;
            y -= kCellHeight;
        }
    }
}

void SidePanels::panel_In(eng::Node* panel) {
    auto slide = eng::act::moveTo(kSlideInSeconds, {layout().inX * frame_.sx, panel->position().y});
    if (layout().jumpToTopOnSlideIn) {
        // The lists jump before the slide starts, so the panel never comes in half scrolled. The
        // call is virtual, so a scene's override of restartScroll runs here too.
        panel->runAction(
            eng::act::sequence(eng::act::call([this] { restartScroll(0); }), std::move(slide)));
    } else {
        panel->runAction(std::move(slide));
    }
}

void SidePanels::panel_Out(eng::Node* panel) {
    panel->runAction(
        eng::act::moveTo(kSlideOutSeconds, {layout().outX * frame_.sx, panel->position().y}));
}

// Set currentPanel before calling: with 3 of 8, panel 3 slides in and the others go out; with 0
// all go out.
void SidePanels::outSidePanel() {
    for (int k = 1; k <= layout().count; ++k) {
        if (k == currentPanel) {
            panel_In(sidePanels[std::size_t(k)]);
        } else {
            panel_Out(sidePanels[std::size_t(k)]);
        }
    }
}

void SidePanels::restartScroll(float) { jumpListsToTop(); }

void SidePanels::jumpListsToTop() {
    for (int k = 1; k <= layout().count; ++k) itemLists[std::size_t(k)]->jumpToTop();
}

void SidePanels::event(eng::Button& sender, eng::Button::TouchEvent type) {
    if (type != eng::Button::TouchEvent::Ended) return;
    for (int k = 1; k <= layout().count; ++k) {
        for (int row = 0; row < layout().itemsPerPanel; ++row) {
            // The button is found by its address, and panel and item number follow from its place
            // in the array, so reordering itemButtons would change what a tap does.
            if (itemButtons[std::size_t(k)][std::size_t(row)] != &sender) continue;
            applyItemEffect(k, itemNumber(row));
            sidePanelItem(k, itemNumber(row));
        }
    }
}

int SidePanels::itemNumber(int row) const { return layout().noneItemFirst ? row : row + 1; }

// Sprite and layer set are kept side by side, so setting one leaves the other in force; null
// removes a target.
void SidePanels::setItemTarget(int panel, eng::Sprite* target) {
    requireWithin(panel, 1, kMaxSidePanels, "the item target's panel");
    itemTargets_[std::size_t(panel)].sprite = target;
}

void SidePanels::setItemTarget(int panel, LayerSet* target) {
    requireWithin(panel, 1, kMaxSidePanels, "the item target's panel");
    itemTargets_[std::size_t(panel)].layers = target;
}

void SidePanels::applyItemEffect(int panel, int item) {
    // Effects count from 0 and targets from 1, hence the different indexes. Picture, layer set and
    // globals are independent steps: a panel without a target still stores its number.
    const ItemEffect& effect = layout().itemEffects[std::size_t(panel - 1)];
    const ItemTarget& target = itemTargets_[std::size_t(panel)];
    if (target.sprite && !effect.picture.empty()) {
        if (item == 0 && !effect.itemZeroPicture.empty())
            target.sprite->setPicture(effect.itemZeroPicture);
        else
            target.sprite->setPicture(numberedName(effect.picture, {item}));
    }
    if (target.layers) {
        if (effect.onLayerSet == OnLayerSet::ShowItem) {
            target.layers->show(item);
        } else {
            target.layers->hideAll();
        }
    }
    // Unused entries are null and skipped.
    for (std::int32_t* global : effect.globals) {
        if (global) *global = item;
    }
}

}  // namespace vn

// The sliding side item panels of a level scene: one mirrored background per kind of item at the
// right edge, each holding a scrolling list of item buttons; slid in and out by panel number, and
// the item handler that applies a tapped item's ItemEffect and then the scene's own steps. The
// nodes belong to the frame's tree; this part keeps observers. Main thread.
#pragma once

#include <array>

#include "engine/button.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "scenes/kit/layer_set.h"
#include "scenes/kit/level_frame.h"

namespace vn {

class SidePanels {
  public:
    explicit SidePanels(LevelFrame& frame) : frame_(frame) {}
    virtual ~SidePanels() = default;
    SidePanels(const SidePanels&) = delete;
    SidePanels& operator=(const SidePanels&) = delete;

    // Builds every panel of the description; the makeup scene extends it with its in-hand tools.
    virtual void setSidePanel();
    void panel_In(eng::Node* panel);
    void panel_Out(eng::Node* panel);
    // Panel currentPanel slides in, every other one out; a number that names no panel sends all
    // out.
    void outSidePanel();
    // Every item list back to its top. Run by panel_In where the lists jump to the top on every
    // slide-in (called with 0), or by a scene's one-shot timer; a scene that does more overrides
    // it.
    virtual void restartScroll(float elapsed);
    void jumpListsToTop();
    // The item handler: on the Ended event of an item button, the panel's ItemEffect on its target,
    // then sidePanelItem with the panel and item number.
    void event(eng::Button& sender, eng::Button::TouchEvent type);
    // The node a panel's items put their picture on, or the layer set whose item they show. The
    // sprite belongs to the tree and the set to the scene; both must live as long as the scene.
    void setItemTarget(int panel, eng::Sprite* target);
    void setItemTarget(int panel, LayerSet* target);
    // The item number of a list row (row 0 is the top).
    [[nodiscard]] int itemNumber(int row) const;

    // Panels, lists and item buttons indexed by panel number 1 to N (index 0 is unused); item
    // buttons by list row, top row first.
    int currentPanel = 0;
    std::array<eng::Sprite*, kMaxSidePanels + 1> sidePanels{};
    std::array<eng::ScrollView*, kMaxSidePanels + 1> itemLists{};
    std::array<std::array<eng::Button*, kMaxPanelItems>, kMaxSidePanels + 1> itemButtons{};

  protected:
    // What a tapped side-panel item does beyond its ItemEffect (run after it).
    virtual void sidePanelItem(int /*panel*/, int /*item*/) {}

  private:
    struct ItemTarget {
        eng::Sprite* sprite = nullptr;
        LayerSet* layers = nullptr;
    };

    [[nodiscard]] const SidePanelLayout& layout() const { return frame_.description().sidePanels; }
    void applyItemEffect(int panel, int item);

    LevelFrame& frame_;
    std::array<ItemTarget, kMaxSidePanels + 1> itemTargets_{};
};

}  // namespace vn

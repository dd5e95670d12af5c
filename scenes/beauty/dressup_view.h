// DressupView: the girl at full length with the face and hair the earlier levels left her, dressed
// from eight side panels (ribbons, earrings, necklaces, tops, skirts, dresses, socks, shoes) that
// eight main buttons down the left edge open. A top and a skirt go together and exclude a dress.
// The ribbon can be dragged after a ribbon item is chosen. Nodes belong to the scene tree; the one
// kept particle system is held by a Ref so that replacing it is safe after it has ended.
#pragma once

#include <array>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class DressupView : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() {
        return levels::dressupView;
    }
    DressupView();

    // A move drags the ribbon while it is held; the end lets it go.
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;

    // The panels in the order of the main buttons.
    enum Panel { kRibbon = 1, kEarring, kNecklace, kTop, kSkirt, kDress, kSocks, kShoes };
    static constexpr int kMainButtons = 8;

    // --- the girl, her clothes and the main buttons (observers of the scene tree)
    eng::Sprite* background = nullptr;
    eng::Sprite* whiteEye = nullptr;
    eng::Sprite* character = nullptr;
    eng::Layer* faceGroup = nullptr;
    eng::Sprite* hair = nullptr;
    eng::Sprite* earring = nullptr;
    // Opacity 254 while the ribbon may be dragged, 255 while it may not (they look the same).
    eng::Sprite* ribbonSprite = nullptr;
    eng::Sprite* top = nullptr;
    eng::Sprite* skirt = nullptr;
    eng::Sprite* socks = nullptr;
    eng::Sprite* shoes = nullptr;
    eng::Sprite* dress = nullptr;
    eng::Sprite* necklace = nullptr;
    std::array<eng::Sprite*, kMainButtons> mainButtons{};
    eng::Sprite* categoryMarker = nullptr;

    // The top and skirt last put on since the start or the last dress; 0 for none.
    int topNo = 0;
    int skirtNo = 0;
    // The one replaceable effect of the necklace, top, skirt and dress items.
    eng::Ref<eng::ParticleSystem> dressEffect;
    bool ribbonDragging = false;

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override;
    void sidePanelItem(int panel, int item) override;

  private:
    void buildGirl();
    void buildMainButtons();
    void mainButtonTapped(int k);
    // The clothing rule: a dress takes off the top and skirt; a top or skirt takes off the dress
    // and brings in its partner's first item unless the partner was chosen since the last dress.
    void wearTogether(int panel, int item);
};

}  // namespace vn

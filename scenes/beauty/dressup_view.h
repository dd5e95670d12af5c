// DressupView: the girl at full length with the face and hair the earlier levels left her, dressed
// from eight side panels (ribbons, earrings, necklaces, tops, skirts, dresses, socks, shoes) that
// eight main buttons down the left edge open. A top and a skirt go together and exclude a dress.
// The ribbon can be dragged after a ribbon item is chosen. Nodes belong to the scene tree; the one
// kept particle system is held by a Ref so that replacing it is safe after it has ended.
#pragma once

#include <array>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class DressupView : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }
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

    // This level's kit: where its buttons sit and lead, its sounds, snapshot and side panels.
    static constexpr LevelDescription kDescription = checked({
        .className = "DressupView",
        .purgesTextures = true,
        .sounds = {.toolTap = "dressupclick.mp3", .panelItemTap = "panelitemselect.mp3"},
        .settings = {.z = 16,
                     .settings = {80, 860},
                     .foldedStart = {80, kFoldedAboveScreenY},
                     .moreGames = {710, 860},
                     .camera = {708, 64},
                     .nextLevel = {1100, 780},
                     .openRestart = {80, 500},
                     .openLevel = {80, 620},
                     .openSound = {80, 740},
                     .cameraPopDelay = 2,
                     .sidePanelsOutNumber = kNoPanelSettingsOpen,
                     .nextLevelIn = {710, 790}},
        .moreGames = {.attention = AttentionForm::HeldSqueeze,
                      .pressFactor = 0.8f,
                      .spin = true,
                      .lockSeconds = 1.1f},
        .level = levelMap(Transition::Immediate),
        .next = throughLoading(5, Transition::Immediate),
        .snapshot = {.hidesNextLevel = false,
                     .hidesPanelBackgrounds = true,
                     .share = cameraShare(35)},
        .sidePanels = {.count = 8,
                       .y = 465,
                       .inX = 695,
                       .listWindow = {130, 400},
                       .firstItemOffset = 15,
                       .jumpToTopOnSlideIn = true,
                       .itemPatterns = {"sidepanel_Ribin_%d.png", "sidepanel_Earring_%d.png",
                                        "sidepanel_neckless_%d.png", "sidepanel_Top_%d.png",
                                        "sidepanel_Skirt_%d.png", "sidepanel_dress_%d.png",
                                        "sidepanel_soacks_%d.png", "sidepanel_shoes_%d.png"},
                       .itemEffects = {{{.picture = "Use_Ribin_%d.png"},
                                        {.picture = "use_earring_%d.png"},
                                        {.picture = "use_necklash_%d.png"},
                                        {.picture = "use_Top_%d.png"},
                                        {.picture = "use_Skirt_%d.png"},
                                        {.picture = "use_dress_%d.png"},
                                        {.picture = "Use_Soacks_%d.png"},
                                        {.picture = "use_shoes_%d.png"}}},
                       .cameraPanelNumber = kNoPanelCamera},
    });
};

}  // namespace vn

// CardDecoration: level 5, a card decorated in seven steps. Each of the seven tool buttons (on two
// pages, turned by the arrows under them) slides its side panel in and shows the card face its
// items go on: the front (shade or pattern, border, tag), the back (seal, stamp) or the letter
// inside (lips print). An item puts its picture on its layer with a sparkle of that picture, and
// the last tool brings in the next button, straight on to the mail box. The scene tree owns every
// node; the members are observers. Handlers and timers run on the main thread inside the frame.
#pragma once

#include <array>

#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class CardDecoration : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }
    CardDecoration();

    static constexpr int kTools = 7;
    // The decoration layers over the cover, in drawing order.
    enum Layer { Shade, Border, Tag, Stamp, Seal, Lips, kLayers };

    [[nodiscard]] int toolPage() const { return toolPage_; }

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override;
    void sidePanelItem(int panel, int item) override;

  private:
    // Turns to page 0 (tools 1-4) or 1 (tools 5-7); `pressed` is the arrow that asked.
    void turnToPage(int page, eng::Sprite* pressed);
    void chooseTool(int tool);
    void showFace(int face);

    eng::Sprite* cover = nullptr;
    std::array<eng::Sprite*, kLayers> layers{};
    std::array<eng::Sprite*, kTools + 1> tools{};  // by tool number; index 0 unused
    eng::Sprite* toolMarker = nullptr;
    eng::Sprite* toolStrip = nullptr;
    eng::Sprite* nextPageArrow = nullptr;
    eng::Sprite* prevPageArrow = nullptr;
    int toolPage_ = 0;  // 0: tools 1-4 shown, 1: tools 5-7

    // This level's kit: where its buttons sit and lead, its sounds, snapshot and side panels.
    static constexpr LevelDescription kDescription = checked({
        .className = "CardDecoration",
        .purgesTextures = true,
        .sounds = {.toolTap = "menuitemclick.mp3",
                   .panelItemTap = "UseDress.mp3",
                   .panelItemCheers = true},
        .settings = {.z = 16,
                     .settings = {80, 870},
                     .foldedStart = {80, kFoldedAboveScreenY},
                     .moreGames = {80, 770},
                     .camera = {710, 870},
                     .nextLevel = {1100, 770},
                     .openRestart = {80, 570},
                     .openLevel = {80, 670},
                     .openSound = {80, 770},
                     .cameraPopDelay = 2,
                     .moreGamesWhileOpen = {.moves = true, .open = {80, 470}, .spin = true},
                     .sidePanelsOutNumber = kNoPanelSettingsOpen,
                     .nextLevelIn = {710, 770}},
        .moreGames = {.attention = AttentionForm::HeldSqueeze,
                      .pressFactor = 0.8f,
                      .spin = true,
                      .lockSeconds = 1.1f},
        .level = levelMap(Transition::Immediate),
        .next = {.scene = "MailView"},
        .snapshot = {.hidesNextLevel = false,
                     .hidesPanelBackgrounds = true,
                     .share = cameraShare(35)},
        .sidePanels =
            {.count = 7,
             .y = 465,
             .inX = 705,
             .listWindow = {130, 400},
             .firstItemOffset = 15,
             .jumpToTopOnSlideIn = true,
             .itemPatterns = {"Panel_Shaden_%d.png", "Panel_Border_%d.png", "Panel_Patern_%d.png",
                              "Panel_Tag_%d.png", "Panel_Seal_%d.png", "Panel_Stamp_%d.png",
                              "Panel_Lips_%d.png"},
             .itemEffects = {{{.picture = "Use_Shaden_%d.png"},
                              {.picture = "Use_Border_%d.png"},
                              {.picture = "Use_Patern_%d.png"},
                              {.picture = "Use_Tag_%d.png"},
                              {.picture = "Use_Seal_%d.png"},
                              {.picture = "Use_Stamp_%d.png"},
                              {.picture = "Use_MailLips_%d.png", .globals = {&MAILLIPS}}}},
             .cameraPanelNumber = kNoPanelCamera},
    });
};

}  // namespace vn

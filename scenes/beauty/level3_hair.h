// Level3Hair: the hair level. The face stands as the makeup level left it; the comb or the brush,
// picked up from the bottom bar, fills a progress bar while the finger pauses in its strokes, and
// a full bar gives the hair the chosen style or colour. A ribbon from the third panel can be
// dragged onto the hair until a tool button is tapped again. Nodes belong to the scene tree.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/progress_bar.h"
#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class Level3Hair : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }
    Level3Hair();

    // One step of the progress bar: 5 % more, until it is full.
    void loadingProcess(float elapsed);

    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;

  protected:
    void setStartingValues() override;
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override;
    void sidePanelItem(int panel, int item) override;

  private:
    // What tells the comb from the brush; one table row each.
    struct ToolKind {
        std::string_view buttonPicture;
        std::string_view inHandPicture;
        eng::Vec2 home;        // the button's place, where the tool in hand flies back to
        eng::Vec2 handOffset;  // from the finger to the tool in hand, design points
        int panel;
        std::string_view hairPattern;  // the hair a full bar gives, "%d" = hairNumber
        std::int32_t* hairNumber;
        std::int32_t* givenUpWhenDone;  // the other tool's number, 0 once this bar is full
    };
    struct Tool {
        const ToolKind* kind = nullptr;
        eng::Sprite* button = nullptr;
        eng::Sprite* inHand = nullptr;
        bool active = false;  // in the player's hand
    };
    static const ToolKind kComb;
    static const ToolKind kBrush;

    Tool addTool(const ToolKind& kind);
    void pickUp(Tool& tool, eng::Vec2 location);
    void putDown(Tool& tool);
    void progressStep(const Tool& tool);
    void ribbonToolTapped();
    void parkProgress();

    eng::Sprite* hairSprite = nullptr;
    eng::Sprite* ribbonSprite = nullptr;
    eng::Sprite* bottomBar = nullptr;
    eng::Sprite* colorBowl = nullptr;
    eng::Sprite* ribbonButton = nullptr;
    eng::Sprite* progressBack = nullptr;
    eng::ProgressBar* progressBar = nullptr;
    Tool comb;
    Tool brush;
    bool ribbonDragging = false;
    eng::Vec2 ribbonTakenFrom;  // where the ribbon being dragged was picked up
    bool doneShown = false;     // the completion burst came since the last pick-up

    // This level's kit: where its buttons sit and lead, its sounds, snapshot and side panels.
    static constexpr LevelDescription kDescription = checked({
        .className = "Level3Hair",
        .sounds = {.toolTap = "button_tap.mp3"},
        .settings = {.z = 16,
                     .settings = {62, 732},
                     .foldedStart = {62, 732},
                     .moreGames = {60, 850},
                     .camera = {63, 245},
                     .nextLevel = {1100, 865},
                     .openRestart = {62, 462},
                     .openLevel = {62, 552},
                     .openSound = {62, 642},
                     .cameraPopDelay = 2,
                     .sidePanelsOutNumber = kHairNoPanelSettingsOpen,
                     .nextLevelIn = {710, 850}},
        .moreGames = {.attention = AttentionForm::SqueezeThenFlatten, .lockSeconds = 0.5f},
        .level = levelMap(Transition::Immediate),
        .next = throughLoading(4, Transition::Immediate),
        .snapshot = {.hidesItemLists = true, .share = cameraShare(40)},
        .sidePanels = {.count = 3,
                       .y = 500,
                       .inX = 700,
                       .listWindow = {130, 390},
                       .itemPatterns = {"SidePanel_Hair_%d.png", "SidePanel_Haircolr_%d.png",
                                        "SidePanel_Ribbin_%d.png"},
                       .itemEffects = {{{.globals = {&HairNo}},
                                        {.globals = {&ColorNo}},
                                        {.picture = "Use_Ribin_%d.png", .globals = {&RIBINNO}}}},
                       .cameraPanelNumber = kHairNoPanelCamera},
    });
};

}  // namespace vn

// MakeupView: the makeup level. A close-up face is made up in eight steps (eyebrows, blusher,
// eyeshadow, eyeliner, mascara, lips, eye colour, earrings) chosen with two arrows. Six kinds are
// painted as a scratch-off: choosing an item bakes the face without that kind into faceCanvas,
// which covers the live face; the loaded tool, dragged over the face, erases the canvas along its
// tip and switches the chosen layer on once the tip reaches the kind's target area. Eye colour and
// earrings apply at once. The scene tree owns every node; the members observe them. Handlers and
// timers run on the main thread inside the frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/canvas.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/layer_set.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class MakeupView : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }
    MakeupView();

    // The painted kinds, by the number toolState holds while the kind's tool is in the hand.
    enum Category { kEyebrows = 1, kBlusher, kEyeshadow, kEyeliner, kMascara, kLips };
    static constexpr int kCategories = 6;
    static constexpr int kSteps = 8;

    // What a bake draws: a face layer, or a kind's layer set (only once that kind is applied).
    enum class FacePart {
        Background,
        WhiteEyes,
        Character,
        Eyeball,
        BaseEyeliner,
        BaseEyebrow,
        BaseLips,
        Eyebrows,
        Blusher,
        Eyeshadow,
        Eyeliner,
        Mascara,
        Lips,
    };

    // A drag moves the held tool and paints with its tip; the end of a touch (or its cancel) sends
    // the held tool home.
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;

    // Ends the flight home: the kind's pick-up sprite shows again and its tool is parked.
    void allToolTouchEnabled(float elapsed);
    // Unloads every tool and stops the brushes.
    void outUseTool();
    // One stamp of the eraser where it stands.
    void drawTexture();
    // The bakes: the face into the canvas without the kind's own layers; EyeBallClear with all.
    void eyebrowClear();
    void blusherClear();
    void eyeshadowClear();
    void eyelinerClear();
    void maskaraClear();
    void lipsClear();
    void EyeBallClear();
    // The lists back to their tops, and the chosen items of the painted kinds stop wiggling.
    void restartScroll(float elapsed) override;
    void setSidePanel() override;

    // --- state a player can observe through the face; public for the tests' checks
    [[nodiscard]] int step() const { return stepNo; }
    [[nodiscard]] int heldTool() const { return toolState; }
    [[nodiscard]] bool loaded(int category) const { return toolLoaded[std::size_t(category)]; }
    [[nodiscard]] bool applied(int category) const { return layerApplied[std::size_t(category)]; }
    [[nodiscard]] eng::Canvas* canvas() const { return faceCanvas; }
    [[nodiscard]] const LayerSet& layers(int category) const {
        return layerSets[std::size_t(category)];
    }

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 p) override;
    void sidePanelItem(int panel, int item) override;

  private:
    void addFaceLayers();
    void addControls();
    void nextArrowTapped();
    void prevArrowTapped();
    void arrowTapped(eng::Sprite* arrow, int stepChange);
    void runStep(int newStep, bool forward);
    void toolButtonChecks(eng::Vec2 p);
    void pickUpChecks(eng::Vec2 p);
    void paintedItemChosen(int category, int item);
    void eyeColourChosen(int item);
    void earringsChosen(int item);
    void wiggle(int panel, int item);
    void stopWiggles(int panel);
    void bake(std::span<const FacePart> order);
    void bakeWithout(int category);
    [[nodiscard]] eng::Sprite* pickUpSprite(int category) const;
    [[nodiscard]] bool arrowLive(const eng::Sprite* arrow, eng::Vec2 p) const;

    // Face layers by FacePart (the base ones), and the six layer sets by category.
    std::array<eng::Sprite*, std::size_t(FacePart::BaseLips) + 1> faceLayers{};
    eng::Sprite* baseMascara = nullptr;
    eng::Sprite* earringHolder = nullptr;
    std::array<LayerSet, kCategories + 1> layerSets{};
    std::array<eng::Sprite*, kCategories + 1> targetAreas{};

    eng::Sprite* bottomBar = nullptr;
    eng::Sprite* nextButton = nullptr;
    eng::Sprite* prevButton = nullptr;
    std::array<eng::Sprite*, 9> bottomTools{};  // 1 to 8
    std::array<eng::Sprite*, 5> toolBrushes{};  // 1 to 4
    std::array<eng::Sprite*, kCategories + 1> useTools{};

    eng::Canvas* faceCanvas = nullptr;
    eng::Sprite* eraserBrush = nullptr;

    eng::Ref<eng::ParticleSystem> sparkleLeft;
    eng::Ref<eng::ParticleSystem> sparkleRight;
    int sparkleKind = 0;

    int stepNo = 0;
    int toolState = 0;  // k while kind k's tool is held, 100·k after the lift
    std::array<bool, kCategories + 1> toolLoaded{};
    std::array<bool, kCategories + 1> layerApplied{};
    std::array<bool, kCategories + 1> flyingHome{};  // lifted, its pick-up not shown again yet

    // This level's kit: where its buttons sit and lead, its sounds, snapshot and side panels.
    static constexpr LevelDescription kDescription = checked({
        .className = "MakeupView",
        .purgesTextures = true,
        .sounds = {.toolTap = "dressupclick.mp3",
                   .panelItemTap = "panelitemselect.mp3",
                   .nextTap = "menuitemclick.mp3"},
        .settings = {.z = 15,
                     .settings = {55, 860},
                     .foldedStart = {55, 860},
                     .moreGames = {55, 660},
                     .camera = {55, 760},
                     .nextLevel = {1100, 800},
                     .openRestart = {55, 560},
                     .openLevel = {55, 660},
                     .openSound = {55, 760},
                     .cameraPopDelay = 1,
                     .moreGamesWhileOpen = {.moves = true, .open = {55, 360}},
                     .cameraWhileOpen = {.moves = true, .open = {55, 460}},
                     .nextLevelIn = {710, 850}},
        .moreGames = {.attention = AttentionForm::AlternatingSquash},
        .restart = {.transition = Transition::Fade},
        .level = levelMap(Transition::Fade, 0),
        .next = throughLoading(3, Transition::Fade),
        .snapshot = {.hidesPanelBackgrounds = true, .share = bottomsShare()},
        .sidePanels = {.count = 8,
                       .itemsPerPanel = 7,
                       .noneItemFirst = true,
                       .y = 490,
                       .inX = 710,
                       .listAt = {10, 77},
                       .listWindow = {130, 390},
                       .scrollBar = true,
                       .itemPatterns = {"Makeup_Pnl_EyeBraw_%d.png", "Makeup_Pnl_Blusher_%d.png",
                                        "Makeup_Pnl_EyeShadaw_%d.png",
                                        "Makeup_Pnl_EyeLanier_%d.png", "Makeup_Pnl_Maskara_%d.png",
                                        "Makeup_Pnl_Lips_%d.png", "Makeup_Pnl_EyeBall_%d.png",
                                        "Makeup_Pnl_Earrings_%d.png"},
                       .itemEffects = {{paintedCategory(&EYEBROWNO),
                                        paintedCategory(&BLUSHERNO),
                                        paintedCategory(&EYESHADOWNO),
                                        paintedCategory(&EYELINERNO),
                                        paintedCategory(&MASKARA, &MASKARANO),
                                        paintedCategory(&LIPSNO),
                                        {.picture = "use_eyeball_%d.png", .globals = {&EYEBALLNO}},
                                        {.picture = "use_earring_%d.png",
                                         .itemZeroPicture = "use_blank_image.png",
                                         .globals = {&EARRINGNO}}}},
                       .cameraPanelNumber = kNoPanelCamera},
    });
};

}  // namespace vn

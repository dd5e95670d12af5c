// MailView: the card is posted. A tap on the mail box opens its lid and sets the mail pulsing; the
// mail is then dragged into the slot, shrinks behind the lid, the box closes, a shower plays and
// the next button comes in (on to the level map through the loading screen). The mail's opacity is
// its state: 255 closed, 254 open and draggable, 255 again once posted. The scene tree owns every
// node; the members are observers. Handlers and timers run on the main thread inside the frame.
#pragma once

#include <optional>

#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class MailView : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }
    MailView();

    // Notes which touch is beginning, so that the mail picked up by it follows that touch alone.
    bool onTouchBegan(const eng::Touch& touch) override;
    // Every move of the touch that picked the mail up drags it while it is held, whatever the
    // kit's state; other touches do not move it.
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;

    // 0.6 s after posting: the lid closes, the next button comes in, the shower plays.
    void MailPosted(float elapsed);

    // The lips print the mail shows: the card's choice (MAILLIPS 1 to 6), else print 1.
    [[nodiscard]] static int lipsPrint();

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override;

  private:
    void openBox();
    void pickUpMail();
    void post();
    void bobHintHand();
    void park(eng::Node* node) const;

    eng::Sprite* box = nullptr;
    eng::Sprite* lid = nullptr;
    eng::Sprite* mail = nullptr;
    eng::Sprite* hintHand = nullptr;
    eng::Sprite* boxTarget = nullptr;
    eng::Sprite* slotTarget = nullptr;
    int beganTouch = 0;             // the touch whose began event is being handled
    std::optional<int> mailHeldBy;  // the touch dragging the mail

    // This level's kit: where its buttons sit and lead, its sounds, snapshot and side panels.
    static constexpr LevelDescription kDescription = checked({
        .className = "MailView",
        .purgesTextures = true,
        .sounds = {.toolTap = "dressupclick.mp3"},
        .settings = {.z = 16,
                     .settings = {80, 850},
                     .foldedStart = {80, 850},
                     .moreGames = {710, 850},
                     .camera = {708, 64},
                     .nextLevel = {1100, 750},
                     .openRestart = {80, 490},
                     .openLevel = {80, 610},
                     .openSound = {80, 730},
                     .cameraPopDelay = 2,
                     .nextLevelIn = {710, 770}},
        .moreGames = {.attention = AttentionForm::HeldSqueeze, .pressFactor = 0.8f, .spin = true},
        .level = levelMap(Transition::Immediate),
        .next = throughLoading(6, Transition::Immediate),
        .sceneChecksAfterCamera = true,
        .snapshot = {.hidesNextLevel = false, .share = cameraShare(35)},
    });
};

}  // namespace vn

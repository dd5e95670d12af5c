// The settings panel of a level scene: the corner buttons (settings with its fold-out of sound,
// restart and level, more games, next level, camera), their animations and what each button does,
// plus the scene nodes that step aside while the panel is open. The nodes belong to the frame's
// tree; this part keeps observers. Main thread; the checks run from the touch-began handler.
#pragma once

#include <array>
#include <vector>

#include "engine/sprite.h"
#include "scenes/kit/level_frame.h"
#include "scenes/kit/side_panels.h"

namespace vn {

class SettingsPanel {
  public:
    // `panels` are sent out when the panel opens, where the description asks for it.
    SettingsPanel(LevelFrame& frame, SidePanels& panels) : frame_(frame), panels_(panels) {}
    virtual ~SettingsPanel() = default;
    SettingsPanel(const SettingsPanel&) = delete;
    SettingsPanel& operator=(const SettingsPanel&) = delete;

    // Builds the seven buttons at their start places and starts their animations.
    void setSettingPanel();
    // Moves the next-level button to its place on screen (the description's nextLevelIn), eased
    // back-in-out. Calling it again while it is in changes nothing visible.
    void bringInNextLevel();

    // One-shot timers: the settings button reacts again; the fold-out buttons follow the panel.
    void settingTouchEnabled(float);
    void isSettingButtonEnabled(float);

    // A marker parked off screen at (1396, 504) while the panel opens, rescaled 0.5 s after it
    // closes.
    void parkWhileSettingsOpen(eng::Node* marker);
    // A button stopped and shrunk to 0 while the panel opens, rescaled 0.5 s after it closes.
    void hideWhileSettingsOpen(eng::Node* button);

    // The checks of the corner buttons but the camera, in the game's order, at a layer point.
    void settingsChecks(eng::Vec2 p);
    // The six buttons every snapshot leaves out of the picture (the next-level button apart).
    [[nodiscard]] std::array<eng::Node*, 6> cornerButtons() const;

    eng::Sprite* settingsButton = nullptr;
    eng::Sprite* soundButton = nullptr;
    eng::Sprite* levelButton = nullptr;
    eng::Sprite* refreshButton = nullptr;
    eng::Sprite* moreGamesButton = nullptr;
    eng::Sprite* nextLevelButton = nullptr;
    eng::Sprite* cameraButton = nullptr;
    bool settingsLock = false;
    bool settingsOpen = false;
    bool panelButtonsEnabled = false;

  private:
    void toggleSettingsPanel();
    void toggleSound();

    LevelFrame& frame_;
    SidePanels& panels_;
    std::vector<eng::Node*> settingsMarkers_;
    std::vector<eng::Node*> settingsHiddenButtons_;
};

// True when the node exists and its box contains the layer point.
[[nodiscard]] bool hits(const eng::Node* button, eng::Vec2 p);

}  // namespace vn

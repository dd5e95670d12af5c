// The base of the level scenes: the frame (LevelFrame) composed with the settings panel, the
// snapshot flow and the side item panels, each its own part, so a scene reaches every kit name
// (settingsButton, toolLock, outSidePanel, createScreenshot, ...) as its own. A scene passes its
// LevelDescription and overrides the content hooks; the engine's tree owns every node, the parts
// observe. Main thread; every member may be called from touch handlers, timers and call-backs.
#pragma once

#include <string_view>

#include "engine/layer.h"
#include "scenes/kit/level_frame.h"
#include "scenes/kit/settings_panel.h"
#include "scenes/kit/side_panels.h"
#include "scenes/kit/snapshot_flow.h"
#include "scenes/scene_basics.h"

namespace vn {

class LevelScene : public LevelFrame, public SidePanels, public SettingsPanel, public SnapshotFlow {
  public:
    explicit LevelScene(const LevelDescription& description);

    // A new scene holding one initialised T as its only layer, named after the class; a scene
    // without a layer when the initialisation fails. Each scene's createScene() calls this.
    template <class T>
    [[nodiscard]] static eng::Ref<eng::Scene> createLevelScene() {
        eng::Ref<T> layer = eng::make<T>();
        const std::string_view name = layer->description().className;
        return sceneWithLayer(std::move(layer), name);
    }

    // The initialisation: starting values, texture purge, scale factors, content, side panels,
    // settings panel, snapshot sprites, touch and key input. True on success.
    bool init();

    // Input. The touch-began handler runs the kit checks, the scene's checks (sceneTouchBegan) and
    // the preview checks in the order of the description, and always claims the touch.
    bool onTouchBegan(const eng::Touch& touch) override;

    // Declared here too, so that a scene can schedule it as a timer of its layer.
    void restartScroll(float elapsed) override { SidePanels::restartScroll(elapsed); }

  protected:
    // Step 2 of the initialisation: the scene's own starting values.
    virtual void setStartingValues() {}
    // Step 5: the scene's own content, built before the side panels and the settings panel.
    virtual void buildContent() {}
    // The scene's own touch-began checks, with the location in layer space. With the settings
    // panel they run only outside the snapshot state.
    virtual void sceneTouchBegan(eng::Vec2 /*location*/) {}
};

}  // namespace vn

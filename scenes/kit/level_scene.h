// The base of the nine level scenes: the frame every level shares (construction, scale factors,
// input, back key, guarded sounds, re-enable timers, press pulse), the settings panel with the
// more-games and next-level buttons, the snapshot and share flow, and the sliding side item panels.
// A scene passes its LevelDescription (the per-class data) and overrides the content hooks; the
// engine's tree owns every node, the members are observers. Main thread only; every member may be
// called from touch handlers, timers and action call-backs.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/button.h"
#include "engine/layer.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "scenes/kit/layer_set.h"
#include "scenes/kit/level_description.h"
#include "scenes/scene_basics.h"

namespace vn {

class LevelScene : public eng::Layer {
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
    [[nodiscard]] const LevelDescription& description() const { return desc_; }

    // Input. The touch-began handler runs the kit checks, the scene's checks (sceneTouchBegan) and
    // the preview checks in the order of the description, and always claims the touch.
    bool onTouchBegan(const eng::Touch& touch) override;
    void onKeyReleased(int keyCode) override;

    // --- the sound family: each plays its file once, only while MUSIC is 1
    static void playGuarded(std::string_view file);
    void TapSound();
    void tooltapSound();
    void panelItemTapSound();
    void nexttapSound();
    // "UseDress.mp3", stop every effect, one of the four cheers picked at random.
    void playCheer();
    [[nodiscard]] static std::string_view randomCheer();

    // --- re-enable timers (one-shot; the argument is ignored)
    void moreEnable(float);
    void toolTouchEnabled(float);
    virtual void nextprevEnabled(float);
    void settingTouchEnabled(float);
    void isSettingButtonEnabled(float);

    // Scales the button to factor x avg() in `seconds` and back to avg() (the kit's buttons).
    void pressPulse(eng::Node* button, float factor, float seconds = kPressSeconds);
    // To factor x rest and back to rest; to pressed and back to rest (scene_basics.h).
    void pressPulse(eng::Node* button, float factor, ScalePair rest,
                    float seconds = kPressSeconds) {
        vn::pressPulse(button, factor, rest, seconds);
    }
    void pressPulse(eng::Node* button, ScalePair pressed, ScalePair rest,
                    float seconds = kPressSeconds) {
        vn::pressPulse(button, pressed, rest, seconds);
    }

    // Design point to layer point, and the single button scale.
    [[nodiscard]] ScreenScale screenScale() const { return {sx, sy}; }
    [[nodiscard]] eng::Vec2 at(float x, float y) const { return screenScale().at(x, y); }
    [[nodiscard]] eng::Vec2 at(eng::Vec2 p) const { return screenScale().at(p); }
    [[nodiscard]] float avg() const { return screenScale().avg(); }
    // (f·sx, f·sy) and (f·avg, f·avg), for pulses and scale-tos.
    [[nodiscard]] ScalePair scaleXY(float f = 1) const { return screenScale().scaleXY(f); }
    [[nodiscard]] ScalePair uniform(float f = 1) const { return screenScale().uniform(f); }
    // A sprite of `picture` on this layer at z, at the design point, scaled (sx, sy).
    eng::Sprite* addSprite(std::string_view picture, eng::Vec2 design, int z = 0) {
        return screenScale().addSprite(*this, picture, design, z);
    }

    // Writes the target's routing code, sends the advert if asked, and replaces the running scene.
    void goTo(const SceneTarget& target);

    // --- settings panel
    void setSettingPanel();
    // Moves the next-level button to its place on screen (the description's nextLevelIn), eased
    // back-in-out. Calling it again while it is in changes nothing visible.
    void bringInNextLevel();

    // --- snapshot and share
    void createScreenshot(float);
    void setFrame(float);
    // Scene controls the snapshot leaves out of the picture; all are shown again right after the
    // capture, except the until-closed ones (shown when the preview closes) and the conditional
    // ones (hidden and shown again only when the condition holds at the capture). A conditional
    // control is asked for at each capture, so a scene that replaces the node (the makeup's
    // sparkles) hands a getter; a null node is skipped.
    void hideForSnapshot(eng::Node* node);
    void hideForSnapshotUntilClosed(eng::Node* node);
    void hideForSnapshotWhen(std::function<eng::Node*()> current, std::function<bool()> condition);
    // The full path of snapshot number n in the writable folder.
    [[nodiscard]] static std::string snapshotPath(int number);

    // --- settings-panel roles of scene nodes
    // A marker parked off screen at (1396, 504) while the panel opens, rescaled 0.5 s after it
    // closes.
    void parkWhileSettingsOpen(eng::Node* marker);
    // A button stopped and shrunk to 0 while the panel opens, rescaled 0.5 s after it closes.
    void hideWhileSettingsOpen(eng::Node* button);

    // --- side item panels
    // Builds every panel of the description; the makeup scene extends it with its in-hand tools.
    virtual void setSidePanel();
    void panel_In(eng::Node* panel);
    void panel_Out(eng::Node* panel);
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
    [[nodiscard]] int itemNumber(int row) const {
        return desc_.sidePanels.noneItemFirst ? row : row + 1;
    }

    // --- frame state
    float sx = 0, sy = 0;
    bool moreReady = false;
    bool toolLock = false;
    bool nextPrevLock = false;
    bool settingsLock = false;
    bool settingsOpen = false;
    bool panelButtonsEnabled = false;

    // --- settings panel and snapshot nodes
    eng::Sprite* settingsButton = nullptr;
    eng::Sprite* soundButton = nullptr;
    eng::Sprite* levelButton = nullptr;
    eng::Sprite* refreshButton = nullptr;
    eng::Sprite* moreGamesButton = nullptr;
    eng::Sprite* nextLevelButton = nullptr;
    eng::Sprite* cameraButton = nullptr;
    eng::Sprite* snapFrame = nullptr;
    eng::Sprite* flashSprite = nullptr;
    eng::Sprite* snapPreview = nullptr;
    eng::Sprite* shareButton = nullptr;
    eng::Sprite* closeButton = nullptr;

    // --- side panels, indexed by panel number 1 to N (index 0 is unused)
    int currentPanel = 0;
    std::array<eng::Sprite*, kMaxSidePanels + 1> sidePanels{};
    std::array<eng::ScrollView*, kMaxSidePanels + 1> itemLists{};
    // Item buttons by panel number and list row, top row first.
    std::array<std::array<eng::Button*, kMaxPanelItems>, kMaxSidePanels + 1> itemButtons{};

  protected:
    // Step 2 of the initialisation: the scene's own starting values.
    virtual void setStartingValues() {}
    // Step 5: the scene's own content, built before the side panels and the settings panel.
    virtual void buildContent() {}
    // The scene's own touch-began checks, with the location in layer space. With the settings
    // panel they run only outside the snapshot state.
    virtual void sceneTouchBegan(eng::Vec2 /*location*/) {}
    // What a tapped side-panel item does beyond its ItemEffect (run after it).
    virtual void sidePanelItem(int /*panel*/, int /*item*/) {}

  private:
    struct ConditionalHide {
        std::function<eng::Node*()> current;
        std::function<bool()> condition;
    };
    struct ItemTarget {
        eng::Sprite* sprite = nullptr;
        LayerSet* layers = nullptr;
    };

    void makeSnapshotSprites();
    void settingsChecks(eng::Vec2 p);
    void toggleSettingsPanel();
    void toggleSound();
    void cameraCheck(eng::Vec2 p);
    void previewChecks(eng::Vec2 world);
    void shareTapped();
    void closeTapped();
    void returnToNormal();
    void applyItemEffect(int panel, int item);
    [[nodiscard]] bool hit(const eng::Node* button, eng::Vec2 p) const;

    const LevelDescription& desc_;
    std::vector<eng::Node*> snapshotHidden_;
    std::vector<eng::Node*> snapshotHiddenUntilClosed_;
    std::vector<ConditionalHide> snapshotHiddenWhen_;
    std::vector<eng::Node*> settingsMarkers_;
    std::vector<eng::Node*> settingsHiddenButtons_;
    std::array<ItemTarget, kMaxSidePanels + 1> itemTargets_{};
};

}  // namespace vn

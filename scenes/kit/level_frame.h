// The frame every level scene shares: its description, the scale factors, the button locks with
// their re-enable timers, the guarded sound family, the press pulse, design-point placement, the
// routing of the kit's buttons and the back key. The other kit parts (settings panel, snapshot,
// side panels) work on this layer; the engine's tree owns every node. Main thread; every member may
// be called from touch handlers, timers and action call-backs.
#pragma once

#include <string_view>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "scenes/kit/level_description.h"
#include "scenes/scene_basics.h"

namespace vn {

class LevelFrame : public eng::Layer {
  public:
    explicit LevelFrame(const LevelDescription& description) : desc_(description) {}

    [[nodiscard]] const LevelDescription& description() const { return desc_; }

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

    // --- frame state
    float sx = 0, sy = 0;
    bool moreReady = false;
    bool toolLock = false;
    bool nextPrevLock = false;

  protected:
    // The scale factors of the visible size, the more-games flag and the texture purge: the first
    // steps of every level's initialisation.
    void startFrame();

  private:
    const LevelDescription& desc_;
};

}  // namespace vn

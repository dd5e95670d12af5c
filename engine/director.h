// The director runs one scene at a time and owns the frame: Director::tick(dt) does, in order,
// (1) dispatch input queued since the last frame, (2) fire due timers, (3) advance actions,
// (4) apply a requested scene change, (5) draw. Scene changes at once or behind a fade; from the
// request on the old scene is frozen and no input reaches anyone until the fade ends. A second
// request during a fade finishes the first at once. Main thread only; one director per process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/math.h"
#include "engine/render.h"

namespace eng {

struct DirectorOptions {
    Size visibleSize{768, 1024};  // points; the scenes' scale factors follow from it
    float pixelsPerPoint = 1;     // the frame's pixel size is visibleSize * pixelsPerPoint
    bool drawFrames = true;       // benchmarks of logic alone may turn drawing off
    // Wait at the start of every frame for snapshot files started earlier, so that their
    // completion is seen at a repeatable frame (tests and scripted runs).
    bool finishSavesEachFrame = false;
    float dpi = 160;  // device dots per inch, for widget thresholds given in inches
    // Redraw only where the frame changed, onto the kept last frame; off, every frame is drawn
    // whole (the reference that damage tracking is measured and tested against).
    bool damageTracking = true;
    // The pack pictures are drawn from: 1 or 2 pixels a point, or 0 to match the frame's pixel
    // scale (the visible size times pixelsPerPoint against the design size), pictures resampled
    // to it when it lies between the packs' densities or past the 2x pack's.
    int pictureDensity = 1;
};

struct DirectorObserver {
    std::function<void(Scene&)> sceneHanded;                      // runWithScene / replaceScene
    std::function<void(const std::filesystem::path&)> fileSaved;  // a canvas file is complete
};

class Director {
  public:
    [[nodiscard]] static Director& get();

    // Drops every scene, timer, action and queued input, then starts over with these options.
    void reset(const DirectorOptions& options = {});
    [[nodiscard]] const DirectorOptions& options() const { return options_; }
    // The frame gets another pixel scale (a window moved to another screen or resized): it is
    // drawn whole at its new size next, and when the pack density that suits it changes, every
    // shown picture is taken again from that pack, its size in points unchanged.
    void setPixelsPerPoint(float pixelsPerPoint);

    [[nodiscard]] static constexpr Size designSize() { return {768, 1024}; }
    [[nodiscard]] Size visibleSize() const { return options_.visibleSize; }
    [[nodiscard]] int frameWidth() const;   // pixels
    [[nodiscard]] int frameHeight() const;  // pixels
    [[nodiscard]] float dpi() const { return options_.dpi; }
    // The pack density the options ask for, with 0 resolved from the frame's pixel scale: the
    // nearest pack at or above it (the 2x pack past 2).
    [[nodiscard]] int pictureDensity() const;
    // The pixels a point pictures are drawn at: the pack's density when the options name one,
    // else the frame's pixel scale (above 1; pictures between the packs' densities are resampled
    // to it once, see textures::setPictureScale).
    [[nodiscard]] float pictureScale() const;

    void runWithScene(Ref<Scene> scene);
    // fadeSeconds 0: at once (at step 4 of the frame); otherwise behind a fade through black.
    void replaceScene(Ref<Scene> scene, float fadeSeconds = 0);
    // The scene that gets timers and actions: the newest one handed over, even during its fade-in.
    [[nodiscard]] Scene* runningScene() const;
    [[nodiscard]] bool isFading() const;

    // Input, queued until the next tick. Points are design points. Moves, ends and cancels of a
    // touch that has not begun are ignored. While no frame runs, the queue keeps only the newest
    // moves of each touch once it is long; begins, ends, cancels and keys are never dropped.
    void touchBegan(int id, Vec2 p);
    void touchMoved(int id, Vec2 p);
    void touchEnded(int id, Vec2 p);
    void touchCancelled(int id, Vec2 p);
    void keyReleased(int keyCode);
    [[nodiscard]] std::size_t queuedInput() const;  // events waiting for the next tick
    [[nodiscard]] std::size_t touchesDown() const;  // touches begun and not yet ended

    void tick(float dt);
    [[nodiscard]] double time() const { return time_; }  // seconds ticked since reset
    [[nodiscard]] std::uint64_t frames() const { return frames_; }
    [[nodiscard]] const Surface& frame() const;  // the last drawn frame
    // The rectangles of frame pixels the last frame drew again (none when nothing changed).
    [[nodiscard]] const std::vector<PixelRect>& frameDamage() const;
    // The current picture drawn whole, draw by draw, into `into` (the frame's size): the
    // reference a frame drawn through damage tracking must equal.
    void drawWholeFrame(Surface& into) const;
    // Draws `draws`, recorded as a canvas of the frame's size records them, into `target` over
    // `clear`, with the pixels of drawing them one after the other. While the last frame is kept
    // and of the target's size, the target starts as a copy of it and is drawn again only where
    // `draws` differ from the last frame's, the new ones at their top laid over it afterwards: a
    // picture of the scene as it shows, less a few nodes, costs little more than the copy.
    void drawFromLastFrame(std::span<const DrawOp> draws, Surface& target, Color4B clear);

    // The frame loop's switch (background / foreground); the runners stop ticking while it is off.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    [[nodiscard]] bool isAnimating() const { return animating_; }

    void setObserver(DirectorObserver observer);
    [[nodiscard]] const DirectorObserver& observer() const;
    // Blocks until every pending canvas save has finished and reports them (main thread).
    void finishPendingSaves();

  private:
    struct Impl;
    Director();
    ~Director();
    // The steps of tick, in order.
    void dispatchInput();
    void fireTimers(float dt);
    void stepActions(float dt);
    void changeScene(float dt);
    void drawFrame();
    void drawScene(RenderContext& ctx) const;
    // True while the running scene may get input, timers and actions (no change is pending).
    [[nodiscard]] bool sceneIsLive(const Node& node) const;
    void handOver(Ref<Scene> scene);
    void finishFade();
    std::unique_ptr<Impl> impl_;
    DirectorOptions options_;
    double time_ = 0;
    std::uint64_t frames_ = 0;
    bool animating_ = true;
};

[[nodiscard]] inline Director& director() { return Director::get(); }

}  // namespace eng

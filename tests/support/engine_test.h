// The fixture every test builds on: a fresh director on virtual time at a chosen visible size and
// density (pictures from the pack that matches the frame's pixel scale), the generated asset pack
// on the search path, a fresh writable folder, recording audio, a fixed seed and the log captured.
// Helpers feed input in design points and advance time in 1/60 s frames; free functions make
// solid pictures and paint and probe canvases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace eng {
// Points and sizes print readably in test names and failure messages.
inline void PrintTo(Vec2 p, std::ostream* os) { *os << '(' << p.x << ", " << p.y << ')'; }
inline void PrintTo(Size s, std::ostream* os) { *os << s.width << " x " << s.height; }
}  // namespace eng

namespace vn::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// The folder of the generated asset pack (the build's, unless VN_ASSETS is set).
[[nodiscard]] std::filesystem::path assetFolder();
// The folder of hand-made test files (pictures, plists) beside the tests.
[[nodiscard]] std::filesystem::path fixtureFolder();

// A picture of one premultiplied ARGB colour.
[[nodiscard]] eng::Ref<eng::Texture> solidTexture(int width, int height, std::uint32_t argb);
// A sprite of that picture anchored at its bottom-left corner.
[[nodiscard]] eng::Ref<eng::Sprite> cornerSprite(int width, int height, std::uint32_t argb);
// Draws `node`'s subtree into `canvas` once.
void paint(eng::Canvas& canvas, eng::Node& node);
// The straight-alpha colour of a canvas pixel, counted from the bottom-left as design points are.
[[nodiscard]] eng::Color4B canvasPixel(const eng::Canvas& canvas, int x, int yFromBottom);

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts over at another visible size (points) and pixel density; call before running a scene.
    void setVisibleSize(eng::Size size, float pixelsPerPoint = 1);

    // Hands the scene to the director and runs one frame.
    void run(eng::Ref<eng::Scene> scene);
    // Runs a scene holding one plain layer, named `sceneName`, and returns the layer.
    eng::Layer* runPlainLayer(std::string_view sceneName);
    void frame();                 // one tick of 1/60 s
    void advance(float seconds);  // whole frames covering `seconds`
    void tap(float x, float y);   // began, one frame, ended, one frame
    void down(float x, float y);  // each phase then one frame
    void move(float x, float y);
    void up(float x, float y);
    void cancel(float x, float y);  // the system takes the touch away, then one frame
    // Began at a, `moves` evenly spaced moves over `seconds`, ended at b.
    void drag(eng::Vec2 a, eng::Vec2 b, float seconds, int moves = 10);
    void key(int code);

    [[nodiscard]] eng::Scene* scene() const;
    // The running scene's layer as its class (null when it is another class).
    template <class T>
    [[nodiscard]] T* layerAs() const {
        eng::Scene* s = scene();
        return s ? dynamic_cast<T*>(s->layer()) : nullptr;
    }
    [[nodiscard]] std::string sceneName() const;
    // Straight-alpha colour of the last frame at design point p.
    [[nodiscard]] eng::Color4B framePixel(eng::Vec2 p) const;
    // Log lines seen since SetUp, as "tag: text".
    [[nodiscard]] const std::vector<std::string>& logs() const { return logs_; }
    [[nodiscard]] bool logged(std::string_view fragment) const;

    eng::RecordingAudio audio;
    std::filesystem::path writable;
    std::uint32_t seed = 12345;
    // A test of pictures missing from the 2x pack sets this; elsewhere a 1x stand-in fails.
    bool oneXStandInsExpected = false;

  private:
    void startDirector(eng::Size size, float pixelsPerPoint);
    std::vector<std::string> logs_;
    int touchId_ = 0;
};

}  // namespace vn::test

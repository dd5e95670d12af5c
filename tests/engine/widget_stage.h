// The stage of the widget tests: a grey background under a layer that records the touches it is
// given, and the fixture item pictures of 130 x 105 points in six colours.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "tests/support/engine_test.h"

namespace vn::test {

inline constexpr eng::Color3B kBackground{90, 90, 90};
inline constexpr eng::Color3B kItemColours[] = {{220, 40, 40}, {240, 140, 20}, {240, 220, 30},
                                                {40, 180, 60}, {40, 80, 220},  {150, 50, 200}};
inline constexpr eng::Size kItemSize{130, 105};

inline std::string itemPicture(int item) { return "widgets/item_" + std::to_string(item) + ".png"; }

inline bool near(eng::Color4B pixel, eng::Color3B colour, int tolerance = 3) {
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
           std::abs(pixel.b - colour.b) <= tolerance;
}
inline bool near(eng::Color4B pixel, eng::Color4B other, int tolerance) {
    return near(pixel, eng::Color3B{other.r, other.g, other.b}, tolerance) &&
           std::abs(pixel.a - other.a) <= tolerance;
}

class TouchRecorder : public eng::Layer {
  public:
    bool onTouchBegan(const eng::Touch& touch) override {
        touches.push_back(touch.location);
        return true;
    }
    std::vector<eng::Vec2> touches;
};

// A button's events as words, "Began Moved Ended", with runs of Moved written once.
inline void recordEvents(eng::Button& button, std::string& log) {
    button.setCallback([&log](eng::Button&, eng::Button::TouchEvent event) {
        static constexpr const char* kNames[] = {"Began", "Moved", "Ended", "Cancelled"};
        const std::string word = kNames[int(event)];
        if (event == eng::Button::TouchEvent::Moved && log.ends_with(word)) return;
        log += (log.empty() ? "" : " ") + word;
    });
}

class WidgetTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto layer = eng::make<TouchRecorder>();
        layer->enableTouch();
        const std::uint32_t grey =
            0xff000000u | kBackground.r << 16 | kBackground.g << 8 | kBackground.b;
        auto background = eng::Sprite::create(solidTexture(768, 1024, grey));
        background->setPosition(384, 512);
        layer->addChild(std::move(background), -10);
        stage = layer.get();
        stageScene = eng::Scene::create(std::move(layer), "WidgetTest");
    }
    // Hands the stage to the director once the test has put its widgets on it.
    void start() { run(stageScene); }

    TouchRecorder* stage = nullptr;
    eng::Ref<eng::Scene> stageScene;
};

}  // namespace vn::test

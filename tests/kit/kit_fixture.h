// The level kit's test fixture: a level layer for any description (a plain background, one scene
// control the snapshot hides, one held back until the preview closes, and records of the scene's
// own touch checks and side-panel items), stand-ins in the scene table for classes not built yet,
// and helpers that tap nodes and read saved pictures.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/texture.h"
#include "scenes/kit/level_description.h"
#include "scenes/kit/level_scene.h"
#include "scenes/levels.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace vn::test {

inline constexpr std::uint32_t kBackground = 0xFF2060A0;  // opaque premultiplied ARGB
inline constexpr std::uint32_t kControlColour = 0xFFE02020;
inline constexpr std::uint32_t kHeldBackColour = 0xFF20C040;

// Every level class's description, in the game's one list (the writing page's first).
inline constexpr auto kAllLevels = AllLevels::descriptions();
// A parameterised test's name: the description's class.
[[nodiscard]] std::string classNameOf(
    const ::testing::TestParamInfo<const LevelDescription*>& info);

class TestLevel : public LevelScene {
  public:
    explicit TestLevel(const LevelDescription& description) : LevelScene(description) {}

    std::vector<eng::Vec2> sceneTouches;
    std::vector<std::pair<int, int>> itemsApplied;    // (panel, item)
    std::function<void(int panel, int item)> onItem;  // also run by the item hook, when set
    eng::Sprite* sceneControl = nullptr;              // hidden while the snapshot is drawn
    eng::Sprite* heldBack = nullptr;                  // hidden until the preview closes

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override { sceneTouches.push_back(location); }
    void sidePanelItem(int panel, int item) override {
        itemsApplied.emplace_back(panel, item);
        if (onItem) onItem(panel, item);
    }
};

// A scene holding a TestLevel of the description, named after its class.
[[nodiscard]] eng::Ref<eng::Scene> testLevelScene(const LevelDescription& description);

// Registers a stand-in for every scene class the kit leads to that the scene table lacks: a
// TestLevel for the level classes, an empty named layer for the others.
void registerStandIns();

// A solid sprite anchored at its centre, as pictures are (premultiplied ARGB colour).
[[nodiscard]] eng::Ref<eng::Sprite> centredSolid(int width, int height, std::uint32_t colour);

class KitTest : public GameTest {
  protected:
    void SetUp() override;

    // Runs the description's class from the scene table (the real scene once it is built).
    LevelScene* start(const LevelDescription& description);
    // Runs a TestLevel of the description.
    TestLevel* startTest(const LevelDescription& description);
    [[nodiscard]] LevelScene* level() const { return layerAs<LevelScene>(); }

    void openSettings();
    // Waits until the camera has popped in, taps it, and waits until the preview is up.
    void takeSnapshot();
    // Taps the camera and runs the frame in which the picture is drawn and saved.
    void captureOnly();
    void closePreview();
    void sharePreview();

    // The saved picture, decoded; null when it cannot be read.
    [[nodiscard]] eng::Ref<eng::Texture> savedPicture(int number) const;
    // Premultiplied ARGB of a picture at a design point (one pixel per point).
    [[nodiscard]] static std::uint32_t pictureAt(const eng::Texture& picture, eng::Vec2 p);
    // Premultiplied ARGB of the last drawn frame at a design point.
    [[nodiscard]] std::uint32_t screenAt(eng::Vec2 p) const;
};

}  // namespace vn::test

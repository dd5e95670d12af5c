// The fixture of the game's scene tests: the engine fixture plus the launch state of the game
// (every global at its start value), a recording host and the scene table filled, with probes that
// find the running scene's nodes by the picture they show and count the effects played.
#pragma once

#include "app/game_state.h"
#include "app/host/host.h"
#include "app/scene_registry.h"
#include "scenes/register.h"
#include "tests/support/engine_test.h"
#include "tests/support/scene_probe.h"

namespace vn::test {

class GameTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        vn::resetGameState();
        vn::setHost(&hostCalls);
        vn::registerGameScenes();
    }
    void TearDown() override {
        vn::setHost(nullptr);
        EngineTest::TearDown();
    }
    // Builds the named scene class through the scene table and runs it.
    void runNamed(std::string_view name) { run(vn::createSceneNamed(name)); }
    // Taps the middle of the node's box on screen.
    void tapOn(const eng::Node* node) {
        const eng::Vec2 c = node->worldBoundingBox().center();
        tap(c.x, c.y);
    }

    // Every node of the running scene showing `picture`, in drawing order.
    [[nodiscard]] std::vector<eng::Node*> nodesShowing(std::string_view picture) const {
        return vn::test::nodesShowing(scene(), picture);
    }
    // The one node showing `picture`; fails the test when there is not exactly one.
    [[nodiscard]] eng::Node* nodeShowing(std::string_view picture) const {
        const auto found = nodesShowing(picture);
        EXPECT_EQ(found.size(), 1u) << picture;
        return found.empty() ? nullptr : found.front();
    }
    // How many times the effect has been played since SetUp (or the last audio.clear()).
    [[nodiscard]] int effectCount(std::string_view file) const {
        int n = 0;
        for (const auto& e : audio.effects()) n += e == file;
        return n;
    }

    vn::RecordingHost hostCalls;
};

}  // namespace vn::test

// The fixture of the game's scene tests: the engine fixture plus the launch state of the game
// (every global at its start value), a recording host and the scene table filled.
#pragma once

#include "app/game_state.h"
#include "app/host/host.h"
#include "app/scene_registry.h"
#include "scenes/register.h"
#include "tests/support/engine_test.h"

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

    vn::RecordingHost hostCalls;
};

}  // namespace vn::test

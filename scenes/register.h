// Fills the scene table (app/scene_registry.h) with every scene class of the game. The runners and
// the test fixture call it once before the first scene is made.
#pragma once

namespace vn {
void registerGameScenes();
}  // namespace vn

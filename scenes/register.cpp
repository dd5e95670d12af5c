#include "scenes/register.h"

#include "app/scene_registry.h"
#include "scenes/levels.h"
#include "scenes/shell/hello_world.h"
#include "scenes/shell/level_screen.h"
#include "scenes/shell/loading_screen.h"

namespace vn {

// Every scene class of the game, by the name routing and the runners use: the shell's scenes, then
// each level of the one list under its description's class name.
void registerGameScenes() {
    registerScene("HelloWorld", &HelloWorld::createScene);
    registerScene("LoadingScreen", &LoadingScreen::createScene);
    registerScene("LevelScreen", &LevelScreen::createScene);
    AllLevels::registerAll();
}

}  // namespace vn

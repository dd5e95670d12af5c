#include "scenes/register.h"

#include "app/scene_registry.h"

namespace vn {

// Every scene class of the game, by the name routing and the runners use.
void registerGameScenes() {
}

}  // namespace vn

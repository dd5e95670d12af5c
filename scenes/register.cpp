#include "scenes/register.h"

#include "app/scene_registry.h"
#include "scenes/knitting/kneeting_selection.h"
#include "scenes/knitting/level1_kneeting.h"
#include "scenes/knitting/patern_selection.h"

namespace vn {

// Every scene class of the game, by the name routing and the runners use.
void registerGameScenes() {
    vn::registerScene("KneetingSelection", &KneetingSelection::createScene);
    vn::registerScene("PaternSelection", &PaternSelection::createScene);
    vn::registerScene("Level1Kneeting", &Level1Kneeting::createScene);
}

}  // namespace vn

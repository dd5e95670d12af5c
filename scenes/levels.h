// Every level of the game, once: the scene table registers each by its description's class name,
// and every suite about all levels iterates this list, so a level added here is registered and
// tested with the others. A level is a LevelScene class with createScene() and description().
#pragma once

#include <array>
#include <vector>

#include "app/scene_registry.h"
#include "scenes/beauty/dressup_view.h"
#include "scenes/beauty/level3_hair.h"
#include "scenes/beauty/makeup_view.h"
#include "scenes/kit/level_description.h"
#include "scenes/knitting/kneeting_selection.h"
#include "scenes/knitting/level1_kneeting.h"
#include "scenes/knitting/patern_selection.h"
#include "scenes/letters/card_decoration.h"
#include "scenes/letters/mail_view.h"
#include "scenes/letters/writting_page.h"

namespace vn {

// The level class in the scene table under the class name its description gives.
template <class Level>
void registerLevel() {
    registerScene(Level::description().className, &Level::createScene);
}

template <class... Level>
struct LevelList {
    static void registerAll() { (registerLevel<Level>(), ...); }
    [[nodiscard]] static constexpr std::array<const LevelDescription*, sizeof...(Level)>
    descriptions() {
        return {&Level::description()...};
    }
};

using AllLevels = LevelList<WrittingPage, KneetingSelection, PaternSelection, Level1Kneeting,
                            MakeupView, Level3Hair, CardDecoration, MailView, DressupView>;

namespace levels {
// The descriptions of the levels with the settings panel (all but the writing page), in the list's
// order.
[[nodiscard]] inline std::vector<const LevelDescription*> withSettingsPanel() {
    std::vector<const LevelDescription*> found;
    for (const LevelDescription* d : AllLevels::descriptions())
        if (d->hasSettingsPanel) found.push_back(d);
    return found;
}
}  // namespace levels

}  // namespace vn

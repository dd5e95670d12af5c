// A level description with more side panels than the kit holds must not compile.
#include "scenes/kit/level_description.h"

constexpr vn::LevelDescription kNinePanels =
    vn::checked({.className = "NinePanels", .sidePanels = {.count = vn::kMaxSidePanels + 1}});

// Icons a child reads at a glance, drawn white with a dark outline inside a box of the given
// size centred on (cx, cy), in a y-down picture; and the round glossy button they sit on.
#pragma once

#include "tools/artgen/paint.h"

namespace artgen {

enum class Icon {
    Gear,
    Speaker,
    SpeakerMuted,
    Refresh,
    Map,
    Camera,
    Share,
    Cross,
    ArrowRight,
    House,
    MoreGames,
    Play
};

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Color fill = pal::white,
              Color line = pal::ink);
// A round candy button: shadow, gradient body, darker rim, lighter inner ring and gloss.
void roundButton(cairo_t* cr, double cx, double cy, double r, Color body);
// A whole picture: a round button of the colour with the icon on it.
Picture iconButton(int size, Icon icon, Color body);

}  // namespace artgen

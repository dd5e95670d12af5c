// Full-screen backdrops (768 x 1024) from one recipe: a wallpaper gradient with a repeated
// pattern, an optional floor or table band, and soft bokeh; scenes add their own props on top.
#pragma once

#include <span>

#include "tools/artgen/paint.h"

namespace artgen {

enum class Wallpaper { Dots, Stripes, Hearts, Stars, Diamonds, Plain };

struct Backdrop {
    Color top, bottom;
    Wallpaper pattern = Wallpaper::Dots;
    Color patternColor = withAlpha(pal::white, 0.35);
    double floorHeight = 0;  // pixels from the bottom; 0 for none
    Color floor = pal::wood;
    unsigned seed = 1;
};

Picture backdrop(const Backdrop& b);

// A flower standing in the grass: its head's middle and radius.
struct GrassFlower {
    double x, y, r;
};

// Flowers on short stems, their petals in turn pink, butter, lavender and white.
void grassFlowers(cairo_t* cr, std::span<const GrassFlower> flowers);

}  // namespace artgen

/*
 * Paints a backdrop in layers, each covering the last: gradient, pattern, glows, then the floor
 * band. The cairo context belongs to the picture and keeps its source colour and path between
 * steps, so the order of calls matters. Flowers are drawn separately, onto whatever context the
 * caller passes in.
 */
#include "tools/artgen/scenery.h"

#include <cmath>
#include <cstddef>

namespace artgen {

Picture backdrop(const Backdrop& b) {
    Picture pic(768, 1024);
    cairo_t* cr = pic.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1024);
    cairo_pattern_add_color_stop_rgb(g, 0, b.top.r, b.top.g, b.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.bottom.r, b.bottom.g, b.bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the gradient, so this drops only the local one.
    cairo_pattern_destroy(g);

    setColor(cr, b.patternColor);
    switch (b.pattern) {
        case Wallpaper::Dots:
            // Odd rows shift by half a step. Running x past 768 gives even rows a half dot on the
            // right edge to match the one at x 0.
            for (int y = 0; y < 1024; y += 64)
                for (int x = (y / 64) % 2 ? 32 : 0; x < 800; x += 64) {
                    // Without a new sub-path, cairo would join each dot to the previous one with a
                    // line.
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
                }
            cairo_fill(cr);
            break;
        case Wallpaper::Stripes:
            for (int x = 0; x < 768; x += 96) cairo_rectangle(cr, x, 0, 48, 1024);
            cairo_fill(cr);
            break;
        case Wallpaper::Hearts:
            // Integer division still counts rows despite the offset: y 120 gives 120 / 90 = 1, an
            // odd row, shifted by 45.
            for (int y = 30; y < 1024; y += 90)
                for (int x = (y / 90) % 2 ? 45 : 0; x < 800; x += 90) heartPath(cr, x, y, 30);
            cairo_fill(cr);
            break;
        case Wallpaper::Stars:
            for (int y = 30; y < 1024; y += 100)
                for (int x = (y / 100) % 2 ? 50 : 0; x < 800; x += 100) starPath(cr, x, y, 15, 7);
            cairo_fill(cr);
            break;
        case Wallpaper::Diamonds:
            for (int y = 0; y < 1024; y += 80)
                for (int x = (y / 80) % 2 ? 40 : 0; x < 800; x += 80) {
                    cairo_move_to(cr, x, y - 18);
                    cairo_line_to(cr, x + 12, y);
                    cairo_line_to(cr, x, y + 18);
                    cairo_line_to(cr, x - 12, y);
                    cairo_close_path(cr);
                }
            cairo_fill(cr);
            break;
        case Wallpaper::Plain:
            break;
    }

    Dice dice(b.seed);
    for (int i = 0; i < 14; ++i) {
        // Centres stay above the floor; a glow reaching below it is covered by the band painted
        // later.
        double x = dice.uniform(0, 768), y = dice.uniform(0, 1024 - b.floorHeight),
               r = dice.uniform(20, 70);
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.35);
        // Fading to zero alpha exactly at radius r leaves the circle no visible rim.
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }

    if (b.floorHeight > 0) {
        double top = 1024 - b.floorHeight;
        cairo_rectangle(cr, 0, top, 768, b.floorHeight);
        fillOutlined(cr, b.floor, 0);
        cairo_rectangle(cr, 0, top - 6, 768, 14);
        fillOutlined(cr, darker(b.floor, 0.15), 0);
        setColor(cr, withAlpha(darker(b.floor, 0.3), 0.35));
        cairo_set_line_width(cr, 2);
        // With floorHeight 240, top is 784 and the lines fall at 824, 868, 912, 956 and 1000.
        for (double y = top + 40; y < 1024; y += 44) {
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, 768, y);
        }
        cairo_stroke(cr);
    }
    return pic;
}

void grassFlowers(cairo_t* cr, std::span<const GrassFlower> flowers) {
    const Color petals[] = {pal::pink, pal::butter, pal::lavender, pal::white};
    for (std::size_t i = 0; i < flowers.size(); ++i) {
        const auto [x, y, r] = flowers[i];
        // The stem goes first, starting inside the head, so the petals hide its upper end.
        cairo_move_to(cr, x, y + r * 0.6);
        cairo_line_to(cr, x, y + r * 1.8);
        setColor(cr, darker(pal::leaf, 0.3));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        flowerPath(cr, x, y, r, 5);
        fillOutlined(cr, petals[i % 4], 2);
        cairo_arc(cr, x, y, r * 0.3, 0, 2 * M_PI);
        // Index 1 of each four, the butter petals, gets a coral middle; the others get gold.
        fillOutlined(cr, i % 4 == 1 ? pal::coral : pal::gold, 1.5);
    }
}

}  // namespace artgen

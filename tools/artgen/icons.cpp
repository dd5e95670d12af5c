/*
 * Builds small vector icons with cairo and sets them on glossy round buttons. Shapes are laid out
 * around a centre as fractions of one size, so they scale together, with y growing downwards. An
 * icon is a series of layers: each step builds a path, then passes it to a helper that paints it,
 * and later layers cover earlier ones. The path and pen settings live in the shared cairo context,
 * so the order of calls matters. A finished button is the disc first and the icon on top, returned
 * as a square picture.
 */
#include "tools/artgen/icons.h"

#include <cmath>

namespace artgen {

namespace {

// Paints the current path and leaves it empty for the next shape. The fill goes over the inner
// half of the stroke, so only about width / 2 of the line shows, outside the shape: a width of
// 0.07 * s leaves 0.035 * s.
void finish(cairo_t* cr, Color fill, Color line, double width) {
    setColor(cr, line);
    cairo_set_line_width(cr, width);
    // The path must survive the stroke because the fill below uses it again.
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

// Four points make one tooth: two at the full radius, then two at 0.78 of it. With 8 teeth the
// points are 11.25 degrees apart, so the first tooth's top spans 0 to 11.25 degrees and the gap
// after it has its floor from 22.5 to 33.75. The path is left unpainted so that the caller can add
// a hole.
void gearPath(cairo_t* cr, double cx, double cy, double r) {
    const int teeth = 8;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * M_PI / (teeth * 4);
        double rr = (i % 4 == 0 || i % 4 == 1) ? r : r * 0.78;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// A box with a cone opening to the right, mirrored about cy. It ends at cx + 0.02 * s, leaving the
// right side free for the sound waves or the cross.
void speakerPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 0.42 * s, cy - 0.13 * s);
    linesTo(cr, {{cx - 0.22 * s, cy - 0.13 * s},
                 {cx + 0.02 * s, cy - 0.34 * s},
                 {cx + 0.02 * s, cy + 0.34 * s},
                 {cx - 0.22 * s, cy + 0.13 * s},
                 {cx - 0.42 * s, cy + 0.13 * s}});
    cairo_close_path(cr);
}

// For open lines, which have no inside to fill. The outline width is 1.7 times the core, so a core
// of 0.1 * s gets 0.17 * s, or 0.035 * s of line on each side.
void thickStroke(cairo_t* cr, Color fill, Color line, double width) {
    rod(cr, fill, width, line, width + width * 0.7);
}

}  // namespace

// Several cases add to the current path without clearing it, so call this with an empty path. Save
// and restore keep the round joins, caps, colours and line widths from leaking to the caller.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, Color fill, Color line) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double w = s * 0.07;
    switch (icon) {
        case Icon::Gear:
            gearPath(cr, cx, cy, s * 0.42);
            cairo_new_sub_path(cr);
            // The hole runs against the direction of the gear's rim, so under cairo's default
            // winding rule the two cancel and the centre stays unfilled. A plain cairo_arc here
            // would fill it in.
            cairo_arc_negative(cr, cx, cy, s * 0.15, 2 * M_PI, 0);
            finish(cr, fill, line, w);
            break;
        case Icon::Speaker:
        case Icon::SpeakerMuted:
            speakerPath(cr, cx - s * 0.06, cy, s);
            finish(cr, fill, line, w);
            if (icon == Icon::Speaker) {
                for (int i = 1; i <= 2; ++i) {
                    cairo_new_path(cr);
                    // Radii are 0.28 * s and 0.42 * s, each spanning 45 degrees above and below
                    // the axis.
                    cairo_arc(cr, cx - s * 0.04, cy, s * (0.14 + 0.14 * i), -M_PI / 4, M_PI / 4);
                    thickStroke(cr, fill, line, s * 0.065);
                }
            } else {
                cairo_new_path(cr);
                cairo_move_to(cr, cx + s * 0.14, cy - s * 0.15);
                cairo_line_to(cr, cx + s * 0.42, cy + s * 0.15);
                cairo_move_to(cr, cx + s * 0.42, cy - s * 0.15);
                cairo_line_to(cr, cx + s * 0.14, cy + s * 0.15);
                thickStroke(cr, rgb(0xFF6B81), line, s * 0.08);
            }
            break;
        case Icon::Refresh: {
            cairo_new_path(cr);
            // Sweeps from -63 to 243 degrees, leaving a 54 degree gap centred on the top.
            cairo_arc(cr, cx, cy, s * 0.3, -M_PI * 0.35, M_PI * 1.35);
            thickStroke(cr, fill, line, s * 0.1);
            // The arrowhead is placed around the arc's starting point, about (0.136 * s, -0.267 *
            // s) from the centre, and is painted later to cover that end.
            double a = -M_PI * 0.35, ax = cx + s * 0.3 * std::cos(a),
                   ay = cy + s * 0.3 * std::sin(a);
            cairo_move_to(cr, ax + s * 0.17, ay - s * 0.02);
            cairo_line_to(cr, ax - s * 0.05, ay - s * 0.17);
            cairo_line_to(cr, ax - s * 0.03, ay + s * 0.12);
            cairo_close_path(cr);
            finish(cr, fill, line, w * 0.8);
            break;
        }
        case Icon::Map: {
            double x0 = cx - s * 0.38, y0 = cy - s * 0.3, pw = s * 0.253, h = s * 0.6;
            for (int i = 0; i < 3; ++i) {
                // The slant flips from panel to panel so that neighbours share an edge: panel 0
                // ends at y0 - 0.05 * s, just where panel 1 starts, giving the folded look.
                double off = (i % 2) ? s * 0.05 : -s * 0.05;
                cairo_move_to(cr, x0 + i * pw, y0 - off);
                cairo_line_to(cr, x0 + (i + 1) * pw, y0 + off);
                cairo_line_to(cr, x0 + (i + 1) * pw, y0 + h + off);
                cairo_line_to(cr, x0 + i * pw, y0 + h - off);
                cairo_close_path(cr);
                finish(cr, i == 1 ? lighter(pal::mint, 0.3) : fill, line, w * 0.8);
            }
            // A dotted path to a red pin.
            cairo_move_to(cr, cx - s * 0.3, cy + s * 0.2);
            // The curve ends 0.085 * s from the pin's centre, inside its 0.09 * s radius, so the
            // pin drawn next hides the end.
            cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx, cy + s * 0.2, cx + s * 0.15, cy);
            stitch(cr, pal::ink, s * 0.035, s * 0.04, s * 0.05);
            cairo_arc(cr, cx + s * 0.18, cy - s * 0.08, s * 0.09, 0, 2 * M_PI);
            finish(cr, pal::red, line, w * 0.6);
            break;
        }
        case Icon::Camera:
            roundedRectPath(cr, cx - s * 0.4, cy - s * 0.2, s * 0.8, s * 0.5, s * 0.1);
            finish(cr, fill, line, w);
            // Overlaps the body's top edge by 0.04 * s and is drawn after it, so the two join
            // without a gap.
            roundedRectPath(cr, cx - s * 0.16, cy - s * 0.3, s * 0.32, s * 0.14, s * 0.05);
            finish(cr, fill, line, w);
            cairo_arc(cr, cx, cy + s * 0.05, s * 0.16, 0, 2 * M_PI);
            finish(cr, pal::sky, line, w);
            cairo_arc(cr, cx - s * 0.05, cy, s * 0.05, 0, 2 * M_PI);
            setColor(cr, pal::white);
            cairo_fill(cr);
            cairo_arc(cr, cx + s * 0.28, cy - s * 0.1, s * 0.04, 0, 2 * M_PI);
            setColor(cr, pal::red);
            cairo_fill(cr);
            break;
        case Icon::Share: {
            double px[3] = {cx + s * 0.22, cx - s * 0.22, cx + s * 0.22};
            double py[3] = {cy - s * 0.24, cy, cy + s * 0.24};
            cairo_move_to(cr, px[0], py[0]);
            cairo_line_to(cr, px[1], py[1]);
            cairo_line_to(cr, px[2], py[2]);
            thickStroke(cr, fill, line, s * 0.07);
            // The dots come after the links to cover their ends and the bend.
            for (int i = 0; i < 3; ++i) {
                cairo_arc(cr, px[i], py[i], s * 0.12, 0, 2 * M_PI);
                finish(cr, fill, line, w);
            }
            break;
        }
        case Icon::Cross:
            cairo_move_to(cr, cx - s * 0.24, cy - s * 0.24);
            cairo_line_to(cr, cx + s * 0.24, cy + s * 0.24);
            cairo_move_to(cr, cx + s * 0.24, cy - s * 0.24);
            cairo_line_to(cr, cx - s * 0.24, cy + s * 0.24);
            // Both bars are in one path, so they are outlined together instead of one lying across
            // the other.
            thickStroke(cr, fill, line, s * 0.14);
            break;
        case Icon::ArrowRight:
            cairo_move_to(cr, cx - s * 0.34, cy - s * 0.12);
            linesTo(cr, {{cx + s * 0.02, cy - s * 0.12},
                         {cx + s * 0.02, cy - s * 0.3},
                         {cx + s * 0.38, cy},
                         {cx + s * 0.02, cy + s * 0.3},
                         {cx + s * 0.02, cy + s * 0.12},
                         {cx - s * 0.34, cy + s * 0.12}});
            cairo_close_path(cr);
            finish(cr, fill, line, w);
            break;
        case Icon::House:
            cairo_move_to(cr, cx, cy - s * 0.38);
            linesTo(cr, {{cx + s * 0.4, cy - s * 0.02},
                         {cx + s * 0.28, cy - s * 0.02},
                         {cx + s * 0.28, cy + s * 0.34},
                         {cx - s * 0.28, cy + s * 0.34},
                         {cx - s * 0.28, cy - s * 0.02},
                         {cx - s * 0.4, cy - s * 0.02}});
            cairo_close_path(cr);
            finish(cr, fill, line, w);
            // The door's bottom is at cy + 0.34 * s, level with the house's base.
            roundedRectPath(cr, cx - s * 0.09, cy + s * 0.1, s * 0.18, s * 0.24, s * 0.05);
            finish(cr, pal::rose, line, w * 0.7);
            break;
        case Icon::MoreGames:
            for (int i = 0; i < 4; ++i) {
                // i % 2 picks the column and i / 2 the row. Tiles are 0.06 * s apart, and their
                // visible outlines take about 0.056 * s of that, so a larger line width would make
                // them touch. The fill argument is not used for this icon.
                double x = cx + ((i % 2) ? s * 0.03 : -s * 0.33),
                       y = cy + ((i / 2) ? s * 0.03 : -s * 0.33);
                roundedRectPath(cr, x, y, s * 0.3, s * 0.3, s * 0.08);
                const Color tiles[4] = {pal::gold, pal::mint, pal::sky, pal::pink};
                finish(cr, tiles[i], line, w * 0.8);
            }
            break;
        case Icon::Play:
            // The triangle reaches further right than left because its weight lies near the flat
            // side; this keeps its centroid close to cx.
            cairo_move_to(cr, cx - s * 0.2, cy - s * 0.3);
            cairo_line_to(cr, cx + s * 0.32, cy);
            cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
            cairo_close_path(cr);
            finish(cr, fill, line, w);
            break;
    }
    cairo_restore(cr);
}

// Layers run from back to front: shadow, outlined disc, pale inner ring, then gloss. The shadow is
// shifted down by 0.1 * r and is slightly wider than the disc, so it shows mostly below.
void roundButton(cairo_t* cr, double cx, double cy, double r, Color body) {
    softShadow(cr, cx, cy + r * 0.1, r * 1.02, r * 1.02, 0.25);
    cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * M_PI);
    fillOutlined(cr, body, r * 0.09);
    cairo_arc(cr, cx, cy, r * 0.76, 0, 2 * M_PI);
    setColor(cr, withAlpha(pal::white, 0.45));
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    gloss(cr, cx, cy, r * 0.85, r * 0.85);
}

Picture iconButton(int size, Icon icon, Color body) {
    Picture pic(size, size);
    // Dividing by 2.0 keeps the half pixel for odd sizes: 75 gives 37.5.
    double c = size / 2.0;
    roundButton(pic.cr(), c, c, size * 0.47, body);
    // The icon goes on after the gloss, so it is not tinted by it. For size 100 the disc has r =
    // 47 and the icon has s = 58, centred at (50, 51).
    drawIcon(pic.cr(), icon, c, c + size * 0.01, size * 0.58);
    return pic;
}

}  // namespace artgen

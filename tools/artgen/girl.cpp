#include "tools/artgen/girl.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/artgen/motifs.h"
#include "tools/artgen/registry.h"

namespace artgen::girl {

namespace {

// Landmarks of the face in makeup space; index 0 is the one on the picture's left. The eyes sit 96
// to either side of x 386, the line the mouth and the head outline are centred on. Holes, whites,
// irises, liner, lashes and shadow all read kEyes, so moving an eye here keeps those layers
// together.
constexpr Point kEyes[2] = {{290, 535}, {482, 535}};
constexpr Point kLobes[2] = {{228, 436}, {546, 432}};
constexpr Point kCheeks[2] = {{278, 452}, {494, 452}};
constexpr Point kMouth = {386, 387};
// Half the width and half the height of the eye opening. The holes in the face and the clip of the
// eyeshadow use it exactly; the whites and the lid lines add a little to it.
constexpr double kEyeRx = 46, kEyeRy = 33;
// The skin of the face: lit in the middle, shaded to pal::skinShade at its edges, outlined in
// kSkinLine. The dress-up body uses the same tones, and the face's line as it shows there.
constexpr Color kSkinLight = rgb(0xFFE6D6);
const Color kSkinLine = darker(pal::skinShade, 0.45);
constexpr double kFaceLineWidth = 5;

// Shared by the colour steps and the width steps of limbs and legs. skinBand() divides by one less
// than this, so it has to stay at 2 or more.
constexpr int kSkinBands = 8;

// From the tone of the face's sides at the jaw to its light in the middle.
Color skinBand(int band) {
    // The weight of the light tone runs from 0.3 at band 0 through 0.6 at band 3 to 1.0 at band 7.
    // The product with 0.7 comes first, so the division is done in floating point.
    return mix(pal::skinShade, kSkinLight, 0.3 + 0.7 * band / (kSkinBands - 1));
}

// An arm or a neck along the current path, `width` wide, shaded as the face is: an outline `line`
// wide, then bands from the shade at its edges to the light along its middle. Keeps no path.
void shadedLimb(cairo_t* cr, double width, double line) {
    // cairo_stroke() clears the path, so a copy is kept and appended again for each band. The copy
    // belongs to this function and has to be destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    setColor(cr, kSkinLine);
    // The outline is a wider stroke underneath: for a width of 84 and a line of 5 it is 94 wide,
    // and the first band then covers all but 5 at each side.
    cairo_set_line_width(cr, width + 2 * line);
    cairo_stroke(cr);
    for (int band = 0; band < kSkinBands; ++band) {
        cairo_append_path(cr, path);
        setColor(cr, skinBand(band));
        // Each band is narrower than the one before, from the full width at band 0 to about 0.39
        // of it at band 7, so the lighter tones pile up along the middle. The bands must be
        // painted in this order or the wide ones would hide the narrow ones.
        cairo_set_line_width(cr, width * (1 - 0.7 * band / kSkinBands));
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
}

// Fills the current path with skin running from lit at the start of `light` to shaded at its
// end, and outlines it in the face's line colour; takes `light` over.
void fillLitSkin(cairo_t* cr, cairo_pattern_t* light, double line) {
    cairo_pattern_add_color_stop_rgb(light, 0, kSkinLight.r, kSkinLight.g, kSkinLight.b);
    cairo_pattern_add_color_stop_rgb(light, 1, pal::skinShade.r, pal::skinShade.g,
                                     pal::skinShade.b);
    // The context takes its own reference to the pattern here, which is why the caller's reference
    // can be dropped before the outline is stroked.
    cairo_set_source(cr, light);
    // Keeps the path so that the same shape can be outlined below; the stroke then clears it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
    setColor(cr, kSkinLine);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// The palettes are indexed directly by the variant number, so that number must lie in 0 to 6. For
// iris, liner, lashes, brows and lips entry 0 is a real colour, the plain look.
const Color kIris[7] = {rgb(0x8B5A3C), rgb(0x5DADE2), rgb(0x58C27D), rgb(0x9B7BD8),
                        rgb(0xE0A040), rgb(0x3FB8B0), rgb(0xF078A8)};
const Color kLiner[7] = {rgb(0x4A2F3A), rgb(0x1E1A24), rgb(0x6B3F2A), rgb(0x2E4A9E),
                         rgb(0x7A3FA0), rgb(0x1E8C8C), rgb(0xD0508A)};
const Color kLash[7] = {rgb(0x4A2F3A), rgb(0x1E1A24), rgb(0x5A3422), rgb(0x2E4A9E),
                        rgb(0x6A2F90), rgb(0x1E7A5A), rgb(0xC0407A)};
const Color kBrow[7] = {rgb(0xB08A6A), rgb(0x6B4430), rgb(0x2A2020), rgb(0xA0522D),
                        rgb(0xD4B060), rgb(0xE07AA8), rgb(0x9C7ACB)};
const Color kLips[7] = {rgb(0xF2A7AE), rgb(0xE8455A), rgb(0xF47FB0), rgb(0xFF8A6A),
                        rgb(0xB03A78), rgb(0xB58AE0), rgb(0xE39A86)};
// Entry 0 is a filler that keeps variant n at index n: eyeshadow() and blusher() return before
// reading it, and hairColour() maps 0 to 1.
const Color kShadow[7] = {
    {}, rgb(0xF48FB1), rgb(0xB39DDB), rgb(0x7FB8E8), rgb(0x7FD1B9), rgb(0xFFC94D), rgb(0xFF9E8A)};
const Color kBlush[7] = {
    {}, rgb(0xFF8FB0), rgb(0xFF9E8A), rgb(0xF06292), rgb(0xFFB38A), rgb(0xC9A0F0), rgb(0xFF6F7F)};
const Color kHair[7] = {
    {}, rgb(0x9A5B3A), rgb(0xF2C75C), rgb(0xF59AC0), rgb(0xB79AE6), rgb(0x6CC3E0), rgb(0xD2603A)};

// Hearts and stars for a y-up space.
void heartUp(cairo_t* cr, double cx, double cy, double s, Color c) {
    // heart() draws for a y-down space, so the y axis is flipped about the heart's own centre;
    // without the flip it would stand on its head in the face and dress-up spaces.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, -1);
    heart(cr, 0, 0, s, c, s * 0.08);
    cairo_restore(cr);
}
void starUp(cairo_t* cr, double cx, double cy, double s, Color c) {
    starPath(cr, cx, cy, s * 0.5, s * 0.24, 5, M_PI);
    fillOutlined(cr, c, s * 0.07);
}

// Paints a soft spot without a visible edge. A unit circle is scaled to `rx` by `ry`, which turns
// the round gradient into an elliptical one. Opacity goes from `alpha` at the centre to 0.7 of it
// at 60% of the radius and to nothing at the rim.
void radialBlob(cairo_t* cr, double cx, double cy, double rx, double ry, Color c, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, c.r, c.g, c.b, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Outline of the face without the ears, from the chin at (386, 300) up the left side to the crown
// at y 776 and down the right. head() fills it and hair() cuts the same shape out of the hair, so
// both follow any change here.
void headPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 386, 300);
    cairo_curve_to(cr, 320, 300, 240, 370, 226, 440);
    cairo_curve_to(cr, 214, 480, 212, 520, 218, 560);
    cairo_curve_to(cr, 224, 700, 300, 776, 386, 776);
    cairo_curve_to(cr, 472, 776, 548, 700, 554, 560);
    cairo_curve_to(cr, 560, 520, 558, 480, 546, 440);
    cairo_curve_to(cr, 532, 370, 452, 300, 386, 300);
    cairo_close_path(cr);
}

// Covers the same area as the neck limb in shoulders(): x 344 to 428 is 84 wide about 386. hair()
// uses it to keep hair off the neck, so the two have to change together.
void neckPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_rectangle(cr, 344, 170, 84, 190);
}

// The upper or lower lid line of an eye, from the outer corner to the inner.
void lidPath(cairo_t* cr, Point e, bool upper, double grow = 0) {
    cairo_new_sub_path(cr);
    // The angle goes from 0 to pi in 24 steps, so the line runs from left to right on both eyes.
    // The middle step, 12, lies `kEyeRy + grow` above or below the eye's centre. `grow` moves the
    // line outwards from the rim of the eye hole.
    for (int i = 0; i <= 24; ++i) {
        double t = M_PI * i / 24;
        double x = e.x - (kEyeRx + grow) * std::cos(t),
               y = e.y + (upper ? 1 : -1) * (kEyeRy + grow) * std::sin(t);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
}

// Erases the eye openings down to full transparency instead of painting them, so that the separate
// picture of the eye whites can show through. Whatever was drawn earlier on the same surface is
// erased there too.
void eyeHoles(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (Point e : kEyes) ellipsePath(cr, e.x, e.y, kEyeRx, kEyeRy);
    // The path is not part of the state that cairo_save() keeps, but the fill consumes it, so
    // nothing is left over for the next shape.
    cairo_fill(cr);
    cairo_restore(cr);
}

// An ear in its own space: the lobe, where an earring hangs, at the origin, x toward the face's
// middle, y up. Its inner edge lies on the face; `outline` leaves that edge open.
void earPath(cairo_t* cr, bool outline) {
    cairo_move_to(cr, 10, 66);
    cairo_curve_to(cr, -4, 74, -27, 68, -29, 44);
    cairo_curve_to(cr, -31, 24, -22, 6, -8, -3);
    cairo_curve_to(cr, 0, -8, 9, -5, 12, 4);
    if (!outline) cairo_close_path(cr);
}

// Runs `draw` in each ear's space.
template <typename Fn>
void atEars(cairo_t* cr, Fn draw) {
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        cairo_translate(cr, kLobes[side].x, kLobes[side].y);
        cairo_scale(cr, side ? -1 : 1, 1);
        draw();
        cairo_restore(cr);
    }
}

// The ears lie over the sides of the face and in front of the hair, where the earrings hang.
void ears(cairo_t* cr) {
    atEars(cr, [&] {
        earPath(cr, false);
        cairo_pattern_t* g = cairo_pattern_create_linear(12, 0, -30, 0);
        const Color inner = skinBand(3);
        cairo_pattern_add_color_stop_rgb(g, 0, inner.r, inner.g, inner.b);
        cairo_pattern_add_color_stop_rgb(g, 1, pal::skinShade.r, pal::skinShade.g,
                                         pal::skinShade.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        earPath(cr, true);
        setColor(cr, kSkinLine);
        cairo_set_line_width(cr, kFaceLineWidth);
        cairo_stroke(cr);
        // The fold inside.
        cairo_move_to(cr, 0, 56);
        cairo_curve_to(cr, -16, 56, -20, 36, -12, 18);
        setColor(cr, darker(pal::skinShade, 0.2));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
}

void head(cairo_t* cr) {
    headPath(cr);
    fillLitSkin(cr, cairo_pattern_create_radial(386, 560, 40, 386, 520, 280), kFaceLineWidth);
    // A small button nose.
    cairo_move_to(cr, 374, 466);
    cairo_curve_to(cr, 380, 454, 392, 454, 398, 466);
    setColor(cr, darker(pal::skinShade, 0.3));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    ears(cr);
    eyeHoles(cr);
}

// Neck first, then the shadow under the chin, then the shirt over the foot of the neck. skin()
// draws the head afterwards, so the face hides the top of the neck and most of the shadow.
void shoulders(cairo_t* cr) {
    cairo_move_to(cr, 386, 170);
    cairo_line_to(cr, 386, 360);
    shadedLimb(cr, 84, kFaceLineWidth);
    radialBlob(cr, 386, 322, 60, 26, pal::skinShade, 0.9);
    // Shoulders in a soft T-shirt with a round collar.
    cairo_move_to(cr, 344, 232);
    cairo_curve_to(cr, 290, 214, 190, 206, 150, 150);
    cairo_line_to(cr, 110, -100);
    cairo_line_to(cr, 662, -100);
    cairo_line_to(cr, 622, 150);
    cairo_curve_to(cr, 582, 206, 482, 214, 428, 232);
    cairo_curve_to(cr, 410, 200, 362, 200, 344, 232);
    cairo_close_path(cr);
    fillOutlined(cr, pal::lavender, 5);
    // The five hearts stand at x 230, 308, 386, 464 and 542, in turn at y 90 and y 60, which gives
    // a zigzag centred on the neck.
    for (int i = 0; i < 5; ++i)
        heartUp(cr, 230 + i * 78, 90 - (i % 2) * 30, 34, lighter(pal::rose, 0.2));
}

}  // namespace

// Fills both eye openings for the layer that shows through the holes in the face. A slightly dark
// tint at the top fades to white at 45% of the height, like the shadow of the upper lid.
void eyeWhites(cairo_t* cr) {
    for (Point e : kEyes) {
        // The white is 3 larger than the hole on all sides, so its edge is tucked under the skin
        // and no gap opens at the rim.
        ellipsePath(cr, e.x, e.y, kEyeRx + 3, kEyeRy + 3);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, e.y + kEyeRy, 0, e.y - kEyeRy);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.88, 0.86, 0.93);
        cairo_pattern_add_color_stop_rgb(g, 0.45, 1, 1, 1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

void skin(cairo_t* cr) {
    shoulders(cr);
    head(cr);
}

// Draws both irises of variant `n`, 0 to 6. The centre is moved by the same amount in both eyes,
// so they look the same way.
void iris(cairo_t* cr, int n) {
    Color c = kIris[n];
    for (Point e : kEyes) {
        double x = e.x + 2, y = e.y - 3;
        // With a radius of 25 about y 532 the iris spans y 507 to 557, inside the opening of 502
        // to 568. It therefore needs no clip; a larger radius or offset would run over the lids.
        cairo_arc(cr, x, y, 25, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 4, x, y, 25);
        Color in = lighter(c, 0.35), out = darker(c, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 0, in.r, in.g, in.b);
        cairo_pattern_add_color_stop_rgb(g, 1, out.r, out.g, out.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
        fillFlat(cr, rgb(0x2A1C2E));
        // The large highlight sits up and to the right in both eyes, with a small one opposite, as
        // if lit from one side. It is not mirrored for the second eye.
        cairo_arc(cr, x + 8, y + 9, 7, 0, 2 * M_PI);
        fillFlat(cr, pal::white);
        cairo_arc(cr, x - 8, y - 8, 3.5, 0, 2 * M_PI);
        fillFlat(cr, withAlpha(pal::white, 0.85));
    }
}

// Draws a strong upper and a faint lower lid line on both eyes. Variant 0 gets a thinner upper
// line and no wing, the look without makeup.
void eyeliner(cairo_t* cr, int n) {
    Color c = kLiner[n];
    for (int side = 0; side < 2; ++side) {
        Point e = kEyes[side];
        lidPath(cr, e, true, 1);
        setColor(cr, c);
        cairo_set_line_width(cr, n == 0 ? 5 : 9);
        cairo_stroke(cr);
        lidPath(cr, e, false, 1);
        setColor(cr, withAlpha(c, 0.45));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        if (n > 0) {
            // `dir` points away from the nose. For the left eye `ox` is 290 - 47 = 243, so the
            // wing's tip lands at (223, 551), outside and above the corner.
            double dir = side == 0 ? -1 : 1, ox = e.x + dir * (kEyeRx + 1);
            cairo_move_to(cr, ox, e.y + 4);
            cairo_line_to(cr, ox + dir * 20, e.y + 16);
            cairo_line_to(cr, ox - dir * 6, e.y + 14);
            cairo_close_path(cr);
            fillFlat(cr, c);
        }
    }
}

// Draws a fan of lashes per eye and strokes it in one go. Variant 0 gets three short lashes; the
// others get six longer ones and a line along the lid that joins their roots.
void lashes(cairo_t* cr, int n) {
    Color c = kLash[n];
    int count = n == 0 ? 3 : 6;
    double length = n == 0 ? 12 : 20;
    for (int side = 0; side < 2; ++side) {
        Point e = kEyes[side];
        for (int i = 0; i < count; ++i) {
            // Outer half of the upper lid; the left eye's outer corner is on its left.
            double t = (n == 0 ? 0.12 : 0.1) + i * (n == 0 ? 0.12 : 0.11);
            // `t` is the share of the lid's arc counted from the outer corner, so the angle is
            // mirrored for the left eye. For variants above 0 it runs from 0.1 to 0.65, a little
            // past the top of the lid. The first root on the left eye is at 162 degrees, about
            // (244, 546).
            double a = side == 0 ? M_PI * (1 - t) : M_PI * t;
            double x = e.x + (kEyeRx + 2) * std::cos(a), y = e.y + (kEyeRy + 2) * std::sin(a);
            double dx = std::cos(a), dy = std::sin(a);
            // Each lash starts with its own move, so the curves collect in one path as separate
            // pieces until the stroke after the loop.
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + dx * length * 0.5, y + dy * length * 0.6, x + dx * length,
                           y + dy * length * 0.7 + 4, x + dx * length * 1.2 + (side ? 4 : -4),
                           y + dy * length * 0.9);
        }
        setColor(cr, c);
        cairo_set_line_width(cr, n == 0 ? 3.5 : 5);
        cairo_stroke(cr);
        if (n > 0) {
            lidPath(cr, e, true, 2);
            setColor(cr, c);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    }
}

void brows(cairo_t* cr, int n) {
    Color c = kBrow[n];
    // Every chosen brow's band covers the bare brow's thinner one along its whole length.
    double arch = n == 0 ? 11 : 8 + (n % 3) * 3;
    for (int side = 0; side < 2; ++side) {
        double dir = side == 0 ? -1 : 1, cx = kEyes[side].x;
        double inner = cx - dir * 42, outer = cx + dir * 46;
        cairo_move_to(cr, inner, 592);
        cairo_curve_to(cr, cx - dir * 10, 604 + arch, cx + dir * 20, 606 + arch, outer, 594);
        setColor(cr, c);
        cairo_set_line_width(cr, n == 0 ? 5 : 12);
        cairo_stroke(cr);
    }
}

void lips(cairo_t* cr, int n) {
    Color c = kLips[n];
    // `w` is half the width of the mouth; made-up lips are 5 wider on each side than the plain
    // ones.
    double cx = kMouth.x, cy = kMouth.y, w = n == 0 ? 40 : 45;
    cairo_move_to(cr, cx - w, cy);
    // The two upper curves meet at `cy + 13`, below their control points at `cy + 22`, which makes
    // the dip in the upper lip. The lower lip reaches three quarters of its control depth, 18
    // below the corners.
    cairo_curve_to(cr, cx - w * 0.6, cy + 14, cx - 14, cy + 22, cx, cy + 13);
    cairo_curve_to(cr, cx + 14, cy + 22, cx + w * 0.6, cy + 14, cx + w, cy);
    cairo_curve_to(cr, cx + w * 0.6, cy - 24, cx - w * 0.6, cy - 24, cx - w, cy);
    cairo_close_path(cr);
    fillOutlined(cr, c, 3);
    // The line between the lips starts and ends at the same corners as the outline, so it must use
    // the same `w`.
    cairo_move_to(cr, cx - w, cy);
    cairo_curve_to(cr, cx - w * 0.4, cy - 5, cx + w * 0.4, cy - 5, cx + w, cy);
    setColor(cr, darker(c, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipsePath(cr, cx + 10, cy - 10, 11, 4);
    fillFlat(cr, withAlpha(pal::white, n == 0 ? 0.4 : 0.7));
}

// Draws nothing for 0, which leaves the layer empty. Otherwise it paints a soft spot over each
// eye, kept off the eyeball by a clip.
void eyeshadow(cairo_t* cr, int n) {
    if (n == 0) return;
    for (Point e : kEyes) {
        cairo_save(cr);
        cairo_rectangle(cr, e.x - 100, e.y - 100, 200, 200);
        ellipsePath(cr, e.x, e.y, kEyeRx, kEyeRy);
        // With the even-odd rule a point inside both the square and the ellipse counts as outside,
        // so the clip is the square with the eye cut out. The rule has to be set before
        // cairo_clip() reads it; the restore below undoes rule and clip for the next eye.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        // The spot is raised by 20 and spans y 517 to 593, so it stays well inside the square and
        // shows mostly above the eye.
        radialBlob(cr, e.x, e.y + 20, 62, 38, kShadow[n], 0.85);
        cairo_restore(cr);
    }
}

void blusher(cairo_t* cr, int n) {
    if (n == 0) return;
    for (Point c : kCheeks) radialBlob(cr, c.x, c.y, 46, 28, kBlush[n], 0.7);
}

// Draws one earring with its stud at (x, y) and its pendant hanging towards negative y, scaled by
// `s`. It has no empty variant: a number without a case of its own, 0 included, gives the drop, so
// the caller has to leave out 0, as earrings() does.
void earring(cairo_t* cr, int n, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
    fillOutlined(cr, pal::gold, 2);
    switch (n) {
        case 1:
            cairo_arc(cr, 0, -18, 17, 0, 2 * M_PI);
            rod(cr, pal::gold, 4.5, darker(pal::gold, 0.4), 8);
            break;
        case 2:
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0, -16);
            setColor(cr, pal::gold);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            cairo_arc(cr, 0, -26, 11, 0, 2 * M_PI);
            fillOutlined(cr, rgb(0xF5F0FA), 3);
            break;
        case 3:
            heartUp(cr, 0, -22, 30, pal::rose);
            break;
        case 4:
            starUp(cr, 0, -22, 34, pal::gold);
            break;
        case 5:
            flowerPath(cr, 0, -22, 17, 5);
            fillOutlined(cr, pal::lilac, 2.5);
            cairo_arc(cr, 0, -22, 5, 0, 2 * M_PI);
            fillFlat(cr, pal::gold);
            break;
        default:
            cairo_move_to(cr, 0, -4);
            cairo_curve_to(cr, 12, -18, 12, -34, 0, -40);
            cairo_curve_to(cr, -12, -34, -12, -18, 0, -4);
            cairo_close_path(cr);
            fillOutlined(cr, pal::sky, 3);
            break;
    }
    cairo_restore(cr);
}

void earrings(cairo_t* cr, int n) {
    if (n == 0) return;
    for (Point lobe : kLobes) earring(cr, n, lobe.x, lobe.y, 1.0);
}

// A number outside 1 to 6 falls back to colour 1, so the filler entry is not used and the index
// stays in the table. For example 0 and 7 both give kHair[1].
Color hairColour(int colour) { return kHair[colour < 1 || colour > 6 ? 1 : colour]; }

namespace {

// The hair mass behind and around the face for each style (y up).
// The crown over the top of the head: an ellipse; lifted, its upper half rises into a fuller dome
// with rounder shoulders, and its lower half (behind the face) stays.
void crownPath(cairo_t* cr, double crownLift) {
    constexpr double kCx = 386, kCy = 600, kRx = 196, kRy = 226, kKappa = 0.5523;
    if (crownLift <= 0) {
        ellipsePath(cr, kCx, kCy, kRx, kRy);
        return;
    }
    const double top = kCy + kRy + crownLift, rise = top - kCy, shoulders = 0.75, bulge = 24;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, kCx - kRx, kCy);
    cairo_curve_to(cr, kCx - kRx, kCy - kKappa * kRy, kCx - kKappa * kRx, kCy - kRy, kCx,
                   kCy - kRy);
    cairo_curve_to(cr, kCx + kKappa * kRx, kCy - kRy, kCx + kRx, kCy - kKappa * kRy, kCx + kRx,
                   kCy);
    cairo_curve_to(cr, kCx + kRx + bulge, kCy + shoulders * rise, kCx + shoulders * kRx, top, kCx,
                   top);
    cairo_curve_to(cr, kCx - shoulders * kRx, top, kCx - kRx - bulge, kCy + shoulders * rise,
                   kCx - kRx, kCy);
    cairo_close_path(cr);
}

void hairMass(cairo_t* cr, int style, double crownLift) {
    // Every style has the crown over the top of the head.
    crownPath(cr, crownLift);
    switch (style) {
        case 1:  // long and straight
            roundedRectPath(cr, 168, 236, 104, 420, 44);
            roundedRectPath(cr, 500, 236, 104, 420, 44);
            break;
        case 2:  // pigtails
            for (int side = -1; side <= 1; side += 2) {
                cairo_save(cr);
                cairo_translate(cr, 386 + side * 236, 540);
                cairo_rotate(cr, side * -0.25);
                ellipsePath(cr, 0, 0, 62, 128);
                cairo_restore(cr);
            }
            break;
        case 3:  // bob to the chin
            roundedRectPath(cr, 178, 360, 416, 300, 80);
            break;
        case 4:  // long curls
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < 6; ++i) {
                    double x = side ? 552 : 220, y = 620 - i * 68;
                    ellipsePath(cr, x + (i % 2 ? 16 : -16), y, 56, 44);
                }
            break;
        case 5:  // high ponytail
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 470, 780);
            cairo_curve_to(cr, 640, 860, 700, 700, 650, 460);
            cairo_curve_to(cr, 630, 380, 600, 400, 610, 480);
            cairo_curve_to(cr, 640, 660, 580, 730, 450, 720);
            cairo_close_path(cr);
            break;
        default:  // a bun on top
            cairo_new_sub_path(cr);
            cairo_arc(cr, 386, 832 + crownLift, 64, 0, 2 * M_PI);
            roundedRectPath(cr, 190, 470, 392, 220, 90);
            break;
    }
}

// The fringe over the forehead, always above the brows.
void fringe(cairo_t* cr, int style) {
    // hair() asks for this path twice, to fill it and to clip to it, so it starts afresh each
    // time.
    cairo_new_path(cr);
    switch (style) {
        case 2:
        case 5:  // swept to one side
            cairo_move_to(cr, 214, 610);
            cairo_curve_to(cr, 220, 800, 380, 820, 520, 760);
            cairo_curve_to(cr, 560, 700, 562, 640, 556, 600);
            cairo_curve_to(cr, 500, 700, 380, 700, 300, 650);
            cairo_curve_to(cr, 260, 630, 230, 620, 214, 610);
            break;
        case 4:  // curly
            cairo_move_to(cr, 212, 600);
            cairo_curve_to(cr, 216, 840, 556, 840, 560, 600);
            for (int i = 0; i <= 6; ++i) {
                double x = 560 - i * 58;
                cairo_curve_to(cr, x - 10, 640, x - 48, 640, x - 58, 612 + (i % 2) * 18);
            }
            break;
        case 6:  // wispy, parted in the middle
            cairo_move_to(cr, 212, 600);
            cairo_curve_to(cr, 222, 790, 330, 810, 386, 790);
            cairo_curve_to(cr, 442, 810, 550, 790, 560, 600);
            cairo_curve_to(cr, 520, 690, 430, 720, 386, 720);
            cairo_curve_to(cr, 342, 720, 252, 690, 212, 600);
            break;
        default:  // straight-cut bangs with a soft scallop
            cairo_move_to(cr, 212, 596);
            cairo_curve_to(cr, 216, 840, 556, 840, 560, 596);
            for (int i = 0; i < 6; ++i) {
                double x = 560 - i * 58;
                // Six scallops of 58 lead back from x 560 to x 212. They end at y 648 except the
                // last, which drops to 608 to meet the side of the fringe near its start.
                cairo_curve_to(cr, x - 12, 640, x - 46, 640, x - 58, 648 + (i == 5 ? -40 : 0));
            }
            break;
    }
    cairo_close_path(cr);
}

// The fringe's path, its top raised with a lifted crown so the two stay one mass; its cut edge,
// at about y 640, stays above the brows.
void liftedFringe(cairo_t* cr, int style, double crownLift) {
    constexpr double kCutEdge = 640, kTopAboveCut = 110;
    cairo_save(cr);
    cairo_translate(cr, 0, kCutEdge);
    cairo_scale(cr, 1, 1 + crownLift / kTopAboveCut);
    cairo_translate(cr, 0, -kCutEdge);
    fringe(cr, style);
    cairo_restore(cr);
}

// Draws 16 fine strands that start close together at the crown and fan out downwards. They reach
// beyond the hair, so the caller has to clip to the hair first.
void strands(cairo_t* cr, Color c) {
    setColor(cr, withAlpha(darker(c, 0.35), 0.45));
    cairo_set_line_width(cr, 4);
    for (int i = 0; i < 16; ++i) {
        double x = 180 + i * 27;
        // The start is pulled to a fifth of its distance from the middle: the strand for x 180
        // begins at about 345 and the one for x 585 at about 426.
        cairo_move_to(cr, 386 + (x - 386) * 0.2, 820);
        cairo_curve_to(cr, x, 760, x + (x < 386 ? -30 : 30), 600, x + (x < 386 ? -40 : 40), 240);
    }
    // One stroke for all strands keeps the tone even where they cross; separate strokes in this
    // half-clear colour would darken there.
    cairo_stroke(cr);
}

}  // namespace

void hair(cairo_t* cr, int style, int colour, double crownLift) {
    Color c = hairColour(colour);
    cairo_push_group(cr);
    hairMass(cr, style, crownLift);
    fillOutlined(cr, c, 6);
    cairo_save(cr);
    hairMass(cr, style, crownLift);
    cairo_clip(cr);
    strands(cr, c);
    cairo_restore(cr);
    // The face and neck stay clear of the hair that lies behind them, the chin where they overlap
    // included; each is cut out on its own, as their outlines wind opposite ways.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    headPath(cr);
    cairo_fill(cr);
    neckPath(cr);
    cairo_fill(cr);
    atEars(cr, [&] {
        earPath(cr, false);
        cairo_set_line_width(cr, kFaceLineWidth);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    });
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // Hair ties on the pigtails and the ponytail.
    std::vector<Point> ties;
    if (style == 2) ties = {{170, 620}, {602, 620}};
    if (style == 5) ties = {{500, 770}};
    for (Point t : ties) {
        cairo_arc(cr, t.x, t.y, 18, 0, 2 * M_PI);
        fillOutlined(cr, pal::rose, 4);
    }
    liftedFringe(cr, style, crownLift);
    fillOutlined(cr, c, 6);
    cairo_save(cr);
    liftedFringe(cr, style, crownLift);
    cairo_clip(cr);
    strands(cr, c);
    // A shine across the crown.
    cairo_new_path(cr);
    cairo_arc(cr, 386, 600, 150, M_PI * 0.62, M_PI * 0.8);
    setColor(cr, withAlpha(pal::white, 0.4));
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws hair ribbon `n` centred on (cx, cy), or nothing below 1. It calls heart(), star() and
// bow() without a flip, so it needs a y-down space, unlike the rest of the girl.
void ribbon(cairo_t* cr, int n, double cx, double cy, double s) {
    if (n < 1) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    switch (n) {
        case 1:
            bow(cr, 0, 0, 120, pal::rose);
            break;
        case 2:
            bow(cr, 0, 0, 120, pal::lilac);
            for (int i = 0; i < 4; ++i) {
                // The four dots land at (-38, -12), (22, -12), (-22, 12) and (38, 12), two on each
                // half of the bow.
                cairo_arc(cr, (i % 2 ? 30 : -30) + (i / 2 ? 8 : -8), (i / 2 ? 12 : -12), 5, 0,
                          2 * M_PI);
                fillFlat(cr, withAlpha(pal::white, 0.9));
            }
            break;
        case 3:
            roundedRectPath(cr, -44, -8, 88, 16, 8);
            fillOutlined(cr, pal::gold, 3);
            heart(cr, 0, 0, 84, pal::red, 5);
            break;
        case 4:
            roundedRectPath(cr, -44, -8, 88, 16, 8);
            fillOutlined(cr, pal::grey, 3);
            star(cr, 0, 0, 90, pal::gold, 5);
            break;
        case 5:
            flowerPath(cr, 0, 0, 46, 6);
            fillOutlined(cr, pal::mint, 4);
            cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
            fillOutlined(cr, pal::butter, 3);
            break;
        default:
            bow(cr, 0, 0, 120, pal::sky);
            cairo_save(cr);
            setColor(cr, withAlpha(pal::white, 0.8));
            cairo_set_line_width(cr, 5);
            for (int i = -2; i <= 2; ++i) {
                // Leaves out the middle stripe, so the stripes are at 22 and 44 on either side and
                // the centre of the bow stays plain.
                if (i == 0) continue;
                cairo_move_to(cr, i * 22, -26);
                cairo_line_to(cr, i * 22, 26);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
    }
    cairo_restore(cr);
}

// ---- The dress-up girl, in the dress-up scene's design space (y up). ----

namespace {

// The clothes' colours by variant, 1 to 6. Entry 0 is a filler that garment() does not guard
// against, so it must not be asked for 0.
const Color kTop[7] = {{}, pal::pink, pal::sky, pal::mint, pal::lavender, pal::butter, pal::coral};
const Color kSkirt[7] = {{}, pal::lilac, pal::rose, pal::blue, pal::teal, pal::gold, pal::peach};
const Color kDress[7] = {{},        pal::rose,   pal::lavender, pal::sky,
                         pal::mint, pal::butter, pal::coral};
const Color kSocks[7] = {{},        pal::white, pal::pink, pal::sky, pal::lavender,
                         pal::mint, pal::butter};
const Color kShoes[7] = {{}, pal::rose, pal::blue, rgb(0xB07A55), pal::gold, pal::lilac, pal::red};

// The girl's lines: her skin's outline is her face's, shown at 0.24; her clothes' is as fine.
constexpr double kBodyLine = kFaceLineWidth * 0.24;
constexpr double kClothLine = 1.5;

// She stands on the stage with her weight on both feet, the right a little behind the left.
constexpr Point kAnkles[2] = {{350, 206}, {410, 213}};

// Where her top meets her skirt's band: low on her, as on a young girl, whose legs are short.
constexpr double kWaist = 572;

// A young girl's build, not a doll's: her torso and every garment over it are drawn this much
// wider about her middle (x 379) than their paths below say.
constexpr double kBuild = 1.15;

// Lays the path `draw` makes scaled by (sx, sy) about `about`; what is stroked after it keeps a
// round pen of its own width.
template <typename Fn>
void scaledPath(cairo_t* cr, Point about, double sx, double sy, Fn draw) {
    cairo_save(cr);
    cairo_translate(cr, about.x, about.y);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -about.x, -about.y);
    draw();
    cairo_restore(cr);
}

template <typename Fn>
void widened(cairo_t* cr, Fn draw) {
    scaledPath(cr, {379, 0}, kBuild, 1, draw);
}

// Her feet are a child's, short and plump: foot paths are drawn this much wider and longer from
// the ankle.
constexpr double kFootX = 1.2, kFootY = 1.08;

template <typename Fn>
void onFoot(cairo_t* cr, Fn draw) {
    scaledPath(cr, {0, 0}, kFootX, kFootY, draw);
}

// A point of a limb's middle line and the limb's half width there.
struct Knot {
    double x, y, half;
};

// A smooth tube through the knots (Catmull-Rom through each), `share` of its width about its
// middle line, with round ends.
void limbPath(cairo_t* cr, const std::vector<Knot>& knots, double share = 1) {
    constexpr int kSteps = 12;
    std::vector<Knot> centre;
    const auto n = knots.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Knot& p0 = knots[i == 0 ? 0 : i - 1];
        const Knot &p1 = knots[i], &p2 = knots[i + 1];
        const Knot& p3 = knots[std::min(i + 2, n - 1)];
        for (int s = 0; s < kSteps || (i + 2 == n && s == kSteps); ++s) {
            const double t = double(s) / kSteps, t2 = t * t, t3 = t2 * t;
            auto cr1 = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (3 * b - a - 3 * c + d) * t3);
            };
            centre.push_back({cr1(p0.x, p1.x, p2.x, p3.x), cr1(p0.y, p1.y, p2.y, p3.y),
                              cr1(p0.half, p1.half, p2.half, p3.half) * share});
        }
    }
    // Normals to the left of the direction of travel.
    std::vector<Point> normal(centre.size());
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const Knot& a = centre[i == 0 ? 0 : i - 1];
        const Knot& b = centre[std::min(i + 1, centre.size() - 1)];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        normal[i] = {-dy / len, dx / len};
    }
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < centre.size(); ++i)
        cairo_line_to(cr, centre[i].x + normal[i].x * centre[i].half,
                      centre[i].y + normal[i].y * centre[i].half);
    auto cap = [&](std::size_t i, double from) {
        cairo_arc_negative(cr, centre[i].x, centre[i].y, centre[i].half, from, from - M_PI);
    };
    cap(centre.size() - 1, std::atan2(normal.back().y, normal.back().x));
    for (std::size_t i = centre.size(); i-- > 0;)
        cairo_line_to(cr, centre[i].x - normal[i].x * centre[i].half,
                      centre[i].y - normal[i].y * centre[i].half);
    cap(0, std::atan2(-normal.front().y, -normal.front().x));
    cairo_close_path(cr);
}

// A limb shaded as the face is: outlined, then bands from the shade at its edges to the light
// along its middle.
void tubeBands(cairo_t* cr, const std::vector<Knot>& knots) {
    for (int band = 0; band < kSkinBands; ++band) {
        limbPath(cr, knots, 1 - 0.7 * band / kSkinBands);
        setColor(cr, skinBand(band));
        cairo_fill(cr);
    }
}

void shadedTube(cairo_t* cr, const std::vector<Knot>& knots) {
    limbPath(cr, knots);
    setColor(cr, kSkinLine);
    cairo_set_line_width(cr, 2 * kBodyLine);
    cairo_stroke(cr);
    tubeBands(cr, knots);
}

// Leg `side` (0 left, 1 right) from the hip to the ankle: a full thigh, a small knee, a rounded
// calf.
std::vector<Knot> legKnots(int side) {
    const double dir = side ? 1 : -1;
    const Point ankle = kAnkles[side];
    const Point hip{379 + dir * 24, 562};
    auto x = [&](double y) { return hip.x + (ankle.x - hip.x) * (hip.y - y) / (hip.y - ankle.y); };
    return {{hip.x, hip.y, 27},
            {x(470) + dir, 470, 25},
            {x(362) - dir, 362, 18.5},
            {x(296) + dir, 296, 19},
            {ankle.x, ankle.y + 6, 12}};
}

// Arm `side` from the shoulder to the wrist, hanging a little away from her sides with a soft
// bend at the elbow: round and soft, a child's, to a plump wrist.
std::vector<Knot> armKnots(int side) {
    const double dir = side ? 1 : -1;
    return {{379 + dir * 46, 724, 15.5},
            {379 + dir * 58, 680, 15},
            {379 + dir * 67, 632, 13.5},
            {379 + dir * 74, 592, 12.5},
            {379 + dir * 78, 558, 10.5}};
}

// Skin shapes in a mirrored local space (x away from her middle, y up) lit like the face.
void litSkin(cairo_t* cr, double cx, double cy, double r, double line = kBodyLine) {
    fillLitSkin(cr, cairo_pattern_create_radial(cx, cy + r * 0.2, 0.15 * r, cx, cy, r * 1.05),
                line);
}

// A hand hanging from the wrist at the origin, palm toward her thigh, thumb forward, drawn
// `size` times its path with her skin's outline.
void hand(cairo_t* cr, double size) {
    cairo_scale(cr, size, size);
    const double line = kBodyLine / size;
    cairo_move_to(cr, -8.5, 2);
    cairo_line_to(cr, -9, -11);
    cairo_curve_to(cr, -9.5, -21, -6, -28, 0, -28.5);
    cairo_curve_to(cr, 6, -28.5, 9.5, -21, 9, -11);
    cairo_line_to(cr, 8.5, 2);
    cairo_close_path(cr);
    litSkin(cr, 0, -13, 16, line);
    cairo_move_to(cr, -7, -6);
    cairo_curve_to(cr, -13, -8, -14.5, -16, -11, -19.5);
    cairo_curve_to(cr, -8.5, -21, -6, -17, -5.5, -13);
    cairo_close_path(cr);
    litSkin(cr, -10, -13, 8, line);
    setColor(cr, kSkinLine);
    cairo_set_line_width(cr, line * 0.8);
    for (double fx : {-2.8, 2.8}) {
        cairo_move_to(cr, fx, -28);
        cairo_line_to(cr, fx, -21);
    }
    cairo_stroke(cr);
}

// A foot from the ankle at the origin, toes out, its top as wide as her ankle.
void footPath(cairo_t* cr, double grow = 0) {
    const double g = grow;
    onFoot(cr, [&] {
        cairo_move_to(cr, -10 - g, 4 + g);
        cairo_line_to(cr, -10 - g, -10);
        cairo_curve_to(cr, -10.5 - g, -17 - g, -6, -20 - g, 0, -20 - g);
        cairo_line_to(cr, 14, -20 - g);
        cairo_curve_to(cr, 24 + g * 1.5, -20 - g, 27 + g * 1.5, -13, 22 + g, -8 + g * 0.3);
        cairo_curve_to(cr, 17 + g, -4 + g, 11 + g, -2 + g, 10 + g, 4 + g);
        cairo_close_path(cr);
    });
}

// Draws `draw` in the local space of side `side` at `at`: x away from her middle, y up.
template <typename Fn>
void mirrored(cairo_t* cr, int side, Point at, double turn, Fn draw) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_scale(cr, side ? 1 : -1, 1);
    cairo_rotate(cr, turn);
    draw();
    cairo_restore(cr);
}

// A top with puffed sleeves gathered round the arm and a body that flares a little to its hem.
void topPath(cairo_t* cr) {
    cairo_move_to(cr, 360, 748);
    cairo_curve_to(cr, 370, 735, 388, 735, 398, 748);
    cairo_curve_to(cr, 410, 746, 418, 744, 424, 740);
    cairo_curve_to(cr, 448, 734, 460, 712, 458, 692);
    cairo_curve_to(cr, 452, 678, 430, 674, 418, 684);
    cairo_curve_to(cr, 418, 650, 421, 610, 422, kWaist - 2);
    cairo_curve_to(cr, 394, kWaist - 7, 364, kWaist - 7, 336, kWaist - 2);
    cairo_curve_to(cr, 337, 610, 340, 650, 340, 684);
    cairo_curve_to(cr, 328, 674, 306, 678, 300, 692);
    cairo_curve_to(cr, 298, 712, 310, 734, 334, 740);
    cairo_curve_to(cr, 340, 744, 348, 746, 360, 748);
    cairo_close_path(cr);
}

void skirtPath(cairo_t* cr, double hemY, double flare) {
    cairo_move_to(cr, 344, kWaist + 14);
    cairo_line_to(cr, 414, kWaist + 14);
    cairo_curve_to(cr, 430 + flare * 0.3, 540, 440 + flare, 480, 446 + flare, hemY);
    // Six scallops across the hem, from its right end to its left, centred on the girl (x 379).
    const double scallop = (134 + 2 * flare) / 6;
    for (int i = 0; i < 6; ++i) {
        double x0 = 446 + flare - i * scallop, x1 = x0 - scallop;
        cairo_curve_to(cr, x0 - 4, hemY - 10, x1 + 4, hemY - 10, x1, hemY);
    }
    cairo_curve_to(cr, 318 - flare, 480, 328 - flare * 0.3, 540, 344, kWaist + 14);
    cairo_close_path(cr);
}

void dressPath(cairo_t* cr, double hemY) {
    cairo_move_to(cr, 352, 750);
    cairo_curve_to(cr, 366, 734, 392, 734, 406, 750);
    cairo_line_to(cr, 426, 743);
    cairo_line_to(cr, 418, kWaist + 10);
    cairo_curve_to(cr, 440, 540, 466, 470, 474, hemY);
    cairo_curve_to(cr, 420, hemY - 16, 340, hemY - 16, 284, hemY);
    cairo_curve_to(cr, 292, 470, 318, 540, 340, kWaist + 10);
    cairo_line_to(cr, 332, 743);
    cairo_close_path(cr);
}

// Puts the motif that goes with a garment's variant at (x, y), about `s` in size, in a y-up space.
// Numbers without a case get the bow. `base` is the cloth's colour and matters just for the
// flower, which is a lighter tone of it.
void decorate(cairo_t* cr, int motif, double x, double y, double s, Color base) {
    switch (motif) {
        case 1:
            heartUp(cr, x, y, s, lighter(pal::rose, 0.1));
            break;
        case 2:
            starUp(cr, x, y, s, pal::butter);
            break;
        case 3:
            for (int i = -1; i <= 1; ++i) {
                // Three bars at half of `s` apart, each 2 `s` long. They are filled together, so
                // one call paints them all.
                cairo_rectangle(cr, x - s, y + i * s * 0.5 - s * 0.1, 2 * s, s * 0.2);
            }
            fillFlat(cr, withAlpha(pal::white, 0.75));
            break;
        case 4:
            for (int i = 0; i < 5; ++i) {
                cairo_arc(cr, x + (i - 2) * s * 0.45, y + (i % 2 ? s * 0.35 : -s * 0.2), s * 0.12,
                          0, 2 * M_PI);
                fillFlat(cr, withAlpha(pal::white, 0.85));
            }
            break;
        case 5:
            flowerPath(cr, x, y, s * 0.5, 5);
            fillOutlined(cr, lighter(base, 0.6), s * 0.05);
            cairo_arc(cr, x, y, s * 0.15, 0, 2 * M_PI);
            fillFlat(cr, pal::gold);
            break;
        default:
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, -1);
            bow(cr, 0, 0, s * 1.2, pal::rose);
            cairo_restore(cr);
            break;
    }
}

}  // namespace

Area garmentArea(Garment kind) {
    // In the order of Garment: each garment of its kind drawn whole, with its outline.
    constexpr Area kAreas[] = {{282, 558, 194, 196}, {256, 380, 246, 214}, {264, 362, 230, 398},
                               {304, 174, 154, 132}, {304, 174, 154, 84},  {340, 680, 80, 75}};
    return kAreas[static_cast<int>(kind)];
}

void garment(cairo_t* cr, Garment kind, int n) {
    switch (kind) {
        case Garment::Top:
            widened(cr, [&] { topPath(cr); });
            fillOutlined(cr, kTop[n], kClothLine);
            decorate(cr, n, 379, 650, 34, kTop[n]);
            break;
        case Garment::Skirt: {
            // Down to just above her knees, as a young girl's skirt is.
            const double flare = n == 6 ? 36 : 12 + n * 3;
            widened(cr, [&] { skirtPath(cr, n == 3 ? 394 : 402, flare); });
            fillOutlined(cr, kSkirt[n], kClothLine);
            widened(cr, [&] { roundedRectPath(cr, 342, kWaist, 74, 18, 8); });
            fillOutlined(cr, darker(kSkirt[n], 0.12), kClothLine);
            decorate(cr, n, 379, 500, 30, kSkirt[n]);
            break;
        }
        case Garment::Dress:
            widened(cr, [&] { dressPath(cr, 388); });
            fillOutlined(cr, kDress[n], kClothLine);
            widened(cr, [&] { roundedRectPath(cr, 338, kWaist + 2, 82, 16, 8); });
            fillOutlined(cr, lighter(kDress[n], 0.5), kClothLine);
            decorate(cr, n, 379, 670, 30, kDress[n]);
            decorate(cr, n, 324, 430, 24, kDress[n]);
            decorate(cr, n, 434, 430, 24, kDress[n]);
            break;
        case Garment::Socks:
            for (int side = 0; side < 2; ++side) {
                // Knee socks: the leg below the calf, grown by the outline, and the foot.
                cairo_save(cr);
                cairo_rectangle(cr, 0, 0, 800, 300);
                cairo_clip(cr);
                limbPath(cr, legKnots(side), 1.12);
                fillOutlined(cr, kSocks[n], kClothLine);
                if (n % 2 == 0) {
                    limbPath(cr, legKnots(side), 1.12);
                    cairo_clip(cr);
                    for (double y = kAnkles[side].y + 14; y < 284; y += 20)
                        cairo_rectangle(cr, 280, y, 200, 8);
                    fillFlat(cr, withAlpha(pal::white, 0.8));
                }
                cairo_restore(cr);
                mirrored(cr, side, kAnkles[side], 0, [&] {
                    footPath(cr, 1.5);
                    fillOutlined(cr, kSocks[n], kClothLine);
                });
                // The turned-down cuff.
                const double cuffX = legKnots(side)[3].x;
                roundedRectPath(cr, cuffX - 21, 286, 42, 14, 5);
                fillOutlined(cr, darker(kSocks[n], 0.12), kClothLine);
            }
            break;
        case Garment::Shoes:
            for (int side = 0; side < 2; ++side)
                // Drawn pointing out from the ankle, mirrored for the left foot.
                mirrored(cr, side, kAnkles[side], 0, [&] {
                    const Color c = kShoes[n], line = darker(c, 0.4);
                    if (n == 3) {
                        roundedRectPath(cr, -15, -12, 30, 52, 8);
                        fillOutlined(cr, c, kClothLine);
                    }
                    footPath(cr, 3.5);
                    fillOutlined(cr, c, kClothLine);
                    // The sole.
                    onFoot(cr, [&] {
                        cairo_move_to(cr, -12, -19);
                        cairo_line_to(cr, 25, -19);
                    });
                    setColor(cr, line);
                    cairo_set_line_width(cr, 2.5);
                    cairo_stroke(cr);
                    if (n == 1 || n == 5) {  // a strap over the instep
                        onFoot(cr, [&] {
                            cairo_move_to(cr, -10, -2);
                            cairo_line_to(cr, 12, -4);
                        });
                        setColor(cr, line);
                        cairo_set_line_width(cr, 3);
                        cairo_stroke(cr);
                        cairo_arc(cr, 10 * kFootX, -4 * kFootY, 2, 0, 2 * M_PI);
                        fillFlat(cr, pal::white);
                    }
                    if (n == 2) {  // laces
                        onFoot(cr, [&] {
                            for (int k = 0; k < 3; ++k) {
                                cairo_move_to(cr, -2 + k * 5, -6 - k * 3.5);
                                cairo_line_to(cr, 7 + k * 5, -6 - k * 3.5);
                            }
                        });
                        setColor(cr, pal::white);
                        cairo_set_line_width(cr, 2);
                        cairo_stroke(cr);
                    }
                    if (n == 6 || n == 4) heartUp(cr, 14 * kFootX, -12 * kFootY, 11, pal::white);
                });
            break;
        case Garment::Necklace: {
            cairo_move_to(cr, 358, 752);
            cairo_curve_to(cr, 362, 722, 396, 722, 400, 752);
            setColor(cr, n == 2 ? pal::white : pal::gold);
            cairo_set_line_width(cr, n == 2 ? 5 : 3);
            cairo_stroke(cr);
            switch (n) {
                case 1:
                    heartUp(cr, 379, 718, 20, pal::gold);
                    break;
                case 2:
                    for (int i = 0; i < 7; ++i) {
                        double t = i / 6.0, x = 358 + 42 * t, y = 748 - 4 * 28 * t * (1 - t) - 2;
                        cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
                        fillOutlined(cr, rgb(0xF5F0FA), 1.5);
                    }
                    break;
                case 3:
                    starUp(cr, 379, 716, 22, pal::gold);
                    break;
                case 4:
                    flowerPath(cr, 379, 718, 11, 5);
                    fillOutlined(cr, pal::pink, 1.5);
                    break;
                case 5:
                    cairo_move_to(cr, 379, 728);
                    cairo_line_to(cr, 387, 716);
                    cairo_line_to(cr, 379, 704);
                    cairo_line_to(cr, 371, 716);
                    cairo_close_path(cr);
                    fillOutlined(cr, pal::sky, 2);
                    break;
                default:
                    cairo_save(cr);
                    cairo_translate(cr, 379, 718);
                    cairo_scale(cr, 1, -1);
                    bow(cr, 0, 0, 24, pal::rose);
                    cairo_restore(cr);
                    break;
            }
            break;
        }
    }
}

namespace {

// The dress-up girl's head is the makeup face, shrunk: face pictures placed at (407, 407) in
// makeup space show at 0.24 with their centre at (378.84, 792.12) in dress-up space.
void makeupToDressup(cairo_t* cr) {
    // cairo applies these to a point from the last to the first: move 407 to the origin, shrink,
    // then move into place. The chin at (386, 300) lands at about (373.8, 766.4). The change stays
    // in force, so whatever is drawn later in the same context is in makeup space too.
    cairo_translate(cr, 378.84, 792.12);
    cairo_scale(cr, 0.24, 0.24);
    cairo_translate(cr, -407, -407);
}

// Her torso, as the cream slip she wears under her clothes shows it.
void slipPath(cairo_t* cr) {
    cairo_move_to(cr, 338, 736);
    cairo_curve_to(cr, 362, 728, 396, 728, 420, 736);
    cairo_curve_to(cr, 422, 700, 418, 680, 415, 640);
    cairo_curve_to(cr, 413, 610, 420, 580, 420, 548);
    cairo_curve_to(cr, 405, 544, 392, 538, 379, 532);
    cairo_curve_to(cr, 366, 538, 353, 544, 338, 548);
    cairo_curve_to(cr, 338, 580, 345, 610, 343, 640);
    cairo_curve_to(cr, 340, 680, 336, 700, 338, 736);
    cairo_close_path(cr);
}

void dressupBody(cairo_t* cr) {
    // Legs and feet, arms and hands, the neck, then the torso in a cream slip.
    for (int side = 0; side < 2; ++side) {
        shadedTube(cr, legKnots(side));
        mirrored(cr, side, kAnkles[side], 0, [&] {
            footPath(cr);
            litSkin(cr, 6, -10, 20);
        });
        // The leg's skin runs on over the top of the foot, so no line crosses her ankle.
        cairo_save(cr);
        cairo_rectangle(cr, kAnkles[side].x - 20, kAnkles[side].y - 2, 40, 10);
        cairo_clip(cr);
        tubeBands(cr, legKnots(side));
        cairo_restore(cr);
    }
    for (int side = 0; side < 2; ++side) {
        const std::vector<Knot> arm = armKnots(side);
        shadedTube(cr, arm);
        const Knot& wrist = arm.back();
        const Point handAt{wrist.x, wrist.y + 2};
        mirrored(cr, side, handAt, 0.12, [&] { hand(cr, 1.25); });
        // The arm's skin runs on over the top of the hand, so no line crosses her wrist.
        cairo_save(cr);
        mirrored(cr, side, handAt, 0.12, [&] { cairo_rectangle(cr, -9, -3, 18, 9); });
        cairo_clip(cr);
        tubeBands(cr, arm);
        cairo_restore(cr);
    }
    shadedTube(cr, {{379, 776, 11}, {379, 724, 11.5}});
    // The slip's shoulders stay under every top's and dress's shoulder line.
    widened(cr, [&] { slipPath(cr); });
    fillOutlined(cr, pal::cream, kClothLine);
}

struct FrameSpec {
    double cx, cy;
    int w, h;
};
// Face layers of the makeup and hair scenes, placed at (407, 407).
constexpr FrameSpec kFeatureFrame{407, 407, 460, 520};
constexpr FrameSpec kHeadFrame{407, 407, 814, 1040};
// The hair of the hair scene sits at (391, 386); the dress-up hair at (379, 819).
constexpr FrameSpec kHairSceneFrame{391, 386, 814, 1040};
constexpr FrameSpec kDressupHairFrame{379, 819, 200, 260};
// The dress-up girl's head is the makeup face at 0.24, and her feet stand where her shoes are
// shown: a fuller crown (about 18 points higher on her) is what brings her head to a fifth of her
// height, as a young cartoon girl's.
constexpr double kDressupCrownLift = 76;
// The dress-up girl and her clothes, placed at (384, 461).
constexpr FrameSpec kBodyFrame{384, 461, 440, 920};

// Runs `draw` at once, before it returns, so the lambdas passed in may capture their caller's
// locals by reference.
template <typename Fn>
Picture framed(const FrameSpec& f, Fn draw) {
    Picture pic(f.w, f.h);
    pic.useDesignSpace(f.cx, f.cy);
    draw(pic.cr());
    return pic;
}

// A target area of the makeup scene: only its rectangle matters; it shows as a faint dashed box.
Picture targetArea(int w, int h) {
    Picture pic(w, h);
    // The box is inset by 2 on each side, which leaves room for the dashed line of width 3 that is
    // centred on its edge.
    roundedRectPath(pic.cr(), 2, 2, w - 4, h - 4, 10);
    setColor(pic.cr(), withAlpha(pal::rose, 0.25));
    cairo_fill_preserve(pic.cr());
    stitch(pic.cr(), withAlpha(pal::rose, 0.8), 3, 8, 6);
    return pic;
}

}  // namespace

}  // namespace artgen::girl

namespace artgen {

void addGirlPictures(Registry& r) {
    using namespace girl;
    r.picture("makeup_def_whiteeye.png",
              [](const Index&) { return framed(kFeatureFrame, eyeWhites); });
    r.picture("makeup_char.png", [](const Index&) { return framed(kHeadFrame, skin); });
    r.picture("makeup_def_hair.png",
              [](const Index&) { return framed(kHeadFrame, [](cairo_t* cr) { hair(cr, 1, 1); }); });
    r.picture("use_blank_image.png", [](const Index&) { return Picture(4, 4); });
    using Layer = void (*)(cairo_t*, int);
    const std::pair<const char*, Layer> layers[] = {
        {"use_eyeball_%d.png", iris},    {"use_eyeliner_%d.png", eyeliner},
        {"use_maskara_%d.png", lashes},  {"use_eyebrow_%d.png", brows},
        {"use_lips_%d.png", lips},       {"use_eyeshadow_%d.png", eyeshadow},
        {"use_blusher_%d.png", blusher}, {"use_earring_%d.png", earrings},
    };
    for (auto [name, layer] : layers)
        r.picture(name, [layer](const Index& i) {
            return framed(kFeatureFrame, [&](cairo_t* cr) { layer(cr, i[0]); });
        });
    // Target areas over eyebrows, cheeks, eyelids, lid lines, lashes and lips.
    const int areas[7][2] = {{0, 0},    {330, 56}, {330, 76}, {300, 66},
                             {300, 50}, {300, 44}, {120, 56}};
    r.picture("DmyMakeup_%d.png",
              [areas](const Index& i) { return targetArea(areas[i[0]][0], areas[i[0]][1]); });

    r.picture("Use_Hair_%d.png", [](const Index& i) {
        return framed(kHairSceneFrame, [&](cairo_t* cr) { hair(cr, i[0], 1); });
    });
    r.picture("Use_HairColor_%d.png", [](const Index& i) {
        return framed(kHairSceneFrame, [&](cairo_t* cr) { hair(cr, 1, i[0]); });
    });
    r.picture("Use_Ribin_%d.png", [](const Index& i) {
        Picture pic(130, 104);
        ribbon(pic.cr(), i[0], 65, 52, 0.95);
        return pic;
    });
    auto dressupHair = [](int style, int colour) {
        return framed(kDressupHairFrame, [&](cairo_t* cr) {
            makeupToDressup(cr);
            hair(cr, style, colour, kDressupCrownLift);
        });
    };
    r.picture("use_Dressup_hair_%d.png",
              [dressupHair](const Index& i) { return dressupHair(i[0], 1); });
    r.picture("use_Dressup_Colorhair_%d.png",
              [dressupHair](const Index& i) { return dressupHair(1, i[0]); });

    r.picture("dressup_character.png", [](const Index&) {
        return framed(kBodyFrame, [](cairo_t* cr) {
            dressupBody(cr);
            makeupToDressup(cr);
            head(cr);
        });
    });
    r.picture("Dressup_whiteeye.png", [](const Index&) {
        return framed(kBodyFrame, [](cairo_t* cr) {
            makeupToDressup(cr);
            eyeWhites(cr);
        });
    });
    r.picture("BlankDress.png", [](const Index&) { return Picture(4, 4); });
    const std::pair<const char*, Garment> clothes[] = {
        {"use_Top_%d.png", Garment::Top},     {"use_Skirt_%d.png", Garment::Skirt},
        {"use_dress_%d.png", Garment::Dress}, {"Use_Soacks_%d.png", Garment::Socks},
        {"use_shoes_%d.png", Garment::Shoes}, {"use_necklash_%d.png", Garment::Necklace},
    };
    for (auto [name, kind] : clothes)
        r.picture(name, [kind](const Index& i) {
            return framed(kBodyFrame, [&](cairo_t* cr) { garment(cr, kind, i[0]); });
        });
}

}  // namespace artgen

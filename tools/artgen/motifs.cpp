/*
 * Draws small objects from Cairo paths whose measures are fractions of the given size or width, so
 * an object keeps its proportions at whatever size is asked for. Parts are painted back to front,
 * and a later part hides the joints of those under it. Each part is a path, built here or by the
 * path helpers and then used up by a fill or stroke, so the path has to be empty on entry or the
 * leftovers are painted with the first part.
 */
#include "tools/artgen/motifs.h"

#include <cmath>

namespace artgen {

// The needles go first so that the ball covers their middles. With s = 100 the ball's radius is 36
// and a knob sits 54 from the centre: about 42 up plus its own radius of 5 makes 47, still inside
// the half box of 50.
void yarnBall(cairo_t* cr, double cx, double cy, double s, Color c, bool needles) {
    double r = s * 0.36;
    cairo_save(cr);
    if (needles) {
        for (int i = 0; i < 2; ++i) {
            // Negative angles point up in a y-down picture: -0.9 leans to the right and -2.25 to
            // the left, so the needles cross behind the ball.
            double a = i ? -0.9 : -2.25;
            cairo_move_to(cr, cx - std::cos(a) * r * 0.7, cy - std::sin(a) * r * 0.7);
            cairo_line_to(cr, cx + std::cos(a) * r * 1.45, cy + std::sin(a) * r * 1.45);
            rod(cr, pal::wood, s * 0.04, darker(pal::wood, 0.45), s * 0.075);
            cairo_arc(cr, cx + std::cos(a) * r * 1.5, cy + std::sin(a) * r * 1.5, s * 0.05, 0,
                      2 * M_PI);
            fillOutlined(cr, pal::rose, s * 0.015);
        }
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillOutlined(cr, c, s * 0.03);
    cairo_arc(cr, cx, cy, r * 0.97, 0, 2 * M_PI);
    // Clipping uses up the circle and cuts the strands to a round edge just inside the rim, so
    // they cannot run over the outline.
    cairo_clip(cr);
    setColor(cr, darker(c, 0.3));
    cairo_set_line_width(cr, s * 0.018);
    // Seven strands, 0.28 r apart, run from edge to edge and sag: the middle one starts 0.3 r
    // above the centre and dips to about 0.11 r below it.
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, cx - r, cy + i * r * 0.28 - r * 0.3);
        cairo_curve_to(cr, cx - r * 0.3, cy + i * r * 0.28 + r * 0.25, cx + r * 0.3,
                       cy + i * r * 0.28 + r * 0.25, cx + r, cy + i * r * 0.28 - r * 0.35);
    }
    cairo_stroke(cr);
    // This lifts the clip as well as the strand colour and width, so the gloss is drawn over the
    // whole ball.
    cairo_restore(cr);
    gloss(cr, cx, cy, r, r);
}

// The tube, collar and stick are stacked upwards. The collar reaches 0.02 s down over the tube,
// which hides the tube's top edge. With s = 100 the stick's slanted top climbs from 32 above the
// centre on the left to 46 on the right.
void lipstick(cairo_t* cr, double cx, double cy, double s, Color c) {
    double w = s * 0.34;
    roundedRectPath(cr, cx - w / 2, cy + s * 0.02, w, s * 0.42, s * 0.05);
    fillOutlined(cr, pal::gold, s * 0.03);
    roundedRectPath(cr, cx - w * 0.38, cy - s * 0.14, w * 0.76, s * 0.18, s * 0.02);
    fillOutlined(cr, lighter(pal::gold, 0.3), s * 0.025);
    cairo_move_to(cr, cx - w * 0.32, cy - s * 0.14);
    cairo_line_to(cr, cx - w * 0.32, cy - s * 0.32);
    cairo_line_to(cr, cx + w * 0.32, cy - s * 0.46);
    cairo_line_to(cr, cx + w * 0.32, cy - s * 0.14);
    cairo_close_path(cr);
    fillOutlined(cr, c, s * 0.03);
}

void comb(cairo_t* cr, double cx, double cy, double s, Color c) {
    double w = s * 0.8, h = s * 0.22;
    roundedRectPath(cr, cx - w / 2, cy - h, w, h, h * 0.45);
    fillOutlined(cr, c, s * 0.03);
    cairo_save(cr);
    for (int i = 0; i < 12; ++i) {
        // Each tooth is centred in one twelfth of the width: with s = 120 the comb is 96 wide, a
        // slot is 8, and the first tooth stands 4 from the left end. The teeth start inside the
        // spine, so no gap shows between them.
        double x = cx - w / 2 + w * (i + 0.5) / 12;
        roundedRectPath(cr, x - s * 0.018, cy - h * 0.2, s * 0.036, s * 0.26, s * 0.018);
    }
    fillOutlined(cr, c, s * 0.02);
    cairo_restore(cr);
}

void bow(cairo_t* cr, double cx, double cy, double s, Color c) {
    // The side is the sign of every x offset, so the left and right halves are exact mirror
    // images.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + side * s * 0.25, cy - s * 0.42, cx + side * s * 0.52, cy - s * 0.25,
                       cx + side * s * 0.48, cy);
        cairo_curve_to(cr, cx + side * s * 0.52, cy + s * 0.25, cx + side * s * 0.25, cy + s * 0.42,
                       cx, cy);
        cairo_close_path(cr);
        fillOutlined(cr, c, s * 0.035);
        cairo_move_to(cr, cx + side * s * 0.04, cy + s * 0.05);
        cairo_line_to(cr, cx + side * s * 0.2, cy + s * 0.42);
        cairo_line_to(cr, cx + side * s * 0.3, cy + s * 0.36);
        cairo_close_path(cr);
        fillOutlined(cr, darker(c, 0.08), s * 0.03);
    }
    // The knot comes last because both loops end at the centre and both tails start within this
    // ellipse; it covers all those joints.
    ellipsePath(cr, cx, cy, s * 0.1, s * 0.12);
    fillOutlined(cr, lighter(c, 0.15), s * 0.03);
}

void dressShape(cairo_t* cr, double cx, double cy, double s, Color c) {
    // The outline runs down the left side, along the hem, up the right side and back through the
    // neckline. The control points only pull the curves: the hem sags to 0.485 s, not 0.5 s, which
    // leaves room for half the outline inside the box.
    cairo_move_to(cr, cx - s * 0.12, cy - s * 0.44);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.1);
    cairo_curve_to(cr, cx - s * 0.3, cy + s * 0.1, cx - s * 0.4, cy + s * 0.3, cx - s * 0.42,
                   cy + s * 0.44);
    cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.5, cx + s * 0.15, cy + s * 0.5, cx + s * 0.42,
                   cy + s * 0.44);
    cairo_curve_to(cr, cx + s * 0.4, cy + s * 0.3, cx + s * 0.3, cy + s * 0.1, cx + s * 0.2,
                   cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.12, cy - s * 0.44);
    cairo_curve_to(cr, cx + s * 0.05, cy - s * 0.34, cx - s * 0.05, cy - s * 0.34, cx - s * 0.12,
                   cy - s * 0.44);
    cairo_close_path(cr);
    fillOutlined(cr, c, s * 0.03);
    // The belt starts and ends on the two waist corners of the outline above, so these points have
    // to move together.
    cairo_move_to(cr, cx - s * 0.2, cy - s * 0.1);
    cairo_curve_to(cr, cx - s * 0.07, cy - s * 0.04, cx + s * 0.07, cy - s * 0.04, cx + s * 0.2,
                   cy - s * 0.1);
    setColor(cr, darker(c, 0.4));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx + (i - 1) * s * 0.16, cy + s * 0.25, s * 0.04, 0, 2 * M_PI);
        setColor(cr, withAlpha(pal::white, 0.8));
        cairo_fill(cr);
    }
}

void envelope(cairo_t* cr, double cx, double cy, double s, Color c) {
    double w = s * 0.84, h = s * 0.58;
    roundedRectPath(cr, cx - w / 2, cy - h / 2, w, h, s * 0.06);
    fillOutlined(cr, c, s * 0.03);
    // The flap is left open, so only its two slanting edges are stroked. The heart then covers the
    // point where they meet.
    cairo_move_to(cr, cx - w / 2 + s * 0.03, cy - h / 2 + s * 0.04);
    cairo_line_to(cr, cx, cy + s * 0.04);
    cairo_line_to(cr, cx + w / 2 - s * 0.03, cy - h / 2 + s * 0.04);
    setColor(cr, darker(c, 0.45));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    heart(cr, cx, cy + s * 0.06, s * 0.26, pal::red);
}

// A negative outline asks for a width in proportion to the size, 2.8 for a heart of 40, while 0 is
// passed on and gives no outline at all.
void heart(cairo_t* cr, double cx, double cy, double s, Color c, double outline) {
    heartPath(cr, cx, cy, s);
    fillOutlined(cr, c, outline < 0 ? s * 0.07 : outline);
}

void star(cairo_t* cr, double cx, double cy, double s, Color c, double outline) {
    starPath(cr, cx, cy, s * 0.5, s * 0.24);
    fillOutlined(cr, c, outline < 0 ? s * 0.06 : outline);
}

// Both control points of each curve lie at the same spot near the centre, which draws the sides
// inward. With s = 100 a side passes about 11 right and 11 up of the centre, where a straight edge
// would pass 25 and 25.
void sparkle(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_move_to(cr, cx, cy - s / 2);
    cairo_curve_to(cr, cx + s * 0.06, cy - s * 0.06, cx + s * 0.06, cy - s * 0.06, cx + s / 2, cy);
    cairo_curve_to(cr, cx + s * 0.06, cy + s * 0.06, cx + s * 0.06, cy + s * 0.06, cx, cy + s / 2);
    cairo_curve_to(cr, cx - s * 0.06, cy + s * 0.06, cx - s * 0.06, cy + s * 0.06, cx - s / 2, cy);
    cairo_curve_to(cr, cx - s * 0.06, cy - s * 0.06, cx - s * 0.06, cy - s * 0.06, cx, cy - s / 2);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

void pointingHand(cairo_t* cr, double tipX, double tipY, double s, double angle) {
    // Built pointing up with the fingertip at the origin, then turned by angle (radians).
    cairo_save(cr);
    // The move comes before the turn so that the hand turns about its fingertip, which stays at
    // the given point. A positive angle turns it clockwise in a y-down picture.
    cairo_translate(cr, tipX, tipY);
    cairo_rotate(cr, angle);
    Color sk = pal::skin;
    // Sleeve cuff.
    roundedRectPath(cr, -s * 0.3, s * 0.78, s * 0.56, s * 0.22, s * 0.06);
    fillOutlined(cr, pal::sky, s * 0.035);
    // Fist.
    roundedRectPath(cr, -s * 0.3, s * 0.36, s * 0.56, s * 0.46, s * 0.16);
    fillOutlined(cr, sk, s * 0.035);
    // Index finger.
    roundedRectPath(cr, -s * 0.1, 0, s * 0.17, s * 0.52, s * 0.085);
    fillOutlined(cr, sk, s * 0.035);
    // Folded fingers and thumb.
    setColor(cr, darker(sk, 0.45));
    cairo_set_line_width(cr, s * 0.025);
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, s * 0.08 + i * s * 0.09, s * 0.44);
        cairo_line_to(cr, s * 0.08 + i * s * 0.09, s * 0.56);
    }
    cairo_stroke(cr);
    ellipsePath(cr, -s * 0.26, s * 0.58, s * 0.1, s * 0.16);
    fillOutlined(cr, sk, s * 0.03);
    ellipsePath(cr, -s * 0.015, s * 0.06, s * 0.05, s * 0.04);
    setColor(cr, withAlpha(pal::white, 0.7));
    cairo_fill(cr);
    cairo_restore(cr);
}

void pencil(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Color body) {
    // From the tip (x1, y1) to the end (x2, y2).
    double len = std::hypot(x2 - x1, y2 - y1), a = std::atan2(y2 - y1, x2 - x1);
    cairo_save(cr);
    cairo_translate(cr, x1, y1);
    cairo_rotate(cr, a);
    // The length should be over 2.2 widths, 66 for a width of 30: the cone takes 1.3 and the
    // eraser 0.9, and a shorter pencil would have its eraser over the wood.
    double h = width / 2, cone = width * 1.3;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, cone, -h);
    cairo_line_to(cr, cone, h);
    cairo_close_path(cr);
    fillOutlined(cr, pal::wood, width * 0.12);
    cairo_move_to(cr, 0, 0);
    // The same 0.35 on both measures keeps the lead's corners exactly on the sloping sides of the
    // cone.
    cairo_line_to(cr, cone * 0.35, -h * 0.35);
    cairo_line_to(cr, cone * 0.35, h * 0.35);
    cairo_close_path(cr);
    setColor(cr, darker(body, 0.3));
    cairo_fill(cr);
    roundedRectPath(cr, cone, -h, len - cone, width, width * 0.2);
    fillOutlined(cr, body, width * 0.12);
    roundedRectPath(cr, len - width * 0.9, -h, width * 0.9, width, width * 0.3);
    fillOutlined(cr, pal::pink, width * 0.12);
    cairo_restore(cr);
}

}  // namespace artgen

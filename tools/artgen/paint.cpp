/*
 * Sets up Cairo surfaces and contexts and supplies the steps a drawing is made of. A Picture takes
 * its pixel density from its thread when it is made, and the device scale then turns points into
 * pixels, so no other code here deals with density. Path builders add to the current path, and the
 * fill and stroke helpers use it up, so a builder must be followed by one of them before an
 * unrelated shape begins. Colours, widths and fonts stay set on the context unless a function
 * saves and restores it.
 */
#include "tools/artgen/paint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artgen {

namespace {
constexpr Color kPlum = rgb(0x3A2046);
// Each thread has its own density. It is read once for each picture, so a later change leaves
// existing pictures as they are.
thread_local int threadPixelsPerPoint = 1;

cairo_surface_t* scaledSurface(int w, int h, int pixelsPerPoint) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * pixelsPerPoint, h * pixelsPerPoint);
    // A 116 x 96 picture at density 2 has 232 x 192 pixels, yet its lower right corner is still at
    // (116, 96) for the drawing code.
    cairo_surface_set_device_scale(surface, pixelsPerPoint, pixelsPerPoint);
    return surface;
}
}  // namespace

// Alpha is blended like the other channels, and t is not clamped: 0 gives a and 1 gives b.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Color darker(Color c, double amount) {
    Color d = mix(c, kPlum, amount);
    // Plum is opaque, so the blend would raise the alpha too: 0.6 would become 0.8 at an amount of
    // 0.5. Putting it back keeps translucent shapes translucent; lighter() does the same.
    d.a = c.a;
    return d;
}
Color lighter(Color c, double amount) {
    Color d = mix(c, pal::white, amount);
    d.a = c.a;
    return d;
}
Color withAlpha(Color c, double a) {
    c.a = a;
    return c;
}

// The earlier density is kept so that nested scopes unwind correctly. They have to end in reverse
// order, on the thread that began them.
PackDensity::PackDensity(int pixelsPerPoint)
    : previous_(std::exchange(threadPixelsPerPoint, pixelsPerPoint)) {}

PackDensity::~PackDensity() { threadPixelsPerPoint = previous_; }

// Members are initialised in the order they are declared: the surface needs the density, and the
// context needs the surface.
Picture::Picture(int w, int h)
    : w_(w),
      h_(h),
      pixelsPerPoint_(threadPixelsPerPoint),
      surface_(scaledSurface(w, h, pixelsPerPoint_)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // Glyphs are placed unhinted, so a line of text is as wide at either density and the 2x
    // picture shows it where the 1x picture does.
    cairo_font_options_t* font = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(font, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(font, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, font);
    // The context has its own copy of the options by now.
    cairo_font_options_destroy(font);
}

Picture::~Picture() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// The pointers are taken over and nulled in the source, so its destructor releases nothing and
// each surface and context is freed once.
Picture::Picture(Picture&& other) noexcept
    : w_(other.w_),
      h_(other.h_),
      pixelsPerPoint_(other.pixelsPerPoint_),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

void Picture::useDesignSpace(double centreX, double centreY) {
    // Cairo applies the last transform first: subtract the centre, flip y, then move to the middle
    // of the picture. For a 130 x 240 picture centred at (606, 483), the point (627, 513) lands at
    // (86, 90). The device scale is separate from this matrix, so the reset keeps the density.
    cairo_identity_matrix(cr_);
    cairo_translate(cr_, w_ / 2.0, h_ / 2.0);
    cairo_scale(cr_, 1, -1);
    cairo_translate(cr_, -centreX, -centreY);
}

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is held to half the shorter side, so a 10 x 4 box asked for 5 gets 2 and the
    // corners cannot cross.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path the first arc would be joined by a line to wherever the path last
    // ended. Between the four arcs that same joining draws the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The matrix is restored before anything is stroked: the path keeps its oval shape, while the
    // pen stays equally thick all round. Neither radius may be 0, since a scale of 0 puts the
    // context in an error state.
    cairo_restore(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // Drawn for a y-down picture; callers in design space flip it themselves if needed.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.42 * s);
    cairo_curve_to(cr, cx - 0.62 * s, cy - 0.02 * s, cx - 0.5 * s, cy - 0.52 * s, cx,
                   cy - 0.22 * s);
    cairo_curve_to(cr, cx + 0.5 * s, cy - 0.52 * s, cx + 0.62 * s, cy - 0.02 * s, cx,
                   cy + 0.42 * s);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The corners alternate between the two radii, starting straight up in a y-down picture.
        // Five points give ten corners, 36 degrees apart.
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void flowerPath(cairo_t* cr, double cx, double cy, double r, int petals) {
    for (int i = 0; i < petals; ++i) {
        double a = i * 2 * M_PI / petals;
        // Petal centres lie 0.55 r out with a radius of 0.45 r, so the flower reaches exactly r.
        // The petals are separate circles, so an outline also shows where they overlap.
        ellipsePath(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.45,
                    r * 0.45);
    }
}

// Leave both top and bottom negative to fit the gradient to the path's own box. Give them to
// spread it over another range, or where negative coordinates are really meant for one of them.
void fillOutlined(cairo_t* cr, Color fill, double outline, double top, double bottom) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // The ends of the box's left side are compared in device space: with y up and a box from 10 to
    // 50, the end at 50 is higher on the picture and becomes the top.
    if (top < 0 && bottom < 0) {
        // Light at the top as seen on the picture, also where the space is turned y up.
        double ax = x1, ay = y1, bx = x1, by = y2;
        cairo_user_to_device(cr, &ax, &ay);
        cairo_user_to_device(cr, &bx, &by);
        top = ay <= by ? y1 : y2;
        bottom = ay <= by ? y2 : y1;
    }
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, top, 0, bottom);
    Color hi = lighter(fill, 0.5), lo = darker(fill, 0.08);
    cairo_pattern_add_color_stop_rgba(grad, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(grad, 0.55, fill.r, fill.g, fill.b, fill.a);
    cairo_pattern_add_color_stop_rgba(grad, 1, lo.r, lo.g, lo.b, lo.a);
    cairo_set_source(cr, grad);
    if (outline > 0) {
        // The path is kept for the stroke, which is centred on the edge: an outline of 4 reaches 2
        // outside the shape.
        cairo_fill_preserve(cr);
        setColor(cr, darker(fill, 0.5));
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(grad);
}

void fillFlat(cairo_t* cr, Color fill, double outline, Color line) {
    setColor(cr, fill);
    if (outline > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, line);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void linesTo(cairo_t* cr, std::initializer_list<Point> points) {
    for (Point p : points) cairo_line_to(cr, p.x, p.y);
}

void stitch(cairo_t* cr, Color c, double width, double dash, double gap) {
    const double pattern[] = {dash, gap};
    // Round caps lengthen each dash by half the width at both ends: with width 4, dash 12 and gap
    // 9, stitches look 16 long and 5 apart.
    cairo_set_dash(cr, pattern, 2, 0);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // The dash belongs to the context, so later outlines would be broken up too if it stayed set.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Both widths are full widths, so 10 within 17 leaves a rim of 3.5 on each side. The outline has
// to be the wider one to show.
void rod(cairo_t* cr, Color body, double width, Color line, double outlineWidth) {
    setColor(cr, line);
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke_preserve(cr);
    setColor(cr, body);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    ellipsePath(cr, cx, cy - ry * 0.45, rx * 0.72, ry * 0.38);
    // The fade spans just more than the ellipse: at cy = 50 and ry = 20 it runs from 33 to 49, and
    // the ellipse from 33.4 to 48.6, so the lower edge melts away.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - ry * 0.85, 0, cy - ry * 0.05);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scaling a unit circle makes the round gradient oval. The shadow keeps its full alpha out to
    // 0.6 of each radius and fades to nothing at the rim.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0.6, 0, 0, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.23, 0.12, 0.27, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.23, 0.12, 0.27, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

Picture listItem(ListRow row, const std::function<void(cairo_t*)>& drawTile) {
    if (row == ListRow::Centred) {
        Picture pic(kItemTileW, kItemTileH);
        drawTile(pic.cr());
        return pic;
    }
    // A raised first row has its centre 592.5 points up a 630-point list: a 104-point frame reaches
    // 14.5 points over the top, so the tile's outline (2 points inside its box) is shown from 17.5
    // points down in the frame, 3 points under the list's top.
    constexpr int kFrameH = 104;
    constexpr double kTileScale = 0.92;
    Picture pic(kItemTileW, kFrameH);
    cairo_t* cr = pic.cr();
    cairo_save(cr);
    // The tile is centred across and set on the frame's bottom: 4.64 from the left and 104 - 88.32
    // = 15.68 down. Its outline, 2 points in, is scaled to 1.84 and so begins at about 17.5.
    cairo_translate(cr, kItemTileW * (1 - kTileScale) / 2, kFrameH - kItemTileH * kTileScale);
    cairo_scale(cr, kTileScale, kTileScale);
    drawTile(cr);
    cairo_restore(cr);
    return pic;
}

namespace {

void selectFont(cairo_t* cr, const char* family, bool bold, double size) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}
}  // namespace

double textWidth(cairo_t* cr, const std::string& text, double size, const char* family, bool bold) {
    cairo_save(cr);
    selectFont(cr, family, bold, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    // The advance includes the space around the letters, and drawText() centres by the same
    // measure, so the two agree.
    return ext.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
              Color fill, const char* family, bool bold, double outline, Color line) {
    cairo_save(cr);
    selectFont(cr, family, bold, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, cx - ext.x_advance / 2, baseline);
    cairo_text_path(cr, text.c_str());
    if (outline > 0) {
        setColor(cr, line);
        cairo_set_line_width(cr, outline);
        // The outline is stroked before the fill, which covers its inner half. Letters keep their
        // full weight, and a width of 14 shows 7 outside them.
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Each call advances the state, so adding or reordering calls changes every later value. A state
// of 0 would stay 0 and return lo each time. Results fall on 100000 even steps from lo: a
// remainder of 50000 between 20 and 70 gives 45.
double Dice::uniform(double lo, double hi) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return lo + (hi - lo) * (state_ % 100000) / 100000.0;
}

}  // namespace artgen

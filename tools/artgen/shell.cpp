// The loading screen, the main menu with the locked diary and its key, and the level map
// (a tree with an owl whose eye blinks, and five level badges hanging from its branches).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "tools/artgen/icons.h"
#include "tools/artgen/motifs.h"
#include "tools/artgen/registry.h"
#include "tools/artgen/scenery.h"

namespace artgen {

namespace {

Picture loadingBackground() {
    Picture pic = backdrop(
        {pal::lavender, pal::pink, Wallpaper::Stars, withAlpha(pal::white, 0.45), 0, pal::wood, 3});
    cairo_t* cr = pic.cr();
    for (int i = 0; i < 7; ++i)
        heart(cr, 60 + i * 110, 980 - (i % 2) * 30, 40, withAlpha(pal::rose, 0.6), 0);
    // A plum plate behind the scene's white percentage label at (384, 457), so it reads on pink.
    roundedRectPath(cr, 384 - 78, 1024 - 457 - 28, 156, 56, 28);
    fillOutlined(cr, darker(pal::purple, 0.3), 3);
    return pic;
}

Picture openBook() {
    Picture pic(400, 270);
    cairo_t* cr = pic.cr();
    softShadow(cr, 200, 248, 190, 22, 0.25);
    roundedRectPath(cr, 8, 26, 384, 224, 18);
    fillOutlined(cr, pal::purple, 5);
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? 200 : 22;
        cairo_move_to(cr, x0, 36);
        cairo_curve_to(cr, x0 + 60, 18, x0 + 120, 18, x0 + 178, 30);
        cairo_line_to(cr, x0 + 178, 236);
        cairo_curve_to(cr, x0 + 120, 226, x0 + 60, 226, x0, 240);
        cairo_close_path(cr);
        fillOutlined(cr, pal::cream, 3);
        setColor(cr, withAlpha(pal::blue, 0.55));
        cairo_set_line_width(cr, 3);
        for (int l = 0; l < 6; ++l) {
            double y = 70 + l * 28;
            cairo_move_to(cr, x0 + 22, y);
            cairo_line_to(cr, x0 + (l == 5 && side ? 90 : 156), y);
        }
        cairo_stroke(cr);
    }
    setColor(cr, darker(pal::purple, 0.4));
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 200, 30);
    cairo_line_to(cr, 200, 238);
    cairo_stroke(cr);
    heart(cr, 110, 52, 30, pal::rose, 3);
    return pic;
}

Picture loadingPen() {
    Picture pic(120, 250);
    pencil(pic.cr(), 14, 236, 104, 16, 30, pal::sky);
    sparkle(pic.cr(), 30, 200, 26, pal::gold);
    return pic;
}

// The word is shown at 0.7 about (342, 149) and its three dots follow it at x 523 to 614 on y 123:
// it runs from x 137 to 492 on the screen, so the word and its dots are one group centred on the
// screen, and it stands on the dots' line.
Picture loadingText() {
    constexpr double kShown = 0.7, kCentreX = 342, kCentreY = 149;
    constexpr double kLeft = 137, kRight = 492, kBaseline = 108;
    Picture pic(600, 190);
    cairo_t* cr = pic.cr();
    auto picX = [&](double x) { return pic.width() / 2.0 + (x - kCentreX) / kShown; };
    const double width = picX(kRight) - picX(kLeft) - 14;
    const double size = 96 * width / textWidth(cr, "Loading", 96);
    drawText(cr, "Loading", (picX(kLeft) + picX(kRight)) / 2,
             pic.height() / 2.0 + (kCentreY - kBaseline) / kShown, size, pal::white, "Comic Neue",
             true, 14, pal::purple);
    return pic;
}

// Dots the weight of the word's letters, 41 and 50 points apart.
Picture loadingDot() {
    Picture pic(44, 44);
    cairo_arc(pic.cr(), 22, 22, 17, 0, 2 * M_PI);
    fillOutlined(pic.cr(), pal::rose, 3);
    gloss(pic.cr(), 22, 22, 16, 16);
    return pic;
}

// The bar frame and its fill share one geometry, so the fill lines up inside the track.
constexpr int kBarW = 560, kBarH = 64;
Picture barFrame() {
    Picture pic(kBarW, kBarH);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 3, 3, kBarW - 6, kBarH - 6, (kBarH - 6) / 2.0);
    fillOutlined(cr, pal::cream, 5);
    roundedRectPath(cr, 13, 13, kBarW - 26, kBarH - 26, (kBarH - 26) / 2.0);
    fillFlat(cr, rgb(0xEDE3F3));
    return pic;
}

Picture barFill() {
    Picture pic(kBarW, kBarH);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 13, 13, kBarW - 26, kBarH - 26, (kBarH - 26) / 2.0);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillOutlined(cr, pal::rose, 0);
    setColor(cr, withAlpha(pal::white, 0.35));
    for (int x = -40; x < kBarW; x += 36) {
        cairo_move_to(cr, x, kBarH);
        cairo_line_to(cr, x + 18, kBarH);
        cairo_line_to(cr, x + 48, 0);
        cairo_line_to(cr, x + 30, 0);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    gloss(cr, kBarW / 2.0, kBarH / 2.0, kBarW / 2.0 - 20, kBarH / 2.0 - 12);
    cairo_restore(cr);
    return pic;
}

Picture mainBackground() {
    Picture pic = backdrop({pal::sky, pal::lavender, Wallpaper::Stripes,
                            withAlpha(pal::white, 0.25), 240, pal::wood, 5});
    cairo_t* cr = pic.cr();
    // A window with a sunny sky on the wall, left of the sound button's corner (x 660 to 748).
    roundedRectPath(cr, 472, 70, 170, 180, 20);
    fillOutlined(cr, pal::white, 6);
    roundedRectPath(cr, 486, 84, 142, 152, 12);
    fillOutlined(cr, rgb(0xCDEBFF), 3);
    cairo_arc(cr, 596, 124, 22, 0, 2 * M_PI);
    fillOutlined(cr, pal::gold, 3);
    ellipsePath(cr, 528, 192, 32, 15);
    fillFlat(cr, pal::white);
    setColor(cr, pal::white);
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 557, 84);
    cairo_line_to(cr, 557, 236);
    cairo_stroke(cr);
    // Bunting across the top.
    Color flags[] = {pal::rose, pal::gold, pal::mint, pal::sky, pal::lilac};
    for (int i = 0; i < 8; ++i) {
        double x = 20 + i * 58, y = 40 + std::sin(i * 0.7) * 8;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 50, y + 4);
        cairo_line_to(cr, x + 25, y + 54);
        cairo_close_path(cr);
        fillOutlined(cr, flags[i % 5], 3);
    }
    // A pot plant on the desk, whole beside the diary (whose cover starts at x 134).
    for (int i = 0; i < 5; ++i) {
        ellipsePath(cr, 56 + (i - 2) * 15, 684 - (i % 2) * 20, 15, 34);
        fillOutlined(cr, pal::leaf, 3);
    }
    roundedRectPath(cr, 18, 708, 76, 84, 14);
    fillOutlined(cr, pal::coral, 4);
    return pic;
}

// The diary is drawn in its own picture space; the lock pictures sit on its right edge.
Picture diary() {
    const int w = 540, h = 660;
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    softShadow(cr, w / 2.0, h - 18, w / 2.0 - 10, 24, 0.3);
    // Page edges peeking out, then the velvet cover.
    roundedRectPath(cr, 30, 24, w - 40, h - 52, 30);
    fillOutlined(cr, pal::cream, 4);
    setColor(cr, withAlpha(pal::wood, 0.7));
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, w - 16 - i * 3, 50);
        cairo_line_to(cr, w - 16 - i * 3, h - 52);
    }
    cairo_stroke(cr);
    roundedRectPath(cr, 12, 10, w - 44, h - 40, 34);
    fillOutlined(cr, rgb(0xB07CD8), 6);
    roundedRectPath(cr, 12, 10, 46, h - 40, 22);
    fillOutlined(cr, rgb(0x9466C2), 4);
    roundedRectPath(cr, 74, 32, w - 128, h - 84, 24);
    stitch(cr, withAlpha(pal::white, 0.85), 4, 12, 9);
    // Corner hearts and flowers.
    heart(cr, 110, 240, 44, pal::pink, 4);
    heart(cr, 420, 560, 44, pal::pink, 4);
    flowerPath(cr, 116, 560, 34, 5);
    fillOutlined(cr, pal::butter, 3);
    cairo_arc(cr, 116, 560, 10, 0, 2 * M_PI);
    fillOutlined(cr, pal::coral, 2);
    // The strap across the right edge to the lock.
    roundedRectPath(cr, 430, 250, 110, 96, 18);
    fillOutlined(cr, rgb(0xE58FB7), 5);
    return pic;
}

// The title plate sits in the top of a tall frame centred on the diary's cover (placed at
// (374, 466)), so the plate fills the cover's upper part and the hint hand, gliding from the key
// to the lock, passes under it.
constexpr int kTitleW = 380, kTitleH = 520;
constexpr double kPlateTop = 8, kPlateH = 146;

Picture title() {
    Picture pic(kTitleW, kTitleH);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 14, kPlateTop, kTitleW - 28, kPlateH, 36);
    fillOutlined(cr, pal::cream, 6);
    roundedRectPath(cr, 26, kPlateTop + 12, kTitleW - 52, kPlateH - 24, 26);
    setColor(cr, withAlpha(pal::rose, 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawText(cr, "Velvet", kTitleW / 2.0, kPlateTop + 68, 54, pal::rose, "Comic Neue", true, 5,
             darker(pal::rose, 0.5));
    drawText(cr, "Notebook", kTitleW / 2.0, kPlateTop + 122, 52, pal::purple, "Comic Neue", true, 5,
             darker(pal::purple, 0.5));
    sparkle(cr, 44, kPlateTop + 30, 26, pal::gold);
    sparkle(cr, kTitleW - 44, kPlateTop + kPlateH - 26, 22, pal::gold);
    return pic;
}

// Lock geometry: the picture's centre sits at (606, 483); the keyhole at about (627, 513).
constexpr int kLockW = 130, kLockH = 240;
constexpr double kKeyholeX = kLockW / 2.0 + 21, kKeyholeY = kLockH / 2.0 - 30;

// Open, the shackle is lifted out of the body on its left leg and stays in on its long right leg,
// the way a padlock opens; dx, dy shift the whole lock (strap end, body and shackle) in the frame.
void lockBody(cairo_t* cr, double dx, double dy, bool open) {
    double bx = kKeyholeX + dx, by = kKeyholeY + dy;
    const double lift = open ? 24 : 0;
    cairo_new_path(cr);
    cairo_move_to(cr, bx - 26, by - 20 - lift);
    cairo_line_to(cr, bx - 26, by - 40 - lift);
    cairo_arc(cr, bx, by - 40 - lift, 26, M_PI, 2 * M_PI);
    cairo_line_to(cr, bx + 26, by - 20);
    rod(cr, lighter(pal::grey, 0.3), 10, darker(pal::grey, 0.5), 17);
    roundedRectPath(cr, bx - 42, by - 28, 84, 74, 18);
    fillOutlined(cr, pal::gold, 5);
    gloss(cr, bx, by + 6, 36, 32);
    heart(cr, bx, by + 30, 18, pal::rose, 2);
}

Picture lock(bool open) {
    Picture pic(kLockW, kLockH);
    cairo_t* cr = pic.cr();
    // Open, the scene places the picture 11 right and 5 up of the closed one; everything is drawn
    // that much back, so the lock and its strap stay where they were.
    const double dx = open ? -11 : 0, dy = open ? 5 : 0;
    // The strap end hangs below the lock.
    roundedRectPath(cr, kKeyholeX - 30 + dx, kKeyholeY + 30 + dy, 60, 100, 16);
    fillOutlined(cr, rgb(0xE58FB7), 4);
    lockBody(cr, dx, dy, open);
    if (!open) {
        cairo_arc(cr, kKeyholeX, kKeyholeY, 9, 0, 2 * M_PI);
        setColor(cr, pal::ink);
        cairo_fill(cr);
        cairo_move_to(cr, kKeyholeX - 5, kKeyholeY);
        cairo_line_to(cr, kKeyholeX - 8, kKeyholeY + 18);
        cairo_line_to(cr, kKeyholeX + 8, kKeyholeY + 18);
        cairo_line_to(cr, kKeyholeX + 5, kKeyholeY);
        cairo_fill(cr);
    }
    return pic;
}

Picture lockTurn() {
    Picture pic(48, 48);
    cairo_t* cr = pic.cr();
    cairo_arc(cr, 24, 24, 20, 0, 2 * M_PI);
    fillOutlined(cr, lighter(pal::gold, 0.2), 3);
    roundedRectPath(cr, 20, 8, 8, 32, 4);
    fillFlat(cr, pal::ink);
    return pic;
}

Picture key() {
    Picture pic(340, 130);
    cairo_t* cr = pic.cr();
    // Shaft with the bit at the left end (the end that goes into the lock), a heart bow on the
    // right.
    roundedRectPath(cr, 20, 54, 220, 22, 11);
    fillOutlined(cr, pal::gold, 4);
    cairo_move_to(cr, 26, 74);
    linesTo(cr, {{26, 104}, {46, 104}, {46, 92}, {60, 92}, {60, 104}, {78, 104}, {78, 74}});
    cairo_close_path(cr);
    fillOutlined(cr, pal::gold, 4);
    for (auto [size, colour] : {std::pair{118.0, pal::gold}, std::pair{52.0, pal::rose}}) {
        cairo_save(cr);
        cairo_translate(cr, 272, 66);
        cairo_rotate(cr, M_PI / 2);
        heartPath(cr, 0, size > 100 ? 0 : -2, size);
        cairo_restore(cr);
        fillOutlined(cr, colour, size > 100 ? 5 : 3);
    }
    gloss(cr, 272, 66, 50, 50);
    return pic;
}

// The mail box's hint bobs between 76 and 96 points below the middle of the box's tap area, which
// is also the slot's (552, 452): the fingertip sits 39 points left of the frame's centre and 86
// above it, pointing down with the wrist to the upper right, so it stays on the tap area (64 x 48)
// at both ends of the bob and the hand lies above it; the frame is empty below.
Picture mailHintHand() {
    constexpr int kW = 170, kH = 400;
    constexpr double kTipLeftOfCentre = 39, kTipAboveCentre = 86;
    Picture pic(kW, kH);
    pointingHand(pic.cr(), kW / 2.0 - kTipLeftOfCentre, kH / 2.0 - kTipAboveCentre, 110,
                 M_PI + 0.35);
    return pic;
}

// The menu's hint glides 167 points above the key's bow (217, 213) to as far above the lock's
// left side (581, 466), the way the finger drags the key: the fingertip sits that far below the
// frame's centre, pointing down with the wrist to the upper right, and the frame is empty above.
Picture keyHintHand() {
    constexpr int kW = 150, kH = 344;
    constexpr double kTipBelowCentre = 167, kTipLeftOfCentre = 8;
    Picture pic(kW, kH);
    pointingHand(pic.cr(), kW / 2.0 - kTipLeftOfCentre, kH / 2.0 + kTipBelowCentre, 120,
                 M_PI + 0.35);
    return pic;
}

// Level map: the owl's eyes, shared by the backdrop (open) and the overlay (closed).
constexpr double kOwlX = 384, kOwlY = 610, kEyeDx = 30, kEyeR = 22;
// The middles of the level buttons on this picture (y down), as the level map hangs them.
constexpr Point kLevelButtonCentres[] = {
    {159, 424}, {176, 288}, {387, 243}, {554, 271}, {580, 405}};

Picture levelBackground() {
    Picture pic = backdrop({rgb(0xBFE6FF), rgb(0xDFF7E3), Wallpaper::Plain, {}, 150, pal::leaf, 9});
    cairo_t* cr = pic.cr();
    // Clouds.
    for (int i = 0; i < 3; ++i) {
        double x = 120 + i * 260, y = 80 + (i % 2) * 50;
        for (int k = 0; k < 3; ++k) ellipsePath(cr, x + (k - 1) * 40, y - (k == 1) * 18, 46, 32);
        fillFlat(cr, withAlpha(pal::white, 0.9));
    }
    // Trunk and crown. The trunk is round (lit in the middle, shaded at its sides), its bark runs
    // in grooves, its roots spread into the grass, and a heart is carved under the owl's hollow.
    auto trunk = [&] {
        cairo_move_to(cr, 300, 912);
        cairo_curve_to(cr, 330, 890, 342, 860, 344, 820);
        cairo_curve_to(cr, 348, 700, 340, 560, 330, 440);
        cairo_line_to(cr, 438, 440);
        cairo_curve_to(cr, 428, 560, 420, 700, 424, 820);
        cairo_curve_to(cr, 426, 860, 438, 890, 468, 912);
        cairo_curve_to(cr, 430, 916, 410, 900, 384, 904);
        cairo_curve_to(cr, 358, 900, 338, 916, 300, 912);
        cairo_close_path(cr);
    };
    trunk();
    cairo_pattern_t* round = cairo_pattern_create_linear(320, 0, 448, 0);
    const Color bark = pal::brown, lit = lighter(pal::brown, 0.3), shade = darker(pal::brown, 0.2);
    cairo_pattern_add_color_stop_rgb(round, 0, shade.r, shade.g, shade.b);
    cairo_pattern_add_color_stop_rgb(round, 0.45, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(round, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, round);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(round);
    setColor(cr, darker(bark, 0.5));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_save(cr);
    trunk();
    cairo_clip(cr);
    setColor(cr, withAlpha(darker(bark, 0.45), 0.55));
    cairo_set_line_width(cr, 3);
    const double grooves[][3] = {{352, 700, 10},  {366, 860, -8}, {404, 720, 6},
                                 {414, 880, -10}, {360, 760, 6},  {398, 800, 8}};
    for (auto& g : grooves) {
        cairo_move_to(cr, g[0], g[1]);
        cairo_curve_to(cr, g[0] + g[2], g[1] - 30, g[0] - g[2], g[1] - 60, g[0], g[1] - 90);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 384, 770);
    heartPath(cr, 0, 0, 40);
    setColor(cr, darker(bark, 0.35));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
    for (int side = -1; side <= 1; side += 2) {
        // Two toadstools and a tuft of grass at the roots.
        const double x = 384 + side * 96, y = 904;
        cairo_rectangle(cr, x - 6, y - 22, 12, 22);
        fillOutlined(cr, pal::cream, 2.5);
        cairo_move_to(cr, x - 22, y - 20);
        cairo_curve_to(cr, x - 20, y - 44, x + 20, y - 44, x + 22, y - 20);
        cairo_close_path(cr);
        fillOutlined(cr, pal::red, 3);
        for (double dx : {-9.0, 7.0}) {
            cairo_arc(cr, x + dx, y - 29, 3.5, 0, 2 * M_PI);
            fillFlat(cr, pal::white);
        }
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(cr, x + side * 30 + k * 5, y + 2);
            cairo_line_to(cr, x + side * 30 + k * 8, y - 18 + std::abs(k) * 4);
        }
        setColor(cr, darker(pal::leaf, 0.3));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    const double blobs[][3] = {{384, 380, 200}, {200, 430, 130}, {568, 430, 130}, {260, 300, 120},
                               {508, 300, 120}, {384, 230, 130}, {130, 520, 90},  {638, 520, 90}};
    // Outline the crown as one shape: a wide stroke under the filled circles.
    auto crown = [&] {
        for (auto& b : blobs) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        }
    };
    crown();
    setColor(cr, darker(rgb(0x8FD694), 0.5));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    crown();
    fillOutlined(cr, rgb(0x8FD694), 0, 100, 620);
    // Depth in the leaves: each clump lit on its upper left and shaded along its lower rim, softly,
    // over the clump below it.
    cairo_save(cr);
    crown();
    cairo_clip(cr);
    for (auto& b : blobs) {
        const double r = b[2];
        cairo_pattern_t* shade = cairo_pattern_create_radial(b[0], b[1] - r * 0.3, r * 0.8, b[0],
                                                             b[1] - r * 0.3, r * 1.3);
        const Color dark = darker(rgb(0x8FD694), 0.3);
        cairo_pattern_add_color_stop_rgba(shade, 0, dark.r, dark.g, dark.b, 0);
        cairo_pattern_add_color_stop_rgba(shade, 1, dark.r, dark.g, dark.b, 0.4);
        cairo_set_source(cr, shade);
        cairo_arc(cr, b[0], b[1], r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
        cairo_pattern_t* light = cairo_pattern_create_radial(
            b[0] - r * 0.25, b[1] - r * 0.3, 0, b[0] - r * 0.25, b[1] - r * 0.3, r * 0.65);
        const Color pale = lighter(rgb(0x8FD694), 0.5);
        cairo_pattern_add_color_stop_rgba(light, 0, pale.r, pale.g, pale.b, 0.5);
        cairo_pattern_add_color_stop_rgba(light, 1, pale.r, pale.g, pale.b, 0);
        cairo_set_source(cr, light);
        cairo_paint(cr);
        cairo_pattern_destroy(light);
    }
    cairo_restore(cr);
    // Blossom on the leaves, clear of the level buttons and of where they swing, and spread out
    // rather than bunched.
    Dice dice(4);
    std::vector<Point> blossoms;
    for (int i = 0, tries = 0; i < 18 && tries < 2000; ++tries) {
        double x = dice.uniform(120, 650), y = dice.uniform(190, 560);
        const bool onAButton =
            std::any_of(std::begin(kLevelButtonCentres), std::end(kLevelButtonCentres),
                        [&](const Point& b) { return std::hypot(x - b.x, y - b.y) < 84; });
        const bool crowded = std::any_of(blossoms.begin(), blossoms.end(), [&](const Point& b) {
            return std::hypot(x - b.x, y - b.y) < 44;
        });
        const bool onLeaves = std::any_of(std::begin(blobs), std::end(blobs), [&](auto& b) {
            return std::hypot(x - b[0], y - b[1]) < b[2] - 24;
        });
        if (onAButton || crowded || !onLeaves) continue;
        blossoms.push_back({x, y});
        Color fruit[] = {pal::pink, pal::butter, pal::white, pal::lavender};
        flowerPath(cr, x, y, 16, 5);
        fillOutlined(cr, fruit[i % 4], 2);
        ++i;
    }
    // The hollow and the owl in it.
    ellipsePath(cr, kOwlX, kOwlY + 10, 62, 74);
    fillOutlined(cr, darker(pal::brown, 0.5), 4);
    ellipsePath(cr, kOwlX, kOwlY + 20, 46, 56);
    fillOutlined(cr, pal::lilac, 4);
    ellipsePath(cr, kOwlX, kOwlY + 40, 26, 30);
    fillFlat(cr, pal::lavender);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, kOwlX + side * kEyeDx, kOwlY - 6, kEyeR, 0, 2 * M_PI);
        fillOutlined(cr, pal::white, 3);
        cairo_arc(cr, kOwlX + side * kEyeDx + 3, kOwlY - 4, 10, 0, 2 * M_PI);
        fillFlat(cr, pal::ink);
        cairo_arc(cr, kOwlX + side * kEyeDx + 6, kOwlY - 8, 3.5, 0, 2 * M_PI);
        fillFlat(cr, pal::white);
    }
    cairo_move_to(cr, kOwlX - 8, kOwlY + 10);
    cairo_line_to(cr, kOwlX + 8, kOwlY + 10);
    cairo_line_to(cr, kOwlX, kOwlY + 24);
    cairo_close_path(cr);
    fillOutlined(cr, pal::gold, 2);
    // Flowers in the grass, scattered clear of the trunk's roots.
    constexpr GrassFlower kFlowers[] = {{30, 936, 17},  {96, 978, 20},  {168, 930, 15},
                                        {220, 996, 18}, {250, 950, 14}, {536, 940, 15},
                                        {590, 990, 19}, {660, 934, 17}, {726, 972, 20},
                                        {40, 1010, 14}, {420, 990, 16}, {340, 1004, 15}};
    grassFlowers(cr, kFlowers);
    return pic;
}

Picture closedEye() {
    Picture pic(768, 1024);
    cairo_t* cr = pic.cr();
    for (int side = -1; side <= 1; side += 2) {
        double x = kOwlX + side * kEyeDx, y = kOwlY - 6;
        cairo_arc(cr, x, y, kEyeR + 1, 0, 2 * M_PI);
        fillOutlined(cr, pal::lilac, 3);
        cairo_arc(cr, x, y - 4, 13, 0.15 * M_PI, 0.85 * M_PI);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    return pic;
}

struct LevelBadge {
    double anchorX, anchorY;  // the anchor point the scene gives the button
    Color body;
    void (*motif)(cairo_t*, double, double, double, Color);
    Color motifColor;
};

void yarnMotif(cairo_t* cr, double x, double y, double s, Color c) { yarnBall(cr, x, y, s, c); }

const LevelBadge kLevelBadges[] = {
    {0.8, 0.8, pal::pink, yarnMotif, pal::sky}, {0.8, 0.2, pal::lavender, lipstick, pal::red},
    {0.5, 0.2, pal::mint, comb, pal::rose},     {0.3, 0.2, pal::butter, dressShape, pal::lilac},
    {0.2, 0.3, pal::sky, envelope, pal::cream},
};

// The frame is the badge: the scene hit-tests each button by its frame's box, which grows as the
// button swings 10 degrees either way about its anchor, and buttons 1 and 2, and 4 and 5, hang
// close together. At 110 points a side the boxes of 4 and 5 keep 4 points apart at the ends of
// the swing (a larger frame, or a hook hanging outside the badge, would let them overlap). The
// badge swings about its anchor; its number sits at a lower corner away from it.
Picture levelButton(int level) {
    const LevelBadge& b = kLevelBadges[level - 1];
    constexpr int kSide = 110;
    Picture pic(kSide, kSide);
    cairo_t* cr = pic.cr();
    const double c = kSide / 2.0, r = kSide / 2.0 - 0.5;
    roundButton(cr, c, c, r, b.body);
    b.motif(cr, c, c - 2, 66, b.motifColor);
    const double numberX = b.anchorX > 0.5 ? 19 : kSide - 19, numberY = kSide - 19;
    cairo_arc(cr, numberX, numberY, 16, 0, 2 * M_PI);
    fillOutlined(cr, pal::gold, 3);
    drawText(cr, std::to_string(level), numberX, numberY + 8, 23, pal::white, "Comic Neue", true, 4,
             darker(pal::gold, 0.6));
    return pic;
}

}  // namespace

void addShellPictures(Registry& r) {
    r.picture("Loading_bg.png", [](const Index&) { return loadingBackground(); });
    r.picture("Loading_book.png", [](const Index&) { return openBook(); });
    r.picture("Loading_pen.png", [](const Index&) { return loadingPen(); });
    r.picture("loading_Text.png", [](const Index&) { return loadingText(); });
    r.picture("Loadinddot.png", [](const Index&) { return loadingDot(); });
    r.picture("Loadindbar_1.png", [](const Index&) { return barFrame(); });
    r.picture("Loadindbar_2.png", [](const Index&) { return barFill(); });
    r.picture("MainScreen_bg.png", [](const Index&) { return mainBackground(); });
    r.picture("main_diary.png", [](const Index&) { return diary(); });
    r.picture("VelvetNoteTitle.png", [](const Index&) { return title(); });
    r.picture("Lock_Close.png", [](const Index&) { return lock(false); });
    r.picture("Lock_Open.png", [](const Index&) { return lock(true); });
    r.picture("Lock_Button.png", [](const Index&) { return lockTurn(); });
    r.picture("main_Key.png", [](const Index&) { return key(); });
    r.picture("Indication Hand.png", [](const Index&) { return keyHintHand(); });
    r.picture("HandHint.png", [](const Index&) { return mailHintHand(); });
    r.picture("levelscreenbg.png", [](const Index&) { return levelBackground(); });
    r.picture("Levelscreen_close_eye.png", [](const Index&) { return closedEye(); });
    r.picture("LevelButton_%d.png", [](const Index& i) { return levelButton(i[0]); });
}

}  // namespace artgen

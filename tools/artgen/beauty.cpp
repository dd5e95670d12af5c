// The beauty levels' props: the scene backdrops, the makeup tools on the shelf and in the hand,
// the item swatches of the side panels (each a close-up of the very layer it puts on the face),
// the hair tools and the dress-up category buttons.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/girl.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/motifs.h"
#include "tools/artgen/registry.h"
#include "tools/artgen/scenery.h"

namespace artgen {

namespace {

// Maps a rectangle of a y-up design space into a pixel box of a y-down picture, keeping aspect.
void fitWorld(cairo_t* cr, double wx, double wy, double ww, double wh, double x, double y, double w,
              double h) {
    // The smaller of the two ratios fits the whole rectangle and keeps its proportions. A 108 by
    // 70 rectangle in a 96 by 80 box gives min(0.889, 1.143) = 0.889, so it fills the width and is
    // about 62 high. Neither ww nor wh may be zero.
    double s = std::min(w / ww, h / wh);
    // Cairo applies the last call to a point first: the rectangle's middle moves to the origin, is
    // scaled and flipped by -s, then moves to the box's middle. Nothing is saved here, so the
    // caller must restore the matrix.
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, s, -s);
    cairo_translate(cr, -(wx + ww / 2), -(wy + wh / 2));
}

// A side-panel item: a cream tile with the item drawn into its inner box, framed for its row.
template <typename Fn>
Picture swatch(ListRow row, Color rim, Fn draw) {
    return listItem(row, [&](cairo_t* cr) {
        roundedRectPath(cr, 5, 4, 106, 88, 22);
        fillOutlined(cr, pal::cream, 4);
        // The same outline is laid again, this time to be stroked in the row's rim colour over the
        // cream tile.
        roundedRectPath(cr, 5, 4, 106, 88, 22);
        setColor(cr, withAlpha(rim, 0.9));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The clip and whatever matrix `draw` leaves behind both end at the restore, so `draw` may
        // call fitWorld without saving. The clip is needed because close-ups overrun the tile: the
        // eye's skin disc of radius 90 at scale 0.75 is 135 pixels across, the inner box only 98
        // wide.
        cairo_save(cr);
        roundedRectPath(cr, 9, 8, 98, 80, 18);
        cairo_clip(cr);
        draw(cr);
        cairo_restore(cr);
    });
}

// Close-ups of the face for the makeup swatches, in makeup design space.
void skinDisc(cairo_t* cr, double x, double y, double r) {
    // Stands in for the whole face, so each close-up needs a centre and radius that suit its own
    // window. The eye's disc, radius 90, just reaches the corners of its view, while the
    // blusher's, radius 60, leaves some cream there.
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillFlat(cr, pal::skin);
}

// One row of the makeup panel. A new row needs a window and a draw function that paints everything
// seen in it, from the skin up.
struct MakeupSwatch {
    const char* pattern;
    // The left and bottom edges, then the size; y grows upward here, unlike in the picture.
    double wx, wy, ww, wh;  // the close-up, in makeup space
    // A plain function pointer, so the lambdas in the table cannot capture anything; the item
    // number is all they are given.
    void (*draw)(cairo_t*, int);
};

void eyeCloseUp(cairo_t* cr) {
    // Both eyes are painted by the girl functions, but only the one at x 290 shows: the other, at
    // x 482, lands about 144 pixels right of the box's middle at scale 0.75, outside the clip.
    skinDisc(cr, 290, 548, 90);
    // The whites go on after the skin, since this disc has no eye openings for them to show
    // through as the real face does.
    girl::eyeWhites(cr);
}

const MakeupSwatch kMakeupSwatches[] = {
    {"Makeup_Pnl_EyeBraw_%d.png", 236, 560, 108, 70,
     [](cairo_t* cr, int n) {
         skinDisc(cr, 290, 598, 80);
         girl::brows(cr, n);
     }},
    {"Makeup_Pnl_Blusher_%d.png", 222, 410, 112, 84,
     [](cairo_t* cr, int n) {
         skinDisc(cr, 278, 452, 60);
         girl::blusher(cr, n);
     }},
    {"Makeup_Pnl_EyeShadaw_%d.png", 226, 488, 128, 104,
     [](cairo_t* cr, int n) {
         eyeCloseUp(cr);
         // Shadow comes before iris and liner. It leaves the eye opening itself unpainted, so the
         // whites stay clean, and the liner then covers the edge where the two meet. Item 0 paints
         // no shadow.
         girl::eyeshadow(cr, n);
         girl::iris(cr, 0);
         girl::eyeliner(cr, 0);
     }},
    {"Makeup_Pnl_EyeLanier_%d.png", 226, 488, 128, 104,
     [](cairo_t* cr, int n) {
         eyeCloseUp(cr);
         girl::iris(cr, 0);
         girl::eyeliner(cr, n);
     }},
    {"Makeup_Pnl_Maskara_%d.png", 226, 488, 128, 104,
     [](cairo_t* cr, int n) {
         eyeCloseUp(cr);
         girl::iris(cr, 0);
         // The bare liner, item 0, goes under the lashes so that the lashes are the only thing
         // that changes between these items.
         girl::eyeliner(cr, 0);
         girl::lashes(cr, n);
     }},
    {"Makeup_Pnl_Lips_%d.png", 334, 356, 104, 66,
     [](cairo_t* cr, int n) {
         skinDisc(cr, 386, 387, 70);
         girl::lips(cr, n);
     }},
    {"Makeup_Pnl_EyeBall_%d.png", 240, 496, 104, 80,
     [](cairo_t* cr, int n) {
         eyeCloseUp(cr);
         girl::iris(cr, n);
         girl::eyeliner(cr, 0);
     }},
    {"Makeup_Pnl_Earrings_%d.png", 196, 376, 64, 72,
     [](cairo_t* cr, int n) { girl::earring(cr, n, 228, 440, 1.0); }},
};

Picture makeupSwatch(const MakeupSwatch& s, int n) {
    // The 96 by 80 box lies within the tile's clipped inner area and shares its middle, (58, 48).
    return swatch(ListRow::Centred, pal::rose, [&](cairo_t* cr) {
        fitWorld(cr, s.wx, s.wy, s.ww, s.wh, 10, 8, 96, 80);
        s.draw(cr, n);
    });
}

// Tools that follow the finger: the touch holds the anchor and the tip paints, tipX/tipY
// design points away; the picture is sized so the tip lies inside it.
enum class Tool { Pencil, Brush, Sponge, Liner, Wand, Lipstick };
// The anchor is a fraction of the picture's size, measured from its left and bottom edges. The tip
// is an offset in points from the anchor with y upward, so a tipY of 130 puts the tip above the
// finger.
struct HandTool {
    const char* name;
    int w, h;
    double anchorX, anchorY, tipX, tipY;
    Tool kind;
    Color colour;
};

const HandTool kHandTools[] = {
    {"usetool1_eyebrow.png", 80, 170, 0.8, 0.15, 0, 130, Tool::Pencil, rgb(0x8B5A3C)},
    {"usetool2_blush.png", 90, 180, 0.5, 0.2, 0, 130, Tool::Brush, pal::rose},
    {"usetool3_eyeshade.png", 110, 160, 0.2, 0.2, 45, 110, Tool::Sponge, pal::lilac},
    {"usetool5_eyeliner.png", 80, 220, 0.8, 0.25, 0, 150, Tool::Liner, pal::ink},
    {"usetool4_maskara.png", 80, 210, 0.8, 0.2, -10, 150, Tool::Wand, pal::purple},
};

// Draws a tool from its tip (tx, ty) to its handle end (ex, ey) at any angle. Widths and head
// lengths are fixed and only the handle stretches with the distance, so the tool must be longer
// than its head: more than 46 for the brush, more than 90 for the wand.
void toolAlong(cairo_t* cr, Tool kind, double tx, double ty, double ex, double ey, Color colour) {
    double len = std::hypot(ex - tx, ey - ty), a = std::atan2(ey - ty, ex - tx);
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, a);
    // Local x runs from the tip (0) to the handle end (len).
    switch (kind) {
        case Tool::Pencil:
            // The pencil takes both end points in the picture's own coordinates, so the move and
            // turn are undone first. The early return then keeps the restore at the end from
            // running a second time.
            cairo_restore(cr);
            pencil(cr, tx, ty, ex, ey, 22, colour);
            return;
        case Tool::Brush:
            // Painted from the back forward: the collar hides the start of the handle, and the
            // bristles hide the start of the collar. The bristles span -4 to 44, a little past the
            // tip, so callers must leave some room there.
            roundedRectPath(cr, 46, -9, len - 46, 18, 9);
            fillOutlined(cr, pal::wood, 3);
            roundedRectPath(cr, 36, -12, 22, 24, 5);
            fillOutlined(cr, pal::gold, 3);
            ellipsePath(cr, 20, 0, 24, 18);
            fillOutlined(cr, lighter(colour, 0.3), 3);
            break;
        case Tool::Sponge:
            roundedRectPath(cr, 30, -6, len - 30, 12, 6);
            fillOutlined(cr, pal::sky, 3);
            ellipsePath(cr, 14, 0, 18, 12);
            fillOutlined(cr, colour, 3);
            break;
        case Tool::Liner:
            roundedRectPath(cr, 40, -8, len - 40, 16, 8);
            fillOutlined(cr, colour, 3);
            // The point lies exactly at the tip, and its base at 42 overlaps the barrel, which
            // starts at 40, so no gap shows.
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 42, -7);
            cairo_line_to(cr, 42, 7);
            cairo_close_path(cr);
            fillOutlined(cr, darker(colour, 0.2), 2);
            break;
        case Tool::Wand:
            // The rod ends at len - 50, 6 units inside the cap that starts at len - 56 and is
            // painted over it.
            roundedRectPath(cr, 40, -4, len - 90, 8, 4);
            fillOutlined(cr, pal::grey, 2.5);
            roundedRectPath(cr, len - 56, -11, 56, 22, 9);
            fillOutlined(cr, colour, 3);
            roundedRectPath(cr, 2, -9, 40, 18, 9);
            fillOutlined(cr, rgb(0x2A2030), 2.5);
            setColor(cr, rgb(0x5A4A60));
            cairo_set_line_width(cr, 2);
            // Six cross strokes at 6, 12 and so on up to 36, each reaching 3 units beyond the
            // sleeve on both sides to look like bristles. They gather in one path and are stroked
            // together.
            for (int i = 0; i < 6; ++i) {
                cairo_move_to(cr, 6 + i * 6, -12);
                cairo_line_to(cr, 6 + i * 6, 12);
            }
            cairo_stroke(cr);
            break;
        case Tool::Lipstick:
            roundedRectPath(cr, 56, -14, len - 56, 28, 6);
            fillOutlined(cr, pal::gold, 3);
            roundedRectPath(cr, 38, -11, 22, 22, 3);
            fillOutlined(cr, lighter(pal::gold, 0.3), 2.5);
            // The slanted end of the lipstick: one side starts at 4, the other at 12. Its base at
            // 40 overlaps the collar, which starts at 38.
            cairo_move_to(cr, 4, -9);
            cairo_line_to(cr, 40, -9);
            cairo_line_to(cr, 40, 9);
            cairo_line_to(cr, 12, 9);
            cairo_close_path(cr);
            fillOutlined(cr, colour, 3);
            break;
    }
    cairo_restore(cr);
}

Picture handTool(const HandTool& t) {
    Picture pic(t.w, t.h);
    // The anchor is turned from y-up fractions into y-down pixels. For the eyebrow pencil, 80 by
    // 170 with anchor (0.8, 0.15), it lands at (64, 144.5), and its tip 130 above at (64, 14.5).
    double ax = t.anchorX * t.w, ay = (1 - t.anchorY) * t.h;
    double tx = ax + t.tipX, ty = ay - t.tipY;
    // The handle runs from the tip through the finger's hold to the picture's edge.
    double dx = ax - tx, dy = ay - ty, len = std::hypot(dx, dy);
    // The handle goes on past the finger by 12% of the picture's height. The pencil would end at
    // 144.5 + 20.4 = 164.9, and the clamp below pulls it back to 162, 8 pixels inside the edge.
    double ex = ax + dx / len * (t.h * 0.12), ey = ay + dy / len * (t.h * 0.12);
    ex = std::clamp(ex, 8.0, t.w - 8.0);
    ey = std::clamp(ey, 8.0, t.h - 8.0);
    toolAlong(pic.cr(), t.kind, tx, ty, ex, ey, t.colour);
    return pic;
}

// The lipstick has one picture per item, so it is kept out of the table above. n must be 0 to 6.
// Colours 1 to 6 equal those of kLips in girl.cpp; change both together, or the tool will no
// longer match the lips it paints.
Picture lipsTool(int n) {
    Picture pic(80, 180);
    // Colour of lips item n (item 0 uses the first colour).
    static const Color lipColours[7] = {rgb(0xE8455A), rgb(0xE8455A), rgb(0xF47FB0), rgb(0xFF8A6A),
                                        rgb(0xB03A78), rgb(0xB58AE0), rgb(0xE39A86)};
    toolAlong(pic.cr(), Tool::Lipstick, 64, 14, 64, 172, lipColours[n]);
    return pic;
}

// Shelf tools: upright objects about a finger wide.
enum class ShelfTool {
    BrowPencil,
    BlushBox,
    BlushBrush,
    Palette,
    ShadowBrush,
    LinerBottle,
    LinerBrush,
    MascaraTube,
    MascaraWand,
    Lipstick,
    EyeJar,
    JewelBox
};
// The size is both the picture's size and the measure for much of the drawing in shelfTool, though
// some parts there use fixed pixels. After changing a size, check that kind's drawing too.
struct ShelfSpec {
    const char* name;
    int w, h;
    ShelfTool kind;
};
const ShelfSpec kShelf[] = {
    {"btmtool1_eyebrow.png", 70, 130, ShelfTool::BrowPencil},
    {"btmtool2_blusherbox.png", 110, 96, ShelfTool::BlushBox},
    {"btmtool2_blushbrush.png", 72, 140, ShelfTool::BlushBrush},
    {"btmtool3_eyeshade.png", 130, 90, ShelfTool::Palette},
    {"btmtool3_eyeshadebrush.png", 68, 130, ShelfTool::ShadowBrush},
    {"btmtool5_eyelinercap.png", 70, 100, ShelfTool::LinerBottle},
    {"btmtool5_eyelinerebrush.png", 68, 140, ShelfTool::LinerBrush},
    {"btmtool4_maskarabottel.png", 70, 120, ShelfTool::MascaraTube},
    {"btmtool4_maskarabrush.png", 68, 140, ShelfTool::MascaraWand},
    {"btmtool6_lips.png", 70, 130, ShelfTool::Lipstick},
    {"btmtool7_eyeball.png", 110, 90, ShelfTool::EyeJar},
    {"btmtool9_earring.png", 120, 96, ShelfTool::JewelBox},
};

Picture shelfTool(const ShelfSpec& s) {
    Picture pic(s.w, s.h);
    // Pictures are y-down, so the tools below pass a small y for the tip and stand with it upward.
    cairo_t* cr = pic.cr();
    double w = s.w, h = s.h, cx = w / 2;
    switch (s.kind) {
        case ShelfTool::BrowPencil:
            pencil(cr, cx, 8, cx, h - 8, 26, rgb(0x8B5A3C));
            break;
        case ShelfTool::BlushBrush:
            // The tip starts 10 pixels down because the bristles reach 4 units past it and the
            // outline needs room as well.
            toolAlong(cr, Tool::Brush, cx, 10, cx, h - 6, pal::rose);
            break;
        case ShelfTool::ShadowBrush:
            toolAlong(cr, Tool::Sponge, cx, 8, cx, h - 6, pal::lilac);
            break;
        case ShelfTool::LinerBrush:
            toolAlong(cr, Tool::Liner, cx, 6, cx, h - 6, pal::ink);
            break;
        case ShelfTool::MascaraWand:
            toolAlong(cr, Tool::Wand, cx, 6, cx, h - 6, pal::purple);
            break;
        case ShelfTool::Lipstick:
            lipstick(cr, cx, h / 2, h * 0.95, pal::red);
            break;
        case ShelfTool::BlushBox:
            ellipsePath(cr, cx, h * 0.55, w * 0.45, h * 0.38);
            fillOutlined(cr, pal::gold, 4);
            ellipsePath(cr, cx, h * 0.55, w * 0.34, h * 0.27);
            fillOutlined(cr, rgb(0xFF8FB0), 3);
            heart(cr, cx, h * 0.55, 30, lighter(rgb(0xFF8FB0), 0.4), 0);
            break;
        case ShelfTool::Palette: {
            roundedRectPath(cr, 4, 10, w - 8, h - 16, 20);
            fillOutlined(cr, pal::lavender, 4);
            const Color pans[6] = {rgb(0xF48FB1), rgb(0xB39DDB), rgb(0x7FB8E8),
                                   rgb(0x7FD1B9), rgb(0xFFC94D), rgb(0xFF9E8A)};
            for (int i = 0; i < 6; ++i) {
                // Columns come from i % 3 and rows from i / 3: pan 4 is in column 1, row 1, at (24
                // + 41, 32 + 34) = (65, 66). The steps are fixed for the 130 by 90 picture.
                cairo_arc(cr, 24 + (i % 3) * 41, 32 + (i / 3) * 34, 14, 0, 2 * M_PI);
                fillOutlined(cr, pans[i], 2.5);
            }
            break;
        }
        case ShelfTool::LinerBottle:
            roundedRectPath(cr, cx - 24, h * 0.38, 48, h * 0.58, 12);
            fillOutlined(cr, pal::ink, 4);
            // The cap is painted after the bottle and overlaps it: at height 100 the cap runs from
            // 6 to 42 and the bottle starts at 38.
            roundedRectPath(cr, cx - 14, 6, 28, h * 0.36, 8);
            fillOutlined(cr, pal::gold, 3);
            break;
        case ShelfTool::MascaraTube:
            roundedRectPath(cr, cx - 20, h * 0.34, 40, h * 0.62, 16);
            fillOutlined(cr, pal::purple, 4);
            roundedRectPath(cr, cx - 12, 6, 24, h * 0.32, 8);
            fillOutlined(cr, rgb(0x2A2030), 3);
            star(cr, cx, h * 0.64, 22, pal::butter, 2);
            break;
        case ShelfTool::EyeJar:
            for (int side = 0; side < 2; ++side) {
                // At 0.28 and 0.72 of the width with a radius of 0.22, the two round jars just
                // meet in the middle, where the small bar drawn after them joins them.
                double x = side ? w * 0.72 : w * 0.28;
                cairo_arc(cr, x, h * 0.55, w * 0.22, 0, 2 * M_PI);
                fillOutlined(cr, pal::sky, 4);
                cairo_arc(cr, x, h * 0.55, w * 0.12, 0, 2 * M_PI);
                fillOutlined(cr, side ? rgb(0x58C27D) : rgb(0x5DADE2), 2.5);
                cairo_arc(cr, x, h * 0.55, w * 0.05, 0, 2 * M_PI);
                fillFlat(cr, rgb(0x2A1C2E));
            }
            roundedRectPath(cr, w * 0.45, h * 0.5, w * 0.1, h * 0.1, 3);
            fillFlat(cr, pal::sky);
            break;
        case ShelfTool::JewelBox:
            roundedRectPath(cr, 8, h * 0.42, w - 16, h * 0.52, 14);
            fillOutlined(cr, pal::rose, 4);
            roundedRectPath(cr, 4, h * 0.26, w - 8, h * 0.22, 10);
            fillOutlined(cr, lighter(pal::rose, 0.2), 4);
            // An earring hangs toward negative y in its own space, which suits the y-up face. In
            // this y-down picture the negative scale turns it round so that it hangs downward.
            girl::earring(cr, 2, w * 0.32, h * 0.3, -1.1);
            girl::earring(cr, 3, w * 0.68, h * 0.3, -1.1);
            break;
    }
    return pic;
}

// Hair tools. The shelf's top edge runs 140 points up the screen, just under the comb's place and
// 14 points under the brush's: each lies in the lower part of its picture, on the shelf's rail.
Picture combPicture() {
    const int w = 140, h = 96;
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    // The comb's middle is set at y 75 of 96, then tilted slightly; the move comes before the turn
    // so that the comb turns about its own middle.
    cairo_translate(cr, w / 2.0, 75);
    cairo_rotate(cr, -0.06);
    comb(cr, 0, 0, 92, pal::rose);
    return pic;
}

// A flat tinting brush with dye on its bristles, `s` long, its middle at the origin, bristles up.
void tintBrush(cairo_t* cr, double s) {
    // Every measure is a fraction of `s`, with negative y toward the bristles. The handle ends at
    // 0.44 of `s` below the origin, a figure heldTool relies on to place it in the fist.
    roundedRectPath(cr, -s * 0.06, -s * 0.02, s * 0.12, s * 0.46, s * 0.06);
    fillOutlined(cr, pal::lilac, 3);
    cairo_arc(cr, 0, s * 0.38, s * 0.03, 0, 2 * M_PI);
    fillFlat(cr, pal::white);
    roundedRectPath(cr, -s * 0.11, -s * 0.14, s * 0.22, s * 0.13, s * 0.03);
    fillOutlined(cr, pal::grey, 3);
    cairo_move_to(cr, -s * 0.11, -s * 0.14);
    cairo_line_to(cr, -s * 0.13, -s * 0.4);
    cairo_curve_to(cr, -s * 0.05, -s * 0.46, s * 0.05, -s * 0.46, s * 0.13, -s * 0.4);
    cairo_line_to(cr, s * 0.11, -s * 0.14);
    cairo_close_path(cr);
    fillOutlined(cr, pal::cream, 3);
    cairo_save(cr);
    // Dye over the outer part of the bristles, from 0.3 of the length outward, along the same
    // curved end as the bristles beneath.
    cairo_move_to(cr, -s * 0.13, -s * 0.3);
    cairo_line_to(cr, -s * 0.13, -s * 0.4);
    cairo_curve_to(cr, -s * 0.05, -s * 0.46, s * 0.05, -s * 0.46, s * 0.13, -s * 0.4);
    cairo_line_to(cr, s * 0.13, -s * 0.3);
    cairo_close_path(cr);
    // Hair colour 3 is also the dye in the bowl, so the brush seems to be dipped in it; keep the
    // two the same.
    fillFlat(cr, girl::hairColour(3));
    cairo_restore(cr);
}

Picture hairBrush() {
    const int w = 140, h = 116;
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    cairo_translate(cr, w / 2.0, 100);
    // A turn of about 83 degrees to the left lays the brush almost flat, its bristles pointing
    // left and slightly up. At 136 long it just fits the 140 wide picture.
    cairo_rotate(cr, -1.45);
    tintBrush(cr, 136);
    return pic;
}

// A small fist closed round a handle that runs up from the origin, with its sleeve below.
void fistOnHandle(cairo_t* cr, double s) {
    // The sleeve goes first, so the fist covers its upper edge. Line widths scale with `s` as
    // well, which keeps the look at any size.
    roundedRectPath(cr, -s * 0.5, s * 0.3, s, s * 0.42, s * 0.12);
    fillOutlined(cr, pal::sky, s * 0.07);
    roundedRectPath(cr, -s * 0.56, -s * 0.5, s * 1.12, s * 0.9, s * 0.34);
    fillOutlined(cr, pal::skin, s * 0.07);
    setColor(cr, darker(pal::skin, 0.45));
    cairo_set_line_width(cr, s * 0.06);
    // Three short lines part the fingers, at -0.26, -0.04 and 0.18 of `s`; the thumb is painted
    // last, across the top.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, s * 0.08, -s * 0.26 + i * s * 0.22);
        cairo_line_to(cr, s * 0.5, -s * 0.26 + i * s * 0.22);
    }
    cairo_stroke(cr);
    ellipsePath(cr, -s * 0.2, -s * 0.48, s * 0.26, s * 0.16);
    fillOutlined(cr, pal::skin, s * 0.06);
}

// The tools in the player's hand: the scene puts the picture's middle at the finger plus its offset
// (comb up and to the right, brush up and to the left), so the fist sits under the finger and the
// tool reaches out from it.
enum class HeldTool { Comb, Brush };
Picture heldTool(HeldTool tool) {
    // This local name hides the function comb, hence the full artgen::comb further down.
    const bool comb = tool == HeldTool::Comb;
    const int w = comb ? 170 : 150, h = 170;
    const double offsetX = comb ? 50 : -50, offsetY = 70;  // the finger to the picture's middle
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    // Works back from the picture's middle to the finger. Offsets are y-up, so x is subtracted and
    // y added: for the comb (85 - 50, 85 + 70) = (35, 155), and the fist sits 10 higher at 145.
    // The offsets must match those the scene uses, or the fist drifts off the finger.
    cairo_translate(cr, w / 2.0 - offsetX, h / 2.0 + offsetY - 10);
    // Positive angles turn clockwise here, so the comb leans right and the brush left, each toward
    // the middle of its picture.
    cairo_rotate(cr, comb ? 0.75 : -0.61);
    if (comb) {
        roundedRectPath(cr, -7, -80, 14, 82, 7);
        fillOutlined(cr, darker(pal::rose, 0.1), 3);
        cairo_save(cr);
        // After this quarter turn local x points up the handle, so 114 places the comb beyond the
        // handle's end at 80.
        cairo_rotate(cr, -M_PI / 2);
        artgen::comb(cr, 114, 11, 92, pal::rose);
        cairo_restore(cr);
    } else {
        // The handle's end, 0.44 of the length below the brush's middle, in the fist.
        cairo_translate(cr, 0, -0.44 * 150);
        tintBrush(cr, 150);
        // Takes the shift back, so that the fist is drawn at the origin for both tools.
        cairo_translate(cr, 0, 0.44 * 150);
    }
    // Last, so that the fingers close over the handle.
    fistOnHandle(cr, 28);
    return pic;
}

Picture colourBowl() {
    // The bowl stands on the bottom bar, which covers the lower part of its frame.
    Picture pic(130, 240);
    cairo_t* cr = pic.cr();
    cairo_translate(cr, 0, 4);
    // The surface of the dye is painted whole, then the bowl's front, flat along y 36, hides its
    // nearer half. The full rim is stroked last, over both.
    ellipsePath(cr, 65, 36, 56, 16);
    fillFlat(cr, girl::hairColour(3));
    cairo_move_to(cr, 9, 36);
    cairo_curve_to(cr, 14, 96, 116, 96, 121, 36);
    cairo_close_path(cr);
    fillOutlined(cr, pal::sky, 4);
    for (int i = 0; i < 3; ++i) heart(cr, 36 + i * 29, 62, 18, pal::white, 0);
    ellipsePath(cr, 65, 36, 56, 16);
    setColor(cr, darker(pal::sky, 0.5));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return pic;
}

Picture ribbonTool() {
    Picture pic(110, 100);
    roundButton(pic.cr(), 55, 50, 46, pal::butter);
    // A ribbon's own space is y-down, so unlike an earring it needs a positive scale here.
    girl::ribbon(pic.cr(), 1, 55, 50, 0.62);
    return pic;
}

// Hair panel swatches: a little head with the style or the colour.
Picture hairSwatch(int style, int colour) {
    return swatch(ListRow::Centred, pal::lilac, [&](cairo_t* cr) {
        // The height decides the scale: min(96 / 512, 84 / 640) is about 0.131, so the head is
        // some 67 pixels wide and centred in the box.
        fitWorld(cr, 130, 220, 512, 640, 10, 6, 96, 84);
        girl::skin(cr);
        // Must follow the skin, which clears the eye openings to transparent, through anything
        // already painted there. The whites reach 3 units past each opening and so fill it
        // completely.
        girl::eyeWhites(cr);
        girl::iris(cr, 0);
        girl::eyeliner(cr, 0);
        girl::lips(cr, 0);
        // The hair can go last because it is built in a group of its own, where face, neck and
        // ears are cut out before it is laid over the head.
        girl::hair(cr, style, colour);
    });
}

// Dress-up: a category button or a panel item shows the garment itself.
struct DressKind {
    const char* panelPattern;
    girl::Garment garment;
};
const DressKind kDressKinds[] = {
    {"sidepanel_neckless_%d.png", girl::Garment::Necklace},
    {"sidepanel_Top_%d.png", girl::Garment::Top},
    {"sidepanel_Skirt_%d.png", girl::Garment::Skirt},
    {"sidepanel_dress_%d.png", girl::Garment::Dress},
    {"sidepanel_soacks_%d.png", girl::Garment::Socks},
    {"sidepanel_shoes_%d.png", girl::Garment::Shoes},
};

void garmentInBox(cairo_t* cr, girl::Garment kind, int n, double x, double y, double w, double h) {
    // The area bounds every item of the garment's kind, so all items of a row share one scale and
    // position. Shoes, 154 by 84, in a 60 by 40 box give min(0.39, 0.476) = 0.39.
    const girl::Area area = girl::garmentArea(kind);
    // Saved here because some callers draw straight into a picture, with no restore of their own
    // round the call.
    cairo_save(cr);
    fitWorld(cr, area.x, area.y, area.w, area.h, x, y, w, h);
    girl::garment(cr, kind, n);
    cairo_restore(cr);
}

Picture dressupCategory(int k) {
    Picture pic(92, 92);
    cairo_t* cr = pic.cr();
    // Categories are numbered from 1, so entry 0 only fills the place and k can index directly. k
    // must not exceed 8: the switch has a default, but this array has no entry for it.
    const Color bodies[9] = {{},        pal::pink,  pal::lavender, pal::butter, pal::sky,
                             pal::mint, pal::peach, pal::lilac,    pal::rose};
    roundButton(cr, 46, 46, 43, bodies[k]);
    switch (k) {
        case 1:
            girl::ribbon(cr, 1, 46, 46, 0.5);
            break;
        case 2:
            // The stud sits high at y 30 because the heart hangs 22 * 1.4, about 31 pixels, below
            // it, at y 61.
            girl::earring(cr, 3, 46, 30, -1.4);
            break;
        case 3:
            garmentInBox(cr, girl::Garment::Necklace, 1, 18, 16, 56, 56);
            break;
        case 4:
            garmentInBox(cr, girl::Garment::Top, 1, 16, 16, 60, 60);
            break;
        case 5:
            garmentInBox(cr, girl::Garment::Skirt, 2, 16, 18, 60, 58);
            break;
        case 6:
            garmentInBox(cr, girl::Garment::Dress, 3, 16, 12, 60, 68);
            break;
        case 7:
            garmentInBox(cr, girl::Garment::Socks, 2, 16, 16, 60, 60);
            break;
        default:  // blue shoes, which stand out on the rose button
            garmentInBox(cr, girl::Garment::Shoes, 2, 16, 26, 60, 40);
            break;
    }
    return pic;
}

Picture makeupBackground() {
    Picture pic = backdrop(
        {pal::pink, pal::peach, Wallpaper::Hearts, withAlpha(pal::white, 0.35), 0, pal::wood, 21});
    cairo_t* cr = pic.cr();
    // A big round vanity mirror glowing behind the face.
    ellipsePath(cr, 392, 470, 330, 380);
    fillOutlined(cr, lighter(pal::lavender, 0.2), 14);
    // A round glow in an oval glass: the fade ends at radius 320, and the parts of the oval beyond
    // that, up to 350 above and below, keep the last faint white.
    cairo_pattern_t* g = cairo_pattern_create_radial(392, 470, 60, 392, 470, 320);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.15);
    ellipsePath(cr, 392, 470, 300, 350);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source; this gives up the
    // one made at creation.
    cairo_pattern_destroy(g);
    // Lights along the top of its frame, clear of the corner buttons on the left and of the side
    // panel on the right.
    for (int i = 0; i < 8; ++i) {
        // Eight lamps over the upper quarter turn, from -135 to -45 degrees; negative angles are
        // up, since y runs down. The first is at about (159, 201), the last at (625, 201), on the
        // frame's own ellipse.
        double a = -0.75 * M_PI + i * 0.5 * M_PI / 7;
        cairo_arc(cr, 392 + 330 * std::cos(a), 470 + 380 * std::sin(a), 14, 0, 2 * M_PI);
        fillOutlined(cr, pal::butter, 3);
    }
    return pic;
}

Picture salonBackground() {
    Picture pic = backdrop({pal::lavender, pal::sky, Wallpaper::Stripes, withAlpha(pal::white, 0.3),
                            0, pal::wood, 23});
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 90, 80, 600, 760, 280);
    fillOutlined(cr, pal::white, 14);
    roundedRectPath(cr, 110, 100, 560, 720, 260);
    // The gradient runs from 100 to 820, exactly the height of the glass, which is inset 20 pixels
    // from the frame all round.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 100, 0, 820);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.94, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.9, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    setColor(cr, withAlpha(pal::white, 0.7));
    cairo_set_line_width(cr, 18);
    // Two parallel slanting strokes, a short and a longer one, as a gleam on the glass.
    cairo_move_to(cr, 180, 300);
    cairo_line_to(cr, 300, 180);
    cairo_move_to(cr, 190, 380);
    cairo_line_to(cr, 360, 210);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) sparkle(cr, 560 + i * 30, 200 + i * 60, 36, pal::white);
    return pic;
}

Picture boutiqueBackground() {
    Picture pic = backdrop({pal::butter, pal::pink, Wallpaper::Diamonds, withAlpha(pal::white, 0.4),
                            240, pal::lilac, 25});
    cairo_t* cr = pic.cr();
    // Spotlight on a round stage under the girl's feet (y 185 to 195 up from the bottom), curtains
    // at both sides.
    cairo_move_to(cr, 300, 0);
    cairo_line_to(cr, 468, 0);
    cairo_line_to(cr, 600, 850);
    cairo_line_to(cr, 168, 850);
    cairo_close_path(cr);
    setColor(cr, withAlpha(pal::white, 0.3));
    cairo_fill(cr);
    // The stage is painted over the beam's straight lower edge: it spans x 154 to 614, and the
    // beam only 168 to 600.
    ellipsePath(cr, 384, 850, 230, 56);
    fillOutlined(cr, pal::rose, 6);
    for (int side = 0; side < 2; ++side) {
        // One drawing serves both curtains: `dir` points from the picture's side inward, so the
        // top reaches 180 on the left and 768 - 180 = 588 on the right.
        double x = side ? 768 : 0, dir = side ? -1 : 1;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + dir * 180, 0);
        cairo_curve_to(cr, x + dir * 120, 300, x + dir * 60, 500, x + dir * 100, 700);
        cairo_line_to(cr, x, 720);
        cairo_close_path(cr);
        fillOutlined(cr, pal::berry, 6);
        // A gold tie-back across the right curtain, knotted at its inner edge with a tassel below
        // (the left curtain is hidden behind the column of category buttons).
        if (side == 0) continue;
        cairo_move_to(cr, x, 548);
        cairo_curve_to(cr, x + dir * 30, 556, x + dir * 60, 556, x + dir * 84, 548);
        cairo_line_to(cr, x + dir * 84, 568);
        cairo_curve_to(cr, x + dir * 60, 576, x + dir * 30, 576, x, 568);
        cairo_close_path(cr);
        fillOutlined(cr, pal::gold, 3);
        cairo_move_to(cr, x + dir * 80, 568);
        cairo_line_to(cr, x + dir * 96, 568);
        cairo_line_to(cr, x + dir * 102, 612);
        cairo_line_to(cr, x + dir * 74, 612);
        cairo_close_path(cr);
        fillOutlined(cr, pal::gold, 3);
        // The knot comes last, to hide where the band and the tassel meet.
        cairo_arc(cr, x + dir * 88, 560, 11, 0, 2 * M_PI);
        fillOutlined(cr, pal::gold, 3);
    }
    // A plain strip across the top, painted last to cover the upper ends of both curtains.
    roundedRectPath(cr, 0, 0, 768, 40, 0);
    fillOutlined(cr, pal::berry, 0);
    return pic;
}

}  // namespace

void addBeautyPictures(Registry& r) {
    r.picture("makeupbg.png", [](const Index&) { return makeupBackground(); });
    r.picture("Makeup_bg.png", [](const Index&) { return salonBackground(); });
    r.picture("Dressup_bg.png", [](const Index&) { return boutiqueBackground(); });
    // The lambdas keep references to the table rows and may run after this function returns. That
    // holds only because the tables live for the whole program; a local table would leave them
    // dangling.
    for (const MakeupSwatch& s : kMakeupSwatches)
        r.picture(s.pattern, [&s](const Index& i) { return makeupSwatch(s, i[0]); });
    for (const HandTool& t : kHandTools)
        r.picture(t.name, [&t](const Index&) { return handTool(t); });
    r.picture("usetool6_lips_%d.png", [](const Index& i) { return lipsTool(i[0]); });
    for (const ShelfSpec& s : kShelf)
        r.picture(s.name, [&s](const Index&) { return shelfTool(s); });

    r.picture("Pnl_Comb.png", [](const Index&) { return combPicture(); });
    r.picture("Use_Comb.png", [](const Index&) { return heldTool(HeldTool::Comb); });
    r.picture("Pnl_ColorBrush.png", [](const Index&) { return hairBrush(); });
    r.picture("Use_hairBrush.png", [](const Index&) { return heldTool(HeldTool::Brush); });
    r.picture("Pnl_ColorBowl.png", [](const Index&) { return colourBowl(); });
    r.picture("Pnl_Ribin.png", [](const Index&) { return ribbonTool(); });
    // This row varies the style in hair colour 1, the next varies the colour on style 1, so each
    // panel shows only its own change.
    r.picture("SidePanel_Hair_%d.png", [](const Index& i) { return hairSwatch(i[0], 1); });
    r.picture("SidePanel_Haircolr_%d.png", [](const Index& i) { return hairSwatch(1, i[0]); });
    r.picture("SidePanel_Ribbin_%d.png", [](const Index& i) {
        // (58, 48) is the middle of the tile, which spans 5 to 111 across and 4 to 92 down.
        return swatch(ListRow::Centred, pal::lilac,
                      [&](cairo_t* cr) { girl::ribbon(cr, i[0], 58, 48, 0.72); });
    });

    r.picture("Dressup_MainButton_%d.png", [](const Index& i) { return dressupCategory(i[0]); });
    r.picture("sidepanel_Ribin_%d.png", [](const Index& i) {
        return swatch(ListRow::Raised, pal::rose,
                      [&](cairo_t* cr) { girl::ribbon(cr, i[0], 58, 48, 0.72); });
    });
    r.picture("sidepanel_Earring_%d.png", [](const Index& i) {
        // The stud is near the top at y 22 so that the longest pendant, 40 units at scale 1.5,
        // ends at about 82, inside the tile.
        return swatch(ListRow::Raised, pal::rose,
                      [&](cairo_t* cr) { girl::earring(cr, i[0], 58, 22, -1.5); });
    });
    for (const DressKind& k : kDressKinds)
        r.picture(k.panelPattern, [&k](const Index& i) {
            return swatch(ListRow::Raised, pal::rose,
                          [&](cairo_t* cr) { garmentInBox(cr, k.garment, i[0], 10, 8, 96, 80); });
        });
}

}  // namespace artgen

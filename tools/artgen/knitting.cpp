// The knitting level: three things (a sweater, a scarf, a hat) with three patterns (stripes,
// hearts, stars) in five yarn colours. A knitted piece and its pattern layer share one 420 x 556
// frame so the two progress bars that reveal them from the bottom line up; the pattern layer is
// a light, see-through wash with the motifs, so the yarn colour beneath shows through it.
#include <cmath>
#include <string>

#include "tools/artgen/motifs.h"
#include "tools/artgen/registry.h"
#include "tools/artgen/scenery.h"

namespace artgen {

namespace {

// Even sides: the scenes centre the piece on whole points, so it lands on whole pixels at 1x.
constexpr int kPieceW = 420, kPieceH = 556;
const Color kYarn[6] = {pal::cream,    rgb(0xF7A1C4), rgb(0x8FCBF2),
                        rgb(0x8EDDBE), rgb(0xBFA3EC), rgb(0xFFD873)};
const Color kMotif[4] = {pal::white, pal::coral, pal::red, pal::gold};
const char* kThingNames[4] = {"", "Sweater", "Scarf", "Hat"};

// The hat in two layers: the crown with its pompom, and the folded cuff in front of it.
void hatCrown(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 210, 76, 62, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 60, 440);
    cairo_curve_to(cr, 50, 240, 120, 130, 210, 128);
    cairo_curve_to(cr, 300, 130, 370, 240, 360, 440);
    cairo_close_path(cr);
}
void hatCuff(cairo_t* cr) { roundedRectPath(cr, 36, 410, 348, 130, 40); }

// Silhouettes in the 420 x 555 piece frame (y down).
void thingPath(cairo_t* cr, int thing) {
    cairo_new_path(cr);
    switch (thing) {
        case 1:  // sweater with sleeves
            cairo_move_to(cr, 150, 20);
            cairo_curve_to(cr, 180, 60, 240, 60, 270, 20);
            linesTo(cr, {{350, 40}, {412, 330}, {352, 350}, {330, 220}, {330, 520}});
            cairo_curve_to(cr, 250, 540, 170, 540, 90, 520);
            linesTo(cr, {{90, 220}, {68, 350}, {8, 330}, {70, 40}});
            cairo_close_path(cr);
            break;
        case 2:  // scarf hanging straight (its fringe: fringePath)
            roundedRectPath(cr, 120, 14, 180, 480, 30);
            break;
        default:  // hat with a pompom and a folded brim
            hatCrown(cr);
            hatCuff(cr);
            break;
    }
}

// The scarf's fringe: tassels that hang from behind its bottom edge.
void fringePath(cairo_t* cr) {
    cairo_new_path(cr);
    for (int i = 0; i < 7; ++i) roundedRectPath(cr, 128 + i * 24, 470, 14, 74, 7);
}

void knitTexture(cairo_t* cr, Color line) {
    setColor(cr, line);
    cairo_set_line_width(cr, 3);
    for (int y = 0; y < kPieceH; y += 22)
        for (int x = (y / 22) % 2 ? 0 : 11; x < kPieceW; x += 22) {
            cairo_move_to(cr, x - 8, y);
            cairo_line_to(cr, x, y + 12);
            cairo_line_to(cr, x + 8, y);
        }
    cairo_stroke(cr);
}

void motifs(cairo_t* cr, int pattern, Color c) {
    switch (pattern) {
        case 1:
            for (int y = 150; y < kPieceH; y += 110) {
                cairo_rectangle(cr, 0, y, kPieceW, 34);
            }
            fillFlat(cr, c);
            break;
        case 2:
            for (int y = 140, row = 0; y < kPieceH; y += 100, ++row)
                for (int x = row % 2 ? 105 : 55; x < kPieceW; x += 100) heart(cr, x, y, 54, c, 3);
            break;
        default:
            for (int y = 140, row = 0; y < kPieceH; y += 100, ++row)
                for (int x = row % 2 ? 105 : 55; x < kPieceW; x += 100) star(cr, x, y, 56, c, 3);
            break;
    }
}

// A knitted piece in its yarn, or the see-through pattern wash that is laid over one.
enum class Layer { Knitted, PatternWash };

void drawPiece(cairo_t* cr, int thing, int pattern, Color yarn, Layer layer) {
    const bool overlay = layer == Layer::PatternWash;
    const Color outline = darker(overlay ? pal::lavender : yarn, 0.5);
    if (thing == 2) {
        // Plain tassels from under the scarf, so its pattern and its bottom edge stay on the
        // scarf; none of a tassel is drawn under it, where a see-through wash would show it.
        cairo_save(cr);
        thingPath(cr, thing);
        cairo_rectangle(cr, 0, 0, kPieceW, kPieceH);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        fringePath(cr);
        if (overlay)
            fillFlat(cr, withAlpha(pal::white, 0.42));
        else
            fillOutlined(cr, yarn, 0);
        fringePath(cr);
        setColor(cr, outline);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // A knitted part: its fill, its stitches, the pattern where it has one, ribbing below `ribTop`,
    // and its outline. The hat's crown is drawn clipped off its cuff, which then lies over it, so
    // neither the crown's edge nor its pattern crosses the cuff, see-through wash or not.
    auto part = [&](auto shape, bool patterned, double ribTop, bool underCuff) {
        cairo_save(cr);
        if (underCuff) {
            cairo_rectangle(cr, 0, 0, kPieceW, kPieceH);
            hatCuff(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
        shape(cr);
        if (overlay)
            fillFlat(cr, withAlpha(pal::white, 0.42));
        else
            fillOutlined(cr, yarn, 0);
        cairo_save(cr);
        shape(cr);
        cairo_clip(cr);
        knitTexture(cr, overlay ? withAlpha(pal::white, 0.55) : withAlpha(darker(yarn, 0.25), 0.5));
        if (patterned && pattern > 0)
            motifs(cr, pattern, overlay ? kMotif[pattern] : withAlpha(darker(yarn, 0.18), 0.9));
        if (ribTop < kPieceH) {
            setColor(cr, withAlpha(darker(yarn, 0.3), overlay ? 0.25 : 0.45));
            cairo_set_line_width(cr, 4);
            for (int x = 0; x < kPieceW; x += 16) {
                cairo_move_to(cr, x, ribTop);
                cairo_line_to(cr, x, kPieceH);
            }
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        shape(cr);
        setColor(cr, outline);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    if (thing == 3) {
        part(hatCrown, true, kPieceH, true);
        part(hatCuff, false, 412, false);
    } else {
        part([thing](cairo_t* c) { thingPath(c, thing); }, true, thing == 1 ? 470 : kPieceH, false);
    }
}

Picture piece(int thing, int pattern, int colour, Layer layer) {
    Picture pic(kPieceW, kPieceH);
    drawPiece(pic.cr(), thing, pattern, kYarn[colour], layer);
    return pic;
}

// A piece shrunk into a box (x, y, w, h) of another picture.
void miniPiece(cairo_t* cr, double x, double y, double w, double h, int thing, int pattern,
               Color yarn, Layer layer) {
    double s = std::min(w / kPieceW, h / kPieceH);
    cairo_save(cr);
    cairo_translate(cr, x + (w - kPieceW * s) / 2, y + (h - kPieceH * s) / 2);
    cairo_scale(cr, s, s);
    if (layer == Layer::PatternWash) drawPiece(cr, thing, 0, pal::cream, Layer::Knitted);
    drawPiece(cr, thing, pattern, yarn, layer);
    cairo_restore(cr);
}

Picture selection(int thing) {
    Picture pic(470, 600);
    cairo_t* cr = pic.cr();
    softShadow(cr, 235, 310, 230, 290, 0.25);
    roundedRectPath(cr, 10, 10, 450, 570, 44);
    fillOutlined(cr, pal::cream, 6);
    roundedRectPath(cr, 26, 26, 418, 538, 34);
    stitch(cr, pal::rose, 3, 12, 9);
    const Color yarn = kYarn[thing + 1];
    miniPiece(cr, 75, 50, 320, 400, thing, 0, yarn, Layer::Knitted);
    yarnBall(cr, 390, 440, 100, kYarn[(thing + 2) % 5 + 1]);
    roundedRectPath(cr, 100, 480, 270, 74, 37);
    fillOutlined(cr, pal::rose, 4);
    drawText(cr, kThingNames[thing], 235, 531, 44, pal::white, "Comic Neue", true, 5,
             darker(pal::rose, 0.5));
    return pic;
}

Picture patternThumb(int thing, int pattern) {
    Picture pic(170, 170);
    cairo_t* cr = pic.cr();
    softShadow(cr, 85, 90, 82, 82, 0.22);
    cairo_arc(cr, 85, 85, 78, 0, 2 * M_PI);
    fillOutlined(cr, pal::white, 5);
    cairo_arc(cr, 85, 85, 66, 0, 2 * M_PI);
    fillFlat(cr, lighter(pal::sky, 0.5));
    miniPiece(cr, 30, 26, 110, 118, thing, pattern, pal::cream, Layer::PatternWash);
    return pic;
}

Picture colourButton(int thing, int pattern, int colour) {
    Picture pic(112, 92);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 4, 4, 104, 84, 24);
    fillOutlined(cr, pal::white, 4);
    miniPiece(cr, 8, 10, 62, 72, thing, pattern, kYarn[colour], Layer::Knitted);
    yarnBall(cr, 84, 56, 46, kYarn[colour], false);
    return pic;
}

Picture patternPanel() {
    Picture pic(768, 214);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 8, 16, 752, 190, 50);
    fillOutlined(cr, pal::lavender, 6);
    roundedRectPath(cr, 24, 32, 720, 158, 38);
    stitch(cr, withAlpha(pal::white, 0.9), 3, 12, 9);
    return pic;
}

// The yarn balls sit in the two bottom corners, clear of the slider across the bottom middle.
Picture knittingBackground() {
    Picture pic = backdrop({pal::butter, pal::peach, Wallpaper::Hearts, withAlpha(pal::white, 0.4),
                            200, pal::wood, 11});
    cairo_t* cr = pic.cr();
    yarnBall(cr, 58, 975, 88, kYarn[1], true);
    yarnBall(cr, 712, 978, 84, kYarn[3], false);
    return pic;
}

Picture slider() {
    Picture pic(540, 92);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 6, 10, 528, 72, 36);
    fillOutlined(cr, pal::sky, 5);
    roundedRectPath(cr, 26, 34, 488, 24, 12);
    fillFlat(cr, withAlpha(pal::white, 0.7));
    yarnBall(cr, 270, 46, 70, kYarn[1], false);
    return pic;
}

Picture sliderArrow() {
    Picture pic(52, 62);
    cairo_t* cr = pic.cr();
    cairo_move_to(cr, 10, 8);
    linesTo(cr, {{44, 31}, {10, 54}, {10, 40}, {24, 31}, {10, 22}});
    cairo_close_path(cr);
    fillOutlined(cr, pal::white, 4);
    return pic;
}

// A hand holding a knitting needle whose tip meets the piece's top row, with its sleeve reaching
// up out of the screen. The piece is revealed from the bottom of its picture as it moves down, so
// its newest row stays at y 860 in the scene. The scene centres the frame at (187, 741) (left) and
// (552, 747) (right): the fist sits at x 174 and 565, just above that row and clear of the corner
// buttons down the left edge and the colour panel on the right, and the needle reaches in to the
// row at x 330 and 360, inside even the narrow scarf. The frame is wide enough for the longer
// right needle; both hands share it, mirrored.
constexpr int kHandW = 400, kHandH = 660;
constexpr double kTopRowY = 860;
Picture hand(bool left) {
    Picture pic(kHandW, kHandH);
    cairo_t* cr = pic.cr();
    if (!left) {
        cairo_translate(cr, kHandW, 0);
        cairo_scale(cr, -1, 1);
    }
    const double centreY = left ? 741 : 747;
    const double tipX = left ? 343 : 392;
    const double tipY = centreY + kHandH / 2.0 - kTopRowY;
    const double fistX = 187, fistY = tipY - 28;
    cairo_move_to(cr, fistX - 20, fistY + 8);
    cairo_line_to(cr, tipX, tipY);
    rod(cr, pal::wood, 8, darker(pal::wood, 0.45), 14);
    // The sleeve comes down from above the top edge to the wrist.
    cairo_move_to(cr, fistX - 72, 0);
    cairo_line_to(cr, fistX - 12, 0);
    cairo_line_to(cr, fistX + 6, fistY - 44);
    cairo_line_to(cr, fistX - 50, fistY - 36);
    cairo_close_path(cr);
    fillOutlined(cr, pal::lilac, 4);
    roundedRectPath(cr, fistX - 56, fistY - 62, 68, 30, 12);
    fillOutlined(cr, lighter(pal::lilac, 0.35), 4);
    ellipsePath(cr, fistX, fistY, 50, 42);
    fillOutlined(cr, pal::skin, 4);
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, fistX + 30 + i * 4, fistY - 16 + i * 16, 18, 11);
        fillOutlined(cr, pal::skin, 3);
    }
    ellipsePath(cr, fistX + 4, fistY - 30, 22, 12);
    fillOutlined(cr, pal::skin, 3);
    return pic;
}

// The knitting gauge: the empty tube ("back") and its yarn filling ("front") share one frame. The
// scene centres the frame at x 102; the tube is drawn at the frame's right end so that it stands
// right of the corner buttons down the left edge, which the open settings panel brings down to it.
constexpr int kTubeW = 64, kGaugeH = 260, kGaugeW = 156, kTubeX = kGaugeW - kTubeW;
Picture gauge(bool filled) {
    Picture pic(kGaugeW, kGaugeH);
    cairo_t* cr = pic.cr();
    cairo_translate(cr, kTubeX, 0);
    if (!filled) {
        roundedRectPath(cr, 3, 3, kTubeW - 6, kGaugeH - 6, 28);
        fillOutlined(cr, pal::cream, 5);
        roundedRectPath(cr, 13, 13, kTubeW - 26, kGaugeH - 26, 19);
        fillFlat(cr, rgb(0xEDE3F3));
        return pic;
    }
    roundedRectPath(cr, 13, 13, kTubeW - 26, kGaugeH - 26, 19);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kGaugeH, 0, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::rose.r, pal::rose.g, pal::rose.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, pal::gold.r, pal::gold.g, pal::gold.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::teal.r, pal::teal.g, pal::teal.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    knitTexture(cr, withAlpha(pal::white, 0.45));
    cairo_restore(cr);
    return pic;
}

}  // namespace

void addKnittingPictures(Registry& r) {
    r.picture("KneetingSeletion_bg.png", [](const Index&) { return knittingBackground(); });
    r.picture("Selection_%d.png", [](const Index& i) { return selection(i[0]); });
    r.picture("Pattern_%d_%d.png",
              [](const Index& i) { return piece(i[0], i[1], 0, Layer::PatternWash); });
    r.picture("pnl_Pattern_%d_%d.png", [](const Index& i) { return patternThumb(i[0], i[1]); });
    r.picture("UseKnitting_%d_%d_%d.png",
              [](const Index& i) { return piece(i[0], i[1], i[2], Layer::Knitted); });
    r.picture("SideColor_%d_%d_%d.png",
              [](const Index& i) { return colourButton(i[0], i[1], i[2]); });
    r.picture("Pattern_panel.png", [](const Index&) { return patternPanel(); });
    r.picture("Slider.png", [](const Index&) { return slider(); });
    r.picture("Sliderarrow.png", [](const Index&) { return sliderArrow(); });
    r.picture("leftHand.png", [](const Index&) { return hand(true); });
    r.picture("rightHand.png", [](const Index&) { return hand(false); });
    r.picture("back.png", [](const Index&) { return gauge(false); });
    r.picture("front.png", [](const Index&) { return gauge(true); });
}

}  // namespace artgen

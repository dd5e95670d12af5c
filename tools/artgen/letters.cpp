// The letter levels: the diary page that is written line by line, the card with its three faces
// and decoration layers, and the mail box.
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "tools/artgen/icons.h"
#include "tools/artgen/motifs.h"
#include "tools/artgen/registry.h"
#include "tools/artgen/scenery.h"

namespace artgen {

namespace {

// The ruled lines and the handwriting share one frame, hung from (384, 819) by its top edge. The
// pen writes along y 672, 617, ... 55 points apart with its tip at its centre, so the lines are
// ruled on that grid, and the text sits on them from the line at 782 down: the wiping strip starts
// at 810, so the greeting shows from its first steps.
constexpr int kPageW = 640, kPageH = 760, kFirstLine = 819 - 782, kLineGap = 55, kInkAboveLine = 4;
const Color kInk = rgb(0x3D5AA8);

const char* const kDiaryLines[] = {
    "Dear Diary,",
    "Today I found a little golden key",
    "and it opened my velvet notebook!",
    "There are so many things to do:",
    "I can knit a cosy sweater,",
    "try pretty makeup and new hair,",
    "pick the cutest party dress",
    "and make a lovely card for a friend.",
    "I will keep a picture of every day.",
    "Let's start right now!",
    "Love, me",
};

Picture pageBackground() {
    Picture pic = backdrop({pal::pink, pal::lavender, Wallpaper::Hearts, withAlpha(pal::white, 0.3),
                            0, pal::wood, 13});
    cairo_t* cr = pic.cr();
    softShadow(cr, 392, 540, 360, 480, 0.3);
    roundedRectPath(cr, 40, 60, 688, 920, 30);
    fillOutlined(cr, rgb(0xFFFBF2), 5);
    // Margin line and the spiral binding.
    setColor(cr, withAlpha(pal::red, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 110, 70);
    cairo_line_to(cr, 110, 970);
    cairo_stroke(cr);
    for (int i = 0; i < 14; ++i) {
        double y = 100 + i * 62;
        cairo_arc(cr, 60, y, 13, 0, 2 * M_PI);
        fillFlat(cr, rgb(0xE7DCEF), 3, darker(pal::lavender, 0.5));
        cairo_move_to(cr, 30, y - 6);
        cairo_curve_to(cr, 44, y - 22, 68, y - 18, 62, y - 2);
        setColor(cr, pal::grey);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    heart(cr, 610, 950, 40, pal::rose, 3);
    star(cr, 690, 930, 40, pal::butter, 3);
    return pic;
}

Picture pageLines() {
    Picture pic(kPageW, kPageH);
    cairo_t* cr = pic.cr();
    for (int y = kFirstLine; y < kPageH; y += kLineGap) {
        cairo_move_to(cr, 20, y);
        cairo_line_to(cr, kPageW - 20, y);
    }
    stitch(cr, withAlpha(pal::blue, 0.55), 3, 2, 9);
    return pic;
}

Picture pageText() {
    Picture pic(kPageW, kPageH);
    cairo_t* cr = pic.cr();
    // Left-aligned handwriting; the greeting starts a little further left than the lines below.
    cairo_select_font_face(cr, "Dancing Script", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 38);
    setColor(cr, kInk);
    int line = 0;
    for (const char* text : kDiaryLines) {
        double y = kFirstLine + kLineGap * line++ - kInkAboveLine;
        cairo_move_to(cr, line == 1 ? 40 : 56, y);
        cairo_show_text(cr, text);
    }
    double endY = kFirstLine + kLineGap * (line - 1) - kInkAboveLine;
    heart(cr, 200, endY - 12, 34, pal::rose, 2.5);
    return pic;
}

// The scene moves the pen's centre along y 617, 562, ... while the wiping strip uncovers the text
// about three lines higher, so the tip is drawn up and to the left of the centre: once the scene
// turns the pen 30 degrees clockwise, the tip is 165 points (three lines) above and 90 left of
// the centre, on the line being uncovered, and runs along the text from its left margin.
constexpr int kPenW = 360, kPenH = 620;
constexpr double kTipX = kPenW / 2.0 - 160, kTipY = kPenH / 2.0 - 98, kPenLength = 206;
Picture writingPen() {
    Picture pic(kPenW, kPenH);
    pencil(pic.cr(), kTipX, kTipY, kTipX, kTipY - kPenLength, 30, pal::rose);
    return pic;
}

// ---- The card: three faces and their decoration layers share the 470 x 600 cover frame
// placed at (384, 461); the tag, the seal and the lips print are small pictures centred there.

constexpr int kCardW = 470, kCardH = 600;
constexpr double kCardX = 16, kCardY = 16, kCardInnerW = kCardW - 32, kCardInnerH = kCardH - 32,
                 kCardR = 34;
const Color kCardColours[7] = {{},          pal::pink, pal::sky, pal::mint, pal::lavender,
                               pal::butter, pal::peach};
const Color kAccent[7] = {{}, pal::rose, pal::blue, pal::teal, pal::purple, pal::gold, pal::coral};

void cardShape(cairo_t* cr, double inset = 0) {
    roundedRectPath(cr, kCardX + inset, kCardY + inset, kCardInnerW - 2 * inset,
                    kCardInnerH - 2 * inset, kCardR - inset * 0.5);
}

void cover(cairo_t* cr, int face) {
    softShadow(cr, kCardW / 2.0, kCardH / 2.0 + 8, kCardW / 2.0 - 4, kCardH / 2.0 - 4, 0.25);
    cardShape(cr);
    fillOutlined(cr, face == 3 ? lighter(pal::peach, 0.3) : pal::cream, 5);
    if (face == 1) {
        cardShape(cr, 22);
        stitch(cr, withAlpha(pal::rose, 0.6), 3, 10, 8);
    } else if (face == 3) {
        // The back of the envelope: the flap meets in the middle, where the seal goes.
        cairo_move_to(cr, kCardX + 6, kCardY + 10);
        cairo_line_to(cr, kCardW / 2.0, kCardH / 2.0 + 10);
        cairo_line_to(cr, kCardW - kCardX - 6, kCardY + 10);
        fillOutlined(cr, lighter(pal::peach, 0.55), 4);
        cairo_move_to(cr, kCardX + 6, kCardH - kCardY - 8);
        cairo_line_to(cr, kCardW / 2.0, kCardH / 2.0 + 40);
        cairo_line_to(cr, kCardW - kCardX - 6, kCardH - kCardY - 8);
        setColor(cr, darker(pal::peach, 0.35));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    } else {
        // The letter inside, with room in the middle for a kiss.
        drawText(cr, "With love", kCardW / 2.0, 110, 56, pal::rose, "Dancing Script", true);
        setColor(cr, withAlpha(pal::blue, 0.45));
        cairo_set_line_width(cr, 3);
        for (int i = 0; i < 4; ++i) {
            double y = i < 2 ? 170 + i * 44 : 430 + (i - 2) * 44;
            cairo_move_to(cr, 70, y);
            cairo_line_to(cr, kCardW - 70, y);
        }
        cairo_stroke(cr);
        heart(cr, kCardW - 80, kCardH - 80, 44, pal::rose, 3);
    }
}

void shade(cairo_t* cr, int n) {
    cardShape(cr, 6);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kCardW, kCardH);
    Color a = kCardColours[n], b = kCardColours[n % 6 + 1];
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, 0.75);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void pattern(cairo_t* cr, int n) {
    cardShape(cr, 6);
    fillFlat(cr, withAlpha(lighter(kCardColours[n], 0.4), 0.9));
    cairo_save(cr);
    cardShape(cr, 6);
    cairo_clip(cr);
    Color c = withAlpha(kAccent[n], 0.75);
    for (int y = 0, row = 0; y < kCardH + 60; y += 60, ++row)
        for (int x = (row % 2) * 30; x < kCardW + 60; x += 60) {
            switch (n) {
                case 1:
                    cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
                    fillFlat(cr, c);
                    break;
                case 2:
                    if (x == (row % 2) * 30) {
                        cairo_rectangle(cr, 0, y, kCardW, 22);
                        fillFlat(cr, c);
                    }
                    break;
                case 3:
                    heart(cr, x, y, 40, c, 0);
                    break;
                case 4:
                    star(cr, x, y, 42, c, 0);
                    break;
                case 5:
                    if ((x / 30 + row) % 2 == 0) {
                        cairo_rectangle(cr, x - 30, y - 30, 30, 30);
                        fillFlat(cr, withAlpha(kAccent[n], 0.45));
                    }
                    break;
                default:
                    flowerPath(cr, x, y, 22, 5);
                    fillFlat(cr, c);
                    break;
            }
        }
    cairo_restore(cr);
}

void border(cairo_t* cr, int n) {
    Color c = kAccent[n];
    switch (n) {
        case 1: {
            // Beads around the card, one on each corner and the rest evenly along each side, so
            // the corners meet like the sides do.
            const double left = kCardX + 6, right = kCardW - kCardX - 6, top = kCardY + 6,
                         bottom = kCardH - kCardY - 6;
            const Point corners[5] = {
                {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
            for (int side = 0; side < 4; ++side) {
                const Point from = corners[side], to = corners[side + 1];
                const int count = side % 2 == 0 ? 12 : 16;
                for (int k = 0; k < count; ++k) {
                    const double t = double(k) / count;
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), 18, 0,
                              2 * M_PI);
                }
            }
            fillOutlined(cr, c, 3);
            break;
        }
        case 2: {
            cardShape(cr, 12);
            stitch(cr, c, 12, 0.1, 26);
            break;
        }
        default: {
            cardShape(cr, 8);
            setColor(cr, c);
            cairo_set_line_width(cr, 14);
            cairo_stroke(cr);
            cardShape(cr, 26);
            setColor(cr, withAlpha(c, 0.6));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // Corner motifs.
            const double corners[4][2] = {
                {52, 52}, {kCardW - 52.0, 52}, {52, kCardH - 52.0}, {kCardW - 52.0, kCardH - 52.0}};
            for (auto& p : corners) {
                if (n == 3)
                    heart(cr, p[0], p[1], 56, lighter(c, 0.2), 4);
                else if (n == 4)
                    star(cr, p[0], p[1], 60, pal::butter, 4);
                else if (n == 5) {
                    flowerPath(cr, p[0], p[1], 28, 6);
                    fillOutlined(cr, pal::white, 3);
                } else {
                    cairo_save(cr);
                    bow(cr, p[0], p[1], 60, c);
                    cairo_restore(cr);
                }
            }
            break;
        }
    }
}

const char* const kTagWords[7] = {"",          "Hello!", "Love you", "Best Friends",
                                  "Thank you", "Hugs!",  "Happy Day"};

Picture tag(int n) {
    Picture pic(330, 130);
    cairo_t* cr = pic.cr();
    Color c = kAccent[n];
    cairo_move_to(cr, 40, 14);
    linesTo(cr, {{310, 14}, {310, 116}, {40, 116}, {8, 65}});
    cairo_close_path(cr);
    fillOutlined(cr, lighter(c, 0.25), 5);
    cairo_arc(cr, 40, 65, 9, 0, 2 * M_PI);
    fillFlat(cr, pal::white, 3, darker(c, 0.5));
    double size = 46;
    while (size > 20 && textWidth(cr, kTagWords[n], size) > 240) size -= 2;
    drawText(cr, kTagWords[n], 180, 65 + size * 0.36, size, pal::white, "Comic Neue", true, 5,
             darker(c, 0.5));
    return pic;
}

Picture seal(int n) {
    Picture pic(170, 170);
    cairo_t* cr = pic.cr();
    Color c = n % 2 ? pal::red : kAccent[n];
    // One outline round the wavy rim: a wide stroke under the filled petals.
    flowerPath(cr, 85, 85, 76, 12);
    setColor(cr, darker(c, 0.5));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    flowerPath(cr, 85, 85, 76, 12);
    fillOutlined(cr, c, 0);
    cairo_arc(cr, 85, 85, 52, 0, 2 * M_PI);
    fillOutlined(cr, darker(c, 0.12), 3);
    Color emblem = lighter(c, 0.55);
    switch (n) {
        case 1:
            heart(cr, 85, 88, 60, emblem, 3);
            break;
        case 2:
            star(cr, 85, 88, 64, emblem, 3);
            break;
        case 3:
            flowerPath(cr, 85, 85, 30, 5);
            fillOutlined(cr, emblem, 3);
            break;
        case 4:
            drawText(cr, "V", 85, 106, 60, emblem, "Dancing Script", true, 3, darker(c, 0.4));
            break;
        case 5:
            bow(cr, 85, 85, 70, emblem);
            break;
        default:
            cairo_save(cr);
            cairo_translate(cr, 85, 85);
            sparkle(cr, 0, 0, 60, emblem);
            cairo_restore(cr);
            break;
    }
    gloss(cr, 85, 85, 60, 60);
    return pic;
}

void stamp(cairo_t* cr, int n) {
    double x = kCardW - 150, y = 40, w = 108, h = 128;
    // A perforated edge: small bites all round.
    roundedRectPath(cr, x, y, w, h, 4);
    fillOutlined(cr, pal::white, 0);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int i = 0; i <= 9; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w * i / 9, y, 5, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w * i / 9, y + h, 5, 0, 2 * M_PI);
    }
    for (int i = 0; i <= 11; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y + h * i / 11, 5, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w, y + h * i / 11, 5, 0, 2 * M_PI);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRectPath(cr, x + 12, y + 12, w - 24, h - 24, 6);
    fillOutlined(cr, kCardColours[n], 3);
    double cx = x + w / 2, cy = y + h / 2 - 6;
    switch (n) {
        case 1:
            heart(cr, cx, cy, 50, pal::rose, 3);
            break;
        case 2:
            star(cr, cx, cy, 56, pal::gold, 3);
            break;
        case 3:
            flowerPath(cr, cx, cy, 26, 5);
            fillOutlined(cr, pal::white, 3);
            break;
        case 4:
            yarnBall(cr, cx, cy, 70, pal::rose, false);
            break;
        case 5:
            cairo_arc(cr, cx, cy, 20, 0, 2 * M_PI);
            fillOutlined(cr, pal::coral, 3);
            break;
        default:
            bow(cr, cx, cy, 60, pal::purple);
            break;
    }
    drawText(cr, std::to_string(10 * n) + "c", cx, y + h - 20, 18, darker(kCardColours[n], 0.6));
}

const Color kKissColours[7] = {
    {}, rgb(0xE8455A), rgb(0xF47FB0), rgb(0xFF8A6A), rgb(0xB03A78), rgb(0xB58AE0), rgb(0xE39A86)};

Picture kiss(int n) {
    Picture pic(200, 130);
    if (n < 1) return pic;
    cairo_t* cr = pic.cr();
    Color c = kKissColours[n];
    cairo_move_to(cr, 14, 62);
    cairo_curve_to(cr, 40, 24, 80, 14, 100, 42);
    cairo_curve_to(cr, 120, 14, 160, 24, 186, 62);
    cairo_curve_to(cr, 150, 66, 130, 60, 100, 66);
    cairo_curve_to(cr, 70, 60, 50, 66, 14, 62);
    cairo_close_path(cr);
    cairo_move_to(cr, 18, 70);
    cairo_curve_to(cr, 60, 74, 140, 74, 182, 70);
    cairo_curve_to(cr, 150, 120, 50, 120, 18, 70);
    cairo_close_path(cr);
    setColor(cr, withAlpha(c, 0.9));
    cairo_fill(cr);
    // Lip lines, as a real print has them.
    setColor(cr, withAlpha(darker(c, 0.35), 0.5));
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i < 9; ++i) {
        double x = 40 + i * 15;
        cairo_move_to(cr, x, 36 + std::abs(i - 4) * 3);
        cairo_line_to(cr, x + (i - 4) * 1.5, 56);
        cairo_move_to(cr, x, 78);
        cairo_line_to(cr, x + (i - 4) * 1.5, 100 - std::abs(i - 4) * 3);
    }
    cairo_stroke(cr);
    return pic;
}

template <typename Fn>
Picture cardLayer(Fn draw) {
    Picture pic(kCardW, kCardH);
    draw(pic.cr());
    return pic;
}

// A card item in a side-panel cell: the layer on a small blank card, or the small item itself.
// The tile of step `kind`'s item n, in a kItemTileW x kItemTileH box.
// A tag in the panel: the tag's shape filling the tile, pale, with its words in dark ink on one or
// two lines, large enough to read in the panel's small tile.
void tagTile(cairo_t* cr, int n) {
    const Color c = kAccent[n];
    cairo_move_to(cr, 30, 16);
    linesTo(cr, {{104, 16}, {104, 82}, {30, 82}, {9, 49}});
    cairo_close_path(cr);
    fillOutlined(cr, lighter(c, 0.7), 3);
    cairo_arc(cr, 27, 49, 5, 0, 2 * M_PI);
    fillFlat(cr, pal::white, 2, darker(c, 0.4));
    const std::string words = kTagWords[n];
    constexpr double kWidth = 70, kMiddle = 67;
    std::vector<std::string> lines{words};
    if (textWidth(cr, words, 22) > kWidth && words.find(' ') != std::string::npos)
        lines = {words.substr(0, words.find(' ')), words.substr(words.find(' ') + 1)};
    double size = lines.size() == 1 ? 25 : 22;
    for (const std::string& line : lines)
        while (size > 15 && textWidth(cr, line, size) > kWidth) size -= 1;
    const double lead = size * 1.05, first = 49 - lead * (lines.size() - 1) / 2 + size * 0.36;
    for (std::size_t i = 0; i < lines.size(); ++i)
        drawText(cr, lines[i], kMiddle, first + lead * i, size, pal::ink);
}

void cardTile(cairo_t* cr, int kind, int n) {
    roundedRectPath(cr, 5, 4, 106, 88, 22);
    fillOutlined(cr, pal::cream, 4);
    cairo_save(cr);
    if (kind == 6) {
        // The stamp itself, larger than it sits on the card.
        cairo_translate(cr, 58, 48);
        cairo_scale(cr, 0.56, 0.56);
        cairo_translate(cr, -(kCardW - 96.0), -104);
        stamp(cr, n);
    } else if (kind <= 3) {
        double s = 80.0 / kCardH;
        cairo_translate(cr, 58 - kCardW * s / 2, 8);
        cairo_scale(cr, s, s);
        cardShape(cr);
        fillOutlined(cr, pal::white, 6);
        if (kind == 1) shade(cr, n);
        if (kind == 2) border(cr, n);
        if (kind == 3) pattern(cr, n);
    } else if (kind == 4) {
        tagTile(cr, n);
    } else {
        Picture item = kind == 5 ? seal(n) : kiss(n);
        double s = std::min(96.0 / item.width(), 78.0 / item.height());
        cairo_translate(cr, 58 - item.width() * s / 2, 48 - item.height() * s / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, item.surface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// The tools of the first three steps, on a 112-point button: a palette and brush for the shades,
// a spool of scalloped ribbon for the borders, a roller printing dots for the patterns.
void cardToolDrawing(cairo_t* cr, int k) {
    const Color line = pal::ink;
    switch (k) {
        case 1: {
            cairo_move_to(cr, 24, 58);
            cairo_curve_to(cr, 22, 30, 70, 22, 88, 40);
            cairo_curve_to(cr, 98, 52, 92, 72, 76, 72);
            cairo_curve_to(cr, 66, 72, 66, 84, 56, 86);
            cairo_curve_to(cr, 38, 90, 26, 76, 24, 58);
            cairo_close_path(cr);
            fillFlat(cr, pal::cream, 3, line);
            const Color paints[4] = {pal::rose, pal::gold, pal::teal, pal::blue};
            const double spots[4][2] = {{38, 52}, {52, 38}, {70, 38}, {80, 54}};
            for (int i = 0; i < 4; ++i) {
                cairo_arc(cr, spots[i][0], spots[i][1], 7.5, 0, 2 * M_PI);
                fillFlat(cr, paints[i], 2, darker(paints[i], 0.4));
            }
            // The brush across it, its tip dipped in pink.
            cairo_move_to(cr, 92, 92);
            cairo_line_to(cr, 62, 62);
            setColor(cr, line);
            cairo_set_line_width(cr, 9);
            cairo_stroke(cr);
            cairo_move_to(cr, 92, 92);
            cairo_line_to(cr, 62, 62);
            setColor(cr, pal::wood);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            cairo_move_to(cr, 62, 62);
            cairo_curve_to(cr, 56, 50, 48, 50, 46, 46);
            cairo_curve_to(cr, 50, 56, 52, 62, 62, 62);
            fillFlat(cr, pal::rose, 2, line);
            break;
        }
        case 2: {
            // The spool, end on, and its ribbon running off with a scalloped edge.
            cairo_move_to(cr, 52, 74);
            cairo_line_to(cr, 94, 74);
            cairo_line_to(cr, 94, 88);
            for (int i = 0; i < 6; ++i) cairo_arc_negative(cr, 90.5 - i * 7, 88, 3.5, 0, M_PI);
            cairo_close_path(cr);
            fillFlat(cr, pal::rose, 2.5, line);
            cairo_arc(cr, 46, 54, 30, 0, 2 * M_PI);
            fillFlat(cr, pal::rose, 3, line);
            cairo_arc(cr, 46, 54, 21, 0, 2 * M_PI);
            setColor(cr, withAlpha(pal::white, 0.7));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_arc(cr, 46, 54, 10, 0, 2 * M_PI);
            fillFlat(cr, pal::cream, 3, line);
            break;
        }
        default: {
            // A roller on its handle; the dots it prints trail behind it.
            for (int i = 0; i < 4; ++i) {
                cairo_arc(cr, 22 + i * 10, 86 - (i % 2) * 6, 3.5, 0, 2 * M_PI);
                fillFlat(cr, pal::berry);
            }
            cairo_move_to(cr, 86, 60);
            cairo_line_to(cr, 98, 60);
            cairo_line_to(cr, 98, 78);
            cairo_line_to(cr, 90, 88);
            setColor(cr, line);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            roundedRectPath(cr, 84, 86, 12, 20, 5);
            fillFlat(cr, pal::wood, 3, line);
            roundedRectPath(cr, 30, 46, 58, 28, 10);
            fillFlat(cr, pal::butter, 3, line);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 2; ++j) {
                    cairo_arc(cr, 40 + i * 12 + j * 6, 54 + j * 12, 3.5, 0, 2 * M_PI);
                    fillFlat(cr, pal::berry);
                }
            break;
        }
    }
}

// The seven tool buttons of the card: what each step puts on the card.
Picture cardTool(int k) {
    Picture pic(112, 112);
    cairo_t* cr = pic.cr();
    const Color bodies[8] = {{},        pal::pink,   pal::lavender, pal::sky,
                             pal::mint, pal::butter, pal::peach,    pal::rose};
    roundButton(cr, 56, 56, 52, bodies[k]);
    if (k <= 3) {
        cardToolDrawing(cr, k);
        return pic;
    }
    cairo_save(cr);
    cairo_translate(cr, 56 - 40, 56 - 33);
    cairo_scale(cr, 80.0 / kItemTileW, 66.0 / kItemTileH);
    cardTile(cr, k, 1);
    cairo_restore(cr);
    return pic;
}

Picture cardBackground() {
    Picture pic = backdrop(
        {pal::mint, pal::sky, Wallpaper::Dots, withAlpha(pal::white, 0.4), 260, pal::wood, 31});
    cairo_t* cr = pic.cr();
    // Craft things on the table around the card.
    pencil(cr, 40, 900, 160, 800, 26, pal::rose);
    pencil(cr, 720, 950, 610, 860, 26, pal::blue);
    for (int i = 0; i < 5; ++i)
        heart(cr, 120 + i * 130, 60 + (i % 2) * 30, 36, withAlpha(pal::rose, 0.5), 0);
    return pic;
}

// ---- The mail box: the box picture, its lid (closed or open) and the mail share a frame whose
// centre sits at (598, 390); the slot is at (552, 452).
constexpr int kBoxW = 320, kBoxH = 470;
constexpr double kSlotX = kBoxW / 2.0 - 46, kSlotY = kBoxH / 2.0 - 62;

// The box's front: the body with its rounded top, the flag on the right and a heart.
void mailBoxFront(cairo_t* cr) {
    cairo_move_to(cr, kSlotX - 104, 320);
    cairo_line_to(cr, kSlotX - 104, 150);
    cairo_curve_to(cr, kSlotX - 104, 40, kSlotX + 104, 40, kSlotX + 104, 150);
    cairo_line_to(cr, kSlotX + 104, 320);
    cairo_close_path(cr);
    fillOutlined(cr, pal::red, 6);
    roundedRectPath(cr, kSlotX + 104, 120, 12, 130, 5);
    fillOutlined(cr, pal::grey, 3);
    cairo_move_to(cr, kSlotX + 116, 122);
    cairo_line_to(cr, kSlotX + 190, 140);
    cairo_line_to(cr, kSlotX + 116, 166);
    cairo_close_path(cr);
    fillOutlined(cr, pal::gold, 4);
    heart(cr, kSlotX, 250, 60, pal::pink, 4);
}

void slotPath(cairo_t* cr) { roundedRectPath(cr, kSlotX - 60, kSlotY - 12, 120, 24, 12); }

Picture mailBox() {
    Picture pic(kBoxW, kBoxH);
    cairo_t* cr = pic.cr();
    // The post under the box.
    roundedRectPath(cr, kSlotX - 24, 300, 48, 160, 10);
    fillOutlined(cr, pal::wood, 4);
    mailBoxFront(cr);
    // The dark slot the mail goes into.
    slotPath(cr);
    fillFlat(cr, rgb(0x5A2A3A));
    return pic;
}

// The lid: closed, a flap over the slot. Open, the flap lifts above the slot and the box's front
// comes along with a hole at the slot, so that the posted mail, drawn between the box and the lid,
// shows only through the slot as it goes in.
Picture mailLid(bool open) {
    Picture pic(kBoxW, kBoxH);
    cairo_t* cr = pic.cr();
    if (open) {
        mailBoxFront(cr);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        slotPath(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        roundedRectPath(cr, kSlotX - 66, kSlotY - 52, 132, 36, 12);
        fillOutlined(cr, lighter(pal::red, 0.2), 4);
    } else {
        roundedRectPath(cr, kSlotX - 66, kSlotY - 16, 132, 34, 12);
        fillOutlined(cr, lighter(pal::red, 0.2), 4);
    }
    roundedRectPath(cr, kSlotX - 14, open ? kSlotY - 44 : kSlotY - 6, 28, 12, 6);
    fillFlat(cr, pal::gold);
    return pic;
}

// The mail carries the lips print on its lower left (at 63, 40 from its bottom-left corner) and a
// stamp on its upper right.
Picture mail() {
    Picture pic(170, 120);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 6, 10, 158, 102, 10);
    fillOutlined(cr, pal::cream, 4);
    cairo_move_to(cr, 10, 16);
    cairo_line_to(cr, 85, 66);
    cairo_line_to(cr, 160, 16);
    setColor(cr, darker(pal::cream, 0.45));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    roundedRectPath(cr, 126, 20, 30, 36, 3);
    fillOutlined(cr, pal::sky, 2.5);
    heart(cr, 141, 38, 18, pal::rose, 1.5);
    return pic;
}

Picture mailBackground() {
    Picture pic =
        backdrop({rgb(0xBFE6FF), rgb(0xFDE2F0), Wallpaper::Plain, {}, 300, pal::leaf, 33});
    cairo_t* cr = pic.cr();
    // The sun between the clouds, clear of the more-games badge in the top right corner.
    cairo_arc(cr, 460, 100, 55, 0, 2 * M_PI);
    fillOutlined(cr, pal::gold, 5);
    for (int i = 0; i < 3; ++i) {
        double x = 110 + i * 230, y = 110 + (i % 2) * 60;
        for (int k = 0; k < 3; ++k) ellipsePath(cr, x + (k - 1) * 40, y - (k == 1) * 18, 46, 32);
        fillFlat(cr, withAlpha(pal::white, 0.95));
    }
    // Rolling hills on the horizon with round trees, behind the fence: each hill's crest is two
    // curves, from the left edge to the right.
    auto hill = [&](double leftY, std::array<Point, 6> crest, Color c) {
        cairo_move_to(cr, 0, leftY);
        cairo_curve_to(cr, crest[0].x, crest[0].y, crest[1].x, crest[1].y, crest[2].x, crest[2].y);
        cairo_curve_to(cr, crest[3].x, crest[3].y, crest[4].x, crest[4].y, crest[5].x, crest[5].y);
        linesTo(cr, {{768, 730}, {0, 730}});
        cairo_close_path(cr);
        fillOutlined(cr, c, 3);
    };
    hill(640, {{{150, 570}, {300, 600}, {420, 640}, {540, 590}, {680, 570}, {768, 620}}},
         lighter(pal::leaf, 0.35));
    for (auto [x, y, r] : {std::tuple{120.0, 575.0, 34.0}, std::tuple{205.0, 590.0, 26.0},
                           std::tuple{360.0, 592.0, 30.0}}) {
        roundedRectPath(cr, x - 6, y, 12, r * 1.3, 4);
        fillOutlined(cr, pal::brown, 2);
        ellipsePath(cr, x, y - r * 0.2, r, r * 1.05);
        fillOutlined(cr, darker(pal::leaf, 0.1), 3);
    }
    hill(700, {{{200, 650}, {380, 690}, {520, 680}, {640, 672}, {720, 660}, {768, 680}}},
         lighter(pal::leaf, 0.15));
    // A picket fence with a rail, and bushes along its foot.
    roundedRectPath(cr, -10, 752, 788, 16, 6);
    fillOutlined(cr, pal::white, 3);
    for (int i = 0; i < 13; ++i) {
        const double left = i * 62 + 10;
        cairo_move_to(cr, left, 724);
        linesTo(cr, {{left + 20, 700}, {left + 40, 724}, {left + 40, 820}, {left, 820}});
        cairo_close_path(cr);
        fillOutlined(cr, pal::white, 3);
    }
    for (double x : {40.0, 170.0, 330.0, 700.0}) {
        for (int k = 0; k < 3; ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + (k - 1) * 34, 818 - (k == 1) * 14, 30, 0, 2 * M_PI);
        }
        // Outlined once round the clump: the outline first, twice as wide, the leaves over it.
        setColor(cr, darker(pal::leaf, 0.5));
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        setColor(cr, darker(pal::leaf, 0.05));
        cairo_fill(cr);
    }
    // Stepping stones up to the mail box's post (at x 552).
    for (auto [x, y, r] : {std::tuple{548.0, 878.0, 26.0}, std::tuple{522.0, 936.0, 30.0},
                           std::tuple{560.0, 998.0, 34.0}}) {
        ellipsePath(cr, x, y, r * 1.4, r * 0.6);
        fillOutlined(cr, lighter(pal::grey, 0.35), 3);
    }
    // Flowers in the grass, each on a short stem, scattered rather than in rows.
    constexpr GrassFlower kFlowers[] = {{34, 892, 18},  {118, 948, 22}, {196, 880, 16},
                                        {262, 972, 20}, {330, 904, 18}, {404, 950, 22},
                                        {452, 868, 15}, {640, 900, 20}, {700, 966, 22},
                                        {742, 872, 16}, {86, 1004, 16}, {380, 1006, 17}};
    grassFlowers(cr, kFlowers);
    return pic;
}

}  // namespace

void addLetterPictures(Registry& r) {
    r.picture("Writtingpage_bg.png", [](const Index&) { return pageBackground(); });
    r.picture("WrittingPage_Dot.png", [](const Index&) { return pageLines(); });
    r.picture("WrittingPage_text.png", [](const Index&) { return pageText(); });
    r.picture("Writting_pen.png", [](const Index&) { return writingPen(); });

    r.picture("CardView_bg.png", [](const Index&) { return cardBackground(); });
    // Faces 1 to 3: the front, the inside letter, the back of the envelope.
    r.picture("Cover_%d.png",
              [](const Index& i) { return cardLayer([&](cairo_t* cr) { cover(cr, i[0]); }); });
    r.picture("Use_Shaden_%d.png",
              [](const Index& i) { return cardLayer([&](cairo_t* cr) { shade(cr, i[0]); }); });
    r.picture("Use_Patern_%d.png",
              [](const Index& i) { return cardLayer([&](cairo_t* cr) { pattern(cr, i[0]); }); });
    r.picture("Use_Border_%d.png",
              [](const Index& i) { return cardLayer([&](cairo_t* cr) { border(cr, i[0]); }); });
    r.picture("Use_Stamp_%d.png",
              [](const Index& i) { return cardLayer([&](cairo_t* cr) { stamp(cr, i[0]); }); });
    r.picture("Use_Tag_%d.png", [](const Index& i) { return tag(i[0]); });
    r.picture("Use_Seal_%d.png", [](const Index& i) { return seal(i[0]); });
    r.picture("Use_MailLips_%d.png", [](const Index& i) { return kiss(i[0]); });
    const char* panels[8] = {"",
                             "Panel_Shaden_%d.png",
                             "Panel_Border_%d.png",
                             "Panel_Patern_%d.png",
                             "Panel_Tag_%d.png",
                             "Panel_Seal_%d.png",
                             "Panel_Stamp_%d.png",
                             "Panel_Lips_%d.png"};
    for (int kind = 1; kind <= 7; ++kind)
        r.picture(panels[kind], [kind](const Index& i) {
            return listItem(ListRow::Raised, [&](cairo_t* cr) { cardTile(cr, kind, i[0]); });
        });
    r.picture("MainButton_%d.png", [](const Index& i) { return cardTool(i[0]); });

    r.picture("MailBox_bg.png", [](const Index&) { return mailBackground(); });
    r.picture("Box.png", [](const Index&) { return mailBox(); });
    r.picture("Box_close.png", [](const Index&) { return mailLid(false); });
    r.picture("Box_Open.png", [](const Index&) { return mailLid(true); });
    r.picture("Mail.png", [](const Index&) { return mail(); });
}

}  // namespace artgen

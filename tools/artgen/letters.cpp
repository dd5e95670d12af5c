// The letter levels: the diary page that is written line by line, the card with its three faces
// and decoration layers, and the mail box.
#include <cmath>
#include <string>

#include "tools/artgen/icons.h"
#include "tools/artgen/motifs.h"
#include "tools/artgen/registry.h"
#include "tools/artgen/scenery.h"

namespace artgen {

namespace {

// The ruled lines and the handwriting share one frame, hung from (384, 819) by its top edge.
constexpr int kPageW = 640, kPageH = 760, kFirstLine = 52, kLineGap = 55;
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
    "I will keep all my pictures here,",
    "one for every happy day.",
    "Let's start right now!",
    "Love, me",
};

Picture pageBackground() {
    Picture pic = backdrop({pal::pink, pal::lavender, Wallpaper::Hearts, withAlpha(pal::white, 0.3), 0, pal::wood, 13});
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
    heart(cr, 660, 110, 40, pal::rose, 3);
    star(cr, 690, 930, 40, pal::butter, 3);
    return pic;
}

Picture pageLines() {
    Picture pic(kPageW, kPageH);
    cairo_t* cr = pic.cr();
    setColor(cr, withAlpha(pal::blue, 0.55));
    double dash[] = {2, 9};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 3);
    for (int y = kFirstLine + 10; y < kPageH; y += kLineGap) {
        cairo_move_to(cr, 20, y);
        cairo_line_to(cr, kPageW - 20, y);
    }
    cairo_stroke(cr);
    return pic;
}

Picture pageText() {
    Picture pic(kPageW, kPageH);
    cairo_t* cr = pic.cr();
    int line = 0;
    for (const char* text : kDiaryLines) {
        double y = kFirstLine + kLineGap * line++;
        cairo_save(cr);
        cairo_select_font_face(cr, "Dancing Script", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 38);
        cairo_move_to(cr, line == 1 ? 40 : 56, y);
        setColor(cr, kInk);
        cairo_show_text(cr, text);
        cairo_restore(cr);
    }
    double endY = kFirstLine + kLineGap * (line - 1);
    heart(cr, 200, endY - 12, 34, pal::rose, 2.5);
    return pic;
}

Picture writingPen() {
    Picture pic(70, 220);
    pencil(pic.cr(), 35, 214, 35, 8, 30, pal::rose);
    return pic;
}

}  // namespace

void addLetterPictures(Registry& r) {
    r.picture("Writtingpage_bg.png", [](const Index&) { return pageBackground(); });
    r.picture("WrittingPage_Dot.png", [](const Index&) { return pageLines(); });
    r.picture("WrittingPage_text.png", [](const Index&) { return pageText(); });
    r.picture("Writting_pen.png", [](const Index&) { return writingPen(); });
}

}  // namespace artgen

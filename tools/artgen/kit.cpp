// The pictures every level shares: the corner buttons, the snapshot frame and flash, the panels
// and bars, the invisible hit zone, the soft brush and the particle sprites.
#include <cmath>

#include "tools/artgen/icons.h"
#include "tools/artgen/motifs.h"
#include "tools/artgen/registry.h"

namespace artgen {

namespace {

struct IconButtonSpec {
    const char* name;
    int size;
    Icon icon;
    Color body;
};

const IconButtonSpec kIconButtons[] = {
    {"settings.png", 88, Icon::Gear, pal::lilac},
    {"sound.png", 88, Icon::Speaker, pal::teal},
    {"mute.png", 88, Icon::SpeakerMuted, pal::grey},
    {"Main_sound.png", 96, Icon::Speaker, pal::teal},
    {"Main_mute.png", 96, Icon::SpeakerMuted, pal::grey},
    {"refresh.png", 88, Icon::Refresh, pal::blue},
    {"level.png", 88, Icon::Map, pal::coral},
    {"camera.png", 88, Icon::Camera, pal::rose},
    {"home.png", 92, Icon::House, pal::coral},
    {"cancle.png", 72, Icon::Cross, pal::red},
    // The next-level button comes in 70 points below the more-games badge in the dress-up level;
    // half of each frame together is no more than that, so a tap finds one of them.
    {"nextlevelButton.png", 74, Icon::ArrowRight, rgb(0x8BD88F)},
    {"nextprev.png", 92, Icon::ArrowRight, pal::gold},
    {"Btm_next.png", 76, Icon::ArrowRight, pal::rose},
};

// Wider than tall: the scenes hit-test it by its frame, and the next-level button comes in 70
// points below it in the dress-up level and 80 in the mail box (see nextlevelButton.png).
Picture moreGames() {
    Picture pic(112, 64);
    cairo_t* cr = pic.cr();
    softShadow(cr, 56, 34, 34, 30, 0.25);
    starPath(cr, 56, 30, 30, 25, 14);
    fillOutlined(cr, pal::gold, 3);
    cairo_arc(cr, 56, 28, 20, 0, 2 * M_PI);
    fillOutlined(cr, pal::rose, 3);
    drawIcon(cr, Icon::MoreGames, 56, 25, 24);
    // A ribbon with the words across the lower half.
    roundedRectPath(cr, 6, 38, 100, 24, 11);
    fillOutlined(cr, pal::purple, 3);
    drawText(cr, "MORE GAMES", 56, 56, 14, pal::white, "Comic Neue", true, 3,
             darker(pal::purple, 0.5));
    return pic;
}

Picture pill(int w, int h, Color body, Icon icon, const char* text) {
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    softShadow(cr, w / 2.0, h / 2.0 + 4, w / 2.0, h / 2.0, 0.22);
    roundedRectPath(cr, 4, 4, w - 8, h - 10, (h - 10) / 2.0);
    fillOutlined(cr, body, 4);
    gloss(cr, w / 2.0, h / 2.0 - 1, w / 2.0 - 10, h / 2.0 - 6);
    double iconSize = h * 0.62;
    double tw = textWidth(cr, text, h * 0.42);
    double total = iconSize + 6 + tw, left = (w - total) / 2;
    drawIcon(cr, icon, left + iconSize / 2, h / 2.0 - 2, iconSize);
    drawText(cr, text, left + iconSize + 6 + tw / 2, h * 0.64, h * 0.42, pal::white, "Comic Neue",
             true, 4, darker(body, 0.55));
    return pic;
}

Picture snapshotFrame() {
    Picture pic(768, 1024);
    cairo_t* cr = pic.cr();
    const double band = 34;
    cairo_rectangle(cr, 0, 0, 768, 1024);
    roundedRectPath(cr, band, band, 768 - 2 * band, 1024 - 2 * band, 28);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 768, 1024);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::pink.r, pal::pink.g, pal::pink.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, pal::lavender.r, pal::lavender.g, pal::lavender.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::sky.r, pal::sky.g, pal::sky.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    roundedRectPath(cr, band, band, 768 - 2 * band, 1024 - 2 * band, 28);
    setColor(cr, darker(pal::lavender, 0.5));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // A soft shadow inside the band's outer edge, so the preview, shown smaller over the scene,
    // stands off it as a print would.
    constexpr double edge = 14;
    struct Side {
        double fromX, fromY, toX, toY;  // the gradient, from the picture's edge inward
        double x, y, w, h;
    };
    const Side sides[4] = {{0, 0, 0, edge, 0, 0, 768, edge},
                           {0, 1024, 0, 1024 - edge, 0, 1024 - edge, 768, edge},
                           {0, 0, edge, 0, 0, 0, edge, 1024},
                           {768, 0, 768 - edge, 0, 768 - edge, 0, edge, 1024}};
    const Color deep = darker(pal::lavender, 0.6);
    for (const Side& side : sides) {
        cairo_pattern_t* shadow =
            cairo_pattern_create_linear(side.fromX, side.fromY, side.toX, side.toY);
        cairo_pattern_add_color_stop_rgba(shadow, 0, deep.r, deep.g, deep.b, 0.45);
        cairo_pattern_add_color_stop_rgba(shadow, 1, deep.r, deep.g, deep.b, 0);
        cairo_set_source(cr, shadow);
        cairo_rectangle(cr, side.x, side.y, side.w, side.h);
        cairo_fill(cr);
        cairo_pattern_destroy(shadow);
    }
    // Stitches around the band.
    roundedRectPath(cr, band / 2, band / 2, 768 - band, 1024 - band, 20);
    stitch(cr, withAlpha(pal::white, 0.9), 3, 12, 10);
    const double corners[4][2] = {{40, 40}, {728, 40}, {40, 984}, {728, 984}};
    for (auto& c : corners) heart(cr, c[0], c[1], 54, pal::rose, 4);
    for (int i = 1; i < 6; ++i) {
        star(cr, 768.0 * i / 6, 17, 24, pal::butter, 2.5);
        star(cr, 768.0 * i / 6, 1007, 24, pal::butter, 2.5);
    }
    for (int i = 1; i < 8; ++i) {
        star(cr, 17, 1024.0 * i / 8, 24, pal::butter, 2.5);
        star(cr, 751, 1024.0 * i / 8, 24, pal::butter, 2.5);
    }
    // The title rides on the top band: the preview's share button sits on the bottom one.
    roundedRectPath(cr, 234, 10, 300, 48, 24);
    fillOutlined(cr, pal::rose, 4);
    drawText(cr, "Velvet Notebook", 384, 43, 28, pal::white, "Comic Neue", true, 4,
             darker(pal::rose, 0.5));
    return pic;
}

// A warm, soft light rather than a white sheet: cream in the middle, a little deeper and fainter
// toward the corners.
Picture flash() {
    Picture pic(768, 1024);
    cairo_pattern_t* g = cairo_pattern_create_radial(384, 512, 60, 384, 512, 660);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.89, 0.74, 0.72);
    cairo_set_source(pic.cr(), g);
    cairo_paint(pic.cr());
    cairo_pattern_destroy(g);
    return pic;
}

// The item panel that slides in from the right; its list window is 130 x 400 at (10..18, 77)
// from the bottom-left, so the inner well spans that area in every scene.
// A drawer that comes out of the right edge: the scenes place it 695 to 710 points across, so its
// frame reaches 11 to 26 points past the screen. It is rounded and outlined on the left only and
// runs flat to the frame's right edge, so no screen cuts an outline or a corner. Every scene shows
// it flipped left to right, so it is drawn mirrored.
Picture sidePanel() {
    const int w = 168, h = 548, pastTheEdge = 40;
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
    softShadow(cr, w / 2.0 + pastTheEdge, h / 2.0 + 6, w / 2.0 + pastTheEdge, h / 2.0, 0.2);
    roundedRectPath(cr, 4, 16, w - 4 + pastTheEdge, h - 24, 30);
    fillOutlined(cr, pal::pink, 5);
    roundedRectPath(cr, 8, h - 77 - 404, 148, 408, 20);
    fillFlat(cr, pal::cream, 3, darker(pal::pink, 0.35));
    roundedRectPath(cr, 12, 22, w - 12 + pastTheEdge, h - 36, 24);
    stitch(cr, withAlpha(pal::white, 0.85), 2.5, 8, 7);
    bow(cr, 80, 30, 56, pal::rose);
    for (int i = 0; i < 3; ++i) heart(cr, 36 + i * 40, h - 36, 20, pal::lavender, 2);
    return pic;
}

Picture bottomShelf() {
    Picture pic(768, 150);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, -20, 22, 808, 150, 36);
    fillOutlined(cr, pal::lavender, 5);
    roundedRectPath(cr, -20, 10, 808, 34, 17);
    fillOutlined(cr, pal::pink, 4);
    cairo_move_to(cr, 0, 58);
    cairo_line_to(cr, 768, 58);
    stitch(cr, withAlpha(pal::white, 0.8), 3, 10, 8);
    for (int i = 0; i < 9; ++i) {
        cairo_arc(cr, 42 + i * 86, 110, 7, 0, 2 * M_PI);
        setColor(cr, withAlpha(pal::white, 0.5));
        cairo_fill(cr);
    }
    return pic;
}

// Knitting colour panel, also laid across the card's tool bar: a soft stitched strip.
Picture colourStrip() {
    const int w = 150, h = 560;
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 5, 5, w - 10, h - 10, 34);
    fillOutlined(cr, pal::mint, 5);
    roundedRectPath(cr, 14, 14, w - 28, h - 28, 26);
    stitch(cr, withAlpha(pal::white, 0.9), 3, 9, 7);
    return pic;
}

// Hit zone: fully opaque so it also works as an eraser strip; the scenes show it at opacity 0.
Picture hitZone() {
    Picture pic(40, 40);
    cairo_t* cr = pic.cr();
    roundedRectPath(pic.cr(), 0, 0, 40, 40, 5);
    setColor(cr, pal::red);
    cairo_fill(cr);
    drawIcon(cr, Icon::Cross, 20, 20, 30, pal::white, darker(pal::red, 0.4));
    return pic;
}

Picture softBrush() {
    Picture pic(44, 44);
    cairo_pattern_t* g = cairo_pattern_create_radial(22, 22, 0, 22, 22, 22);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(pic.cr(), g);
    cairo_paint(pic.cr());
    cairo_pattern_destroy(g);
    return pic;
}

Picture noneItem() {
    Picture pic(116, 96);
    cairo_t* cr = pic.cr();
    roundedRectPath(cr, 6, 4, 104, 88, 22);
    fillOutlined(cr, pal::cream, 4);
    cairo_arc(cr, 58, 46, 26, 0, 2 * M_PI);
    setColor(cr, pal::red);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_move_to(cr, 40, 64);
    cairo_line_to(cr, 76, 28);
    cairo_stroke(cr);
    return pic;
}

// Particle sprites are white so that the particle colours tint them.
enum class Spark { Star, Heart, Glow, Confetti, Flower };
Picture spark(Spark kind) {
    Picture pic(32, 32);
    cairo_t* cr = pic.cr();
    switch (kind) {
        case Spark::Star:
            starPath(cr, 16, 17, 15, 6.5);
            break;
        case Spark::Heart:
            heartPath(cr, 16, 15, 30);
            break;
        case Spark::Flower:
            flowerPath(cr, 16, 16, 15, 5);
            break;
        case Spark::Confetti:
            roundedRectPath(cr, 6, 10, 20, 12, 3);
            break;
        case Spark::Glow: {
            cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 1, 0.8);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
            return pic;
        }
    }
    setColor(cr, pal::white);
    cairo_fill(cr);
    return pic;
}

}  // namespace

// The writing page's skip button sits at (685, 870), near the page's right edge (x 728): the pill
// lies in the left of a wider picture, so all of it stays on the page and a finger finds it.
Picture skipButton() {
    const Picture button = pill(124, 66, pal::rose, Icon::Play, "Skip");
    Picture pic(190, 66);
    cairo_set_source_surface(pic.cr(), button.surface(), 2, 0);
    cairo_paint(pic.cr());
    return pic;
}

void addKitPictures(Registry& r) {
    for (const IconButtonSpec& b : kIconButtons)
        r.picture(b.name, [&b](const Index&) { return iconButton(b.size, b.icon, b.body); });
    r.picture("More_games.png", [](const Index&) { return moreGames(); });
    r.picture("share.png",
              [](const Index&) { return pill(170, 72, pal::blue, Icon::Share, "Share"); });
    r.picture("skip.png", [](const Index&) { return skipButton(); });
    r.picture("frame.png", [](const Index&) { return snapshotFrame(); });
    r.picture("flash.png", [](const Index&) { return flash(); });
    r.picture("HairView_SidePanel.png", [](const Index&) { return sidePanel(); });
    r.picture("HairView_BtmPanel.png", [](const Index&) { return bottomShelf(); });
    r.picture("SideColorPanel.png", [](const Index&) { return colourStrip(); });
    r.picture("CloseNormal.png", [](const Index&) { return hitZone(); });
    r.picture("Main_Brush_1.png", [](const Index&) { return softBrush(); });
    r.picture("none.png", [](const Index&) { return noneItem(); });
    r.picture("spark_star.png", [](const Index&) { return spark(Spark::Star); });
    r.picture("spark_heart.png", [](const Index&) { return spark(Spark::Heart); });
    r.picture("spark_glow.png", [](const Index&) { return spark(Spark::Glow); });
    r.picture("spark_confetti.png", [](const Index&) { return spark(Spark::Confetti); });
    r.picture("spark_flower.png", [](const Index&) { return spark(Spark::Flower); });
}

}  // namespace artgen

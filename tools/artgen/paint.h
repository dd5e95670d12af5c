// Drawing primitives shared by every picture family: the palette, pictures as Cairo surfaces,
// rounded outlined shapes with gradients, stitches and rods, hearts, stars, text, and the design
// space that lets a family draw in the game's coordinates (y up) whatever picture it ends up in.
// A Picture owns its surface and context and stays on the thread that draws it; the font and
// pattern caches Cairo keeps behind the calls here are its own and locked by it.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

struct Point {
    double x = 0, y = 0;
};

constexpr Color rgb(unsigned hex, double a = 1.0) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, a};
}

// The soft pastel palette every picture draws from.
namespace pal {
inline constexpr Color pink = rgb(0xF9B8CF), rose = rgb(0xF48FB1), berry = rgb(0xE0609A);
inline constexpr Color lavender = rgb(0xCDB8F0), lilac = rgb(0xB39DDB), purple = rgb(0x9575CD);
inline constexpr Color mint = rgb(0xB5EAD7), teal = rgb(0x7FD1B9), sky = rgb(0xAEDCF5);
inline constexpr Color blue = rgb(0x7FB8E8), butter = rgb(0xFFE7A0), gold = rgb(0xFFD166);
inline constexpr Color peach = rgb(0xFFCBA4), coral = rgb(0xFF9E8A), cream = rgb(0xFFF6E9);
inline constexpr Color white = rgb(0xFFFFFF), ink = rgb(0x4A2F5A), wood = rgb(0xE8C39E);
inline constexpr Color skin = rgb(0xFFE0CC), skinShade = rgb(0xF5C4AA), leaf = rgb(0x9ED99B);
inline constexpr Color red = rgb(0xF2707A), brown = rgb(0x9B6B4E), grey = rgb(0xC9C3D6);
}  // namespace pal

Color mix(Color a, Color b, double t);
Color darker(Color c, double amount = 0.45);   // toward deep plum, for outlines
Color lighter(Color c, double amount = 0.45);  // toward white, for highlights
Color withAlpha(Color c, double a);

// One picture being drawn: an ARGB surface of w x h points and its context. The surface has the
// pixels a point of the pack its thread is drawing (see PackDensity); every drawing call, size and
// coordinate is in points, so one drawing serves every density without upscaling.
class Picture {
  public:
    Picture(int w, int h);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&&) = delete;
    Picture(const Picture&) = delete;

    [[nodiscard]] cairo_t* cr() const { return cr_; }
    [[nodiscard]] cairo_surface_t* surface() const { return surface_; }
    [[nodiscard]] int width() const { return w_; }  // points
    [[nodiscard]] int height() const { return h_; }
    [[nodiscard]] int pixelsPerPoint() const { return pixelsPerPoint_; }

    // Design space of the game: a point (x, y) with y up, for a picture whose centre sits at
    // (centreX, centreY) when shown at scale 1. Resets the context's matrix.
    void useDesignSpace(double centreX, double centreY);

  private:
    int w_, h_;
    int pixelsPerPoint_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// While one lives, the pictures its thread makes have `pixelsPerPoint` pixels a point (1 outside
// any): the generator draws each picture once for each pack from the same code.
class PackDensity {
  public:
    explicit PackDensity(int pixelsPerPoint);
    ~PackDensity();
    PackDensity(const PackDensity&) = delete;
    PackDensity& operator=(const PackDensity&) = delete;

  private:
    int previous_;
};

void setColor(cairo_t* cr, Color c);

// Paths (they only build the path; fill/stroke helpers below finish it).
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double turn = 0);
void flowerPath(cairo_t* cr, double cx, double cy, double r, int petals);
// Straight segments from the current point through each point in turn.
void linesTo(cairo_t* cr, std::initializer_list<Point> points);

// Fills the current path with a vertical gradient from a light top to the colour at the bottom,
// then strokes it with a darker outline of the given width (0 for none). Keeps no path.
void fillOutlined(cairo_t* cr, Color fill, double outline = 4, double top = -1, double bottom = -1);
void fillFlat(cairo_t* cr, Color fill, double outline = 0, Color line = {});
// Strokes the current path as a row of stitches (dash long, gap apart), then clears the dash.
void stitch(cairo_t* cr, Color c, double width, double dash, double gap);
// Strokes the current path as a rod: a wide outline, then the body colour over it.
void rod(cairo_t* cr, Color body, double width, Color line, double outlineWidth);
// A soft white gloss over the upper part of an ellipse: the "shiny button" look.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry);
// Soft drop shadow under a round or rounded shape.
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.18);

// Text centred on (cx, baselineY) in the given family; outline 0 draws flat.
void drawText(cairo_t* cr, const std::string& text, double cx, double baseline, double size,
              Color fill, const char* family = "Comic Neue", bool bold = true, double outline = 0,
              Color line = {});
double textWidth(cairo_t* cr, const std::string& text, double size,
                 const char* family = "Comic Neue", bool bold = true);

// A side panel's item: its tile, drawn in a kItemTileW x kItemTileH box, in a frame that fits the
// row it is shown in. A list whose first row sits at its cell's centre shows the tile as it is. A
// list whose first row is raised 15 points above its cell (the card's and the dress-up's) leaves
// the top 37.5 points of a cell between a row's centre and the list's top, less than half a tile:
// there the frame is a cell high, so neighbouring frames do not overlap, and the tile, a little
// smaller, sits at its bottom, so the first row's top stays inside the list.
enum class ListRow { Centred, Raised };
inline constexpr int kItemTileW = 116, kItemTileH = 96;
Picture listItem(ListRow row, const std::function<void(cairo_t*)>& drawTile);

// A small deterministic random generator so every build draws the same pictures.
class Dice {
  public:
    explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1) {}
    double uniform(double lo, double hi);

  private:
    unsigned state_;
};

}  // namespace artgen

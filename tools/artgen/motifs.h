// Small objects that several picture families share (a yarn ball, a lipstick, a bow, a dress,
// an envelope...), each drawn centred on (cx, cy) within a box of size s in a y-down picture,
// in the given main colour with the house outline.
#pragma once

#include "tools/artgen/paint.h"

namespace artgen {

void yarnBall(cairo_t* cr, double cx, double cy, double s, Color c, bool needles = true);
void lipstick(cairo_t* cr, double cx, double cy, double s, Color c);
void comb(cairo_t* cr, double cx, double cy, double s, Color c);
void bow(cairo_t* cr, double cx, double cy, double s, Color c);
void dressShape(cairo_t* cr, double cx, double cy, double s, Color c);
void envelope(cairo_t* cr, double cx, double cy, double s, Color c);
void heart(cairo_t* cr, double cx, double cy, double s, Color c, double outline = -1);
void star(cairo_t* cr, double cx, double cy, double s, Color c, double outline = -1);
void sparkle(cairo_t* cr, double cx, double cy, double s, Color c = pal::white);
void pointingHand(cairo_t* cr, double tipX, double tipY, double s, double angle);
void pencil(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Color body);

}  // namespace artgen

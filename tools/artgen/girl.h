// The girl, drawn from parameters in the makeup scene's design space (y up), where her face
// sits in the pictures placed at (407, 407): eyes at (290, 535) and (482, 535), lips at
// (386, 387), ear lobes at (228, 436) and (546, 432). Every face, hair and ribbon picture of the
// makeup, hair and dress-up scenes is one of these drawings in a frame; the dress-up girl's body
// and clothes are drawn in the dress-up scene's own design space.
#pragma once

#include "tools/artgen/paint.h"

namespace artgen::girl {

// Item numbers 0..6 of each face kind; 0 is the bare face (or nothing).
void eyeWhites(cairo_t* cr);
void skin(cairo_t* cr);  // head, ears, neck and shoulders with holes for the eyes
void iris(cairo_t* cr, int n);
void eyeliner(cairo_t* cr, int n);
void lashes(cairo_t* cr, int n);
void brows(cairo_t* cr, int n);
void lips(cairo_t* cr, int n);
void eyeshadow(cairo_t* cr, int n);
void blusher(cairo_t* cr, int n);
void earrings(cairo_t* cr, int n);
void earring(cairo_t* cr, int n, double lobeX, double lobeY, double scale);
// Styles 1..6 in colours 1..6 (colour 1 is the natural chestnut); crownLift raises the top of
// the crown (and a bun on it) by that much, for a fuller head of hair.
void hair(cairo_t* cr, int style, int colour, double crownLift = 0);
Color hairColour(int colour);
// Ribbon 1..6 centred on (cx, cy), y up; 0 draws nothing.
void ribbon(cairo_t* cr, int n, double cx, double cy, double scale);

// Dress-up space: items 1..6 of each kind.
enum class Garment { Top, Skirt, Dress, Socks, Shoes, Necklace };
void garment(cairo_t* cr, Garment kind, int n);
// Where each kind lies in dress-up space (x, y from the bottom-left), for thumbnails.
struct Area {
    double x, y, w, h;
};
[[nodiscard]] Area garmentArea(Garment kind);

}  // namespace artgen::girl

// The girl: face layers for the makeup and hair scenes, hair styles and colours, and the
// dress-up girl at full length with her clothes.
#include "tools/artgen/registry.h"

namespace artgen {

void addGirlPictures(Registry&) {}

}  // namespace artgen

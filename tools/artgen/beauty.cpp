// The beauty levels' tools and item panels: makeup tools on the shelf and in the hand, the
// makeup swatches, and the hair tools.
#include "tools/artgen/registry.h"

namespace artgen {

void addBeautyPictures(Registry&) {}

}  // namespace artgen

// An engine source that reaches up to a scene's header. The engine links nothing above it, so the
// build must not find the header.
#include "scenes/kit/level_scene.h"

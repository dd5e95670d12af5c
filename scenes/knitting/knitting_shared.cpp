/*
 * Formats numbered picture names and sets off a particle burst in the middle of a scene.
 */
#include "scenes/knitting/knitting_shared.h"

#include <cstdio>

#include "engine/particles.h"

namespace vn::knitting {

std::string numberedPicture(const char* pattern, int a, int b, int c) {
    // Numbers the pattern has no place for are ignored, and a name longer than 95 characters is
    // cut to fit.
    char name[96];
    std::snprintf(name, sizeof name, pattern, a, b, c);
    return name;
}

void addCentreBurst(LevelScene& scene, std::string_view plist) {
    auto burst = eng::ParticleSystem::create(plist);
    if (!burst) return;
    burst->setScale(scene.sx, scene.sy);
    burst->setPosition(scene.at(384, 512));
    scene.addChild(std::move(burst), 150);
}

}  // namespace vn::knitting

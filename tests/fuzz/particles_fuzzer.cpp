// Fuzzes the particle description loader, then runs what it read: a few steps of the simulation
// and a draw into a small surface, so every number the file gave is used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](std::string_view, std::string_view) {});
        // No search path: a texture file named by the input is never found on disk.
        eng::files::setSearchPaths({});
        return true;
    }();
    (void)quiet;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const eng::Ref<eng::ParticleSystem> system =
        eng::ParticleSystem::fromDescription(bytes, "fuzz.plist");
    if (!system) return 0;
    system->setPosition(32, 32);
    eng::Surface target(64, 64);
    eng::RenderContext ctx(target, {1, 0, 0, -1, 0, 64});
    for (int step = 0; step < 4; ++step) {
        system->update(1.0f / 60.0f);
        system->draw(ctx, system->nodeToParent());
    }
    return 0;
}

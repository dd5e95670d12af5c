#include "platform/common/session.h"

#include <algorithm>
#include <iostream>
#include <random>
#include <string>

#include "app/application.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "scenes/register.h"

namespace vn::platform {

std::optional<std::string> whyAssetsAreMissing(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return "the asset folder " + folder.string() + " does not exist";
}

std::optional<std::string> whyRunCannotStart(const RunOptions& options) {
    const auto problem = whyAssetsAreMissing(options.assets);
    if (!problem) return std::nullopt;
    return *problem + "; build the asset pack (./run) or name its folder with --assets DIR";
}

GameSession::GameSession(const SessionSetup& setup) {
    const RunOptions& o = setup.options;
    Trace& trace = setup.trace;
    const bool echo = setup.echoLog;
    eng::setLogSink([&trace, echo](std::string_view tag, std::string_view text) {
        std::string line(tag);
        line += ": ";
        line += text;
        if (echo) std::cerr << line << '\n';
        trace.log(line);
    });

    eng::DirectorOptions director;
    director.visibleSize = o.visible;
    director.pixelsPerPoint = float(std::max(1, o.density));
    director.pictureDensity = setup.packFollowsTheFrame ? 0 : o.density;
    director.finishSavesEachFrame = setup.repeatableSaves;
    eng::director().reset(director);
    eng::director().setObserver({
        .sceneHanded = [&trace](eng::Scene& scene) { trace.scene(scene.name()); },
        .fileSaved = [&trace](const std::filesystem::path& path) { trace.file(path); },
    });

    eng::files::setSearchPaths({o.assets});
    // On failure the engine has logged why; snapshots then cannot be saved, and the game goes on.
    (void)eng::files::setWritableFolder(o.writable);

    eng::seedRandom(o.seed ? *o.seed : std::random_device{}());
    eng::setAudio(&setup.audio);
    vn::setHost(&setup.host);
    vn::registerGameScenes();
}

GameSession::~GameSession() {
    // A snapshot still being written when the run ends is waited for, so its file is whole and
    // traced; then the scenes go, while the backends they may call on the way out are still
    // installed.
    eng::director().finishPendingSaves();
    eng::director().reset();
    eng::director().setObserver({});
    vn::setHost(nullptr);
    eng::setAudio(nullptr);
    eng::setLogSink({});
}

bool GameSession::launch() { return vn::nativeInit().applicationDidFinishLaunching(); }

}  // namespace vn::platform

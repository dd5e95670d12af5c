#include "app/application.h"

#include "app/scene_registry.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"

namespace vn {
namespace {

std::unique_ptr<Application>& instance() {
    static std::unique_ptr<Application> app;
    return app;
}

}  // namespace

bool Application::applicationDidFinishLaunching() {
    // The design space (768 x 1024, shown whole and uniformly scaled) is the director's, and the
    // runner gives it the visible size, so launching is choosing the first scene: the loading
    // screen, which routes with LevelNo still at its launch value 0 to the main menu.
    static_assert(eng::Director::designSize() == eng::Size{768, 1024});
    eng::Director& director = eng::director();
    eng::Ref<eng::Scene> first = createSceneNamed("LoadingScreen");
    if (director.runningScene()) {
        director.replaceScene(std::move(first));
    } else {
        director.runWithScene(std::move(first));
    }
    return true;
}

void Application::applicationDidEnterBackground() {
    eng::director().stopAnimation();
    eng::audio().pauseMusic();
}

void Application::applicationWillEnterForeground() {
    eng::director().startAnimation();
    eng::audio().resumeMusic();
}

Application& nativeInit() {
    eng::logLine("main", "nativeInit: creating the application");
    instance() = std::make_unique<Application>();
    return *instance();
}

Application* application() { return instance().get(); }

}  // namespace vn

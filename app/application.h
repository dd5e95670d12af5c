// The application object: what the platform calls at launch and when the app goes to the
// background or comes back. Launch sets the 768 x 1024 show-all design resolution and runs the
// loading screen (LevelNo 0, so the main menu follows). The runners and the native entry point own
// it.
#pragma once

#include <memory>

namespace vn {

struct GlContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
  public:
    [[nodiscard]] static GlContextAttributes glContextAttributes() { return {}; }
    // Runs the first scene; true on success.
    bool applicationDidFinishLaunching();
    // Stops the frame loop and pauses the background music.
    void applicationDidEnterBackground();
    // Restarts the frame loop and resumes the background music.
    void applicationWillEnterForeground();
};

// The native entry point: logs one line under the tag "main" and creates the application object,
// replacing an earlier one if called again.
Application& nativeInit();
[[nodiscard]] Application* application();

}  // namespace vn

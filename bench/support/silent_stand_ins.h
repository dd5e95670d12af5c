// Audio and host stand-ins that drop everything, for benchmarks that run scenes for many frames:
// the recording stand-ins of the tests would grow a list every frame. Header-only; a benchmark
// that includes it links vn_app.
#pragma once

#include <string_view>

#include "app/host/host.h"
#include "engine/audio.h"

namespace vn::bench {

class SilentAudio final : public eng::Audio {
  public:
    void playMusic(std::string_view, bool) override {}
    void setMusicVolume(float) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void playEffect(std::string_view) override {}
    void stopAllEffects() override {}
};

class SilentHost final : public vn::Host {
  public:
    void exitByBackKey() override {}
    void share(std::string_view, std::string_view, std::string_view, std::string_view,
               std::string_view) override {}
    void openURL(std::string_view) override {}
};

}  // namespace vn::bench

// Pass-through audio and host backends that write every call to the trace before handing it to the
// backend that does the work (SDL_mixer or a recording in the window runner's and the headless
// runner's cases; the desktop printer or a recording for the host). Both wrapped objects and the
// trace must outlive the wrapper.
#pragma once

#include "app/host/host.h"
#include "engine/audio.h"
#include "platform/common/trace.h"

namespace vn::platform {

class TracingAudio : public eng::Audio {
  public:
    TracingAudio(eng::Audio& backend, Trace& trace) : backend_(backend), trace_(trace) {}

    void playMusic(std::string_view file, bool loop) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void playEffect(std::string_view file) override;
    void stopAllEffects() override;

  private:
    eng::Audio& backend_;
    Trace& trace_;
};

class TracingHost : public vn::Host {
  public:
    TracingHost(vn::Host& backend, Trace& trace) : backend_(backend), trace_(trace) {}

    void exitByBackKey() override;
    void share(std::string_view title, std::string_view link, std::string_view text1,
               std::string_view text2, std::string_view path) override;
    void openURL(std::string_view text) override;

  private:
    vn::Host& backend_;
    Trace& trace_;
};

}  // namespace vn::platform

// The page's sound: the game's audio calls go to the page script's Web Audio graph, where the
// browser decodes the MP3s (music looping or once through its own gain, effects once each through
// another). An effect with numbered variants in the pack plays one of them each time, picked here
// as the window runner picks them. Until the first touch unlocks the browser's audio the graph
// remembers the tune asked for and starts it then. Main thread only.
#pragma once

#include "engine/audio.h"

namespace vn::web {

class WebAudio : public eng::Audio {
  public:
    void playMusic(std::string_view file, bool loop) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void playEffect(std::string_view file) override;
    void stopAllEffects() override;

  private:
    eng::EffectVariants variants_;
};

}  // namespace vn::web

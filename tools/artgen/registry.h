// The families of generated files, keyed by the name pattern the asset list uses
// ("Selection_%d.png", "tapbutton.mp3"). Each area's source file adds its families in one
// add*() call; main looks every listed pattern up here and fails loudly on a missing one.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/artgen/paint.h"

namespace artgen {

// The numbers a printf pattern is expanded with, in order; unused slots are 0.
using Index = std::array<int, 3>;

// Mono samples in -1..1 at the given rate.
struct Pcm {
    int rate = 44100;
    std::vector<float> samples;
};

class Registry {
  public:
    using DrawFn = std::function<Picture(const Index&)>;
    using SoundFn = std::function<Pcm(const Index&)>;

    void picture(const std::string& pattern, DrawFn fn) { pictures_[pattern] = std::move(fn); }
    void sound(const std::string& pattern, SoundFn fn) { sounds_[pattern] = std::move(fn); }

    [[nodiscard]] const DrawFn* findPicture(const std::string& pattern) const {
        auto it = pictures_.find(pattern);
        return it == pictures_.end() ? nullptr : &it->second;
    }
    [[nodiscard]] const SoundFn* findSound(const std::string& pattern) const {
        auto it = sounds_.find(pattern);
        return it == sounds_.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, DrawFn> pictures_;
    std::map<std::string, SoundFn> sounds_;
};

void addShellPictures(Registry& r);     // loading screen, main menu, level map
void addKitPictures(Registry& r);       // corner buttons, snapshot frame, panels, particle sprites
void addKnittingPictures(Registry& r);  // things, patterns, colours, hands, slider
void addLetterPictures(Registry& r);    // writing page, card, mail box
void addBeautyPictures(Registry& r);    // makeup tools and panels, hair tools and panels
void addGirlPictures(Registry& r);      // face layers, hair, the dress-up girl and her clothes
void addSounds(Registry& r);            // effects, cheers and the background tune

}  // namespace artgen

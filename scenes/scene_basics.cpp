/*
 * Turns design points of a 768 x 1024 space into placed sprites, bursts and button animations, and
 * keeps sound effects in step with the MUSIC switch. ScreenScale is computed once by a scene and
 * passed to the other helpers, which multiply their design values by it. Picture names are
 * assembled in a fixed buffer by numberedName through PictureName::append. The functions hold no
 * state between calls; what lasts is MUSIC, the audio volume and the nodes and actions given to
 * the caller's tree.
 */
#include "scenes/scene_basics.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "app/game_state.h"
#include "app/host/host.h"
#include "app/routing.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/particles.h"

namespace vn {
namespace {

constexpr int kBurstZ = 150;
constexpr float kWobbleStep = 0.1f;

}  // namespace

// The axes scale independently, so a screen of another shape stretches pictures: 1080 x 1920 gives
// sx 1.41 and sy 1.88, with avg() 1.64 for buttons that must keep their proportions.
ScreenScale ScreenScale::ofVisibleSize() {
    const eng::Size visible = eng::director().visibleSize();
    return {visible.width / 768, visible.height / 1024};
}

eng::Sprite* ScreenScale::addSprite(eng::Node& parent, std::string_view picture, eng::Vec2 design,
                                    int z) const {
    eng::Sprite* sprite = parent.addChild(eng::Sprite::create(picture), z);
    sprite->setPosition(at(design));
    sprite->setScale(sx, sy);
    return sprite;
}

void playGuardedEffect(std::string_view file) {
    if (MUSIC == 1) eng::audio().playEffect(file);
}

bool toggleMusic() {
    MUSIC = MUSIC == 1 ? 0 : 1;
    eng::audio().setMusicVolume(MUSIC == 1 ? kMusicOnVolume : 0.0f);
    return MUSIC == 1;
}

void PictureName::append(std::string_view text) {
    // size_ never exceeds kCapacity, so the subtraction cannot wrap. With 90 characters held, a
    // text of 10 is cut to its first 6.
    const std::size_t n = std::min(text.size(), kCapacity - size_);
    std::copy_n(text.data(), n, chars_.data() + size_);
    size_ += n;
}

PictureName numberedName(std::string_view pattern, std::initializer_list<int> numbers) {
    PictureName name;
    const int* next = numbers.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // compare clips at the end of the pattern, so a lone final % is copied as text, as is a
        // "%d" left over once the numbers run out. "LevelButton_%d.png" with 3 gives
        // "LevelButton_3.png".
        if (pattern.compare(i, 2, "%d") == 0 && next != numbers.end()) {
            std::array<char, 16> digits{};
            // An int needs at most 11 characters with its sign, so 16 are enough. to_chars writes
            // no terminator; the length comes from the returned pointer.
            const auto written =
                std::to_chars(digits.data(), digits.data() + digits.size(), *next++);
            name.append({digits.data(), std::size_t(written.ptr - digits.data())});
            ++i;
        } else {
            name.append(pattern.substr(i, 1));
        }
    }
    return name;
}

eng::Ref<eng::ParticleSystem> addBurst(eng::Node& parent, std::string_view plist, eng::Vec2 design,
                                       const ScreenScale& s, float scaleFactor) {
    eng::Ref<eng::ParticleSystem> burst = eng::ParticleSystem::create(plist);
    burst->setScale(scaleFactor * s.sx, scaleFactor * s.sy);
    burst->setPosition(s.at(design));
    parent.addChild(burst, kBurstZ);
    return burst;
}

void replaceBurst(eng::Ref<eng::ParticleSystem>& kept, eng::Node& parent, std::string_view plist,
                  eng::Vec2 design, const ScreenScale& s, float scaleFactor) {
    // kept is null before the first burst, and a finished burst has already left its parent, so
    // both are checked before removal.
    if (kept && kept->parent()) kept->removeFromParent();
    kept = addBurst(parent, plist, design, s, scaleFactor);
}

void pressPulse(eng::Node* node, ScalePair pressed, ScalePair rest, float seconds) {
    node->runAction(eng::act::sequence(eng::act::scaleTo(seconds, pressed.x, pressed.y),
                                       eng::act::scaleTo(seconds, rest.x, rest.y)));
}

void pressPulse(eng::Node* node, float factor, ScalePair rest, float seconds) {
    pressPulse(node, {factor * rest.x, factor * rest.y}, rest, seconds);
}

void moreGamesTapped(eng::Node* button, float pressFactor, bool spin, const ScreenScale& s) {
    pressPulse(button, pressFactor, s.uniform());
    playGuardedEffect(kTapSound);
    if (spin) button->runAction(eng::act::rotateBy(1, 360));
    host().openURL("moreshow");
}

eng::ActionRef wobble(float wait, std::initializer_list<ScalePair> pairs, const ScreenScale& s,
                      float endFactor) {
    // One round lasts the wait plus 0.1 s for each pair and 0.1 s for the end step: six pairs
    // after a 1 s wait make 1.7 s. The node keeps the end scale through the next wait.
    eng::ActionList steps{eng::act::delay(wait)};
    for (const ScalePair& p : pairs)
        steps.push_back(eng::act::scaleTo(kWobbleStep, p.x * s.sx, p.y * s.sy));
    steps.push_back(eng::act::scaleTo(kWobbleStep, endFactor * s.avg()));
    return eng::act::repeatForever(eng::act::sequence(std::move(steps)));
}

}  // namespace vn

// The monkey player: plays the running game as a restless child would, for some seconds of virtual
// time, from one seed. It taps what the scene shows (buttons, panels, items), drags from it (tools,
// the mail), taps at random, presses the back key, takes snapshots (and soon closes their
// previews), and knows the ways on: the diary's key dragged onto its lock (and a dropped key
// picked up again), the writing page's skip, the level map's buttons, a level's next-level button
// and the steps that bring in the card's, the back key out of a level. Every input goes through
// the script player and is written down as a script, so a run replays with --headless --script and
// the same --seed. It watches as it plays: each scene's node count a second after each arrival,
// and the size of the texture cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/headless.h"

namespace vn::desktop {

struct MonkeyVisit {
    std::string scene;         // the layer's class
    double at = 0;             // virtual seconds since the run began
    std::size_t nodes = 0;     // in the scene's tree, a second after the arrival
    std::size_t textures = 0;  // in the texture cache then
    std::size_t textureBytes = 0;
};

struct MonkeyRun {
    double seconds = 0;  // of virtual time asked for
    std::string script;  // every command played, one a line
    std::vector<MonkeyVisit> visits;
    ScriptOutcome outcome;  // a command that failed (a snapshot that could not be written)
};

// Plays on the game the director runs now; now and then the frame is captured into `captureFile`
// (not when its path holds a space, which a script line cannot name).
[[nodiscard]] MonkeyRun playMonkey(std::uint32_t seed, double seconds,
                                   const std::filesystem::path& captureFile);

// A run this long (ten minutes of play) reaches every scene, or a way on is broken.
inline constexpr double kSecondsToReachEveryScene = 600;

// What the run found, one line each: a scene class whose node count grew from each visit to the
// next over three visits or more, or came to more than twice its first count (a leak of nodes),
// a texture cache that held more textures than the pack has pictures, and the scenes that a run of
// kSecondsToReachEveryScene or more did not reach. Empty when all is well.
[[nodiscard]] std::vector<std::string> monkeyFindings(const MonkeyRun& run,
                                                      std::size_t picturesInPack);

// The registered scene classes the run never reached.
[[nodiscard]] std::vector<std::string> scenesNotReached(const MonkeyRun& run);

// The node counts of each scene class, visit by visit, as "Class: 41 41 43" lines, then the
// texture cache's size at those visits as "cache Class: 9.5 12.0 MiB" lines.
[[nodiscard]] std::string describeVisits(const std::vector<MonkeyVisit>& visits);

}  // namespace vn::desktop

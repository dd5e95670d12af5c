#include "platform/desktop/monkey.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <random>
#include <span>
#include <string_view>

#include "app/scene_registry.h"
#include "engine/director.h"
#include "engine/dump.h"
#include "engine/texture.h"
#include "platform/desktop/script.h"

namespace vn::desktop {
namespace {

constexpr eng::Size kDesign{768, 1024};
// Pictures larger than this share of the screen are backgrounds, not things a child taps.
constexpr float kLargestTarget = 0.4f;

// The ways on that the monkey knows, in design points.
constexpr eng::Vec2 kKey{253, 275};
// The key sits at the touch plus (70, 80) and reaches the lock when the touch plus (140, 160) is
// on the keyhole at (625, 510).
constexpr eng::Vec2 kKeyOffset{70, 80};
constexpr eng::Vec2 kUnlockTouch{485, 350};
constexpr eng::Vec2 kMenuSound{704, 852}, kMenuMoreGames{691, 77};
constexpr eng::Vec2 kSkip{685, 870};
constexpr eng::Vec2 kMapHome{700, 865}, kMapMoreGames{55, 865};
// At each step in a level, the chance of taking the next-level button once it is on screen.
constexpr double kTakeNextLevel = 0.2;
// Levels whose next-level button comes in only after steps that random touches seldom make
// within one visit: the card's comes with its last tool, on the tools' second page. Now and then
// the monkey goes that way, as a child who has found it once goes straight to it; each tap comes
// a second after the one before, when what it moved has settled.
struct DeepWayOn {
    std::string_view scene;
    std::span<const eng::Vec2> taps;
};
// The next-page arrow, tool 7, the next-level button it brings in.
constexpr eng::Vec2 kCardToTheMail[] = {{722, 65}, {566, 71}, {710, 770}};
constexpr DeepWayOn kDeepWaysOn[] = {{"CardDecoration", kCardToTheMail}};
// At each step in such a level while its next-level button is not on screen.
constexpr double kTakeDeepWayOn = 0.1;
// In a level, the share of touches aimed at something touched least so far.
constexpr double kCuriosity = 0.5;
// At each step while a snapshot's preview is up, the chance of tapping its close button: until
// then no other control of the level reacts, so a child soon closes it.
constexpr double kCloseThePreview = 0.5;
constexpr const char* kPreviewClose = "cancle.png";

// Something the scene shows that a child could touch: a visible picture of a sensible size.
struct Target {
    eng::Rect box;  // design points, as the script it plays
    std::string picture;
    // What a child tells apart: a picture and its mirror image (the page arrows under the card's
    // tools, one pointing each way) are two things.
    std::string thing;
};

// `scale` is the script player's: a box on the scene divided by it is in design points.
void collectTargets(const eng::Node& node, eng::Vec2 scale, std::vector<Target>& out) {
    if (!node.isVisible()) return;
    const eng::Rect onScene = node.worldBoundingBox();
    const eng::Rect box{{onScene.minX() / scale.x, onScene.minY() / scale.y},
                        {onScene.size.width / scale.x, onScene.size.height / scale.y}};
    const std::string picture = node.picture();
    const eng::Vec2 centre{box.minX() + box.size.width / 2, box.minY() + box.size.height / 2};
    if (!picture.empty() && box.size.width >= 4 && box.size.height >= 4 &&
        box.size.width * box.size.height < kLargestTarget * kDesign.width * kDesign.height &&
        centre.x >= 0 && centre.x <= kDesign.width && centre.y >= 0 && centre.y <= kDesign.height)
        out.push_back({box, picture, node.flipX() ? picture + " mirrored" : picture});
    for (const eng::Node* child : node.childrenInDrawOrder()) collectTargets(*child, scale, out);
}

std::size_t countNodes(const eng::Scene& scene) {
    const std::string dump = eng::dumpScene(scene);
    std::size_t count = 0;
    for (std::size_t at = dump.find("\"kind\":"); at != std::string::npos;
         at = dump.find("\"kind\":", at + 1))
        ++count;
    return count;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

std::string point(eng::Vec2 p) { return number(p.x) + " " + number(p.y); }

class Monkey {
  public:
    Monkey(std::uint32_t seed, std::filesystem::path captureFile)
        : random_(seed), captureFile_(std::move(captureFile)) {
        // A script names a file in one word.
        const std::string name = captureFile_.string();
        if (std::any_of(name.begin(), name.end(), [](char c) { return std::isspace(c & 0xff); }))
            captureFile_.clear();
    }

    MonkeyRun play(double seconds) {
        run_.seconds = seconds;
        const double end = eng::director().time() + seconds;
        while (eng::director().time() < end && run_.outcome.message.empty()) step();
        return std::move(run_);
    }

  private:
    [[nodiscard]] static std::string runningScene() {
        const eng::Scene* scene = eng::director().runningScene();
        return scene ? scene->name() : std::string();
    }

    void step() {
        const std::string scene = runningScene();
        if (scene != current_) return arrive(scene);
        if (scene == "HelloWorld") return mainMenu();
        if (scene == "WrittingPage") return writingPage();
        if (scene == "LevelScreen") return levelMap();
        if (scene == "LoadingScreen" || scene.empty()) return play("wait 0.5");
        level();
    }

    // A new scene: it settles for a second, then its nodes and the texture cache are counted.
    void arrive(const std::string& scene) {
        current_ = scene;
        keyDropped_ = false;
        actionsLeft_ = between(6, 40);
        play("wait 1");
        const eng::Scene* running = eng::director().runningScene();
        if (!running || running->name() != scene) return;
        run_.visits.push_back({scene, eng::director().time(), countNodes(*running),
                               eng::textures::count(), eng::textures::bytesInUse()});
    }

    void mainMenu() {
        const double r = chance();
        if (r < 0.08) return play("tap " + point(kMenuSound));
        if (r < 0.12) return play("tap " + point(kMenuMoreGames));
        if (keyDropped_) {
            // The key lies where it was let go; picked up there, it goes on to the lock.
            drag(keyAt_, kUnlockTouch);
            return play("wait 4");
        }
        if (r < 0.45) {
            const eng::Vec2 drop{float(between(60, 600)), float(between(60, 850))};
            drag(kKey, drop);
            keyAt_ = drop + kKeyOffset;
            keyDropped_ = true;
            return;
        }
        drag(kKey, kUnlockTouch);
        play("wait 4");
    }

    void writingPage() {
        const double r = chance();
        if (r < 0.7) return play("tap " + point(kSkip));
        if (r < 0.9) return play("key back");
        randomTap();
    }

    // Mostly a level button, one tapped least so far, so that every level is reached.
    void levelMap() {
        const double r = chance();
        if (r < 0.05) return play("tap " + point(kMapHome));
        if (r < 0.09) return play("tap " + point(kMapMoreGames));
        if (r < 0.13) return play("key back");
        std::vector<Target> buttons;
        for (const Target& t : targets())
            if (t.picture.starts_with("LevelButton_")) buttons.push_back(t);
        if (buttons.empty()) return randomTap();
        const Target& chosen = leastTouched(buttons);
        play("tap " + point(inside(chosen.box)));
        play("wait 1");
    }

    // Inside a level: what a child does with what is shown, until it leaves with the back key.
    void level() {
        if (--actionsLeft_ < 0) return play("key back");
        const std::vector<Target> shown = targets();
        if (shown.empty()) return randomTap();
        const auto showing = [&shown](const char* picture) {
            return std::find_if(shown.begin(), shown.end(),
                                [picture](const Target& t) { return t.picture == picture; });
        };
        if (const auto close = showing(kPreviewClose);
            close != shown.end() && chance() < kCloseThePreview)
            return play("tap " + point(inside(close->box)));
        // Once the next-level button has come in it is taken now and then: some levels are
        // reached only through the one before.
        const auto next = showing("nextlevelButton.png");
        if (next != shown.end()) {
            if (chance() < kTakeNextLevel) {
                play("tap " + point(inside(next->box)));
                return play("wait 1");
            }
        } else if (const auto way =
                       std::find_if(std::begin(kDeepWaysOn), std::end(kDeepWaysOn),
                                    [this](const DeepWayOn& w) { return w.scene == current_; });
                   way != std::end(kDeepWaysOn) && chance() < kTakeDeepWayOn) {
            for (const eng::Vec2 tap : way->taps) {
                play("wait 1");
                play("tap " + point(tap));
            }
            return play("wait 1");
        }
        const Target& t = chance() < kCuriosity ? leastTouched(shown) : any(shown);
        const double r = chance();
        if (r < 0.42) {
            play("tap " + point(inside(t.box)));
        } else if (r < 0.58) {
            const eng::Vec2 from = inside(t.box);
            drag(from, anywhere());
        } else if (r < 0.66) {
            const Target& other = any(shown);
            const eng::Vec2 from = inside(t.box);
            drag(from, inside(other.box));
        } else if (r < 0.74) {
            randomTap();
        } else if (r < 0.82) {
            play("wait " + number(between(1, 15) / 10.0));
        } else if (r < 0.9) {
            const std::string tap = "tap " + point(inside(t.box));
            for (int i = 0; i < 3; ++i) play(tap);
        } else if (r < 0.94) {
            if (!captureFile_.empty()) play("capture " + captureFile_.string());
        } else if (r < 0.97) {
            play("down " + point(inside(t.box)));
            for (int i = between(1, 4); i > 0; --i) play("move " + point(anywhere()));
            play("up " + point(anywhere()));
        } else {
            play("key back");
        }
        if (chance() < 0.5) play("wait " + number(between(1, 6) / 10.0));
    }

    // One of `shown` at random, counted as touched.
    const Target& any(const std::vector<Target>& shown) {
        const Target& chosen = shown[std::size_t(between(0, int(shown.size()) - 1))];
        ++touches_[chosen.thing];
        return chosen;
    }

    // One of `shown` at random among the pictures touched least so far, counted as touched: what
    // only comes on screen after other steps (a tool on the second page) is tried soon after.
    const Target& leastTouched(const std::vector<Target>& shown) {
        std::vector<std::size_t> least;
        int fewest = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const int touches = touches_[shown[i].thing];
            if (touches < fewest) least.clear(), fewest = touches;
            if (touches == fewest) least.push_back(i);
        }
        const Target& chosen = shown[least[std::size_t(between(0, int(least.size()) - 1))]];
        ++touches_[chosen.thing];
        return chosen;
    }

    void randomTap() { play("tap " + point(anywhere())); }

    // Each random number is drawn in a statement of its own: the arguments of a call, or the
    // operands of +, are evaluated in an order each compiler chooses, and the same seed would make
    // another script.
    void drag(eng::Vec2 from, eng::Vec2 to) {
        const double seconds = between(2, 10) / 10.0;
        const int moves = between(3, 12);
        play("drag " + point(from) + " " + point(to) + " " + number(seconds) + " " +
             std::to_string(moves));
    }

    // Plays one command through the script player and writes it down.
    void play(const std::string& line) {
        run_.script += line + '\n';
        const Script script = parseScript(line);
        const ScriptOutcome outcome = script.error ? ScriptOutcome{platform::kExitUnreadable, line}
                                                   : playScript(script, "monkey");
        if (outcome.exitCode != platform::kExitDone) run_.outcome = outcome;
    }

    [[nodiscard]] std::vector<Target> targets() const {
        std::vector<Target> found;
        if (const eng::Scene* scene = eng::director().runningScene())
            collectTargets(*scene, scriptScale(), found);
        return found;
    }

    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    double chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    eng::Vec2 anywhere() {
        return {float(between(5, int(kDesign.width) - 5)),
                float(between(5, int(kDesign.height) - 5))};
    }
    // A point in the middle part of a box, where a child aims.
    eng::Vec2 inside(const eng::Rect& box) {
        const auto along = [this](float low, float size) {
            return low + size * float(std::uniform_real_distribution<double>(0.2, 0.8)(random_));
        };
        return {std::clamp(along(box.minX(), box.size.width), 1.0f, kDesign.width - 1),
                std::clamp(along(box.minY(), box.size.height), 1.0f, kDesign.height - 1)};
    }

    std::mt19937 random_;
    std::filesystem::path captureFile_;  // empty: no frames are captured
    MonkeyRun run_;
    std::string current_ = "(none yet)";
    int actionsLeft_ = 0;
    bool keyDropped_ = false;
    eng::Vec2 keyAt_;
    std::map<std::string, int> touches_;  // by Target::thing
};

}  // namespace

MonkeyRun playMonkey(std::uint32_t seed, double seconds, const std::filesystem::path& captureFile) {
    return Monkey(seed, captureFile).play(seconds);
}

std::vector<std::string> monkeyFindings(const MonkeyRun& run, std::size_t picturesInPack) {
    std::map<std::string, std::vector<std::size_t>> counts;
    std::size_t mostTextures = 0;
    for (const MonkeyVisit& v : run.visits) {
        counts[v.scene].push_back(v.nodes);
        mostTextures = std::max(mostTextures, v.textures);
    }
    std::vector<std::string> found;
    for (const auto& [scene, c] : counts) {
        const bool everGrowing =
            c.size() >= 3 &&
            std::adjacent_find(c.begin(), c.end(), std::greater_equal<>()) == c.end();
        if (!everGrowing && c.back() <= 2 * c.front()) continue;
        std::string line = "the nodes of " + scene + " grow from visit to visit:";
        for (const std::size_t n : c) line += " " + std::to_string(n);
        found.push_back(line);
    }
    if (mostTextures > picturesInPack)
        found.push_back("the texture cache held " + std::to_string(mostTextures) +
                        " textures, more than the " + std::to_string(picturesInPack) +
                        " pictures of the pack");
    if (run.seconds >= kSecondsToReachEveryScene) {
        std::string missing;
        for (const std::string& scene : scenesNotReached(run)) missing += " " + scene;
        if (!missing.empty())
            found.push_back("a run of " + number(run.seconds) + " s did not reach" + missing);
    }
    return found;
}

std::vector<std::string> scenesNotReached(const MonkeyRun& run) {
    std::vector<std::string> missing;
    for (const SceneEntry& entry : registeredScenes()) {
        const bool reached =
            std::any_of(run.visits.begin(), run.visits.end(),
                        [&](const MonkeyVisit& v) { return v.scene == entry.name; });
        if (!reached) missing.push_back(entry.name);
    }
    return missing;
}

std::string describeVisits(const std::vector<MonkeyVisit>& visits) {
    std::map<std::string, std::string> nodes, cache;
    for (const MonkeyVisit& v : visits) {
        nodes[v.scene] += " " + std::to_string(v.nodes);
        cache[v.scene] += " " + number(double(v.textureBytes) / (1 << 20));
    }
    std::string text;
    for (const auto& [scene, counts] : nodes) text.append(scene).append(":").append(counts) += '\n';
    for (const auto& [scene, sizes] : cache)
        text.append("cache ").append(scene).append(":").append(sizes).append(" MiB\n");
    return text;
}

}  // namespace vn::desktop

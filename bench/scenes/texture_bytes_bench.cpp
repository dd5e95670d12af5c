// The texture cache along the whole game: the scenes in the order a player meets them (each level
// reached through the loading screen), each settled for a second as the one before it is
// released, at 1 and 2 pixels a point (ppp, the pack of that density). Benchmark k walks the chain
// up to its k-th scene from an empty cache and reports the cache's pixel bytes then (in_use_MiB),
// of which the pictures something besides the cache holds (held_MiB: what no budget can drop), and
// the bytes that scene alone needs when built on an empty cache (own_MiB), so the growth from scene
// to scene reads down the list. The time is that of the walk; its baseline is the same walk's last
// scene built on an empty cache (own). Then the worst frame of a level's arrival with its pictures
// cached and with them all decoded again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/game_state.h"
#include "app/scene_registry.h"
#include "bench/support/asset_pack.h"
#include "bench/support/silent_stand_ins.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "scenes/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSettleSeconds = 1;
constexpr double kMiB = 1024.0 * 1024.0;

constexpr std::array<std::string_view, 19> kChain = {
    "LoadingScreen",     "HelloWorld",      "WrittingPage",   "LevelScreen",   "LoadingScreen",
    "KneetingSelection", "PaternSelection", "Level1Kneeting", "LoadingScreen", "MakeupView",
    "LoadingScreen",     "Level3Hair",      "LoadingScreen",  "DressupView",   "LoadingScreen",
    "CardDecoration",    "MailView",        "LoadingScreen",  "LevelScreen",
};

// The choices the earlier levels of a play leave for the later ones.
void choicesMade() {
    ClothNo = 2;
    PatternNo = 3;
    EYEBROWNO = 3;
    LIPSNO = 2;
    EYEBALLNO = 3;
    EARRINGNO = 2;
    HairNo = 4;
    ColorNo = 3;
    RIBINNO = 2;
    MAILLIPS = 4;
}

void showNext(std::string_view scene) {
    eng::director().replaceScene(vn::createSceneNamed(scene));
    for (float t = 0; t < kSettleSeconds; t += kFrame) eng::director().tick(kFrame);
}

void freshGame(int pixelsPerPoint) {
    vn::resetGameState();
    choicesMade();
    eng::textures::clear();
    eng::DirectorOptions options;
    options.pixelsPerPoint = float(pixelsPerPoint);
    options.pictureDensity = pixelsPerPoint;
    eng::director().reset(options);
}

void TextureBytes(benchmark::State& state, std::size_t last, int pixelsPerPoint) {
    static vn::bench::SilentAudio audio;
    static vn::bench::SilentHost host;
    eng::setLogSink([](std::string_view, std::string_view) {});
    vn::bench::searchAssetPack();
    (void)eng::files::setWritableFolder(std::filesystem::temp_directory_path() /
                                        "vn-bench-texture-bytes");
    eng::setAudio(&audio);
    vn::setHost(&host);
    vn::registerGameScenes();

    std::size_t inUse = 0, shown = 0, textures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshGame(pixelsPerPoint);
        state.ResumeTiming();
        for (std::size_t i = 0; i <= last; ++i) showNext(kChain[i]);
        inUse = eng::textures::bytesInUse();
        shown = eng::textures::bytesHeldElsewhere();
        textures = eng::textures::count();
    }
    freshGame(pixelsPerPoint);
    showNext(kChain[last]);
    state.counters["in_use_MiB"] = double(inUse) / kMiB;
    state.counters["held_MiB"] = double(shown) / kMiB;
    state.counters["textures"] = double(textures);
    state.counters["own_MiB"] = double(eng::textures::bytesInUse()) / kMiB;
    eng::director().finishPendingSaves();
    eng::director().reset({});
    eng::textures::setPixelsPerPoint(1);
    eng::setAudio(nullptr);
    vn::setHost(nullptr);
}

// A level's arrival after the player has been elsewhere: the level, the loading screen, the level
// screen and the loading screen again, then the level once more (not timed), whose creation and
// frames over its first second are (timed). Under the default budget the level finds its pictures
// still cached; under a budget of one byte every picture nothing shows is dropped at each load, so
// the level decodes all of them again. The time is the worst frame of the arrival (its creation
// counts in its first frame, as it is made in a frame of the game).
void LevelArrival(benchmark::State& state, std::string_view level, int pixelsPerPoint,
                  bool tightBudget) {
    static vn::bench::SilentAudio audio;
    static vn::bench::SilentHost host;
    eng::setLogSink([](std::string_view, std::string_view) {});
    vn::bench::searchAssetPack();
    (void)eng::files::setWritableFolder(std::filesystem::temp_directory_path() /
                                        "vn-bench-level-arrival");
    eng::setAudio(&audio);
    vn::setHost(&host);
    vn::registerGameScenes();

    using Clock = std::chrono::steady_clock;
    double first = 0;
    for (auto _ : state) {
        freshGame(pixelsPerPoint);
        eng::textures::setByteBudget(tightBudget ? 1 : 0);
        for (const std::string_view scene :
             {level, std::string_view("LoadingScreen"), std::string_view("LevelScreen"),
              std::string_view("LoadingScreen")})
            showNext(scene);
        Clock::time_point start = Clock::now();
        eng::director().replaceScene(vn::createSceneNamed(level));
        double worst = 0;
        for (float t = 0; t < kSettleSeconds; t += kFrame) {
            eng::director().tick(kFrame);
            const Clock::time_point end = Clock::now();
            const double seconds = std::chrono::duration<double>(end - start).count();
            if (t == 0) first = seconds;
            worst = std::max(worst, seconds);
            start = end;
        }
        state.SetIterationTime(worst);
    }
    state.counters["first_frame_ms"] = first * 1e3;
    eng::textures::setByteBudget(0);
    eng::director().finishPendingSaves();
    eng::director().reset({});
    eng::textures::setPixelsPerPoint(1);
    eng::setAudio(nullptr);
    vn::setHost(nullptr);
}

[[maybe_unused]] const bool registered = [] {
    for (const int ppp : {1, 2}) {
        for (std::size_t i = 0; i < kChain.size(); ++i) {
            const std::string name = "TextureBytes/ppp:" + std::to_string(ppp) + "/" +
                                     std::string(i < 10 ? "0" : "") + std::to_string(i) + ":" +
                                     std::string(kChain[i]);
            benchmark::RegisterBenchmark(name.c_str(), TextureBytes, i, ppp)
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const int ppp : {1, 2}) {
        for (const std::string_view level :
             {"Level1Kneeting", "MakeupView", "Level3Hair", "DressupView", "CardDecoration"}) {
            for (const bool tight : {false, true}) {
                const std::string name = "LevelArrival/ppp:" + std::to_string(ppp) + "/" +
                                         std::string(level) +
                                         (tight ? "/budget:one_byte" : "/budget:default");
                benchmark::RegisterBenchmark(name.c_str(), LevelArrival, level, ppp, tight)
                    ->Iterations(5)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return true;
}();

}  // namespace

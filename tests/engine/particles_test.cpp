// Particle systems read from Particle Designer files: alive counts over time, self-removal of a
// finished burst, textures from a file, embedded TIFF and PNG, texture replacement, radius
// emitters, position types, variances from the seeded random, and every kind of broken file (one
// log line, capped values, no crash).
#include "engine/particles.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/files.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "tests/engine/widget_stage.h"

namespace vn::test {
namespace {

using eng::ParticleSystem;
using eng::Ref;

constexpr eng::Vec2 kEmitter{384, 512};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kRed{255, 0, 0};

class ParticlesTest : public WidgetTest {
  protected:
    // Creates the system from the fixture folder and puts it at the emitter point of `holder` (the
    // stage unless another node is given).
    ParticleSystem* place(const std::string& file, eng::Node* holder = nullptr) {
        Ref<ParticleSystem> system = ParticleSystem::create("particles/" + file);
        system->setPosition(kEmitter);
        return (holder ? holder : stage)->addChild(std::move(system), 5);
    }
    [[nodiscard]] int particleLogLines() const {
        return int(std::count_if(logs().begin(), logs().end(), [](const std::string& line) {
            return line.starts_with("particles:");
        }));
    }
    // Frames until the system shows its first particle.
    void untilFirstParticle(const ParticleSystem& system) {
        for (int i = 0; i < 60 && system.aliveCount() == 0; ++i) frame();
        ASSERT_EQ(system.aliveCount(), 1);
    }
};

// burst.plist: 24 particles of 0.4 s emitted at 60 a second (24 / 0.4) for 0.2 s, standing still.
TEST_F(ParticlesTest, AFiniteBurstRisesFallsAndRemovesItself) {
    start();
    Ref<ParticleSystem> held(place("burst.plist"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->maxParticles(), 24);
    EXPECT_FLOAT_EQ(held->duration(), 0.2f);
    struct Sample {
        float at;  // seconds since the system was added
        int low, high;
        bool active, inTree;
    };
    const Sample samples[] = {
        {0.1f, 5, 6, true, true},    {0.2f, 11, 12, true, true}, {0.25f, 11, 12, false, true},
        {0.4f, 11, 12, false, true}, {0.5f, 5, 8, false, true},  {0.55f, 2, 4, false, true},
        {0.7f, 0, 0, false, false},  {2.0f, 0, 0, false, false},
    };
    float now = 0;
    for (const Sample& s : samples) {
        advance(s.at - now);
        now = s.at;
        SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
        EXPECT_GE(held->aliveCount(), s.low);
        EXPECT_LE(held->aliveCount(), s.high);
        EXPECT_EQ(held->isActive(), s.active);
        EXPECT_EQ(held->parent() != nullptr, s.inTree);
    }
    EXPECT_EQ(particleLogLines(), 0);
}

TEST_F(ParticlesTest, AFinishedBurstThatNothingElseHoldsIsFreedSafely) {
    start();
    ASSERT_TRUE(place("burst.plist"));
    const std::size_t before = stage->children().size();
    advance(1);
    EXPECT_EQ(stage->children().size(), before - 1);
}

// A tap makes a burst each time: once one has finished and nothing holds it, the next of its file
// is that system started again, as create() makes a system, whatever was done to it before.
TEST_F(ParticlesTest, AFinishedBurstIsStartedAgainAsTheNextOfItsFile) {
    start();
    ParticleSystem* first = place("burst.plist");
    first->setScale(3);
    first->setOpacity(40);
    first->setTag(7);
    first->setVisible(false);
    first->runAction(eng::act::rotateBy(10, 90));
    first->scheduleOnce("later", 5, [first](float) { first->setTag(9); });
    Ref<ParticleSystem> running(place("burst.plist"));
    EXPECT_NE(running.get(), first) << "a running system is not taken";
    running = nullptr;
    advance(1);
    ASSERT_EQ(first->parent(), nullptr);

    ParticleSystem* next = place("burst.plist");
    EXPECT_EQ(next, first);
    EXPECT_FLOAT_EQ(next->scaleX(), 1);
    EXPECT_EQ(next->opacity(), 255);
    EXPECT_EQ(next->tag(), -1);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->runningActionCount(), 0u);
    EXPECT_FALSE(next->isScheduled("later"));
    EXPECT_EQ(next->aliveCount(), 0);
    EXPECT_TRUE(next->isActive());
    advance(0.1f);
    EXPECT_GE(next->aliveCount(), 5);
    EXPECT_LE(next->aliveCount(), 6);
    EXPECT_FLOAT_EQ(next->rotation(), 0);
    advance(1);
    EXPECT_EQ(next->parent(), nullptr) << "it finishes and leaves as a new one does";
}

// A burst given another picture (the card's bursts show the item just chosen) lets it go when it
// finishes, so that the texture cache can purge it.
TEST_F(ParticlesTest, AFinishedBurstLetsTheTextureCachePurgeThePictureItWasGiven) {
    start();
    ParticleSystem* burst = place("burst.plist");
    ASSERT_TRUE(burst->setTexture("Use_Shaden_2.png"));
    advance(1);
    ASSERT_EQ(burst->parent(), nullptr);
    eng::textures::purgeUnused();
    EXPECT_FALSE(eng::textures::contains("Use_Shaden_2.png"));
    ParticleSystem* next = place("burst.plist");
    ASSERT_TRUE(next->texture());
    EXPECT_NE(next->texture()->name(), "Use_Shaden_2.png");
}

// The pool serves a file only while it is as it was read: a description rewritten on disk is read
// again.
TEST_F(ParticlesTest, ADescriptionRewrittenOnDiskIsReadAgain) {
    const std::filesystem::path folder = writable / "edited";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "edited.plist";
    std::filesystem::copy_file(fixtureFolder() / "particles" / "burst.plist", file);
    eng::files::addSearchPath(folder);
    start();
    ASSERT_EQ(ParticleSystem::create("edited.plist")->maxParticles(), 24);

    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string before = "<key>maxParticles</key>\n\t<real>24</real>";
    const auto at = text.find(before);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, before.size(), "<key>maxParticles</key>\n\t<real>12</real>");
    const auto written = std::filesystem::last_write_time(file);
    std::ofstream(file, std::ios::trunc) << text;
    // Written within the clock's tick of the first reading, the file would look unchanged.
    std::filesystem::last_write_time(file, written + std::chrono::seconds(1));
    EXPECT_EQ(ParticleSystem::create("edited.plist")->maxParticles(), 12);
}

// fountain_tiff.plist: 30 particles of 0.5 s, endless.
TEST_F(ParticlesTest, AnEndlessEmitterFillsUpAndKeepsGoing) {
    start();
    ParticleSystem* fountain = place("fountain_tiff.plist");
    ASSERT_TRUE(fountain);
    EXPECT_FLOAT_EQ(fountain->duration(), -1);
    const std::pair<float, std::pair<int, int>> samples[] = {
        {0.25f, {14, 16}}, {1.0f, {29, 30}}, {3.0f, {29, 30}}, {10.0f, {29, 30}}};
    float now = 0;
    for (const auto& [at, range] : samples) {
        advance(at - now);
        now = at;
        SCOPED_TRACE(testing::Message() << "at " << at << " s");
        EXPECT_GE(fountain->aliveCount(), range.first);
        EXPECT_LE(fountain->aliveCount(), range.second);
        EXPECT_TRUE(fountain->isActive());
        EXPECT_EQ(fountain->parent(), stage);
    }
    fountain->stopSystem();
    advance(1);
    EXPECT_EQ(fountain->aliveCount(), 0);
    EXPECT_EQ(fountain->parent(), stage) << "an endless system stays when stopped";
}

TEST_F(ParticlesTest, TextureFileNamesWithSpacesAreFoundBesideTheDescription) {
    start();
    ParticleSystem* burst = place("burst.plist");
    ASSERT_TRUE(burst && burst->texture());
    EXPECT_EQ(burst->picture(), "particles/spark dot.png");
    untilFirstParticle(*burst);
    EXPECT_TRUE(near(framePixel(kEmitter), kWhite));
    EXPECT_TRUE(near(framePixel(kEmitter + eng::Vec2{12, 0}), kBackground)) << "16-point particle";
}

// The embedded TIFF is a 16 x 16 red disc: opaque within 4 pixels of its centre, then a ring of
// unassociated alpha 128, then transparent.
TEST_F(ParticlesTest, EmbeddedGzipTiffIsDecodedWithItsAlpha) {
    start();
    ParticleSystem* fountain = place("fountain_tiff.plist");
    ASSERT_TRUE(fountain && fountain->texture());
    EXPECT_EQ(fountain->texture()->width(), 16);
    untilFirstParticle(*fountain);
    EXPECT_TRUE(near(framePixel(kEmitter), kRed));
    const eng::Color3B halfRedOnGrey{(255 + 90) / 2, 45, 45};
    EXPECT_TRUE(near(framePixel(kEmitter + eng::Vec2{5.5f, 0}), halfRedOnGrey, 4));
    EXPECT_TRUE(near(framePixel(kEmitter + eng::Vec2{0, 7.8f}), kBackground));
    EXPECT_EQ(particleLogLines(), 0);
}

// ring_png.plist: a radius emitter (radius 40 shrinking to 0, 90 degrees a second) with a plain
// base64 PNG of 4 x 4 green pixels drawn as 16-point particles.
TEST_F(ParticlesTest, RadiusEmittersCircleTheirCentre) {
    start();
    ParticleSystem* ring = place("ring_png.plist");
    ASSERT_TRUE(ring && ring->texture());
    EXPECT_EQ(ring->texture()->width(), 4);
    untilFirstParticle(*ring);
    const eng::Color3B green{0, 255, 0};
    EXPECT_TRUE(near(framePixel(kEmitter - eng::Vec2{0, 38}), green))
        << "first particle below the centre";
    EXPECT_TRUE(near(framePixel(kEmitter), kBackground));
}

// drift_*.plist: one particle every quarter second, flying right at 100 points a second.
TEST_F(ParticlesTest, GravityEmittersMoveTheirParticles) {
    start();
    ParticleSystem* drift = place("drift_free.plist");
    ASSERT_TRUE(drift);
    untilFirstParticle(*drift);
    advance(0.5f);
    EXPECT_TRUE(near(framePixel(kEmitter + eng::Vec2{51.5f, 0}), kWhite))
        << "the first, half a second on";
    EXPECT_TRUE(near(framePixel(kEmitter + eng::Vec2{38, 0}), kBackground))
        << "between it and the second";
    EXPECT_TRUE(near(framePixel(kEmitter + eng::Vec2{26.5f, 0}), kWhite)) << "the second";
}

// Two frames after the first particle is born, either the system or the node holding it moves 200
// points up. Free particles stay where they were emitted in the scene, relative ones stay where
// they were emitted in the holder (so they move with it), grouped ones move with the system.
TEST_F(ParticlesTest, ThePositionTypeDecidesWhatTheParticlesFollow) {
    struct Case {
        const char* file;
        bool holderMoves;
        bool followsTheMove;
    };
    const Case cases[] = {
        {"drift_free.plist", false, false},     {"drift_free.plist", true, false},
        {"drift_relative.plist", false, false}, {"drift_relative.plist", true, true},
        {"drift_grouped.plist", false, true},   {"drift_grouped.plist", true, true},
    };
    start();
    const eng::Vec2 up{0, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.file << (c.holderMoves ? ", holder moves" : ", system moves"));
        eng::Node* holder = stage->addChild(eng::Node::create(), 5);
        ParticleSystem* drift = place(c.file, holder);
        ASSERT_TRUE(drift);
        untilFirstParticle(*drift);
        eng::Node* moved = c.holderMoves ? holder : drift;
        moved->setPosition(moved->position() + up);
        frame();
        const eng::Vec2 first = kEmitter + eng::Vec2{3.5f, 0};  // two frames of flight
        EXPECT_EQ(near(framePixel(first), kWhite), !c.followsTheMove);
        EXPECT_EQ(near(framePixel(first + up), kWhite), c.followsTheMove);
        holder->removeFromParent();
        frame();
    }
}

// scatter.plist: 40 particles flung every way at varied speeds, sizes and lives from a varied spot.
TEST_F(ParticlesTest, VariancesDrawOnTheSeededEngineRandom) {
    start();
    const auto frameAfterHalfASecond = [this](std::uint32_t seed) {
        eng::seedRandom(seed);
        ParticleSystem* scatter = place("scatter.plist");
        advance(0.5f);
        const eng::Surface& shown = eng::director().frame();
        std::vector<std::uint32_t> pixels(
            shown.data(), shown.data() + std::size_t(shown.width()) * shown.height());
        scatter->removeFromParent();
        frame();
        return pixels;
    };
    const std::vector<std::uint32_t> first = frameAfterHalfASecond(7);
    EXPECT_TRUE(first == frameAfterHalfASecond(7)) << "the same seed draws the same particles";
    EXPECT_FALSE(first == frameAfterHalfASecond(8)) << "another seed draws others";
}

TEST_F(ParticlesTest, ThePictureCanBeReplacedAfterLoading) {
    start();
    ParticleSystem* burst = place("burst.plist");
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->setTexture("particles/blue square.png"));
    EXPECT_EQ(burst->picture(), "particles/blue square.png");
    untilFirstParticle(*burst);
    EXPECT_TRUE(near(framePixel(kEmitter), {0, 0, 255}));

    EXPECT_FALSE(burst->setTexture("particles/no such picture.png"));
    EXPECT_EQ(burst->picture(), "particles/blue square.png")
        << "a failed replacement keeps the picture";

    burst->setTexture(eng::textures::get("particles/spark dot.png"));
    frame();
    EXPECT_EQ(burst->picture(), "particles/spark dot.png");
    EXPECT_TRUE(near(framePixel(kEmitter), kWhite));
}

// sun.plist: one half-transparent orange particle blended with destination alpha, as editor
// files write glows. On the opaque frame that adds the sun to the ground instead of covering it
// with a dull half-tone.
TEST_F(ParticlesTest, DestinationAlphaBlendsAddOntoTheOpaqueFrame) {
    start();
    ParticleSystem* sun = place("sun.plist");
    ASSERT_TRUE(sun);
    untilFirstParticle(*sun);
    frame();
    // grey 90 plus orange (255, 153, 51) at half alpha
    EXPECT_TRUE(near(framePixel(kEmitter), eng::Color3B{218, 167, 116}, 4))
        << int(framePixel(kEmitter).r) << " " << int(framePixel(kEmitter).g) << " "
        << int(framePixel(kEmitter).b);
    EXPECT_EQ(particleLogLines(), 0);
}

struct BadFile {
    const char* file;
    bool created;  // false: nothing could be read and the system is empty
    const char* logFragment;
    int maxParticles;  // when created
};

// Test names and ctest show the file rather than the struct's bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.file; }

class BrokenParticleFiles : public ParticlesTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BrokenParticleFiles, LogOneLineAndGoOn) {
    const BadFile& bad = GetParam();
    start();
    ParticleSystem* system = place(bad.file);
    ASSERT_NE(system, nullptr) << "an unreadable file still gives a system";
    EXPECT_TRUE(logged(bad.logFragment)) << (logs().empty() ? "no log" : logs().back());
    EXPECT_EQ(system->maxParticles(), bad.maxParticles);
    EXPECT_LE(system->aliveCount(), eng::kMaxParticles);
    if (!bad.created) {
        // Nothing could be read: an empty system that emits nothing and leaves on its first step.
        EXPECT_FALSE(system->isActive());
        Ref<ParticleSystem> kept(system);
        frame();
        EXPECT_EQ(kept->parent(), nullptr);
        EXPECT_EQ(kept->aliveCount(), 0);
    }
    advance(1.5f);
    (void)place(bad.file);  // the same name again is not logged again
    advance(0.5f);
    EXPECT_EQ(particleLogLines(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Particles, BrokenParticleFiles,
    testing::Values(
        BadFile{"missing.plist", false, "particles/missing.plist: particle file not found", 0},
        BadFile{"not_xml.plist", false, "not XML", 0},
        BadFile{"not_plist.plist", false, "not a property list", 0},
        BadFile{"too_many.plist", true, "maxParticles 1000000000 capped to 10000", 10000},
        BadFile{"negative_count.plist", true, "maxParticles -5 capped to 0", 0},
        BadFile{"nan_values.plist", true, "particleLifespan is not a number", 24},
        BadFile{"missing_keys.plist", true, "missing maxParticles, duration, particleLifespan",
                100},
        BadFile{"bomb.plist", true, "unpacks to more than 16 MiB", 24},
        BadFile{"broken_texture.plist", true, "broken compressed data", 24},
        BadFile{"huge_tiff.plist", true, "TIFF of 5000 x 5000 pixels refused", 24},
        BadFile{"screen_filler.plist", true,
                "10000 particles of up to 4096 points would cover 10000 screens a frame; "
                "maxParticles lowered to 16",
                16},
        BadFile{"unknown_blend.plist", true, "blend factors 770, 12345 unknown, normal blend used",
                24}),
    [](const testing::TestParamInfo<BadFile>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '_');
        return name;
    });

}  // namespace
}  // namespace vn::test

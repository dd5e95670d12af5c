// What each knitting scene's saved snapshot shows: the work on the background, without the scene's
// own controls. Probes compare the saved picture with the bare background at the controls' places.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "tests/knitting/knitting_fixture.h"

namespace vn::test {
namespace {

// What the player does before the photograph.
enum class Play { PageOnce, ChooseAPattern, KnitToCompletion };

// One scene with the taps it needs and the points to probe, all in scene coordinates with y
// counted from the bottom.
struct SnapshotCase {
    const char* scene;
    eng::Vec2 camera;
    Play play;
    std::vector<eng::Vec2> leftOut;  // controls the picture must not show
    std::vector<eng::Vec2> kept;     // the work the picture must show
};

// googletest finds this by argument lookup and prints the scene's name in place of the raw bytes
// of the struct.
void PrintTo(const SnapshotCase& c, std::ostream* os) { *os << c.scene; }

class KnittingSnapshot : public KnittingTest, public ::testing::WithParamInterface<SnapshotCase> {
  protected:
    void playUp(Play play) {
        switch (play) {
            case Play::PageOnce:  // both arrows are on show on the second page
                tap(711, 450);
                advance(1.1f);
                break;
            case Play::ChooseAPattern:
                tap(618, 132);
                break;
            case Play::KnitToCompletion:
                // Each round drags 40 to the right and holds the finger down for 0.15 s, so the
                // hundred rounds add up to 4000 of travel and 15 s of scene time.
                for (int i = 0; i < 100; ++i) {
                    down(300, 500);
                    move(340, 500);
                    advance(0.15f);
                    up(340, 500);
                }
                down(300, 500);
                move(320, 500);
                up(320, 500);
                advance(1.3f);
                break;
        }
    }
};

// Gives null for a file that could not be read, which lets the test stop at its assertion instead
// of reading pixels.
eng::Ref<eng::Texture> picture(const std::optional<std::vector<std::uint8_t>>& bytes,
                               std::string_view name) {
    return bytes ? eng::decodePng(*bytes, name) : nullptr;
}

// Compares the four 8-bit channels one by one and allows a difference of 2 in each: 0x80 and 0x82
// match, 0x80 and 0x83 do not.
bool samePixel(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2) return false;
    }
    return true;
}

TEST_P(KnittingSnapshot, TheSavedPictureShowsTheWorkWithoutTheScenesControls) {
    const SnapshotCase& c = GetParam();
    // Both choices are made before the scene runs. The tap in ChooseAPattern also picks column 3,
    // in agreement with PatternNo.
    ClothNo = 2;
    PatternNo = 3;
    runNamed(c.scene);
    advance(1.5f);  // the camera has popped in
    playUp(c.play);
    tap(c.camera.x, c.camera.y);
    advance(0.8f);

    auto saved = picture(eng::files::readFile(writable / "screenshot1.png"), "screenshot1.png");
    auto background = picture(eng::files::readAsset("KneetingSeletion_bg.png"), "background");
    ASSERT_TRUE(saved && background);
    // At this width one scene unit is one pixel, so the probe points need no scaling.
    ASSERT_EQ(saved->width(), 768);
    auto at = [](const eng::Texture& t, eng::Vec2 p) {
        // Rows count from the top and scene y from the bottom. In a picture 1024 high, y 450 is
        // row 1024 - 1 - 450 = 573.
        return t.pixel(int(p.x), t.height() - 1 - int(p.y));
    };
    for (eng::Vec2 p : c.leftOut) {
        EXPECT_TRUE(samePixel(at(*saved, p), at(*background, p)))
            << "a control shows at " << p.x << "," << p.y;
    }
    // The counterpart of the loop above: a saved picture holding nothing but the background would
    // pass that one and fails here.
    for (eng::Vec2 p : c.kept) {
        EXPECT_FALSE(samePixel(at(*saved, p), at(*background, p)))
            << "the work is missing at " << p.x << "," << p.y;
    }
}

// The generator at the end names each test after its scene, so a scene can be listed once and its
// name must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, KnittingSnapshot,
    ::testing::Values(
        SnapshotCase{
            "KneetingSelection", {713, 740}, Play::PageOnce, {{711, 450}, {60, 450}}, {{390, 450}}},
        SnapshotCase{"PaternSelection",
                     {55, 780},
                     Play::ChooseAPattern,
                     {{384, 60}, {159, 126}, {407, 124}, {618, 132}},
                     {{384, 512}}},
        SnapshotCase{"Level1Kneeting",
                     {55, 780},
                     Play::KnitToCompletion,
                     {{697, 465},
                      {697, 649},
                      {399, 120},
                      {607, 137},
                      {208, 137},
                      {150, 704},
                      {600, 704},
                      {102, 317}},
                     {{384, 512}, {384, 700}}}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace vn::test

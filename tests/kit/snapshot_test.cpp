// The snapshot and share flow for every class's description: the saved picture, the preview and
// its reuse, share and close, and a file that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/build_constants.h"
#include "app/game_state.h"
#include "engine/canvas.h"
#include "engine/detail/background_saves.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "tests/kit/kit_fixture.h"

namespace vn::test {
namespace {

// Tests the snapshot flow from the camera tap through the saved picture and the preview to share
// and close. The parameterised tests repeat for the descriptions from levels::withSettingsPanel();
// the edge tests pick their own scenes, and the density tests vary the pixels per point. The
// checks compare up to three sources: the live screen, the saved file and the preview's texture.
// SNAP numbers the pictures and outlives a scene, and sounds and host calls are recorded, so some
// tests clear those records before the step they measure. Saving runs in the background, so a test
// that reads a file without waiting for its preview calls finishPendingSaves() first.
std::uint32_t alphaOf(std::uint32_t argb) { return argb >> 24; }

// Compares all four 8-bit channels, alpha included, and lets each differ by up to 2, which absorbs
// rounding in blending. For example 0xFF102030 matches 0xFF122030, while 0xFF132030 is 3 away in
// red and does not match.
bool closeColour(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Both channels become int before the subtraction; as unsigned values a smaller first
        // channel would wrap round to a huge difference.
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    }
    return true;
}

// The parameter is a pointer to a description, not a copy, so the description has to live as long
// as the test run.
class SnapshotTest : public KitTest, public ::testing::WithParamInterface<const LevelDescription*> {
  protected:
    const LevelDescription& d() const { return *GetParam(); }

    // Alpha of the frame picture, centred on the design space at scale 1, at a design point; the
    // whole 3 x 3 neighbourhood must agree so that filtering at edges cannot blur a probe.
    std::optional<std::uint32_t> frameAlpha(eng::Vec2 p) const {
        // Left and bottom edges of the frame centred on (384, 512), the middle of the 768 x 1024
        // design. A frame of 700 x 900 would give left 34 and bottom 62.
        const int left = 384 - frame_->width() / 2, bottom = 512 - frame_->height() / 2;
        std::optional<std::uint32_t> alpha;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = int(p.x) + dx - left, v = int(p.y) + dy - bottom;
                // A point beyond the frame picture counts as alpha 0, because nothing of the frame
                // covers the scene there.
                std::uint32_t a = 0;
                if (u >= 0 && v >= 0 && u < frame_->width() && v < frame_->height()) {
                    // Design points count upwards from the bottom and picture rows downwards from
                    // the top, so v is flipped: v = 0 reads the last row, height - 1.
                    a = alphaOf(frame_->pixel(u, frame_->height() - 1 - v));
                }
                // The first of the nine samples sets alpha and a later one that differs ends the
                // search. The nullopt equals neither 0u nor 255u, so both probe searches pass over
                // points at the frame's edge.
                if (alpha && *alpha != a) return std::nullopt;
                alpha = a;
            }
        }
        return alpha;
    }
    // A point of the node's box where the screen shows it and the frame leaves the scene visible.
    std::optional<eng::Vec2> probeOn(const eng::Node* node) const {
        const eng::Rect box = node->worldBoundingBox();
        // Starts 2 points inside the box and moves in steps of 3, which keeps probes off the
        // node's own edges. A box 4 points wide or high, or smaller, gives no probe.
        for (float y = box.minY() + 2; y < box.maxY() - 2; y += 3) {
            for (float x = box.minX() + 2; x < box.maxX() - 2; x += 3) {
                // Leaves a margin of one point on the 768 x 1024 screen: x runs from 1 to 766, so
                // its neighbours stay within 0 to 767.
                if (x < 1 || y < 1 || x > 766 || y > 1022) continue;
                // A colour other than the background means that something is drawn here, and a
                // frame alpha of 0 means that the frame will not cover it in the saved picture.
                if (screenAt({x, y}) != kBackground && frameAlpha({x, y}) == 0u)
                    return eng::Vec2{x, y};
            }
        }
        return std::nullopt;
    }
    // A point where the frame is opaque over plain background.
    std::optional<eng::Vec2> frameProbe() const {
        for (float y = 4; y < 1020; y += 5) {
            for (float x = 4; x < 764; x += 5) {
                // Full alpha lets the frame's own colour be expected in the picture, with nothing
                // blended in. Plain background on the screen makes it possible to tell later that
                // the frame did not show there.
                if (frameAlpha({x, y}) == 255u && screenAt({x, y}) == kBackground)
                    return eng::Vec2{x, y};
            }
        }
        return std::nullopt;
    }

    // Null until a test loads it. frameAlpha dereferences it, and probeOn and frameProbe go
    // through frameAlpha, so it must be set before any of the three is called.
    eng::Ref<eng::Texture> frame_;
};

// Looks at two moments of one tap: right after it, with the flash fading and no preview yet, and
// 0.9 s later, with the preview up. The first wait lets the camera button pop in, so that the tap
// can reach it.
TEST_P(SnapshotTest, CameraTapTakesThePictureAndShowsThePreview) {
    TestLevel* l = startTest(d());
    advance(d().settings.cameraPopDelay + 0.6f);
    tapOn(l->cameraButton);
    // Opacity 254 stands for a camera that is in use. It goes back to 255 on close or after a
    // failed save, so the tests read it as the state of the flow.
    EXPECT_EQ(l->cameraButton->opacity(), 254);
    EXPECT_EQ(SNAP, 1);
    EXPECT_FALSE(l->snapFrame->isVisible()) << "the screen never shows the frame";
    EXPECT_TRUE(l->settingsButton->isVisible());
    EXPECT_TRUE(l->sceneControl->isVisible());
    EXPECT_TRUE(l->flashSprite->isVisible());
    EXPECT_LT(l->flashSprite->opacity(), 251);
    EXPECT_GT(l->flashSprite->opacity(), 0);
    if (d().sidePanels.count > 0) {
        EXPECT_EQ(l->currentPanel, d().sidePanels.cameraPanelNumber);
    }
    // The camera sound is absent here and present in the list at the end, so it has to come after
    // the tap, not together with it.
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    EXPECT_EQ(l->snapPreview, nullptr);

    advance(0.9f);
    ASSERT_NE(l->snapPreview, nullptr);
    EXPECT_EQ(l->flashSprite->opacity(), 0);
    EXPECT_EQ(l->snapPreview->picture(), "screenshot1.png");
    EXPECT_EQ(l->snapPreview->zOrder(), 100);
    EXPECT_NEAR(l->snapPreview->scaleX(), 0.7f, 0.001f);
    EXPECT_EQ(l->snapPreview->position(), l->at(384, 512));
    const eng::Size size = l->snapPreview->contentSize();
    // Content size is in points and the frame width in pixels; the two agree here because one
    // point is one pixel. SnapshotDensityTest covers other ratios.
    EXPECT_EQ(size.width, float(eng::director().frameWidth()));
    // Button positions are in the preview's own coordinates, so its scale of 0.7 applies to them:
    // the inset of 40 becomes about 28 points on the screen.
    EXPECT_EQ(l->closeButton->position(), (eng::Vec2{size.width - 40, size.height - 40}));
    EXPECT_EQ(l->shareButton->position(), (eng::Vec2{size.width / 2, d().snapshot.share.buttonY}));
    EXPECT_EQ(l->closeButton->picture(), "cancle.png");
    EXPECT_EQ(l->shareButton->picture(), "share.png");
    EXPECT_EQ(audio.effects(), (std::vector<std::string>{"tapbutton.mp3", "camera_sound.mp3"}));
}

// Picks probe points while the controls are still on the screen, takes the picture, then reads the
// saved file at the same points. A hidden control must have left plain background, a kept one its
// colour, and the frame must lie over the scene.
TEST_P(SnapshotTest, SavedPictureIsTheFramedSceneWithoutItsControls) {
    frame_ = eng::textures::get("frame.png");
    ASSERT_NE(frame_, nullptr) << "the asset pack has the frame picture";
    TestLevel* l = startTest(d());
    openSettings();
    // Gives the button a fixed place, since a description that keeps it in the picture needs a
    // probe point on it.
    l->nextLevelButton->setPosition(l->at(600, 420));
    if (d().sidePanels.count > 0) {
        // The number is set first because outSidePanel() takes no argument; panel 1 and its list
        // are the nodes probed further down.
        l->currentPanel = 1;
        l->outSidePanel();
    }
    advance(d().settings.cameraPopDelay + 1.2f);

    std::vector<const eng::Node*> hidden = {l->settingsButton, l->soundButton,     l->levelButton,
                                            l->refreshButton,  l->moreGamesButton, l->cameraButton,
                                            l->sceneControl,   l->heldBack};
    // Descriptions differ in what they leave out. With a flag set the node joins the hidden list;
    // with it clear the node is expected in mustStay instead, so both values of the flag are
    // tested.
    if (d().snapshot.hidesNextLevel) hidden.push_back(l->nextLevelButton);
    if (d().snapshot.hidesPanelBackgrounds) hidden.push_back(l->sidePanels[1]);
    std::vector<std::pair<eng::Vec2, std::uint32_t>> mustBeBackground, mustStay;
    for (const eng::Node* n : hidden) {
        // A control without a usable point, for example one wholly under the frame, is passed over
        // here. The assertion after the loop demands that at least three remain, so the test
        // cannot pass on an empty list.
        if (auto p = probeOn(n)) mustBeBackground.emplace_back(*p, screenAt(*p));
    }
    ASSERT_GE(mustBeBackground.size(), 3u) << "enough controls lie clear of the frame";
    if (!d().snapshot.hidesNextLevel) {
        const auto p = probeOn(l->nextLevelButton);
        ASSERT_TRUE(p);
        mustStay.emplace_back(*p, screenAt(*p));
    }
    if (d().sidePanels.count > 0 && !d().snapshot.hidesPanelBackgrounds) {
        // The list is hidden but its panel background is not: probe the background below the list.
        const eng::Rect list = l->itemLists[1]->worldBoundingBox();
        const eng::Rect panel = l->sidePanels[1]->worldBoundingBox();
        // Halfway between the bottom of the panel and the bottom of its list: with these at y 100
        // and 300, the probe lies at y 200, on the panel but clear of the list.
        const eng::Vec2 p{list.midX(), (panel.minY() + list.minY()) / 2};
        ASSERT_NE(screenAt(p), kBackground);
        mustStay.emplace_back(p, screenAt(p));
    }
    const auto frameAt = frameProbe();
    ASSERT_TRUE(frameAt) << "the frame has an opaque part over the background";

    // Starts the capture directly instead of through a camera tap, then waits for the background
    // save, so that the file is whole before it is read.
    l->createScreenshot(0);
    eng::director().finishPendingSaves();

    const auto bytes = eng::files::readFile(LevelScene::snapshotPath(1));
    ASSERT_TRUE(bytes);
    // A PNG begins with an 8-byte signature and the header chunk's length and type, 4 bytes each.
    // Width therefore sits at byte 16, height at 20, bit depth at 24 and colour type at 25, and
    // this size keeps those reads in range.
    ASSERT_GT(bytes->size(), 26u);
    // PNG stores numbers with the highest byte first: 00 00 03 00 reads as 3 * 256 = 768. The cast
    // comes before the shift because a byte of 128 or more, moved up by 24 bits, does not fit in
    // an int.
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t((*bytes)[at]) << 24) | (std::uint32_t((*bytes)[at + 1]) << 16) |
               (std::uint32_t((*bytes)[at + 2]) << 8) | std::uint32_t((*bytes)[at + 3]);
    };
    EXPECT_EQ(be32(16), std::uint32_t(eng::director().frameWidth()));
    EXPECT_EQ(be32(20), std::uint32_t(eng::director().frameHeight()));
    EXPECT_EQ((*bytes)[24], 8) << "8 bits a channel";
    EXPECT_EQ((*bytes)[25], 6) << "RGBA";

    const auto saved = savedPicture(1);
    ASSERT_NE(saved, nullptr);
    for (const auto& [p, onScreen] : mustBeBackground) {
        // Exact equality is right here: with the control gone only background is left, and the
        // frame is fully transparent at these points and adds no tint.
        EXPECT_EQ(pictureAt(*saved, p), kBackground)
            << "control at " << p.x << "," << p.y << " left out";
    }
    for (const auto& [p, onScreen] : mustStay) {
        EXPECT_TRUE(closeColour(pictureAt(*saved, p), onScreen)) << "kept at " << p.x << "," << p.y;
    }
    const eng::Vec2 f = *frameAt;
    const int left = 384 - frame_->width() / 2, bottom = 512 - frame_->height() / 2;
    // Uses the same offsets and row flip as frameAlpha. The two must change together, or the
    // picture is compared with the wrong pixel of the frame.
    const std::uint32_t framePixel =
        frame_->pixel(int(f.x) - left, frame_->height() - 1 - (int(f.y) - bottom));
    EXPECT_TRUE(closeColour(pictureAt(*saved, f), framePixel)) << "the frame is in the picture";

    advance(0.35f);  // the flash is over, the preview not yet up
    EXPECT_EQ(screenAt(f), kBackground) << "the screen never shows the frame";
    // front() is valid because the assertion above has ensured at least three entries.
    EXPECT_NE(screenAt(mustBeBackground.front().first), kBackground) << "the controls are back";
}

// Three nodes are hidden before the capture and must stay so, while the others come back. Simply
// showing everything afterwards would satisfy the second group but not the first, so each node's
// earlier state has to be kept.
TEST_P(SnapshotTest, EveryHiddenControlGetsBackItsOwnVisibilityAfterTheCapture) {
    TestLevel* l = startTest(d());
    l->settingsButton->setVisible(false);
    l->sceneControl->setVisible(false);
    l->heldBack->setVisible(false);
    captureOnly();
    EXPECT_FALSE(l->settingsButton->isVisible()) << "hidden before, hidden after";
    EXPECT_FALSE(l->sceneControl->isVisible()) << "hidden before, hidden after";
    EXPECT_TRUE(l->cameraButton->isVisible());
    EXPECT_TRUE(l->moreGamesButton->isVisible());
    if (d().sidePanels.count > 0) {
        EXPECT_TRUE(l->sidePanels[1]->isVisible());
        EXPECT_TRUE(l->itemLists[1]->isVisible());
    }
    // heldBack gets its visibility back with the close of the preview, later than the other
    // controls, so it can be judged only after both steps.
    advance(0.6f);
    closePreview();
    EXPECT_FALSE(l->heldBack->isVisible()) << "held back, and hidden before the capture";
}

// Close parks the preview at design x 1500, beyond the 768-wide screen, and the next picture
// brings the same sprite back. That return must begin at scale 0.7, with the share button at 0.
TEST_P(SnapshotTest, SecondPreviewReusesTheSpriteAtSeventyPercent) {
    TestLevel* l = startTest(d());
    takeSnapshot();
    eng::Sprite* first = l->snapPreview;
    closePreview();
    EXPECT_NEAR(first->position().x, 1500 * l->sx, 0.5f);
    EXPECT_EQ(l->shareButton->scaleX(), 0);

    captureOnly();
    bool back = false;
    // Goes one frame at a time so that the scales are read on the very frame in which the preview
    // returns. The limit of 1000 separates the parked x of 1500 from the shown x of 384, and 60
    // frames bound the wait.
    for (int i = 0; i < 60 && !back; ++i) {
        frame();
        back = l->snapPreview->position().x < 1000 * l->sx;
        if (!back) continue;
        EXPECT_NEAR(l->snapPreview->scaleX(), 0.7f, 0.001f) << "no spring from full size";
        EXPECT_LT(l->shareButton->scaleX(), 0.1f) << "the share button grows from 0";
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(l->snapPreview, first);
    EXPECT_EQ(l->snapPreview->picture(), "screenshot2.png");
    // The loop has already run the frame of the return, so one frame is taken off to land 0.5 s
    // into the share button's growth.
    advance(0.5f - kFrame);
    EXPECT_NEAR(l->snapPreview->scaleX(), 0.7f, 0.001f);
    EXPECT_NEAR(l->shareButton->scaleX(), 1.0f, 0.05f);
}

// Two pictures are taken so that the current number, 2, differs from the first; a path fixed at
// the first picture would be caught. Two share taps then show that nothing is held back on the
// second.
TEST_P(SnapshotTest, ShareSendsThePathOfTheCurrentNumberEveryTap) {
    TestLevel* l = startTest(d());
    takeSnapshot();
    closePreview();
    takeSnapshot();
    // Drops the records of both pictures, so that what is counted below comes from the share taps
    // alone.
    audio.clear();
    hostCalls.calls.clear();
    sharePreview();
    sharePreview();
    const std::vector<std::string> expectedArgs = {std::string(build::kTitle),
                                                   std::string(build::kStoreLink), "", "",
                                                   LevelScene::snapshotPath(2)};
    ASSERT_EQ(hostCalls.calls.size(), 2u);
    for (const HostCall& c : hostCalls.calls) {
        EXPECT_EQ(c.method, "Share");
        EXPECT_EQ(c.args, expectedArgs);
    }
    std::vector<std::string> oneTap;
    // A description may play the tap sound before its share sound, so one tap gives one or two
    // entries. Repeating that list for the second tap checks the order as well as the number.
    if (d().snapshot.share.tapSoundFirst) oneTap.emplace_back("tapbutton.mp3");
    oneTap.emplace_back(d().snapshot.share.sound);
    std::vector<std::string> expectedSounds = oneTap;
    expectedSounds.insert(expectedSounds.end(), oneTap.begin(), oneTap.end());
    EXPECT_EQ(audio.effects(), expectedSounds);
    EXPECT_EQ(l->cameraButton->opacity(), 254) << "the preview stays up";
}

// The preview is a fixed share of the screen at every visible size; its share and close buttons
// keep their size on the screen with it, pulse included, so that a tap where they stand at
// 768 x 1024, taken to the other screen by its scale factors, still reaches them.
TEST_P(SnapshotTest, ShareAndCloseKeepTheirPlaceAndSizeOnTheScreenAtAnyVisibleSize) {
    struct Seen {
        eng::Rect share, close;
    };
    // Starts a scene at the given size and divides both boxes by its scale factors, so that they
    // can be compared in design points: at 1536 x 2048 a centre at x 768 comes out as 384.
    const auto seen = [this](eng::Size visible) {
        setVisibleSize(visible);
        TestLevel* l = startTest(d());
        takeSnapshot();
        advance(0.1f);  // the first pulse step has brought the share button to its full size
        const eng::Vec2 scale{visible.width / 768, visible.height / 1024};
        const auto inDesign = [scale](const eng::Rect& r) {
            return eng::Rect{{r.minX() / scale.x, r.minY() / scale.y},
                             {r.size.width / scale.x, r.size.height / scale.y}};
        };
        return Seen{inDesign(l->shareButton->worldBoundingBox()),
                    inDesign(l->closeButton->worldBoundingBox())};
    };
    const Seen usual = seen({768, 1024});
    for (const eng::Size visible : {eng::Size{1536, 2048}, eng::Size{720, 1280}}) {
        SCOPED_TRACE(visible.width);
        // seen() leaves its scene running, so the taps below reach a scene of the size under test.
        // This is also why the usual size is measured before the loop.
        const Seen other = seen(visible);
        for (const auto& [a, b] :
             {std::pair{usual.share, other.share}, {usual.close, other.close}}) {
            // The screen's shape may squeeze a button; its area on the screen stays within 30 %.
            const float ratio = (b.size.width * b.size.height) / (a.size.width * a.size.height);
            // At 720 x 1280 the factors are 0.9375 across and 1.25 down, so a button's shape may
            // change. Its area and the old centre still reveal a button that grows or drifts.
            EXPECT_GT(ratio, 0.7f);
            EXPECT_LT(ratio, 1.3f);
            EXPECT_TRUE(b.contains(a.center()));
        }
        const eng::Vec2 sx{visible.width / 768, visible.height / 1024};
        hostCalls.calls.clear();
        // Taps where the button stood at the usual size, not where it is now: a centre at design
        // (384, 300) becomes (360, 375) at 720 x 1280.
        tap(usual.share.midX() * sx.x, usual.share.midY() * sx.y);
        EXPECT_EQ(hostCalls.calls.size(), 1u) << "the share button answers its place";
        tap(usual.close.midX() * sx.x, usual.close.midY() * sx.y);
        EXPECT_EQ(level()->cameraButton->opacity(), 255) << "the close button answers its place";
    }
}

// Taps on the settings, the scene and the camera must go unanswered: no panel opens, no scene
// touch is recorded, and SNAP stays at 1 because no second picture is taken.
TEST_P(SnapshotTest, WhileThePreviewIsUpOnlyShareAndCloseWork) {
    TestLevel* l = startTest(d());
    takeSnapshot();
    audio.clear();
    l->sceneTouches.clear();  // the camera tap itself passed the scene's checks
    tapOn(l->settingsButton);
    tapOn(l->sceneControl);
    tapOn(l->cameraButton);
    EXPECT_FALSE(l->settingsOpen);
    EXPECT_TRUE(l->sceneTouches.empty());
    EXPECT_EQ(SNAP, 1);

    tapOn(l->closeButton);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"closecamera.mp3"});
    // No extra wait stands between the close tap and these checks, since the controls have to work
    // while the preview is still sliding off.
    EXPECT_EQ(l->cameraButton->opacity(), 255);
    EXPECT_TRUE(l->heldBack->isVisible());
    tapOn(l->settingsButton);
    EXPECT_TRUE(l->settingsOpen) << "the controls react again at once";
}

// A folder where the picture's file should go: the save fails with one log line, no preview shows
// and the scene plays on.
TEST_P(SnapshotTest, AFolderWhereTheFileGoesShowsNoPreviewAndTheScenePlaysOn) {
    TestLevel* l = startTest(d());
    // A directory under the file's own name makes the write fail without any change to
    // permissions.
    std::filesystem::create_directory(LevelScene::snapshotPath(1));
    captureOnly();
    advance(0.6f);
    EXPECT_EQ(l->snapPreview, nullptr);
    EXPECT_EQ(l->cameraButton->opacity(), 255);
    EXPECT_TRUE(l->heldBack->isVisible());
    // Counts lines by prefix, so a failure that is reported twice breaks the test even if the
    // wording differs.
    EXPECT_EQ(std::count_if(logs().begin(), logs().end(),
                            [](const std::string& line) { return line.starts_with("canvas:"); }),
              1);
    EXPECT_TRUE(logged("cannot save"));
    tapOn(l->settingsButton);
    EXPECT_TRUE(l->settingsOpen);
}

// The second save fails while the first preview still exists. The sprite must stay parked with its
// old picture, and the camera must be released, since no preview is up whose close button could do
// it.
TEST_P(SnapshotTest, AFailedSaveLeavesAnEarlierPreviewParked) {
    TestLevel* l = startTest(d());
    takeSnapshot();
    closePreview();
    std::filesystem::create_directory(LevelScene::snapshotPath(2));
    captureOnly();
    advance(0.6f);
    ASSERT_NE(l->snapPreview, nullptr);
    EXPECT_NEAR(l->snapPreview->position().x, 1500 * l->sx, 0.5f);
    EXPECT_EQ(l->snapPreview->picture(), "screenshot1.png");
    EXPECT_EQ(l->cameraButton->opacity(), 255);
}

TEST_P(SnapshotTest, MutedFlowIsSilent) {
    // Set before the scene starts so that it holds for the whole flow. The share call must still
    // go out; only the sounds fall away.
    MUSIC = 0;
    startTest(d());
    takeSnapshot();
    sharePreview();
    closePreview();
    EXPECT_TRUE(audio.effects().empty());
    ASSERT_EQ(hostCalls.calls.size(), 1u);
    EXPECT_EQ(hostCalls.calls[0].method, "Share");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SnapshotTest, ::testing::ValuesIn(levels::withSettingsPanel()),
                         classNameOf);

// Holds the cases that choose their own scenes, so they run once and not once per description.
class SnapshotEdgeTest : public KitTest {};

TEST_F(SnapshotEdgeTest, NumbersGrowByOneAcrossScenes) {
    // SNAP is not part of a scene, so the count goes on when a new one starts: three scenes give
    // pictures 1, 2 and 3.
    int expected = 0;
    for (const LevelDescription* d : {&CardDecoration::description(), &MakeupView::description(),
                                      &KneetingSelection::description()}) {
        startTest(*d);
        takeSnapshot();
        ++expected;
        EXPECT_EQ(SNAP, expected);
        EXPECT_EQ(level()->snapPreview->picture(),
                  "screenshot" + std::to_string(expected) + ".png");
        EXPECT_TRUE(std::filesystem::exists(LevelScene::snapshotPath(expected)));
    }
    EXPECT_EQ(LevelScene::snapshotPath(3),
              (eng::files::writableFolder() / "screenshot3.png").string());
}

TEST_F(SnapshotEdgeTest, ReusedNumberShowsTheNewPictureNotACachedOne) {
    // A class that keeps the texture cache, so a cached copy of the first picture would survive.
    const LevelDescription& d = KneetingSelection::description();
    // Guards the premise: a description that purges its textures would drop the old copy by
    // itself, and the test would pass without showing anything.
    ASSERT_FALSE(d.purgesTextures);
    // Plain background in the first picture and covered by a coloured square in the second, so
    // this one point tells the two apart.
    const eng::Vec2 mark{384, 700};
    TestLevel* l = startTest(d);
    takeSnapshot();
    EXPECT_EQ(pictureAt(*l->snapPreview->texture(), mark), kBackground);
    // A new run of the app numbers from 1 again and overwrites the earlier file.
    SNAP = 0;
    l = startTest(d);
    l->addChild(centredSolid(40, 40, kControlColour), 1)->setPosition(mark);
    takeSnapshot();
    EXPECT_EQ(l->snapPreview->picture(), "screenshot1.png");
    EXPECT_EQ(pictureAt(*l->snapPreview->texture(), mark), kControlColour);
}

TEST_F(SnapshotEdgeTest, PictureHasTheWindowSizeAtOtherVisibleSizes) {
    // The picture follows the window and not the design, so 720 x 1280 is expected below instead
    // of 768 x 1024.
    setVisibleSize({720, 1280});
    TestLevel* l = startTest(Level3Hair::description());
    takeSnapshot();
    const auto saved = savedPicture(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width(), 720);
    EXPECT_EQ(saved->height(), 1280);
    ASSERT_NE(l->snapPreview, nullptr);
    EXPECT_EQ(l->snapPreview->position(), l->at(384, 512));
    EXPECT_EQ(l->snapPreview->contentSize(), (eng::Size{720, 1280}));
}

// A slow disk: the worker is still busy with a large picture when the preview is due. The preview
// waits for its own file, and shows the new picture, never the previous run's file of that number.
TEST_F(SnapshotEdgeTest, ThePreviewWaitsForItsSaveAndShowsThePictureInMemory) {
    eng::DirectorOptions options = eng::director().options();
    // Turned off so that a save can stay pending across frames, which is the state under test. The
    // reset comes before startTest so that the scene runs under this option.
    options.finishSavesEachFrame = false;
    eng::director().reset(options);
    const eng::Vec2 mark{384, 700};
    {
        // Stands for the earlier run: a whole picture in another colour already lies at the path.
        // A preview that opened the file too early would show this colour at the mark.
        const auto old = solidTexture(768, 1024, kHeldBackColour);
        ASSERT_TRUE(eng::writePng(LevelScene::snapshotPath(1), 768, 1024, old->storedPixels()));
    }
    TestLevel* l = startTest(PaternSelection::description());
    advance(1.6f);  // the camera has popped in
    {
        // Noise encodes slowly: the save queued behind it finishes long after 0.5 s of frames.
        eng::Ref<eng::Canvas> slow = eng::Canvas::create(2500, 2500);
        std::uint32_t x = 12345;
        for (int i = 0; i < 2500 * 2500; ++i) {
            // Unsigned arithmetic wraps at 32 bits, so the sequence is well defined, and the fixed
            // start gives the same noise in each run.
            x = x * 1664525u + 1013904223u;
            // The OR sets alpha to 255 and leaves the noise in the three colour channels.
            slow->surface().data()[i] = x | 0xFF000000u;
        }
        // Must be queued before the camera tap, or the snapshot's save would have nothing to wait
        // behind.
        ASSERT_TRUE(slow->saveToFile("slow.png"));
    }
    tapOn(l->cameraButton);
    advance(0.6f);
    // A fast machine may have finished by now, so the waiting state is checked only while a save
    // is pending. The checks after finishPendingSaves() hold either way.
    if (eng::saves::pending()) {
        EXPECT_EQ(l->snapPreview, nullptr) << "no preview before its file is whole";
        EXPECT_EQ(l->cameraButton->opacity(), 254);
    }
    eng::director().finishPendingSaves();
    // Finishing the save does not by itself show anything; a frame has to run for the scene to put
    // up the preview.
    frame();
    ASSERT_NE(l->snapPreview, nullptr);
    EXPECT_EQ(pictureAt(*l->snapPreview->texture(), mark), kBackground);
    const auto saved = savedPicture(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(pictureAt(*saved, mark), kBackground) << "the file is the new picture too";
}

TEST_F(SnapshotEdgeTest, TheSecondPreviewReusesThePreviewsPicture) {
    TestLevel* l = startTest(CardDecoration::description());
    takeSnapshot();
    // Kept to compare addresses: a new texture with equal pixels would not count as reuse.
    const eng::Texture* first = l->snapPreview->texture();
    closePreview();
    l->sceneControl->setPosition(l->at(500, 300));
    takeSnapshot();
    EXPECT_EQ(l->snapPreview->texture(), first);
    EXPECT_EQ(pictureAt(*first, {384, 300}), kBackground) << "the picture is the new one";
}

// Close gives the camera back at once while the old preview still slides off; a tap then must not
// put the old preview into the new picture.
TEST_F(SnapshotEdgeTest, ACameraTapDuringTheCloseLeavesTheOldPreviewOutOfThePicture) {
    TestLevel* l = startTest(MakeupView::description());
    takeSnapshot();
    tapOn(l->closeButton);
    // A single frame is enough to start the slide but not to end it, so the old preview is still
    // on its way when the camera is tapped.
    frame();
    ASSERT_EQ(l->cameraButton->opacity(), 255);
    tapOn(l->cameraButton);
    eng::director().finishPendingSaves();
    const auto first = savedPicture(1), second = savedPicture(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int differing = 0;
    // Compares one pixel in sixteen, 192 x 256 = 49,152 samples at 768 x 1024, far too dense for a
    // preview to slip through. The first picture's size serves for both, as the window does not
    // change in between.
    for (int y = 0; y < first->height(); y += 4) {
        for (int x = 0; x < first->width(); x += 4) {
            if (first->pixel(x, y) != second->pixel(x, y)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "the same scene twice: the pictures match";
    // Hiding the old preview for the capture has to be undone, because the same sprite shows the
    // next picture.
    EXPECT_TRUE(l->snapPreview->isVisible());
}

// The parameter is the number of pixels per point. The window stays at 768 x 1024 points while the
// frame changes: at 2 it is 1536 pixels wide.
class SnapshotDensityTest : public KitTest, public ::testing::WithParamInterface<float> {};

// The canvas is in frame pixels, the preview in points: at any density it covers the window and its
// close button is on screen and closes it.
TEST_P(SnapshotDensityTest, ThePreviewIsTheWindowInPointsAndClosesAtAnyDensity) {
    setVisibleSize({768, 1024}, GetParam());
    TestLevel* l = startTest(Level1Kneeting::description());
    takeSnapshot();
    ASSERT_NE(l->snapPreview, nullptr);
    EXPECT_EQ(l->snapPreview->contentSize(), (eng::Size{768, 1024}));
    // 0.7 of 768 is 537.6 points at either density; a preview measured in pixels would come to
    // 1075.2 at density 2.
    EXPECT_NEAR(l->snapPreview->worldBoundingBox().size.width, 0.7f * 768, 0.5f);
    const eng::Rect close = l->closeButton->worldBoundingBox();
    const eng::Rect screen{{0, 0}, {768, 1024}};
    EXPECT_TRUE(screen.contains(close.center()));
    closePreview();
    EXPECT_EQ(l->cameraButton->opacity(), 255);
    // The parked x needs no scale factor here because the visible size equals the design size.
    EXPECT_NEAR(l->snapPreview->position().x, 1500, 0.5f);
    const auto saved = savedPicture(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width(), eng::director().frameWidth());
}

INSTANTIATE_TEST_SUITE_P(PixelsPerPoint, SnapshotDensityTest, ::testing::Values(2.0f, 0.7f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Test names may not contain a dot, so 0.7 is spelled out. Names must
                             // also be unique, so a further value above 1 would need its own
                             // branch.
                             return info.param > 1 ? std::string("Two") : std::string("PointSeven");
                         });

TEST_F(SnapshotEdgeTest, ConditionalControlsHideOnlyWhileTheirConditionHolds) {
    TestLevel* l = startTest(MakeupView::description());
    // The two squares are alike except for their place and the value of their condition, so a
    // difference between them in the picture comes from the condition.
    const eng::Vec2 on{300, 650}, off{470, 650};
    eng::Sprite* whenTrue = l->addChild(centredSolid(30, 30, kControlColour), 1);
    eng::Sprite* whenFalse = l->addChild(centredSolid(30, 30, kControlColour), 1);
    whenTrue->setPosition(on);
    whenFalse->setPosition(off);
    l->hideForSnapshotWhen([whenTrue] { return whenTrue; }, [] { return true; });
    l->hideForSnapshotWhen([whenFalse] { return whenFalse; }, [] { return false; });
    l->createScreenshot(0);
    eng::director().finishPendingSaves();
    const auto saved = savedPicture(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(pictureAt(*saved, on), kBackground);
    EXPECT_EQ(pictureAt(*saved, off), kControlColour);
    EXPECT_TRUE(whenTrue->isVisible());

    // A control its condition leaves alone keeps its own visibility.
    whenFalse->setVisible(false);
    // Visibility is all that is checked after this capture, so there is no wait for its save.
    l->createScreenshot(0);
    EXPECT_FALSE(whenFalse->isVisible());
}

// Frames to look at: the settings panel open and the snapshot preview, written where asked.
TEST_F(SnapshotEdgeTest, CapturesFramesWhenAsked) {
    const char* folder = std::getenv("VN_KIT_CAPTURE_DIR");
    // Without the variable the test is skipped, so an ordinary run writes none of these files.
    if (!folder) GTEST_SKIP() << "set VN_KIT_CAPTURE_DIR to write the frames";
    // The makeup description leaves its side panels in while the settings panel opens.
    TestLevel* l = startTest(MakeupView::description());
    l->currentPanel = 2;
    l->outSidePanel();
    advance(2.5f);
    tapOn(l->settingsButton);
    advance(0.7f);
    ASSERT_TRUE(
        eng::director().frame().savePng(std::filesystem::path(folder) / "kit_settings_open.png"));
    tapOn(l->settingsButton);
    advance(0.7f);
    takeSnapshot();
    ASSERT_TRUE(eng::director().frame().savePng(std::filesystem::path(folder) /
                                                "kit_snapshot_preview.png"));
    // SNAP is the number of the picture just taken. Without the overwrite option copy_file would
    // throw as soon as a copy from an earlier run exists.
    std::filesystem::copy_file(LevelScene::snapshotPath(SNAP),
                               std::filesystem::path(folder) / "kit_saved_snapshot.png",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace vn::test

// The layout check on small dumps: which nodes count as controls, the overlaps it lists, and the
// overlaps it knows to come from the game's positions.
#include "tools/layout_check/layout_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A dump of `scene` whose layer holds the given nodes (JSON objects, comma-separated).
std::string dump(const std::string& scene, const std::string& nodes) {
    // Scene and layer both cover 768 by 1024, which sets the screen's bounds for the check. Boxes
    // are written as left, bottom, right, top.
    return R"({"scene":")" + scene +
           R"(","root":{"kind":"Scene","picture":"","box":[0,0,768,1024],"children":[)" +
           R"({"kind":"Layer","picture":"","box":[0,0,768,1024],"children":[)" + nodes + "]}]}}";
}

// The extra text goes in after the default opacity and visibility and must end with a comma. A
// test that passes "visible":false repeats a key, and relies on the later value being the one that
// counts.
std::string sprite(const std::string& picture, const std::string& box,
                   const std::string& extra = "") {
    return R"({"kind":"Sprite","picture":")" + picture + R"(","opacity":255,"visible":true,)" +
           extra + R"("box":[)" + box + "]}";
}

TEST(LayoutCheck, ListsTwoControlsWhoseBoxesShareAnArea) {
    // The home button starts at x 664, just right of LevelButton_4's edge at 658, so three
    // controls give a single overlap.
    const layout::SceneLayout scene =
        layout::checkDump(dump("LevelScreen", sprite("LevelButton_4.png", "478,690,658,840") + "," +
                                                  sprite("LevelButton_5.png", "511,552,691,702") +
                                                  "," + sprite("home.png", "664,819,756,911")));
    ASSERT_TRUE(scene.error.empty()) << scene.error;
    EXPECT_EQ(scene.controls.size(), 3u);
    ASSERT_EQ(scene.overlaps.size(), 1u);
    const layout::Overlap& o = scene.overlaps[0];
    EXPECT_EQ(o.first.picture, "LevelButton_4.png");
    EXPECT_EQ(o.second.picture, "LevelButton_5.png");
    // From the left edge of button 5 to the right edge of button 4: 658 - 511 = 147.
    EXPECT_DOUBLE_EQ(o.width, 147);
    // From the bottom of button 4 to the top of button 5: 702 - 690 = 12.
    EXPECT_DOUBLE_EQ(o.height, 12);
    // An empty reason marks an overlap that is not accounted for.
    EXPECT_TRUE(o.knownBecause.empty());
    EXPECT_EQ(layout::describe(o, scene.scene),
              "LevelScreen: LevelButton_4.png [478 690 658 840] and LevelButton_5.png "
              "[511 552 691 702] overlap by 147 x 12");
}

TEST(LayoutCheck, CountsOnlyControlsThatCanBeTouchedWhereTheyShow) {
    struct Case {
        const char* what;
        std::string node;
    };
    // The first three boxes cover the More_games button at 50 to 150, so counting one by mistake
    // would add an overlap as well as a control. The list in the last case shows y 300 to 500, and
    // its button ends at 200, below that window.
    const Case cases[] = {
        {"a picture that is no control", sprite("Slider.png", "0,0,200,200")},
        {"a hidden control", sprite("camera.png", "0,0,200,200", R"("visible":false,)")},
        {"a transparent control", sprite("camera.png", "0,0,200,200", R"("opacity":0,)")},
        {"a control parked off the screen", sprite("camera.png", "10000,10000,10100,10100")},
        {"a button scrolled out of its list",
         R"({"kind":"ScrollView","picture":"","box":[300,300,500,500],"children":[)" +
             std::string(R"({"kind":"Button","picture":"item.png","box":[300,100,500,200]}]})")},
    };
    for (const Case& c : cases) {
        const layout::SceneLayout scene = layout::checkDump(
            dump("MakeupView", sprite("More_games.png", "50,50,150,150") + "," + c.node));
        ASSERT_TRUE(scene.error.empty()) << c.what << ": " << scene.error;
        EXPECT_EQ(scene.controls.size(), 1u) << c.what;
        EXPECT_TRUE(scene.overlaps.empty()) << c.what;
    }
}

// The list ends at y 700, so the button's top of 790 is cut to 700. Uncut, it would share 90 by 80
// with the next button, which starts at y 710.
TEST(LayoutCheck, AButtonInAListCountsWithTheVisiblePartOfItsBox) {
    const layout::SceneLayout scene = layout::checkDump(dump(
        "DressupView", R"({"kind":"ScrollView","picture":"","box":[600,100,760,700],"children":[)"
                       R"({"kind":"Button","picture":"item.png","box":[610,650,750,790]}]},)" +
                           sprite("nextlevelButton.png", "660,710,760,810")));
    ASSERT_EQ(scene.controls.size(), 2u);
    EXPECT_EQ(scene.controls[0].box, (layout::Box{610, 650, 750, 700}));
    EXPECT_TRUE(scene.overlaps.empty());
}

// Two identical boxes are the folded state and get a reason. With the sound button 36 lower they
// still share 88 by 52, and that overlap must stay unexplained.
TEST(LayoutCheck, FoldedSettingsButtonsUnderTheSettingsButtonAreKnown) {
    const std::string folded =
        sprite("sound.png", "11,836,99,924") + "," + sprite("settings.png", "11,836,99,924");
    layout::SceneLayout scene = layout::checkDump(dump("Level1Kneeting", folded));
    ASSERT_EQ(scene.overlaps.size(), 1u);
    EXPECT_FALSE(scene.overlaps[0].knownBecause.empty());

    // Folded out, the same two overlapping in part would steal taps.
    scene = layout::checkDump(dump("Level1Kneeting", sprite("sound.png", "11,800,99,888") + "," +
                                                         sprite("settings.png", "11,836,99,924")));
    ASSERT_EQ(scene.overlaps.size(), 1u);
    EXPECT_TRUE(scene.overlaps[0].knownBecause.empty());
}

// Covers empty text, an unclosed object, a dump without a root and a box with one number. The
// failure comes back in the error field of the result.
TEST(LayoutCheck, ADumpThatCannotBeReadIsAnError) {
    for (const char* text : {"", "{", R"({"scene":"X"})", R"({"scene":"X","root":{"box":[1]}})"}) {
        EXPECT_FALSE(layout::checkDump(text).error.empty()) << text;
    }
}

}  // namespace

// The texture cache's byte budget: after a load, the pictures only the cache holds go, those shown
// longest ago first, until it fits; a picture something shows is never dropped, and one dropped
// and wanted again is decoded again.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/texture.h"
#include "tests/support/engine_test.h"

namespace {

class TextureBudgetTest : public vn::test::EngineTest {
  protected:
    void TearDown() override {
        eng::textures::setByteBudget(0);
        EngineTest::TearDown();
    }
};

std::size_t bytesOf(const eng::Ref<eng::Texture>& t) { return t->storedBytes(); }

TEST_F(TextureBudgetTest, PicturesOnlyTheCacheHoldsGoLeastRecentlyShownFirst) {
    eng::textures::clear();
    auto cameraPicture = eng::textures::get("camera.png");
    auto sharePicture = eng::textures::get("share.png");  // the camera is shown at this load
    ASSERT_TRUE(cameraPicture && sharePicture);
    const std::size_t camera = bytesOf(cameraPicture), share = bytesOf(sharePicture);
    cameraPicture = nullptr;
    auto cancelPicture = eng::textures::get("cancle.png");  // the share button is, the camera not
    ASSERT_TRUE(cancelPicture);
    const std::size_t cancel = bytesOf(cancelPicture);
    sharePicture = nullptr;
    cancelPicture = nullptr;
    ASSERT_EQ(eng::textures::bytesInUse(), camera + share + cancel);

    // Room for two of the three: the one shown longest ago goes.
    const auto held = eng::textures::get("nextprev.png");
    eng::textures::setByteBudget(share + cancel + bytesOf(held));
    EXPECT_FALSE(eng::textures::contains("camera.png"));
    EXPECT_TRUE(eng::textures::contains("share.png"));
    EXPECT_TRUE(eng::textures::contains("cancle.png"));

    // A budget smaller than what is shown keeps the shown picture and drops all the others.
    eng::textures::setByteBudget(1);
    EXPECT_TRUE(eng::textures::contains("nextprev.png"));
    EXPECT_EQ(eng::textures::count(), 1u);
    EXPECT_EQ(eng::textures::bytesInUse(), bytesOf(held));

    // Wanted again, a dropped picture is decoded again, as it was.
    eng::textures::setByteBudget(0);
    const auto again = eng::textures::get("camera.png");
    ASSERT_TRUE(again);
    EXPECT_EQ(bytesOf(again), camera);
    EXPECT_TRUE(eng::textures::contains("camera.png"));
}

// The default holds the same pictures at every scale they are drawn at: a picture resampled to
// 2.667 pixels a point has 1.78 times the bytes of its 2x one, and a tablet's level whose pictures
// passed the 2x default would drop and decode them again as the child chose them.
TEST_F(TextureBudgetTest, TheDefaultFollowsTheDensity) {
    eng::textures::setByteBudget(0);
    eng::textures::setPixelsPerPoint(1);
    EXPECT_EQ(eng::textures::byteBudget(), eng::textures::kDefaultBudget1x);
    eng::textures::setPixelsPerPoint(2);
    EXPECT_EQ(eng::textures::byteBudget(), eng::textures::kDefaultBudget2x);
    for (const float scale : {1.40625f, 2048.0f / 768}) {
        eng::textures::setPictureScale(scale);
        EXPECT_NEAR(double(eng::textures::byteBudget()),
                    double(eng::textures::kDefaultBudget1x) * scale * scale,
                    double(eng::textures::kDefaultBudget1x) * 0.01)
            << scale;
    }
    eng::textures::setByteBudget(5u << 20);
    EXPECT_EQ(eng::textures::byteBudget(), 5u << 20);
    eng::textures::setPixelsPerPoint(1);
}

}  // namespace

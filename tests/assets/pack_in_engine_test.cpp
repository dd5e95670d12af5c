// The pack as the game's engine sees it: every picture loads through the texture cache, the
// label font draws, and every particle description bursts with its own sprite and then removes
// itself, as the scenes that fire and forget them rely on.
#include <gtest/gtest.h>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/texture.h"
#include "tests/assets/asset_list.h"
#include "tests/support/engine_test.h"

namespace {

class PackInTheEngine : public vn::test::EngineTest {};

// At either density, each from its own pack: the 2x pack has every picture the game shows.
TEST_F(PackInTheEngine, EveryPictureLoadsFromTheMatchingPack) {
    auto names = vn::assets::listedNames(".png");
    ASSERT_FALSE(names.empty());
    for (const int density : {1, 2}) {
        eng::textures::setPixelsPerPoint(density);
        for (const std::string& name : names) {
            const eng::Ref<eng::Texture> texture = eng::textures::get(name);
            ASSERT_TRUE(texture) << name;
            EXPECT_EQ(texture->pixelsPerPoint(), density) << name;
            eng::textures::clear();
        }
    }
    eng::textures::setPixelsPerPoint(1);
    EXPECT_TRUE(logs().empty()) << logs().front();
}

TEST_F(PackInTheEngine, TheLabelFontDraws) {
    auto label = eng::Label::create("42 %", "fonts/arial.ttf", 30);
    ASSERT_TRUE(label);
    EXPECT_GT(label->contentSize().width, 20);
    EXPECT_TRUE(logs().empty());
}

TEST_F(PackInTheEngine, EveryParticleDescriptionBurstsAndThenLeaves) {
    auto names = vn::assets::listedNames(".plist");
    ASSERT_FALSE(names.empty());
    for (const int density : {1, 2})
        for (const std::string& name : names) {
            setVisibleSize({768, 1024}, float(density));
            auto layer = eng::Layer::create();
            eng::Layer* stage = layer.get();
            run(eng::Scene::create(layer, "Burst"));
            auto system = eng::ParticleSystem::create(name);
            ASSERT_TRUE(system) << name;
            ASSERT_NE(system->texture(), nullptr) << name;
            EXPECT_EQ(system->texture()->pixelsPerPoint(), density) << name;
            float duration = system->duration();
            EXPECT_GT(duration, 0) << name << " must be a finite burst";
            eng::ParticleSystem* burst = stage->addChild(system, 150);
            advance(0.2f);
            EXPECT_GT(burst->aliveCount(), 0) << name;
            advance(duration + 6);
            EXPECT_TRUE(stage->children().empty()) << name << " is still in the scene";
        }
    EXPECT_TRUE(logs().empty()) << logs().front();
}

}  // namespace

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

TEST_F(PackInTheEngine, EveryPictureLoads) {
    auto names = vn::assets::listedNames(".png");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_TRUE(eng::textures::preload(name)) << name;
        eng::textures::clear();
    }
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
    for (const std::string& name : names) {
        auto layer = eng::Layer::create();
        eng::Layer* stage = layer.get();
        run(eng::Scene::create(layer, "Burst"));
        auto system = eng::ParticleSystem::create(name);
        ASSERT_TRUE(system) << name;
        EXPECT_NE(system->texture(), nullptr) << name;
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

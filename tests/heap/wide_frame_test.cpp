// A tablet's frame is over two thousand pixels wide: pictures scaled across all of it, laid over it
// or erasing it, are drawn frame after frame without asking the heap for anything, as on narrower
// frames.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/sprite.h"
#include "tests/support/engine_test.h"
#include "tools/heap_count/heap_count.h"

namespace {

class WideFrameTest : public vn::test::EngineTest {};

TEST_F(WideFrameTest, PicturesScaledAcrossTheWholeFrameDrawWithoutAllocating) {
    setVisibleSize({768, 1024}, 2048.0f / 768.0f);
    ASSERT_EQ(eng::director().frameWidth(), 2048);
    eng::Layer* layer = runPlainLayer("Wide");
    eng::Sprite* wash = layer->addChild(vn::test::cornerSprite(64, 64, 0x80402060u));
    wash->setScale(770.0f / 64, 3.3f);
    eng::Sprite* eraser = layer->addChild(vn::test::cornerSprite(64, 64, 0x80000000u));
    eraser->setScale(770.0f / 64, 1.7f);
    eraser->setBlend(eng::Blend::Erase);
    for (int i = 0; i < 4; ++i) frame();
    const std::uint64_t before = vn::heap_count::allocations();
    for (int i = 0; i < 30; ++i) {
        wash->setPosition(-1, float(100 + 7 * i));
        eraser->setPosition(-1, float(900 - 7 * i));
        frame();
    }
    EXPECT_EQ(vn::heap_count::allocations() - before, 0u);
}

}  // namespace

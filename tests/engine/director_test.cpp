// The director: scene hand-over, fades through black (old scene frozen from the request, input
// blocked, a second request finishing the first), release of old scenes with all their nodes, key
// releases, and the frame's pixel size.
#include "engine/director.h"

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

using eng::Layer;
using eng::Node;
using eng::Ref;
using eng::Scene;
namespace act = eng::act;

// A node that counts how many of its kind are alive, to see a scene released with all its nodes.
struct Counted : Node {
    // One count for the whole program, so the exact figures in the tests hold only if no earlier
    // test left a node alive.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

// Words are alpha, red, green, blue from the high byte down, and all four are opaque, so a pixel
// read back is the scene's own colour.
constexpr std::uint32_t kWhite = 0xffffffff, kRed = 0xffff0000, kBlue = 0xff0000ff,
                        kBlack = 0xff000000;

// A layer that records what reaches it and ticks a repeating timer.
struct Probe : Layer {
    std::string name;
    // Not owned, and the handlers use it unchecked, so it must be set before any input can arrive.
    std::vector<std::string>* journal = nullptr;
    int ticks = 0;
    void tickOnce(float) { ++ticks; }
    bool onTouchBegan(const eng::Touch&) override {
        // Each line carries the layer's name, so one shared journal shows both who was reached and
        // in what order.
        journal->push_back(name + " began");
        return true;
    }
    void onTouchEnded(const eng::Touch&) override { journal->push_back(name + " ended"); }
    void onKeyReleased(int code) override {
        journal->push_back(name + " key " + std::to_string(code));
    }
};

class DirectorTest : public EngineTest {
  protected:
    // A scene filled with one opaque colour.
    Ref<Scene> makeScene(const std::string& name, std::uint32_t colour, Probe** probe) {
        // Everything is attached before the scene runs, so its nodes count as alive from here on,
        // even while another scene is still showing. The pointer handed back through probe owns
        // nothing and is good only as long as the scene lives.
        Ref<Probe> layer = eng::make<Probe>();
        layer->name = name;
        layer->journal = &journal;
        layer->enableTouch();
        layer->enableKeys();
        eng::schedule(*layer, &Probe::tickOnce, 0.1f);
        const eng::Size size = eng::director().visibleSize();
        layer->addChild(cornerSprite(int(size.width), int(size.height), colour));
        // addChild returns the child it added, so the second node sits inside the first: two per
        // scene, at two depths. A release that missed the deeper one would leave the count too
        // high.
        layer->addChild(eng::make<Counted>())->addChild(eng::make<Counted>());
        *probe = layer.get();
        return Scene::create(layer, name);
    }
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, ReplacingAtOnceReleasesTheOldSceneWithAllItsNodes) {
    std::vector<std::string> handed;
    // The observer gets each scene as it is handed over; names are copied because the scenes
    // themselves may be gone by the time of the check.
    eng::director().setObserver({[&](Scene& s) { handed.push_back(s.name()); }, {}});
    Probe *first = nullptr, *second = nullptr;
    run(makeScene("First", kWhite, &first));
    EXPECT_EQ(Counted::alive, 2);
    eng::director().replaceScene(makeScene("Second", kRed, &second));
    // The request alone swaps nothing: two nodes from each scene are alive until the next frame.
    EXPECT_EQ(Counted::alive, 4);
    frame();
    EXPECT_EQ(sceneName(), "Second");
    EXPECT_EQ(Counted::alive, 2);
    EXPECT_EQ(handed, (std::vector<std::string>{"First", "Second"}));
    const eng::Color4B red{255, 0, 0, 255};
    EXPECT_EQ(framePixel({384, 512}), red);
}

TEST_F(DirectorTest, AFadeFreezesTheOldSceneBlocksInputAndPassesThroughBlack) {
    Probe *first = nullptr, *second = nullptr;
    run(makeScene("First", kWhite, &first));
    Node* mover = first->addChild(Node::create());
    // Ten seconds outlasts the whole test, so if the node stands still later it was frozen, not
    // finished.
    mover->runAction(act::moveBy(10, {100, 0}));
    advance(0.5f);
    // Both values are copied right before the request, as the baseline for the freeze checks.
    const int firstTicks = first->ticks;
    const float moverX = mover->position().x;
    // Without this, a timer that never ran would pass the later check that it stopped.
    EXPECT_GT(firstTicks, 0);

    eng::director().replaceScene(makeScene("Second", kRed, &second), 1.0f);
    frame();  // the fade starts
    EXPECT_TRUE(eng::director().isFading());
    EXPECT_EQ(eng::director().runningScene()->name(), "Second");
    tap(384, 512);
    // A quarter of the way through the one-second fade the old scene is halfway to black, so white
    // reads 255 / 2, about 128. The level drops 255 in half a second, so a tolerance of 3 is worth
    // only some 6 ms and the frames taken off here matter.
    advance(0.25f - 2 * kFrame);
    const eng::Color4B halfBlackWhite = framePixel({384, 512});
    EXPECT_NEAR(halfBlackWhite.r, 128, 3);
    EXPECT_NEAR(halfBlackWhite.g, 128, 3);

    // Now at three quarters, halfway up from black. Red is near 128 again, and green at exactly 0
    // shows that nothing of the white scene is left in the picture.
    advance(0.5f);
    const eng::Color4B halfBlackRed = framePixel({384, 512});
    EXPECT_NEAR(halfBlackRed.r, 128, 3);
    EXPECT_EQ(halfBlackRed.g, 0);
    EXPECT_EQ(first->ticks, firstTicks) << "the old scene's timers stop at the request";
    EXPECT_EQ(mover->position().x, moverX) << "its actions stop too";
    // A 0.1 s timer over about 0.75 s can fire seven times; asking for six leaves room for
    // rounding.
    EXPECT_GE(second->ticks, 6) << "the new scene's timers run from the start of the fade";
    key(eng::kKeyBack);
    // Covers both the tap made early in the fade and the key just released.
    EXPECT_TRUE(journal.empty()) << "no input reaches any scene during a fade";
    EXPECT_EQ(Counted::alive, 4);

    advance(0.25f);
    EXPECT_FALSE(eng::director().isFading());
    EXPECT_EQ(Counted::alive, 2) << "the old scene is released when the fade ends";
    EXPECT_EQ(framePixel({384, 512}), (eng::Color4B{255, 0, 0, 255}));
    // The same tap that was swallowed during the fade now arrives, so the block ends with the
    // fade.
    tap(384, 512);
    EXPECT_EQ(journal, (std::vector<std::string>{"Second began", "Second ended"}));
}

TEST_F(DirectorTest, ASecondRequestDuringAFadeFinishesTheFirst) {
    std::vector<std::string> handed;
    eng::director().setObserver({[&](Scene& s) { handed.push_back(s.name()); }, {}});
    Probe *first = nullptr, *second = nullptr, *third = nullptr;
    run(makeScene("First", kWhite, &first));
    eng::director().replaceScene(makeScene("Second", kRed, &second), 1.0f);
    advance(0.25f);
    EXPECT_EQ(Counted::alive, 4);
    eng::director().replaceScene(makeScene("Third", kBlue, &third), 0.5f);
    // Third's two nodes are added and First's two are gone, so the count is 4 again; had First
    // stayed until its fade ran out, it would be 6.
    EXPECT_EQ(Counted::alive, 4) << "the first scene went at once; the third is built";
    EXPECT_FALSE(eng::director().isFading());
    // Taken after the second request and before any frame, so a single further tick would show.
    const int secondTicks = second->ticks;
    frame();
    EXPECT_TRUE(eng::director().isFading());
    EXPECT_EQ(sceneName(), "Third");
    advance(0.25f);
    // Has to be read in mid-fade: once the fade ends the second scene is released and this pointer
    // with it.
    EXPECT_EQ(second->ticks, secondTicks) << "the second scene is frozen from the second request";
    advance(0.25f);
    EXPECT_FALSE(eng::director().isFading());
    EXPECT_EQ(Counted::alive, 2);
    // Second is handed over once although its fade was cut short.
    EXPECT_EQ(handed, (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(framePixel({100, 100}), (eng::Color4B{0, 0, 255, 255}));
}

TEST_F(DirectorTest, AReplacementAskedForInsideATouchHandlerTakesEffectAfterTheHandler) {
    Probe* first = nullptr;
    run(makeScene("First", kWhite, &first));
    Probe* second = nullptr;
    Ref<Scene> next = makeScene("Second", kBlack, &second);
    // The listener belongs to First, so swapping scenes inside the call would release the very
    // function that is running. The name check within the handler pins down that the swap waits.
    first->setTouchListener({[this, next](const eng::Touch&) {
                                 eng::director().replaceScene(next);
                                 EXPECT_EQ(sceneName(), "First");
                                 return true;
                             },
                             {},
                             {},
                             {},
                             true});
    // Drops the test's own reference; the copy captured by the listener keeps the scene alive
    // until it is asked for.
    next = nullptr;
    eng::director().touchBegan(1, {10, 10});
    frame();
    EXPECT_EQ(sceneName(), "Second");
}

TEST_F(DirectorTest, FromTheRequestOnTheOldSceneGetsNoTimersOrActions) {
    Probe *first = nullptr, *second = nullptr;
    run(makeScene("First", kWhite, &first));
    Ref<Scene> next = makeScene("Second", kBlack, &second);
    int laterTimer = 0;
    first->scheduleOnce("replace", 0.1f, [next](float) { eng::director().replaceScene(next); });
    // Same delay as the timer above, so both fall due in one frame; being scheduled second, it
    // comes after the request.
    first->scheduleOnce("later", 0.1f, [&](float) { ++laterTimer; });
    Node* mover = first->addChild(Node::create());
    // Keeps the node alive once First is released, so that its position can still be read at the
    // end.
    Ref<Node> keepMover = mover;
    mover->runAction(act::moveBy(1, {60, 0}));
    next = nullptr;
    // Stops one frame short of the timers, so the position noted next is the last one before the
    // request.
    advance(0.1f - kFrame);
    const float x = mover->position().x;
    frame();
    EXPECT_EQ(sceneName(), "Second");
    EXPECT_EQ(laterTimer, 0) << "due in the same frame, but after the request";
    // At 60 points a second even one frame's step would break this exact comparison.
    EXPECT_EQ(keepMover->position().x, x)
        << "the old scene's actions did not advance in that frame";
}

TEST_F(DirectorTest, KeyReleasesReachEveryKeysEnabledLayer) {
    Probe* top = nullptr;
    run(makeScene("Top", kBlack, &top));
    Ref<Probe> inner = eng::make<Probe>();
    inner->name = "Inner";
    inner->journal = &journal;
    inner->enableKeys();
    Ref<Probe> deaf = eng::make<Probe>();
    deaf->name = "Deaf";
    // Deaf gets a journal too, so a key that wrongly reached it would show up as an extra line.
    deaf->journal = &journal;
    // Deaf hangs under Inner, which hangs under Top; the expected order is parent before child for
    // each key.
    top->addChild(inner)->addChild(deaf);
    key(eng::kKeyBack);
    key(40);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Top key 6", "Inner key 6", "Top key 40", "Inner key 40"}));
}

TEST_F(DirectorTest, TheFrameHasTheVisibleSizeTimesThePixelDensity) {
    setVisibleSize({384, 512}, 2);
    EXPECT_EQ(eng::director().frameWidth(), 768);
    EXPECT_EQ(eng::director().frameHeight(), 1024);
    Ref<Layer> layer = Layer::create();
    // The layer takes the visible size in points, not pixels, which is why the size is set before
    // it is created.
    EXPECT_EQ(layer->contentSize(), (eng::Size{384, 512}));
    Ref<eng::Sprite> red = cornerSprite(100, 50, kRed);
    red->setPosition(10, 20);
    layer->addChild(red);
    run(Scene::create(layer, "Dense"));
    EXPECT_EQ(eng::director().frame().width(), 768);
    EXPECT_EQ(eng::director().frame().height(), 1024);
    // The sprite covers x 10 to 110 and y 20 to 70 in points: (60, 45) is its middle, x 120 lies
    // past its right edge and y 75 above its top.
    EXPECT_EQ(framePixel({60, 45}), (eng::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(framePixel({120, 45}), (eng::Color4B{0, 0, 0, 255}));
    EXPECT_EQ(framePixel({60, 75}), (eng::Color4B{0, 0, 0, 255}));
    // Bottom-left origin: design y 20..70 at two pixels a point is rows 884..983 from the top.
    EXPECT_EQ(eng::director().frame().colourAt(21, 983), (eng::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(eng::director().frame().colourAt(21, 984), (eng::Color4B{0, 0, 0, 255}));
}

}  // namespace
}  // namespace vn::test

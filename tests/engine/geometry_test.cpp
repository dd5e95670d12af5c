// Placement and geometry: bounding boxes under anchor, scale, rotation, flip and scale 0; point
// conversions; and the drawing order of children around their parent.
#include <vector>

#include "engine/director.h"
#include "engine/sprite.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

using eng::Node;
using eng::Rect;
using eng::Ref;
using eng::Vec2;

// One row of the bounding box table: the transform given to a node and the box it should then
// report. Rotation is in degrees and positive values turn clockwise; expected is written as
// lower-left corner, then size.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    bool flip;
    Rect expected;  // for content 100 x 50 at (200, 300)
};

// Compares the four edges with a small tolerance, since scaling and rotation in floating point
// need not land exactly on whole numbers.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3f);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3f);
    EXPECT_NEAR(actual.maxX(), expected.maxX(), 1e-3f);
    EXPECT_NEAR(actual.maxY(), expected.maxY(), 1e-3f);
}

TEST(Geometry, BoundingBoxes) {
    // The anchor is a fraction of the content and lands on the position: with anchor 0.5, 0.5 the
    // left edge is 200 - 50 = 150 and the bottom 300 - 25 = 275. Scale and rotation pivot there
    // too. A quarter turn clockwise about the corner sends the 100-long side down and the 50-high
    // side right, giving x 200 to 250 and y 200 to 300. A mirrored box still has a positive size:
    // scale -1 spans x 100 to 200.
    const std::vector<BoxCase> cases = {
        {"anchor bottom-left", {0, 0}, 1, 1, 0, false, {{200, 300}, {100, 50}}},
        {"anchor centre", {0.5f, 0.5f}, 1, 1, 0, false, {{150, 275}, {100, 50}}},
        {"anchor top-right", {1, 1}, 1, 1, 0, false, {{100, 250}, {100, 50}}},
        {"scale 2 about the centre", {0.5f, 0.5f}, 2, 2, 0, false, {{100, 250}, {200, 100}}},
        {"scale x/y", {0, 0}, 0.5f, 3, 0, false, {{200, 300}, {50, 150}}},
        {"negative scale mirrors", {0, 0}, -1, 1, 0, false, {{100, 300}, {100, 50}}},
        {"rotated 90 about the centre", {0.5f, 0.5f}, 1, 1, 90, false, {{175, 250}, {50, 100}}},
        {"rotated 90 clockwise about the corner", {0, 0}, 1, 1, 90, false, {{200, 200}, {50, 100}}},
        {"rotated -90 about the corner", {0, 0}, 1, 1, -90, false, {{150, 300}, {50, 100}}},
        {"flipped keeps its box", {0.5f, 0.5f}, 1, 1, 0, true, {{150, 275}, {100, 50}}},
        {"scale 0 is a point", {0.5f, 0.5f}, 0, 0, 0, false, {{200, 300}, {0, 0}}},
    };
    for (const BoxCase& c : cases) {
        // The checks sit in a shared helper, so without the trace a failure would not tell which
        // row it came from.
        SCOPED_TRACE(c.name);
        Ref<Node> n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(200, 300);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setFlipX(c.flip);
        expectRectNear(n->boundingBox(), c.expected);
    }
}

TEST(Geometry, BoxesContainTheirLowerEdgesAndNotTheirUpperOnes) {
    const Rect box{{10, 20}, {30, 40}};
    struct Case {
        Vec2 p;
        bool inside;
    };
    // The box spans x 10 to 40 and y 20 to 60, each range including its start and excluding its
    // end: 39.99 is inside, 40 is not. Boxes that share an edge therefore never both contain a
    // point on it.
    for (const Case& c : {Case{{10, 20}, true}, Case{{25, 40}, true}, Case{{39.99f, 59.99f}, true},
                          Case{{40, 30}, false}, Case{{20, 60}, false}, Case{{9.99f, 30}, false},
                          Case{{20, 19.99f}, false}})
        EXPECT_EQ(box.contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

// A node at scale 0 is a box of no size at its position: not even that point is inside.
TEST(Geometry, ScaleZeroContainsNothing) {
    Ref<Node> n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 300);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setScale(0);
    EXPECT_FALSE(n->boundingBox().contains({200, 300}));
    // One empty dimension is enough: y = 8 lies within 5 to 15, but no x is both at least 5 and
    // below 5.
    EXPECT_FALSE(Rect({{5, 5}, {0, 10}}).contains({5, 8}));
}

TEST(Geometry, RectanglesIntersectWhenTheyShareAPointEdgesIncluded) {
    const Rect a{{0, 0}, {10, 10}};
    struct Case {
        Rect other;
        bool expected;
    };
    // Unlike contains, intersects counts the upper edges, so even the zero-sized box at (10, 10)
    // meets the larger one.
    const Case cases[] = {
        {{{5, 5}, {10, 10}}, true},     // overlapping corners
        {{{2, 2}, {2, 2}}, true},       // inside
        {{{-5, -5}, {30, 30}}, true},   // around
        {{{10, 0}, {5, 5}}, true},      // touching edge
        {{{10, 10}, {0, 0}}, true},     // a point on the corner
        {{{10.5f, 0}, {5, 5}}, false},  // right of it
        {{{0, -6}, {5, 5}}, false},     // below it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.intersects(c.other), c.expected) << c.other.minX() << ", " << c.other.minY();
        // Asked the other way round as well, because the answer must not depend on which box is
        // the receiver.
        EXPECT_EQ(c.other.intersects(a), c.expected) << c.other.minX() << ", " << c.other.minY();
    }
}

TEST(Geometry, WorldBoxesAndConversionsFollowTheParents) {
    Ref<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = parent->addChild(Node::create());
    child->setContentSize({10, 10});
    child->setPosition(5, 5);
    expectRectNear(child->boundingBox(), {{5, 5}, {10, 10}});
    // The parent's scale applies to the child's position as well as its size: 100 + 2 * 5 = 110,
    // and 2 * 10 = 20.
    expectRectNear(child->worldBoundingBox(), {{110, 110}, {20, 20}});

    // Turned and re-anchored only now, as either change would move the boxes checked above.
    child->setRotation(30);
    child->setAnchorPoint({0.5f, 0.5f});
    for (Vec2 p : {Vec2{0, 0}, Vec2{3, 7}, Vec2{-4, 12}}) {
        // A round trip shows only that the two conversions undo each other; the fixed world points
        // further down pin the actual placement.
        const Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // The anchor point of the content sits at the position, in the parent's space.
    const Vec2 anchorWorld = child->convertToWorldSpace({5, 5});
    EXPECT_NEAR(anchorWorld.x, 110, 1e-3f);
    EXPECT_NEAR(anchorWorld.y, 110, 1e-3f);
    // Clockwise: the content's right-hand midpoint turns below the horizontal.
    const Vec2 right = child->convertToWorldSpace({10, 5});
    // The point is 5 units right of the anchor, 10 in world units after the parent's scale; 30
    // degrees clockwise lowers it by 10 * sin 30 = 5, to about y = 105.
    EXPECT_LT(right.y, anchorWorld.y);
}

TEST(Geometry, ChildrenKeepInsertionOrderWithinEqualZ) {
    Ref<Node> parent = Node::create();
    Node* a = parent->addChild(Node::create(), 3);
    Node* b = parent->addChild(Node::create(), -2);
    Node* c = parent->addChild(Node::create(), 3);
    Node* d = parent->addChild(Node::create(), 0);
    EXPECT_EQ(parent->childrenInDrawOrder(), (std::vector<Node*>{b, d, a, c}));
    // Changing z on a child already added must reorder the parent's list: a moves from third place
    // to first, while the others keep their relative order.
    a->setZOrder(-5);
    EXPECT_EQ(parent->childrenInDrawOrder(), (std::vector<Node*>{a, b, d, c}));
    // The test holds plain pointers and the parent owns the nodes, so b must not be used after
    // this.
    parent->removeChild(b);
    EXPECT_EQ(parent->childrenInDrawOrder(), (std::vector<Node*>{a, d, c}));
    EXPECT_EQ(c->parent(), parent.get());
}

// Adds nothing to the engine fixture; it gives the test below a suite name of its own.
class DrawOrderTest : public EngineTest {};

// Child positions are relative to the parent, so red covers 100 to 200 on both axes, green x 150
// to 250 and y 100 to 200, and blue 110 to 130 on both. Each sampled point is chosen for which of
// these squares overlap there.
TEST_F(DrawOrderTest, AParentDrawsAfterNegativeChildrenAndBeforeTheOthers) {
    Ref<eng::Layer> layer = eng::Layer::create();
    Ref<eng::Sprite> red = cornerSprite(100, 100, 0xFFFF0000);
    red->setPosition(100, 100);
    Ref<eng::Sprite> green = cornerSprite(100, 100, 0xFF00FF00);  // under the parent
    green->setPosition(50, 0);
    Ref<eng::Sprite> blue = cornerSprite(20, 20, 0xFF0000FF);  // over it
    blue->setPosition(10, 10);
    red->addChild(green, -1);
    red->addChild(blue, 1);
    layer->addChild(red);
    // This sprite and the transparent one are white, cover exactly the red square and have the
    // highest z, so drawing either would turn the samples inside red white.
    Ref<eng::Sprite> hidden = cornerSprite(100, 100, 0xFFFFFFFF);
    hidden->setPosition(100, 100);
    hidden->setVisible(false);
    layer->addChild(hidden, 10);
    Ref<eng::Sprite> transparent = cornerSprite(100, 100, 0xFFFFFFFF);
    transparent->setPosition(100, 100);
    transparent->setOpacity(0);
    layer->addChild(transparent, 11);
    run(eng::Scene::create(layer, "Order"));
    // Red and green overlap here, so the colour shows which was drawn last.
    EXPECT_EQ(framePixel({170, 150}), (eng::Color4B{255, 0, 0, 255}))
        << "parent over its z<0 child; hidden and transparent nodes not drawn";
    EXPECT_EQ(framePixel({220, 150}), (eng::Color4B{0, 255, 0, 255}))
        << "the child beyond the parent";
    EXPECT_EQ(framePixel({115, 115}), (eng::Color4B{0, 0, 255, 255}))
        << "z>=0 child over the parent";
    // Outside every sprite the frame keeps its opaque black background.
    EXPECT_EQ(framePixel({50, 50}), (eng::Color4B{0, 0, 0, 255}));
}

}  // namespace
}  // namespace vn::test

// The fixture of the knitting scene tests: finds the scene's nodes by the picture they show, as a
// player would, and plays strokes and taps in design points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/layer.h"
#include "engine/progress_bar.h"
#include "tests/support/game_test.h"

namespace vn::test {

class KnittingTest : public GameTest {
  protected:
    // Every node under the running scene showing `picture`, in drawing order.
    [[nodiscard]] std::vector<eng::Node*> nodesShowing(std::string_view picture) const {
        std::vector<eng::Node*> found;
        if (scene()) collect(*scene(), picture, found);
        return found;
    }
    // The one node showing `picture`; fails the test when there is not exactly one.
    [[nodiscard]] eng::Node* nodeShowing(std::string_view picture) const {
        const auto found = nodesShowing(picture);
        EXPECT_EQ(found.size(), 1u) << picture;
        return found.empty() ? nullptr : found.front();
    }
    [[nodiscard]] eng::ProgressBar* barShowing(std::string_view picture) const {
        return dynamic_cast<eng::ProgressBar*>(nodeShowing(picture));
    }
    [[nodiscard]] int countOfKind(std::string_view kind) const {
        int n = 0;
        if (scene()) countKind(*scene(), kind, n);
        return n;
    }
    [[nodiscard]] int effectCount(std::string_view file) const {
        int n = 0;
        for (const auto& e : audio.effects()) n += e == file;
        return n;
    }
    // Taps the middle of the node's box on screen.
    void tapOn(const eng::Node* node) {
        const eng::Vec2 c = node->worldBoundingBox().center();
        tap(c.x, c.y);
    }

  private:
    static void collect(const eng::Node& node, std::string_view picture,
                        std::vector<eng::Node*>& out) {
        for (eng::Node* child : node.childrenInDrawOrder()) {
            if (child->picture() == picture) out.push_back(child);
            collect(*child, picture, out);
        }
    }
    static void countKind(const eng::Node& node, std::string_view kind, int& n) {
        for (eng::Node* child : node.childrenInDrawOrder()) {
            n += child->kind() == kind;
            countKind(*child, kind, n);
        }
    }
};

// Positions compared to a tenth of a point: actions land exactly, scaled layouts round a little.
#define EXPECT_AT(node, px, py)                                 \
    do {                                                        \
        EXPECT_NEAR((node)->position().x, (px), 0.1f) << #node; \
        EXPECT_NEAR((node)->position().y, (py), 0.1f) << #node; \
    } while (0)

}  // namespace vn::test

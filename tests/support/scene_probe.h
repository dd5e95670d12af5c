// Finding the nodes of a running scene the way a player sees them: by the picture they show or by
// their kind, depth first in drawing order; and checking where a node stands.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace vn::test {

inline void collectNodes(eng::Node* node, std::vector<eng::Node*>& out) {
    out.push_back(node);
    for (eng::Node* child : node->childrenInDrawOrder()) collectNodes(child, out);
}

// Every node under root (root included) showing `picture`.
[[nodiscard]] inline std::vector<eng::Node*> nodesShowing(eng::Node* root,
                                                          std::string_view picture) {
    std::vector<eng::Node*> all, found;
    if (root) collectNodes(root, all);
    for (eng::Node* n : all) {
        if (n->picture() == picture) found.push_back(n);
    }
    return found;
}

// The first node showing `picture`; throws (failing the test) when there is none.
[[nodiscard]] inline eng::Node* nodeShowing(eng::Node* root, std::string_view picture) {
    const std::vector<eng::Node*> found = nodesShowing(root, picture);
    if (found.empty()) throw std::runtime_error("no node shows " + std::string(picture));
    return found.front();
}

[[nodiscard]] inline std::vector<eng::Node*> nodesOfKind(eng::Node* root, std::string_view kind) {
    std::vector<eng::Node*> all, found;
    if (root) collectNodes(root, all);
    for (eng::Node* n : all) {
        if (n->kind() == kind) found.push_back(n);
    }
    return found;
}

// Expects the node's position (in its parent) at `at`, to `tolerance` points; `what` names it.
inline void expectAt(const eng::Node* node, eng::Vec2 at, std::string_view what = {},
                     float tolerance = 0.01f) {
    if (!node) {
        ADD_FAILURE() << "no node " << what;
        return;
    }
    EXPECT_NEAR(node->position().x, at.x, tolerance) << what;
    EXPECT_NEAR(node->position().y, at.y, tolerance) << what;
}

}  // namespace vn::test

// Positions compared to a tenth of a point: actions land exactly, scaled layouts round a little.
#define EXPECT_AT(node, px, py) vn::test::expectAt((node), {(px), (py)}, #node, 0.1f)
